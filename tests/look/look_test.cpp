/*
 * Puts forms, dialogs and single widgets on the test screen and checks how they look, stack, move,
 * close and give back what they borrowed from the owner. In the form tests, Run gets the work that
 * shows a form and a script that acts as its user. The small form classes each provoke one
 * situation; some keep what they saw in public members, which a test reads once Run has returned.
 * Stored rectangles and machine settings are written before the form that uses them is built.
 */
#include "look/column_sorter.h"
#include "look/form.h"
#include "look/pickers.h"
#include "look/suite_links.h"
#include "suite/machine.h"
#include "suite/programs.h"
#include "support/fixture.h"

#include <QApplication>
#include <QScrollArea>
#include <QtTest/qtestmouse.h>

namespace tests {
namespace {

using Look = Fixture;

// Hides itself on request, comes back by its timer, and can refuse to close. Its rectangle is kept
// under "SAMPLE", the section that the placement tests fill in beforehand.
class SampleForm : public Form {
public:
    explicit SampleForm(TLSOwner* owner)
        : Form(owner, {.className = "SampleForm", .icon = "document-new", .mainWindow = true, .rectSection = "SAMPLE"})
    {
        QPushButton* btnHide = NewButton("btnHide", "Hide for a moment");
        SetContent(Row({btnHide}));
        SetTitle(TitleWithRights("Sample"));
        OnClick(btnHide, [this] {
            hide();
            tmrShow.Start();
        });
    }

    void OnShown() override { BorrowOwnerWindows(true); }
    // The count falls with each attempt: with refusals = 1 the first close finds 1 and is refused,
    // the second finds 0 and goes through. With the default 0 no close is refused.
    bool OnClosing() override { return refusals-- <= 0; }

    int refusals = 0;
    Timer tmrShow{20ms, [this] { Show(); }, Timer::Fires::Once};
};

/// Content that cannot shrink below twice the test screen, from the start or once "btnGrow" is pressed.
class HugeForm : public Form {
public:
    HugeForm(TLSOwner* owner, bool fromTheStart) : Form(owner, {.className = "HugeForm", .icon = "document-new"})
    {
        auto* table = New<QFrame>("pnlTable");
        table->setMinimumSize(2560, 1440);
        // A child hidden explicitly stays hidden when its form is shown, so the content starts
        // small and outgrows the screen only when btnGrow shows the table.
        table->setVisible(fromTheStart);
        QPushButton* btnGrow = NewButton("btnGrow", "Grow");
        SetContent(Column({btnGrow, table}), Row({Stretch, NewButton("btnClose", "Close")}));
        OnClick(btnGrow, [table] { table->show(); });
    }
};

/// Notes what its work, its hooks and its closing do, in their order.
class BusyForm : public Form {
public:
    using Form::Busy;

    explicit BusyForm(TLSOwner* owner) : Form(owner, {.className = "BusyForm", .icon = "document-new"})
    {
        QPushButton* btnWork = NewButton("btnWork", "Work");
        SetContent(Row({btnWork}));
        OnClick(btnWork, [this] {
            // The nested "Part" runs inside the work already under way, and adds no second start
            // or end to the events. PumpUntil goes on handling events, so a request to close can
            // arrive while the work lasts.
            const bool done = Busy("Work", [this] {
                events.push_back("work");
                Busy("Part", [this] { events.push_back("part"); });
                PumpUntil([this] { return released.load(); });
            });
            events.push_back(done ? "handler done" : "handler refused");
            // Once a close has been asked for, new work is turned down and its function does not
            // run.
            events.push_back(Busy("Late", [] { return true; }) ? "late ran" : "late refused");
        });
    }

    void OnBusyStart() override { events.push_back("start"); }
    void OnBusyEnd() override { events.push_back("end"); }
    void OnCloseWhileBusy() override { events.push_back("close asked"); }
    bool OnClosing() override { return events.push_back("closing"), true; }

