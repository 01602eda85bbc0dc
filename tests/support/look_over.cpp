#include "support/look_over.h"

#include "platform/qt_text.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>

namespace tests {
namespace {

using namespace QEXPGUI;

template <class... Types>
bool IsAnyOf(const QWidget& control)
{
    return (qobject_cast<const Types*>(&control) || ...);
}

/// Whether the whole control lies within each of its parents, up to its window or a scroll area that can bring it into
/// view.
bool CanBeSeen(const QWidget& control)
{
    QRect rect = control.rect();
    for (const QWidget* inner = &control; !inner->isWindow(); inner = inner->parentWidget()) {
        const QWidget& outer = *inner->parentWidget();
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(outer.parentWidget());
            area && area->viewport() == &outer)
            return true;
        rect.translate(inner->pos());
        if (!outer.rect().contains(rect))
            return false;
    }
    return true;
}

void LookAtButton(const QAbstractButton& button)
{
    if (qobject_cast<const QTabBar*>(button.parentWidget()))
        return; // Qt sizes and shows the tab bar's scroll buttons itself.
    EXPECT_TRUE(CanBeSeen(button)) << "It is cut off where it cannot be scrolled into view.";
    EXPECT_GE(button.width(), button.minimumSizeHint().width()) << "It is clipped.";
    const auto* tool = qobject_cast<const QToolButton*>(&button);
    EXPECT_FALSE(tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && tool->icon().isNull() &&
                 tool->arrowType() == Qt::NoArrow)
        << "It shows nothing.";
}

void TryTabKey(const QWidget& control)
{
    // Arrow keys move within a group of radio buttons, and the desktop has keys of its own for the window buttons.
    const bool windowButton =
        control.parentWidget()->objectName() == "toolStrip" &&
        QStringList{"btnClose", "btnClose2", "btnHeaderClose", "btnMinimize", "btnMaximize"}.contains(
            control.objectName());
    const bool operated = IsAnyOf<QAbstractButton, QLineEdit, QComboBox, QAbstractSlider, QAbstractItemView>(control) &&
                          !IsAnyOf<QRadioButton, QScrollBar, QHeaderView>(control);
    if (!control.isEnabled() || windowButton)
        return;
    EXPECT_TRUE(!operated || (control.focusPolicy() & Qt::TabFocus)) << "Tab does not reach it.";
    const QVariant leavesText = control.property("tabChangesFocus");
    EXPECT_FALSE(leavesText.isValid() && !leavesText.toBool() && !control.property("readOnly").toBool())
        << "Tab does not leave it.";
}

} // namespace

void LookOver(const QWidget& window)
{
    SCOPED_TRACE(Utf8(window.objectName()));
    const QRect screen = window.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window.frameGeometry()))
        << "It is not all on the screen: " << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
        << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " on " << screen.width() << "x"
        << screen.height();
    if (IsAnyOf<QFileDialog>(window))
        return;

    std::map<QString, QString> mnemonics;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        // Controls without a name are Qt's own parts of ours, and so are the scroll buttons of a tab bar.
        if (!control->isVisible() || control->window() != &window || control->objectName().isEmpty() ||
            qobject_cast<const QTabBar*>(control->parentWidget()))
            continue;
        SCOPED_TRACE(Utf8(control->objectName()));
        TryTabKey(*control);
        const auto* button = qobject_cast<const QAbstractButton*>(control);
        if (button)
            LookAtButton(*button);

        const auto* label = qobject_cast<const QLabel*>(control);
        const QString text = control->property("text").toString();
        if (const QString key = QKeySequence::mnemonic(text).toString();
            !key.isEmpty() && (button || (label && label->buddy()))) {
            EXPECT_TRUE(mnemonics.emplace(key, text).second) << Utf8(text) << " clashes with " << Utf8(mnemonics[key]);
        }
    }
}

} // namespace tests
