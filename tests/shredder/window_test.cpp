/*
 * Checks the size, place and keyboard order of the shredder window by asking Qt for its geometry.
 * With hands a lambda one widget, often just the tree, and the lambda goes from there to the
 * window and its other parts by their object names. After a resize the layout is activated before
 * anything is measured, since the old geometry would otherwise still be in place. A stored window
 * place has to be written before the window opens, because it is read on the way up.
 */
#include "shredder_fixture.h"
#include "suite/texts/common.h"

#include "controller/wipe_rows.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleOptionViewItem>
#include <QTest>

namespace tests {
namespace {

/// Half of 1280x720: what a screen at double scale leaves.
constexpr QSize kSmallScreen(640, 360);

/// Whether the button lies in a tool strip, which shows only its icon where the room is short.
bool InStrip(const QWidget& button)
{
    // The search starts at the parent, because some buttons have such a name themselves, for
    // instance toolStripWipeBackgroundStart, and would otherwise count as lying in a strip.
    for (const QWidget* outer = button.parentWidget(); outer; outer = outer->parentWidget())
        if (outer->objectName().startsWith("toolStrip"))
            return true;
    return false;
}

// A visible button can still lie outside the window's rectangle, so being visible and being in
// view are checked separately.
TEST_F(Shredder, FitsAScreenAtDoubleScaleWithItsButtonsInView)
{
    WriteFile("notes.md", "# notes");
    Shred({"notes.md"}, [](User& me) {
        for (const char* page : {XLS_TXT_WIPE_OVERVIEW, XLS_BTN_BZN_WIPEFILES, XLS_TXT_WIPE_FREESPACE}) {
            GoTo(me, page);
            me.With<QWidget>("tvFunc", [&](QWidget& tree) {
                QWidget& window = *tree.window();
                const QWidget& button = *window.findChild<QWidget*>("btnWipe");
                EXPECT_TRUE(button.isVisible()) << page;
                // Qt does not make a window smaller than its layout allows. If a page needs more
                // room, the size checked below comes out larger than the one asked for.
                window.resize(kSmallScreen);
                // Does the layout now instead of with the next events, so the button is measured
                // at its new place.
                window.layout()->activate();
                EXPECT_EQ(window.size(), kSmallScreen) << page;
                // The button's own corner, carried over into the window's coordinates, since its
                // position is relative to its direct parent.
                const QRect shown(button.mapTo(&window, QPoint()), button.size());
                EXPECT_TRUE(window.rect().contains(shown)) << page;
            });
        }
        // As a run shows them: the window must not grow beyond the screen meanwhile.
        me.With<QWidget>("tvFunc", [&](QWidget& tree) {
            // These are shown by hand, without a run, because the width the layout asks for counts
            // visible widgets only.
            for (const char* part : {"pbAll", "pbCur", "btnPauseProgress", "btnCancelProgress"})
                tree.window()->findChild<QWidget*>(part)->show();
            EXPECT_LE(tree.window()->minimumSizeHint().width(), kSmallScreen.width());
        });
    });
}

TEST_F(Shredder, EveryPageFitsASmallScreenAndADoubleScaleWithItsTextsAndButtonsWhole)
{
    WriteFile("notes.md", "# notes");
    // Without the administrator's rights the tree is another, with a page of its own.
    for (const char* administrator : {"yes", "no"}) {
        SetMachine(Format("administrator = %s", administrator));
        // 1024x768 less what the desktop takes, as the window opens there; then 1280x720 at double scale, and back.
        constexpr QSize kMidScreen(1024, 700);
        // Stored before the window opens, so that it comes up at this size by itself.
        TKorvexReg::ZEZSetWindowsRect(&owner, "SHREDDER", {10, 10, kMidScreen.width(), kMidScreen.height()});
        Shred({"notes.md"}, [&](User& me) {
            // Read anew for each kind of user, as the tree has other pages without the
            // administrator's rights.
            const std::vector<std::string> pages = me.Rows("tvFunc");
            // The middle size comes twice: strips that dropped their texts at the small size have
            // to show them again when the room returns.
            for (const auto& [size, showsTexts] :
                 {std::pair(kMidScreen, true), std::pair(kSmallScreen, false), std::pair(kMidScreen, true)})
                for (const std::string& title : pages) {
                    GoTo(me, title);
                    me.With<QScrollArea>("scrPage", [&, size = size, showsTexts = showsTexts](QScrollArea& area) {
                        SCOPED_TRACE(Format("%s at %d, administrator = %s", title, size.width(), administrator));
                        area.window()->resize(size);
                        area.window()->layout()->activate();
                        // A resize can post further layout requests, for instance when a strip
                        // changes its style. They are delivered here, or the numbers below could
                        // be those of a half-finished layout.
                        QApplication::sendPostedEvents();
                        const QWidget& page = *area.findChild<QStackedWidget*>("tabWipe")->currentWidget();
                        // Sideways, a strip or a line would be cut at one edge or the other.
                        QList<QScrollArea*> areas = page.findChildren<QScrollArea*>();
                        // The search covers what lies inside the page, so the area around it has
                        // to be added by hand.
                        areas << &area;
                        // A maximum of 0 means there is nothing to scroll to sideways. Scrolling
                        // down is allowed and not checked.
                        for (const QScrollArea* scrolling : areas)
                            EXPECT_EQ(scrolling->horizontalScrollBar()->maximum(), 0)
                                << Utf8(scrolling->objectName()) << ": "
                                << scrolling->widget()->minimumSizeHint().width() << " for "
                                << scrolling->viewport()->width();
                        for (const QWidget* control : page.findChildren<QWidget*>()) {
                            // A hidden control has no geometry that counts, and parts without a
                            // name could not be told apart in a failure.
                            if (!control->isVisible() || control->objectName().isEmpty())
                                continue;
                            SCOPED_TRACE(Utf8(control->objectName()));
                            const auto* label = qobject_cast<const QLabel*>(control);
                            if (qobject_cast<const QAbstractButton*>(control) || label ||
                                qobject_cast<const QComboBox*>(control)) {
                                // The first check finds a text squeezed inside its own control,
                                // the second a control that runs over the right edge. At x 500 and
                                // 200 wide it ends at 700, too far for a page of 640.
                                EXPECT_GE(control->width(), control->minimumSizeHint().width()) << "Its text is cut.";
                                EXPECT_LE(control->mapTo(&page, QPoint(control->width(), 0)).x(), page.width());
                            }
                            if (label && label->wordWrap()) {
                                // A wrapped label gets taller as it gets narrower, so its width
                                // can be enough while its last line is still missing.
                                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "Its end is cut.";
                            }
                            // Outside a strip nothing switches a button over to its icon, so a
                            // text there could not give way on a narrow page.
                            if (const auto* button = qobject_cast<const QToolButton*>(control);
                                button && button->toolButtonStyle() != Qt::ToolButtonIconOnly) {
                                EXPECT_TRUE(InStrip(*button)) << "Its text has no way to make room.";
                            }
                            // Means the strip itself and not a button whose name begins the same
                            // way.
                            if (control->objectName().startsWith("toolStrip") &&
                                !qobject_cast<const QAbstractButton*>(control)) {
                                for (const auto* button : control->findChildren<QToolButton*>()) {
                                    SCOPED_TRACE(Utf8(button->objectName()));
                                    // At the small size the icon may be all that is left, and then
                                    // the tool tip is the one place that names the button.
                                    EXPECT_FALSE(button->toolTip().isEmpty());
                                    if (showsTexts && button->isVisible()) {
                                        EXPECT_NE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
                                    }
                                }
                            }
                        }
                    });
                    me.Screenshot(Format("shredder-%s-%d-%s", administrator, size.width(), title));
                }
        });
    }
}

TEST_F(Shredder, AStoredPlaceThatHangsOverTheEdgeOfTheScreenIsMovedOntoIt)
{
    const QRect area = Run([] { return QGuiApplication::primaryScreen()->availableGeometry(); });
    // The place is both too far right and too wide. On a screen of 1280 it starts at 1179 and is
    // 1330 wide, so moving it is not enough and it must shrink too.
    TKorvexReg::ZEZSetWindowsRect(&owner, "SHREDDER",
                                  {area.right() - 100, area.bottom() - 100, area.width() + 50, area.height()});
    Shred({}, [&](User& me) {
        me.With<QWidget>("tvFunc", [&](QWidget& tree) {
            // The frame includes the title bar and the borders, which the plain geometry leaves
            // out.
            EXPECT_TRUE(area.contains(tree.window()->frameGeometry()))
                << tree.window()->x() << "," << tree.window()->y();
        });
    });
}

TEST_F(Shredder, TheExtendedViewSaysWhyNoProgramCanTakeOverInsteadOfFailing)
{
    // Without these rights no other program can be started from the page, so a visible reason has
    // to stand there instead.
    SetMachine("administrator = no");
    Shred({}, [&](User& me) {
        GoTo(me, XLS_TXT_EXTENDEDVIEW);
        EXPECT_TRUE(me.IsVisible("lblNotAvailable"));
        EXPECT_THAT(me.Text("lblNotAvailable"), HasSubstr("Not available on this system"));
    });
}

TEST_F(Shredder, ANeededRestartIsToldNotOffered)
{
    owner.bRebootNeeded = true;
    // The message comes at the close, so the script waits, closes the window and answers by
    // itself.
    Run(Window({}), [](User& me) {
        AwaitIdle(me);
        me.CloseWindow();
        EXPECT_THAT(me.Dismiss(), HasSubstr("Please restart it yourself."));
    });
}

TEST_F(Shredder, TheTypeOfAFileIsShownWhole)
{
    WriteFile("notes.md", "# notes");
    WriteFile("sheet.ods", "");
    Shred({"notes.md", "sheet.ods"}, [](User& me) {
        me.With<ItemView>("lvWipeFiles", [](ItemView& list) {
            ASSERT_EQ(list.topLevelItemCount(), 2);
            // The delegate takes font and style from this option, so the hint is the width the
            // list itself would need to draw the text. A narrower column would shorten it.
            QStyleOptionViewItem option;
            option.initFrom(&list);
            for (int row = 0; row < 2; ++row) {
                const QModelIndex cell = list.model()->index(row, kTypeColumn);
                EXPECT_GE(list.columnWidth(kTypeColumn), list.itemDelegate()->sizeHint(option, cell).width())
                    << cell.data().toString().toStdString();
            }
        });
    });
}

TEST_F(Shredder, TheKeyboardGoesFromTheTreeToThePageThenToTheButtonsAndTheTitleBar)
{
    WriteFile("notes.md", "# notes");
    Shred({"notes.md"}, [](User& me) {
        me.With<QWidget>("tvFunc", [](QWidget& tree) {
            // The expected order is the order of this array, and the numbers collected below are
            // indices into it.
            const QWidget* areas[] = {&tree, tree.window()->findChild<QWidget*>("tabWipe"),
                                      tree.window()->findChild<QWidget*>("pnlInfoButton"),
                                      tree.window()->findChild<QWidget*>("pnlInfoHeader")};
            tree.setFocus();
            std::vector<int> visited;
            for (int step = 0; step < 40; ++step) {
                const QWidget* focus = QApplication::focusWidget();
                // Where no area has the focus, the search returns the end, which gives the number
                // 4 and makes the comparison fail.
                const auto* area = std::ranges::find_if(
                    areas, [&](const QWidget* area) { return area == focus || area->isAncestorOf(focus); });
                const int number = static_cast<int>(area - std::begin(areas));
                // Steps within one area count once: 0, 1, 1, 1, 2, 3, 3, 0 becomes 0, 1, 2, 3, 0.
                if (visited.empty() || visited.back() != number)
                    visited.push_back(number);
                // Sent to whatever has the focus now, because each Tab may have moved it.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            // Around and around again.
            ASSERT_GE(visited.size(), 5u);
            EXPECT_THAT(std::vector(visited.begin(), visited.begin() + 5), ElementsAre(0, 1, 2, 3, 0));
        });
    });
}

} // namespace
} // namespace tests
