#pragma once

#include "measure.h"
#include "platform/widget_thread.h"

#include <QApplication>
#include <QTreeWidget>

#include <thread>

namespace bench {

/// The control of an open window, or null. Widget thread only.
template <class Control>
Control* FindControl(const char* name)
{
    const QWidget* window = QApplication::activeModalWidget();
    return window ? window->findChild<Control*>(name) : nullptr;
}

/// Waits on another thread until something holds on the widget thread.
inline void AwaitWindows(const std::function<bool()>& holds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (bool held = false; !held; std::this_thread::sleep_for(std::chrono::milliseconds(2))) {
        Require(std::chrono::steady_clock::now() < deadline, "the window did not get there");
        QEXPGUI::OnWidgetThread([&] { held = holds(); });
    }
}

/// Waits until the list has this many rows, has drawn them and takes input again.
inline void AwaitRows(const char* name, int rows)
{
    AwaitWindows([=] {
        auto* list = FindControl<QTreeWidget>(name);
        return list && list->isEnabled() && list->topLevelItemCount() == rows && (list->viewport()->repaint(), true);
    });
}

inline void CloseWindow()
{
    QEXPGUI::OnWidgetThread([] { QApplication::activeModalWidget()->close(); });
}

} // namespace bench
