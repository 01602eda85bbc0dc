#pragma once

#include "support/user.h"

#include <QLayout>
#include <gtest/gtest.h>

namespace tests {

/// What a 1280x720 screen offers at double scale.
inline constexpr QSize kSmallScreen{640, 360};

/// Shrinks the frontmost window to a small screen's size, and expects it to get there with these controls in view.
inline void ExpectFitsSmallScreen(User& me, std::initializer_list<const char*> controls)
{
    me.AwaitThat("the window on a small screen", [&] {
        QWidget* window = ReachableWindows().at(0);
        window->resize(kSmallScreen);
        window->layout()->activate();
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_EQ(window->size(), kSmallScreen) << "Its smallest size is larger.";
        for (const char* name : controls) {
            const auto* control = window->findChild<QWidget*>(name);
            const QRect shown(control->mapTo(window, QPoint()), control->size());
            EXPECT_TRUE(control->isVisible() && window->rect().contains(shown)) << name << " is out of view.";
        }
        return true;
    });
}

} // namespace tests
