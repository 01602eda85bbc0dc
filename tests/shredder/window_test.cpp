#include "shredder_fixture.h"
#include "suite/texts/common.h"

#include "controller/wipe_rows.h"

#include <QScreen>
#include <QStyleOptionViewItem>
#include <QTest>

namespace tests {
namespace {

/// Half of 1280x720: what a screen at double scale leaves.
constexpr QSize kSmallScreen(640, 360);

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
                window.resize(kSmallScreen);
                window.layout()->activate();
                EXPECT_EQ(window.size(), kSmallScreen) << page;
                const QRect shown(button.mapTo(&window, QPoint()), button.size());
                EXPECT_TRUE(window.rect().contains(shown)) << page;
            });
        }
        // As a run shows them: the window must not grow beyond the screen meanwhile.
        me.With<QWidget>("tvFunc", [&](QWidget& tree) {
            for (const char* part : {"pbAll", "pbCur", "btnPauseProgress", "btnCancelProgress"})
                tree.window()->findChild<QWidget*>(part)->show();
            EXPECT_LE(tree.window()->minimumSizeHint().width(), kSmallScreen.width());
        });
    });
}

TEST_F(Shredder, AStoredPlaceThatHangsOverTheEdgeOfTheScreenIsMovedOntoIt)
{
    const QRect area = Run([] { return QGuiApplication::primaryScreen()->availableGeometry(); });
    TKorvexReg::ZEZSetWindowsRect(&owner, "SHREDDER",
                                  {area.right() - 100, area.bottom() - 100, area.width() + 50, area.height()});
    Shred({}, [&](User& me) {
        me.With<QWidget>("tvFunc", [&](QWidget& tree) {
            EXPECT_TRUE(area.contains(tree.window()->frameGeometry()))
                << tree.window()->x() << "," << tree.window()->y();
        });
    });
}

TEST_F(Shredder, TheExtendedViewSaysWhyNoProgramCanTakeOverInsteadOfFailing)
{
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
            const QWidget* areas[] = {&tree, tree.window()->findChild<QWidget*>("tabWipe"),
                                      tree.window()->findChild<QWidget*>("pnlInfoButton"),
                                      tree.window()->findChild<QWidget*>("pnlInfoHeader")};
            tree.setFocus();
            std::vector<int> visited;
            for (int step = 0; step < 40; ++step) {
                const QWidget* focus = QApplication::focusWidget();
                const auto* area = std::ranges::find_if(
                    areas, [&](const QWidget* area) { return area == focus || area->isAncestorOf(focus); });
                const int number = static_cast<int>(area - std::begin(areas));
                if (visited.empty() || visited.back() != number)
                    visited.push_back(number);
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
