#include "platform/window.h"

#include "platform/widget_thread.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <deque>
#include <map>

namespace QEXPGUI {
namespace {

constexpr std::size_t kBacklog = 64;
constexpr Milliseconds kDrainInterval = 5ms;

struct Mailbox {
    Window* window;
    QWidget* widget;
    std::deque<std::pair<Message, Delivery>> messages;
    bool drainPosted = false;

    /// A full mailbox gives up its oldest lossy message: the latest state is the one worth showing.
    void Add(Message message, Delivery delivery)
    {
        if (delivery == Delivery::Lossy && messages.size() >= kBacklog) {
            const auto outdated = std::ranges::find_if(messages, [&](const auto& waiting) {
                return waiting.second == Delivery::Lossy && waiting.first.subCode == message.subCode &&
                       waiting.first.payload.size() == message.payload.size();
            });
            if (outdated != messages.end())
                messages.erase(outdated);
        }
        messages.emplace_back(std::move(message), delivery);
    }
};

struct Windows {
    std::mutex mutex;
    std::map<HWND, Mailbox> mailboxes;
    std::uintptr_t lastHandle = 0;
};

Windows& g_windows = *new Windows; // Never destroyed: workers may still post during exit.

/// Calls `use` with the window's mailbox, under the lock. False when the window is gone.
template <class Use>
bool WithMailbox(HWND handle, Use use)
{
    const std::scoped_lock lock(g_windows.mutex);
    const auto found = g_windows.mailboxes.find(handle);
    if (found == g_windows.mailboxes.end())
        return false;
    use(found->second);
    return true;
}

/// Hands over the messages that wait now. Later ones get a turn of their own, so a busy sender cannot starve the input.
void Drain(HWND handle)
{
    std::size_t waiting = 0;
    WithMailbox(handle, [&](const Mailbox& box) { waiting = box.messages.size(); });
    for (; waiting > 0; --waiting) {
        Window* window = nullptr;
        Message message;
        WithMailbox(handle, [&](Mailbox& box) {
            if (box.messages.empty())
                return;
            window = box.window;
            message = std::move(box.messages.front().first);
            box.messages.pop_front();
        });
        if (!window)
            return;
        Guarded("QEXPGUI::OnMsgApp", [&] { window->Receive(message); });
    }
}

/// Drains the mailbox at intervals until it is found empty. Waking this thread for each message would cost a busy
/// sender more than its work.
void DrainWhileBusy(HWND handle)
{
    bool busy = false;
    WithMailbox(handle, [&](Mailbox& box) { busy = box.drainPosted = !box.messages.empty(); });
    if (!busy)
        return;
    QTimer::singleShot(kDrainInterval, [handle] { DrainWhileBusy(handle); });
    Drain(handle);
}

} // namespace

Window::Window(QWidget* widget)
{
    const std::scoped_lock lock(g_windows.mutex);
    m_handle = reinterpret_cast<HWND>(++g_windows.lastHandle);
    g_windows.mailboxes.emplace(m_handle, Mailbox{this, widget});
}

Window::~Window()
{
    const std::scoped_lock lock(g_windows.mutex);
    g_windows.mailboxes.erase(m_handle);
}

QWidget* Window::WidgetOf(HWND handle)
{
    QWidget* widget = nullptr;
    WithMailbox(handle, [&](const Mailbox& box) { widget = box.widget; });
    return widget;
}

bool IsWindow(HWND handle)
{
    return Window::WidgetOf(handle) != nullptr;
}

HWND LSGetAltGaugeWnd(const TLSOwner* owner)
{
    const HWND window = owner->hAltGaugeWnd;
    return IsWindow(window) ? window : nullptr;
}

bool Deliver(HWND to, Message message, Delivery delivery)
{
    bool drainNeeded = false;
    const bool alive = WithMailbox(to, [&](Mailbox& box) {
        box.Add(std::move(message), delivery);
        drainNeeded = delivery != Delivery::Sent && !std::exchange(box.drainPosted, true);
    });
    if (alive && delivery == Delivery::Sent)
        OnWidgetThread([to] { Drain(to); });
    if (drainNeeded)
        PostToWidgetThread([to] { DrainWhileBusy(to); });
    return alive;
}

void SetTransientParent(QWidget& window, const QWidget& parent)
{
    window.winId();
    window.windowHandle()->setTransientParent(parent.windowHandle());
}

// Qt tells an X desktop only of a dialog's parent, and removes that word from any other window as it shows it. A main
// window that another window opens is that window's all the same.
void ShowTransientParent(QWidget& window)
{
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    const QWindow* handle = window.windowHandle();
    if (QGuiApplication::platformName() != "xcb" || !x11 || !x11->connection() || window.windowType() != Qt::Window ||
        !handle || !handle->transientParent())
        return;
    const auto parent = static_cast<xcb_window_t>(handle->transientParent()->winId());
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(handle->winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &parent);
}

} // namespace QEXPGUI

void suite::TLSSystem::BringWindowToTop(HWND window)
{
    QEXPGUI::OnWidgetThread([window] {
        if (QWidget* widget = QEXPGUI::Window::WidgetOf(window); widget && widget->isVisible()) {
            widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
            widget->raise();
            widget->activateWindow();
        }
    });
}