    std::vector<std::string> events; ///< Read when the form has closed.
    std::atomic<bool> released = false;
};

TEST_F(Look, TheDesignModeComesFromTheUserElseTheMachine)
{
    TKorvexReg::ZEZSetRegVal(&owner, Hive::Machine, "", "GUIDESIGN", "4");
    EXPECT_EQ(QEXGUIDesign(&owner).LSGetCurrentDesignMode(), 4);
    // Asking for the mode has copied the machine's value to the user.
    EXPECT_EQ(Stored(Hive::User, "", "GUIDESIGN"), "4");
    TKorvexReg::ZEZSetRegVal(&owner, Hive::User, "", "GUIDESIGN", "20");
    // The user's value now counts, but 20 is not taken as it is: the mode reads 8, not 20 and not
    // the machine's 4.
    EXPECT_EQ(QEXGUIDesign(&owner).LSGetCurrentDesignMode(), 8);
}

TEST_F(Look, OnlyTheOldDesignIgnoresAColour)
{
    QFrame panel;
    const QPalette before = panel.palette();
    // The call reports success although it leaves the palette alone.
    EXPECT_TRUE(QEXGUIDesign(&owner, QEXGUIDesign::kOld).LSGetGUIDesign(&panel, Qt::black));
    EXPECT_EQ(panel.palette(), before);
    QEXGUIDesign(&owner, QEXGUIDesign::kBright).LSGetGUIDesign(&panel, Qt::black);
    EXPECT_EQ(panel.palette().color(QPalette::Window), Qt::black);
    // The text has turned white to stay readable on the black; the test asks for no text colour
    // itself.
    EXPECT_EQ(panel.palette().color(QPalette::WindowText), Qt::white);
}

TEST_F(Look, AFormOutlivesHidingAndRefusalAndGivesTheOwnersWindowsBack)
{
    // A made-up handle: the test only compares it, to see that the form puts back what it found.
    const auto callers = reinterpret_cast<HWND>(0x4711);
    owner.hOwnerWnd = callers;
    // Set before the form exists, because its constructor has TitleWithRights compose the title.
    owner.bPortable = true;
    SampleForm form(&owner);
    form.refusals = 1;
    Run([&] { form.ShowDialog(); },
        [&](User& user) {
            // The hidden form must not end ShowDialog: the timer shows it again after 20 ms, and
            // Await waits for that.
            user.Press("btnHide");
            user.Await("SampleForm");
            EXPECT_EQ(user.Title(), "Sample (ADMIN-MOBILE)");
            EXPECT_EQ(owner.hAltGaugeWnd, form.Handle());
            // This close uses up the one refusal; the Escape below is then accepted.
            user.CloseWindow();
            EXPECT_TRUE(user.Sees("SampleForm"));
            user.Key(Qt::Key_Escape);
        });
    EXPECT_EQ(owner.hOwnerWnd, callers);
    EXPECT_EQ(owner.hAltGaugeWnd, nullptr);
    EXPECT_EQ(owner.hGaugeWnd, nullptr);
}

TEST_F(Look, AFormClosedWhileBusyClosesByItselfOnceTheHandlerOfItsWorkHasReturned)
{
    BusyForm form(&owner);
    Run([&] { form.ShowDialog(); },
        [&](User& user) {
            user.Press("btnWork");
            user.CloseWindow();
            EXPECT_TRUE(user.Sees("BusyForm"));
            form.released = true;
            // Before the script ends nobody else closes windows: the form must go by itself.
            user.AwaitGone("BusyForm");
        });
    // The request to close is noted while the work runs, but OnClosing is asked last, after the
    // click handler has returned. This keeps the handler from running on in a closed form.
    EXPECT_THAT(form.events,
                ElementsAre("start", "work", "part", "close asked", "end", "handler done", "late refused", "closing"));
    EXPECT_FALSE(form.Busy("After", [] { return true; }));
}

TEST_F(Look, AFormIsDraggedByItsHeaderAndKeepsItsRectangle)
{
    TKorvexReg::ZEZSetWindowsRect(&owner, "SAMPLE", {100, 50, 500, 300});
    Run([&] { SampleForm(&owner).ShowDialog(); },
        [](User& user) {
            // The pointer goes from (60, 10) to (90, 30) within the header, so the window moves by
            // 30 and 20: from (100, 50) to (130, 70), with its size unchanged.
            user.With<QWidget>("pnlInfoHeader", [](QWidget& header) {
                QTest::mousePress(&header, Qt::LeftButton, {}, {60, 10});
                QTest::mouseMove(&header, {90, 30});
                QTest::mouseRelease(&header, Qt::LeftButton);
            });
            user.Press("btnClose");
        });
    EXPECT_THAT(*TKorvexReg::ZEZGetWindowsRect(&owner, "SAMPLE"), testing::FieldsAre(130, 70, 500, 300));
}

/// A question that makes itself the owner's window while it is built, as the add-drive dialog does. When it is on
/// screen it notes the window that the desktop keeps it above, and whether `watched` is kept on top meanwhile.
class Question : public Form {
public:
    Question(TLSOwner* owner, bool mainWindow, const QWidget* watched = nullptr)
        : Form(owner, {.className = "Question", .icon = "dialog-question", .mainWindow = mainWindow}),
          m_watched(watched)
    {
        SetContent(Row({NewLabel("lblQuestion", "Really?")}));
        BorrowOwnerWindows();
    }

    void OnShown() override
    {
        // The native window and its parent are settled only when the form is shown, so both are
        // noted here and not in the constructor.
        parent = windowHandle()->transientParent();
        watchedOnTop = m_watched && m_watched->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    }

    const QWindow* parent = nullptr;
    bool watchedOnTop = false;

private:
    const QWidget* const m_watched;
};

/// A window kept on top, as the safe can be, that asks its own questions with "btnAsk".
class PinnedForm : public Form {
public:
    PinnedForm(TLSOwner* owner, bool asksInMainWindow)
        : Form(owner, {.className = "PinnedForm", .icon = "window-pin", .mainWindow = true})
    {
        QPushButton* btnAsk = NewButton("btnAsk", "Ask");
        SetContent(Row({btnAsk}));
        SetTopMost(true);
        OnClick(btnAsk, [this, asksInMainWindow] {
            Question question(m_pLSOwner, asksInMainWindow, this);
            question.ShowDialog();
            // The question ends with this handler, so its findings are copied out.
            asked = {question.parent, question.watchedOnTop};
        });
    }

    void OnShown() override { BorrowOwnerWindows(); }

    std::pair<const QWindow*, bool> asked;
};

TEST_F(Look, ADialogBelongsToTheWindowThatOpensItAndKeepsThatWindowOnTop)
{
    // Once for a plain dialog and once for a question that is a main window itself; both must
    // belong to the pinned form.
    for (const bool mainWindow : {false, true}) {
        PinnedForm pinned(&owner, mainWindow);
        Run([&] { pinned.ShowAndWait(); },
            [](User& user) {
                user.Press("btnAsk");
                user.Await("Question");
                user.Key(Qt::Key_Escape);
                // Without this wait the second Escape could reach the question instead of the
                // pinned form.
                user.AwaitGone("Question");
                user.Key(Qt::Key_Escape);
            });
        EXPECT_EQ(pinned.asked.first, pinned.windowHandle()) << mainWindow;
        EXPECT_TRUE(pinned.asked.second) << mainWindow;
    }
}

TEST_F(Look, AWindowKeptOnTopStepsBackWhileAQuestionOfAnotherWindowIsOpen)
{
    SampleForm callers(&owner);
    PinnedForm pinned(&owner, false);
    // Built inside the work, once owner.hOwnerWnd is set, yet kept out here so that its findings
    // outlive Run.
    std::optional<Question> question;
    std::optional<fs::path> picked;
    Run(
        [&] {
            callers.Show();
            // With callers already the owner's window, pinned does not take that place when it
            // borrows on being shown: the question and the picker still belong to callers.
            const ScopedValue parent(owner.hOwnerWnd, callers.Handle());
            pinned.Show();
            question.emplace(&owner, false, &pinned);
            question->ShowDialog();
            picked = PickFolder(&owner, home);
            pinned.Close();
            callers.Close();
        },
        [&](User& user) {
            user.Await("Question");
            user.Key(Qt::Key_Escape);
            // The picker takes no notes as Question does, so the script checks it while it is
            // open: it must be the active modal window, belong to callers, and find pinned no
            // longer on top.
            user.AwaitThat("a picker that the window kept on top leaves in front", [&] {
                const QWidget* picker = QApplication::activeModalWidget();
                return picker && picker->objectName() == "folderBrowserDialog" &&
                       picker->windowHandle()->transientParent() == callers.windowHandle() &&
                       !pinned.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            });
            user.Pick(home);
        });
    EXPECT_EQ(question->parent, callers.windowHandle());
    EXPECT_FALSE(question->watchedOnTop);
    EXPECT_EQ(picked, home);
    EXPECT_TRUE(pinned.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "It is on top again.";
}

/// A window's links and its ways to other rights, as the shredder has them.
class LinksForm : public Form {
public:
    explicit LinksForm(TLSOwner* owner) : Form(owner, {.className = "LinksForm", .icon = "document-new"})
    {
        // The handlers are empty because the test looks at whether the buttons are enabled, and
        // presses neither.
        pnlInfoHeader->AddTool(NewRunAsAdminButton([] {}));
        pnlInfoHeader->AddTool(NewRunAsUserButton([] {}));
        pnlInfoHeader->AddTool(NewSuiteMenu(owner, {.helpTopic = 51, .donate = true}));
        SetContent(Row({NewLinkButton(owner, SuiteLink::Licence)}));
    }
};

TEST_F(Look, ALinkThatLeadsNowhereIsOfferedDisabledWithItsReason)
{
    SetMachine("administrator = no");
    // Each of these leads to something that the bare test machine lacks; the second half supplies
    // it and expects the same names to be enabled.
    const char* const links[] = {"btnFacebook", "btnTwitter", "btnNews",         "tbbtnSupport",
                                 "tbbtnDonate", "tbbtnDSGVO", "tbbtnRunAsAdmin", "tbbtnRunAsUser"};
    Run([&] { LinksForm(&owner).ShowDialog(); },
        [&](User& me) {
            for (const char* link : links) {
                SCOPED_TRACE(link);
                EXPECT_FALSE(me.IsEnabled(link));
                EXPECT_THAT(me.ToolTip(link), HasSubstr("Not available on this system"));
            }
            // The guide is installed with the program, and opens at the window's page.
            EXPECT_TRUE(me.IsEnabled("tbbtnHelp"));
            me.Press("tbbtnHelp");
            me.AwaitThat("the guide", [&] {
                // AwaitArgumentsOf is reached only once xdg-open has run; its last argument is the
                // page that help topic 51 leads to.
                return HasRun("xdg-open") && AwaitArgumentsOf("xdg-open").back().ends_with("/help/shredder.html");
            });
            me.Press("btnClose");
        });

    SetMachine("[addresses]\nfacebook = https://example.org/f\ntwitter = https://example.org/t\n"
               "newsletter = https://example.org/n\nsupport = help@example.org\ndonate = https://example.org/d");
    // The file is empty: what counts here is that it is there.
    WriteFile(TKorvexReg::ZEZGetKorvexRootPath() / "Licenceagreement.pdf", "");
    InstallSuiteProgram(CallerProgram());
    Run([&] { LinksForm(&owner).ShowDialog(); },
        [&](User& me) {
            for (const char* link : links)
                EXPECT_TRUE(me.IsEnabled(link)) << link;
            me.Press("btnClose");
        });
}

TEST_F(Look, AStoredRectangleIsBroughtBackOntoTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // On the 1280 x 720 test screen the first reaches past the right and bottom edges (1500 and
    // 900), the second is larger than the screen both ways, and the third passes the right edge
    // alone (1600).
    for (const QRect stored : {QRect(1000, 600, 500, 300), QRect(1, 1, 3000, 2000), QRect(1200, 10, 400, 300)}) {
        SCOPED_TRACE(Utf8(QDebug::toString(stored)));
        TKorvexReg::ZEZSetWindowsRect(&owner, "SAMPLE", {stored.x(), stored.y(), stored.width(), stored.height()});
        Run([&] { SampleForm(&owner).ShowDialog(); },
            [&](User& user) {
                user.With<QWidget>("pnlInfoHeader", [&](QWidget& header) {
                    const QWidget& form = *header.window();
                    EXPECT_TRUE(screen.contains(form.frameGeometry()));
                    // boundedTo takes the smaller width and the smaller height, so a rectangle
                    // that fits keeps its size and just moves.
                    EXPECT_EQ(form.size(), stored.size().boundedTo(screen.size()));
                });
                user.Press("btnClose");
            });
    }
}

TEST_F(Look, ContentTooLargeForTheScreenScrollsAndTheButtonsStayInView)
{
    for (const bool fromTheStart : {true, false}) {
        SCOPED_TRACE(fromTheStart);
        Run([&] { HugeForm(&owner, fromTheStart).ShowDialog(); },
            [&](User& user) {
                if (!fromTheStart) {
                    user.Press("btnGrow");
                    // The form changes its size some time after the press, so the script waits
                    // until the scroll area exists and the form lies within the screen again.
                    user.AwaitThat("the form to grow and come back", [] {
                        const QWidget* form = ReachableWindows().front();
                        return form->findChild<QScrollArea*>("scrText") &&
                               form->screen()->availableGeometry().contains(form->frameGeometry());
                    });
                }
                user.With<QWidget>("pnlInfoHeader", [](QWidget& header) {
                    const QWidget& form = *header.window();
                    const QRect screen = form.screen()->availableGeometry();
                    EXPECT_TRUE(screen.contains(form.frameGeometry()));
                    // The button is looked up through its panel, and its corner is mapped to
                    // screen coordinates, as the rectangle it is compared with is the screen's.
                    const auto* button = form.findChild<QWidget*>("pnlInfoButton")->findChild<QWidget*>("btnClose");
                    EXPECT_TRUE(screen.contains(QRect(button->mapToGlobal(QPoint()), button->size())));
                    EXPECT_TRUE(form.findChild<QScrollArea*>("scrText"));
                });
                user.Press("btnClose");
            });
    }
}

TEST_F(Look, AToolStripShowsItsTextsWhereTheyFitAfterItsButtonsHaveChanged)
{
    Run([] {
        QWidget window;
        QToolButton* tbOpen = NewToolButton("tbOpen", "Open", "document-open");
        QToolButton* tbLong = NewToolButton("tbLong", "Install on this computer and on every other", "list-add");
        QFrame* strip = NewToolStrip("toolStripSample", Row({tbOpen, tbLong, Stretch}));
        window.setLayout(Column({strip}));
        const auto resizeStrip = [&](int width) {
            // The window is wider than the strip by its margins; adding that difference gives the
            // strip exactly `width`. With margins of 9 on both sides, a strip of 300 needs a
            // window of 318.
            window.resize(width + window.width() - strip->width(), window.height());
            // Layout changes travel as posted events; sending them now lets the next check see the
            // result.
            QApplication::sendPostedEvents();
        };
        // Looks at tbOpen alone, whose text stays the same throughout, so a change of style comes
        // from the room left and not from its own text.
        const auto showsTexts = [&] { return tbOpen->toolButtonStyle() != Qt::ToolButtonIconOnly; };
        window.show();
        QApplication::sendPostedEvents();
        // Measured while both texts show: the least width that holds them, so one pixel less must
        // drop the texts and exactly this width must bring them back.
        const int bothWide = strip->layout()->minimumSize().width();

        resizeStrip(bothWide - 1);
        EXPECT_FALSE(showsTexts());
        // With the long one gone, the other text fits in the same room.
        tbLong->hide();
        QApplication::sendPostedEvents();
        EXPECT_TRUE(showsTexts());
        tbLong->show();
        QApplication::sendPostedEvents();
        EXPECT_FALSE(showsTexts());
        // Likewise for a text that changes while only the icons show.
        tbLong->setText("Install");
        QApplication::sendPostedEvents();
        EXPECT_TRUE(showsTexts());
        tbLong->setText("Install on this computer and on every other");
        QApplication::sendPostedEvents();
        EXPECT_FALSE(showsTexts());
        resizeStrip(bothWide);
        EXPECT_TRUE(showsTexts());
    });
}

TEST_F(Look, ADisabledToolButtonShowsItsIconWithoutColour)
{
    const auto mostColourful = [](QToolButton& button) {
        // grab() paints the button into a picture without showing it; the strongest saturation
        // among its pixels, from 0 to 255, is the measure.
        const QImage picture = button.grab().toImage();
        int saturation = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                saturation = std::max(saturation, picture.pixelColor(x, y).hslSaturation());
        return saturation;
    };
    for (const int design : {2, 4, 8, 16}) {
        SCOPED_TRACE(design);
        std::unique_ptr<QToolButton> button(NewToolButton("tbbtnWipe", "Wipe", "edit-delete"));
        // No layout sizes a button that stands alone, so it gets the size it asks for before it is
        // painted.
        button->resize(button->sizeHint());
        QEXGUIDesign(&owner, design).Apply(*button);
        const int enabled = mostColourful(*button);
        button->setEnabled(false);
        // First make sure that the icon has colour at all: with a grey one, the check below would
        // prove nothing.
        EXPECT_GT(enabled, 100);
        EXPECT_LT(mostColourful(*button), 40);
    }
}

TEST(Placement, ARectangleIsMovedAndShrunkIntoTheArea)
{
    const QRect area(0, 30, 640, 330);
    // Already inside x 0 to 640 and y 30 to 360, so it is left alone.
    EXPECT_EQ(FitInto({10, 40, 100, 100}, area), QRect(10, 40, 100, 100));
    // Too far right and down: 640 - 100 = 540 and 30 + 330 - 100 = 260.
    EXPECT_EQ(FitInto({600, 300, 100, 100}, area), QRect(540, 260, 100, 100));
    EXPECT_EQ(FitInto({-50, 0, 100, 100}, area), QRect(0, 30, 100, 100));
    // The width of 630 fits once x moves to 640 - 630 = 10; the height of 480 does not, so it is
    // cut to 330 and starts at the area's top, 30.
    EXPECT_EQ(FitInto({192, 156, 630, 480}, area), QRect(10, 30, 630, 330));
}

TEST_F(Look, TheFirstClickSortsTheLargestFirstAndKeepsTheSelection)
{
    using enum ListViewItemComparer::Kind;
    ListView list("list", "List", {{"Name"}, {"Number"}, {"Date"}});
    list.Add({"b", "9", "2024-01-02 00:00:00"});
    list.Select(&list.Add({"A", "10", "no date"}));
    list.Add({"c", "2", "2023-12-31 23:59:59"});
    SortOnColumnClick(list, {Text, Number, Date});

    const auto afterClickOn = [&](int column) {
        list.onColumnClick(column);
        return list.At(0)->Text() + list.At(1)->Text() + list.At(2)->Text();
    };
    // The direction turns with each click, even on another column. This first one is descending,
    // and by value: 10, 9, 2; as texts, "10" would come last.
    EXPECT_EQ(afterClickOn(1), "Abc");
    // Now ascending: the row without a date comes before 2023, and 2023 before 2024.
    EXPECT_EQ(afterClickOn(2), "Acb");
    // Descending again: c, b, A. The selected row A has moved from first to last, and the
    // selection has to go with it.
    EXPECT_EQ(afterClickOn(0), "cbA");
    EXPECT_EQ(list.SelectedItem(), list.At(2));
}

} // namespace
} // namespace tests
