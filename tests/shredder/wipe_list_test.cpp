/*
 * Takes files through the shredder's list and a run, and checks on the disk what was overwritten,
 * removed or spared. Paths are given to Shred or Window, and a script then selects rows, presses
 * buttons and answers questions. Where a run asks something or has to be caught in its middle, the
 * script uses Press and waits by itself. Afterwards the tests read the folders, descriptors opened
 * before the run, and SHREDDER.LOG. Later tests cover start options, missing rights and the
 * overview page, for which SetMachine or owner has to be prepared before the window opens.
 */
#include "shredder_fixture.h"
#include "suite/machine.h"

#include "drag_and_drop/file_drop.h"
#include "progress/gauge.h"
#include "suite/locks.h"
#include "suite/settings/wipe_levels.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>

#include <QTimer>
#include <fcntl.h>

namespace tests {
namespace {

// Has to be the very text the shredder uses, or the lock would look free during a run too.
constexpr char kBusyLock[] = "BACKGROUND AUTOCLEAN MAINBUSY";

TEST_F(Shredder, SparesWhatTheUserTookOffTheListOrRefused)
{
    // Keeps the data within reach after the name is gone, so the test can tell overwriting from
    // mere unlinking.
    const FileDescriptor witness(open(WriteFile("folder/a", "top secret").c_str(), O_RDONLY));
    WriteFile("folder/b", "b");
    WriteFile("folder/empty/gone", "");
    // A file without write permission makes the run ask first, which gives the script something to
    // refuse.
    fs::permissions(WriteFile("folder/c", "c"), fs::perms::owner_read);
    Write(&owner, kShredderLog, true);

    Shred({"folder"}, [](User& me) {
        // The two folder rows are folder and folder/empty.
        EXPECT_THAT(me.Rows("lvWipeFiles"), ElementsAre("<DIR>", "<DIR>", "a", "b", "c", "gone"));
        // Ten bytes of "top secret" and one each for b and c; gone is empty.
        EXPECT_EQ(me.Text("lblStatusInfo"), "Shredder - Total: 12 bytes");
        me.Select("lvWipeFiles", "b");
        me.Screenshot("shredder-files");
        me.Key("lvWipeFiles", Qt::Key_Delete);
        GoTo(me, XLS_TXT_WIPE_OVERVIEW);
        EXPECT_FALSE(TLSSystem::IsGlobalSemaLock(kBusyLock));

        me.Press("btnPlayWipeFiles");
        me.Await("GUIYesNoAll");
        // The question halts the run without ending it, so the lock must still be held.
        EXPECT_TRUE(TLSSystem::IsGlobalSemaLock(kBusyLock));
        EXPECT_THAT(me.Answer("btnNein"), HasSubstr("folder/c"));
        AwaitIdle(me);
        EXPECT_FALSE(TLSSystem::IsGlobalSemaLock(kBusyLock));
        EXPECT_THAT(me.Rows("tvProgress1"), Contains("The data has been wiped."));
        // The folder stays because b and c are still in it. The refused c remains on the list,
        // whereas b, taken off earlier, does not come back.
        EXPECT_THAT(me.Rows("lvWipeFiles"), ElementsAre("<DIR>", "c"));
        me.Screenshot("shredder-progress");
    });

    std::string bytes(10, '\0');
    EXPECT_EQ(witness.Read(bytes), 10);
    // Read through the old descriptor: the bytes were changed in place before the name was
    // removed.
    EXPECT_NE(bytes, "top secret");
    EXPECT_FALSE(Exists("folder/a") || Exists("folder/empty"));
    EXPECT_EQ(ReadFile("folder/b") + ReadFile("folder/c"), "bc");
    const std::string log = ReadFile(SuiteHome() / "logs/SHREDDER.LOG");
    // The file ended with status 1. The folder has status 0, as it could not be removed with two
    // files left inside.
    EXPECT_THAT(log, HasSubstr("folder/a' level '1' fast '0'! | STATUS: 1"));
    EXPECT_THAT(log, HasSubstr("folder' level '1'! fast '0' | STATUS: 0"));
}

TEST_F(Shredder, AFolderThatIsOffTheListBringsNothingBackOntoIt)
{
    WriteFile("folder/a", "a");
    Shred({"folder", WriteFile("other", "x")}, [&](User& me) {
        me.Select("lvWipeFiles", "<DIR>");
        // The last argument adds to the selection, so the folder and its file leave the list
        // together.
        me.Select("lvWipeFiles", "a", true);
        Do(me, "tbRemoveWipeFile");
        // Appears after the folder was taken off. A refresh that read the folder again would list
        // this file, and the run would wipe it.
        WriteFile("folder/new", "mine");
        Do(me, "tbbtnUpdate");
        me.Press("btnWipe");
    });
    EXPECT_TRUE(Exists("folder/a") && Exists("folder/new"));
    // Shows that the run did take place and that the folder was spared by choice.
    EXPECT_FALSE(Exists("other"));
}

TEST_F(Shredder, WipesAnyNameButNotTheTargetOfALink)
{
    const fs::path outside = WriteFile("outside/keep", "mine");
    // Quotes, a line break, a backslash, format characters, bytes that are not valid UTF-8 and
    // markup. Each would go wrong if a name were formatted, decoded or shown as rich text
    // somewhere along the way.
    for (const char* name : {"it's \"quoted\"", "two\nlines", "back\\slash", "%s%n", "bad\xff\xfe", "<b>&x"})
        WriteFile(fs::path("odd \xff") / name, "x");
    fs::create_symlink(outside, Path("odd \xff/link"));
    fs::create_directory_symlink(Path("outside"), Path("folder link"));
    Write(&owner, kCloseShredder, true);
    Clock::SetSpeed(20);

    // The file %s%n is given by itself as well as through its folder. The slash behind the link
    // matters too, because the system would then resolve the link to the folder it points to.
    Run(Window({"odd \xff", "odd \xff/%s%n", "folder link/"}), [](User& me) {
        AwaitIdle(me);
        // The folder, its six files, the link inside it and the link to a folder make nine. The
        // file that was named twice counts once.
        EXPECT_EQ(me.Rows("lvWipeFiles").size(), 9);
        me.Press("tbWipeFilesFast"); // The window then closes by itself.
    });
    EXPECT_FALSE(Exists("odd \xff") || Exists("folder link"));
    EXPECT_EQ(ReadFile(outside), "mine");
    // Once the window is gone, owner must hold no handle to it, as a later window or gauge would
    // otherwise rely on a dead one.
    EXPECT_FALSE(owner.bShredderOpen || owner.hOwnerWnd.load() || owner.hGaugeWnd.load() || owner.hAltGaugeWnd.load());
}

TEST_F(Shredder, AFolderThatTurnsIntoALinkAfterTheListingIsNotFollowed)
{
    WriteFile("doomed/file", "x");
    WriteFile("outside/file", "mine");
    Shred({"doomed"}, [&](User& me) {
        // The list still names doomed/file, and that path now leads to outside/file. The check has
        // to happen at the moment of wiping, since the listing is already out of date.
        fs::remove_all(Path("doomed"));
        fs::create_directory_symlink(Path("outside"), Path("doomed"));
        me.Press("btnWipe");
        me.Answer("btnJa");
    });
    EXPECT_EQ(ReadFile("outside/file"), "mine");
}

TEST_F(Shredder, RefusesTheHomeFolderAndACutPathByName)
{
    WriteFile("file", "x");
    Run(Window({std::string(600, 'x'), home, "file"}), [&](User& me) {
        // Both messages come up while the window is still opening and in the order of the paths,
        // so they are dismissed before the wait for idle.
        EXPECT_THAT(me.Dismiss(), HasSubstr("xxxxxxxx"));
        EXPECT_THAT(me.Dismiss(), HasSubstr("home folder"));
        AwaitIdle(me);
        // One refused path must not cost the others their place on the list.
        EXPECT_THAT(me.Rows("lvWipeFiles"), ElementsAre("file"));
        me.CloseWindow();
    });
}

TEST_F(Shredder, AFailureIsShownAndKeepsTheWindowOpen)
{
    // Both names share one set of data, so overwriting the first would destroy the second along
    // with it.
    fs::create_hard_link(WriteFile("folder/shared", "ours"), Path("other name"));
    WriteFile("folder/z", "z");
    // Asks for the window to close after a run. The rows can still be read below because a failure
    // overrules that.
    Write(&owner, kCloseShredder, true);
    Shred({"folder"}, [](User& me) {
        me.Press("btnWipe");
        EXPECT_THAT(me.Answer("btnJa"), HasSubstr("hard links"));
        AwaitIdle(me);
        EXPECT_THAT(me.Rows("tvProgress1"), Contains(HasSubstr("shared) FAILED!")));
        EXPECT_THAT(me.Rows("tvProgress1"), Contains("Could not wipe all files!"));
        EXPECT_EQ(me.Text("lblStatusInfo"), "The last run completed with failures.");

        // However the page shortens a line, its tool tip and a copy are the whole of it.
        me.With<QTreeWidget>("tvProgress1", [](QTreeWidget& lines) {
            for (int row = 0; row < lines.topLevelItemCount(); ++row)
                EXPECT_EQ(lines.topLevelItem(row)->toolTip(0), lines.topLevelItem(row)->text(0));
        });
        const std::vector<std::string> rows = me.Rows("tvProgress1");
        // Looks for the end of the line, where a shortened text would have lost its words.
        const auto reason = std::ranges::find_if(rows, [](const std::string& line) {
            return line.ends_with("has further hard links, whose data would be lost with it.");
        });
        ASSERT_NE(reason, rows.end());
        me.Select("tvProgress1", *reason);
        me.Key("tvProgress1", Qt::Key_C, Qt::ControlModifier);
        // The widget is of no interest here. The call is there to read the clipboard where Qt
        // wants its GUI objects used.
        me.With<QWidget>("tvProgress1",
                         [&](QWidget&) { EXPECT_EQ(Utf8(QGuiApplication::clipboard()->text()), *reason); });
    });
    EXPECT_EQ(ReadFile("folder/shared"), "ours");
    EXPECT_FALSE(Exists("folder/z"));
}

TEST_F(Shredder, ALogThatAProgramWritesMeanwhileIsInUseAndStays)
{
    const fs::path log = WriteFile("folder/app.log", "secret\n");
    WriteFile("folder/done", "x");
    // Has to live until the script has ended, as the file is in use only while this process holds
    // it open.
    const PipedProcess writer = HoldOpen(log, true);
    Shred({"folder"}, [](User& me) {
        me.Press("btnWipe");
        EXPECT_THAT(me.Answer("btnJa"), HasSubstr("app.log is in use"));
        AwaitIdle(me);
        EXPECT_THAT(me.Rows("tvProgress1"), Contains(HasSubstr("app.log) FAILED!")));
        EXPECT_THAT(me.Rows("tvProgress1"), Not(Contains(HasSubstr("app.log) OK!"))));
        EXPECT_THAT(me.Rows("lvWipeFiles"), ElementsAre("<DIR>", "app.log"));
    });
    // Compares just the beginning, because the writer may have added to the log in the meantime.
    EXPECT_THAT(ReadFile(log), testing::StartsWith("secret\n"));
    // A file in use must not keep the rest of the folder from being wiped.
    EXPECT_FALSE(Exists("folder/done"));
}

TEST_F(Shredder, CancelAndCloseBothStopARunInItsMiddle)
{
    // Seven synced passes over each of them take far longer than a click.
    for (int number = 1000; number < 4000; ++number)
        WriteFile(Format("many/%d", number), "x");
    Write(&owner, kFileWipeLevel, 5);
    // Counts the folder's entries anew at each call, so it sees the progress of a run from
    // outside.
    const auto left = [&] { return std::distance(fs::directory_iterator(Path("many")), {}); };
    const auto start = [&](User& me) {
        const auto before = left();
        me.Press("btnWipe");
        // Waits until at least two files are gone: from 3000 the count has to drop to 2998.
        me.AwaitThat("the first removal", [&] { return left() < before - 1; });
    };

    Run(Window({"many"}), [&](User& me) {
        start(me);
        me.Screenshot("shredder-running");
        // The count stands apart from the file's name, which alone is shortened where the line is narrow.
        me.AwaitText("lblStatusCount", " of 3000:");
        EXPECT_THAT(me.Text("lblStatusCount"), testing::MatchesRegex("File [0-9]+ of 3000:"));
        EXPECT_THAT(me.ToolTip("lblStatusInfo"), testing::MatchesRegex("File [0-9]+ of 3000: .*/many/[0-9]+"));
        Do(me, "btnCancelProgress");
        // Taken once the cancel has been carried out. The same count is asked for again after a
        // few more steps, to show that no worker goes on removing files.
        const auto afterCancel = left();
        EXPECT_THAT(me.Rows("tvProgress1"), Contains("Cancelled."));
        EXPECT_EQ(me.Text("lblStatusInfo"), "The last run did not complete.");
        Do(me, "pbProgressBack");
        // One row more than there are files, for the folder itself.
        EXPECT_EQ(std::ssize(me.Rows("lvWipeFiles")), left() + 1);
        EXPECT_EQ(left(), afterCancel) << "nothing goes after the cancel";
        // A second run over the remaining files, this time ended by closing the window in its
        // middle.
        start(me);
        me.CloseWindow();
    });
    // The last file in order is untouched, so neither run came to its end.
    EXPECT_EQ(ReadFile("many/3999"), "x");
}

/// Escape in passing leaves the run alone; closing the window cancels it, and the window closes once it has ended. Once
/// the window is idle, Escape closes it.
TEST_F(Shredder, ClosingDuringARunCancelsItAndEscapeDoesNot)
{
    for (int number = 1000; number < 4000; ++number)
        WriteFile(Format("many/%d", number), "x");
    Write(&owner, kFileWipeLevel, 5);
    const auto left = [&] { return std::distance(fs::directory_iterator(Path("many")), {}); };
    // The second round works on the files the first one left, which is why the counts are compared
    // with each other and never with 3000.
    for (const bool escape : {true, false}) {
        Run(Window({"many"}), [&](User& me) {
            AwaitIdle(me);
            me.Press("btnWipe");
            const auto before = left();
            me.AwaitThat("removals", [&] { return left() < before - 1; });
            if (escape) {
                me.Key(Qt::Key_Escape);
                const auto afterEscape = left();
                // Another removal after the key shows that the run is still going; a missing
                // "Cancelled." alone could just be late.
                me.AwaitThat("more removals", [&] { return left() < afterEscape; });
                EXPECT_THAT(me.Rows("tvProgress1"), Not(Contains("Cancelled.")));
                Do(me, "btnCancelProgress");
                // With the run ended by the button, the same key now closes the window.
                me.Key(Qt::Key_Escape);
            } else {
                me.CloseWindow(); // The harness closes leftover windows only once the script has ended.
            }
            // In both rounds the window has to go without any help from the harness.
            me.AwaitGone("GUIDlgSchredder");
        });
    }
    EXPECT_EQ(ReadFile("many/3999"), "x");
}

TEST_F(Shredder, AFileThatACancelCatchesHalfOverwrittenIsNamedAndLogged)
{
    // 64 MiB with seven passes leave enough time to catch the file half done.
    const fs::path big = WriteFile("big", std::string(64 << 20, 'o'));
    Write(&owner, kFileWipeLevel, 5);
    Write(&owner, kShredderLog, true);
    // Cancels, as the button does, as soon as the first block has been overwritten.
    std::jthread canceller([&](std::stop_token stop) {
        const FileDescriptor file(open(big.c_str(), O_RDONLY));
        for (char first = 'o'; first == 'o' && !stop.stop_requested(); std::this_thread::sleep_for(1ms))
            ASSERT_EQ(pread(file.Get(), &first, 1, 0), 1);
        owner.bGlobalAbort = true;
    });
    Shred({"big"}, [](User& me) {
        Do(me, "btnWipe");
        EXPECT_THAT(me.Rows("tvProgress1"), Contains(HasSubstr("big has been partly overwritten and stays")));
    });
    // The first block really was overwritten, so the warning in the progress list is justified.
    EXPECT_NE(ReadFile("big").front(), 'o');
    EXPECT_THAT(ReadFile(SuiteHome() / "logs/SHREDDER.LOG"), HasSubstr("big' level '5' fast '0'! | STATUS: 0"));
}

TEST_F(Shredder, TheFastButtonsOfEveryPlaceWipeFast)
{
    Write(&owner, kShredderLog, true);
    // Three pages have a fast button of their own, and all of them must lead to the same kind of
    // run.
    const std::pair<const char*, const char*> places[] = {{XLS_BTN_BZN_WIPEFILES, "tbWipeFilesFast"},
                                                          {XLS_TXT_WIPE_FILES, "btnSubWipeFilesFast"},
                                                          {XLS_TXT_WIPE_OVERVIEW, "btnPlayWipeFilesFast"}};
    for (const auto& [page, button] : places) {
        // The file bears the name of the button. The log grows from round to round, so the name is
        // what ties an entry to its button, as in "tbWipeFilesFast' level '1' fast '1'".
        const fs::path file = WriteFile(button, "x");
        Shred({file}, [&](User& me) {
            GoTo(me, page);
            Do(me, button);
        });
        EXPECT_FALSE(Exists(file)) << button;
        EXPECT_THAT(ReadFile(SuiteHome() / "logs/SHREDDER.LOG"), HasSubstr(Format("%s' level '1' fast '1'", button)));
    }
}

TEST_F(Shredder, OnlyWorkThatIgnoresCancelEndsTheProcess)
{
    // In this style the child process starts the program anew instead of going on from a bare
    // fork, which would carry over none of the other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path formerTemp = fs::temp_directory_path();
    // The child takes over this variable, so its folder ends up inside this test's home.
    setenv("TMPDIR", home.c_str(), 1); // The dying process cannot clear its own folder away.
    const auto hang = [&](User& me) {
        // A gauge that nobody finishes stands for work that does not react to the cancel.
        me.With<QWidget>("tvFunc", [&](QWidget&) { new Gauge(&owner, kGaugeInit); });
        me.Press("btnCancelProgress");
        me.With<QWidget>("lblStatusInfo", [](QWidget& label) {
            // The timer must be running after the cancel. The words go to stderr only in that
            // case, and EXPECT_EXIT looks for them, so an exit for another reason does not pass.
            // Starting it with 0 spares the test the real waiting time.
            if (auto* timer = label.window()->findChild<QTimer*>("tmrHanging"); timer->isActive()) {
                std::fputs("time is up", stderr);
                timer->start(0);
            }
        });
        // Never comes true: either the process ends during the wait or the script gives up.
        me.AwaitThat("the end", [] { return false; });
    };
    EXPECT_EXIT(Shred({},
                      [&](User& me) {
                          try {
                              hang(me);
                          } catch (const User::GaveUp&) {
                              // Ends the child with a code other than the expected 2, so a timer
                              // without effect shows up as a failure.
                              std::_Exit(1);
                          }
                      }),
                testing::ExitedWithCode(2), "time is up");
    // The environment belongs to the whole process, and later tests need the former folder.
    setenv("TMPDIR", formerTemp.c_str(), 1);
}

TEST_F(Shredder, TheListSortsByBytesAndTakesBackWhatIsAddedAgain)
{
    WriteFile("a", std::string(2048, 'x'));
    WriteFile("b", std::string(900, 'x'));
    WriteFile(".local/share/Trash/files/old/letter", "xx");
    Shred({"a", "b"}, [&](User& me) {
        // The sizes are 900 and 2048. Sorted as texts, a leading 2 would come before a leading 9
        // and put a first.
        me.ClickColumn("lvWipeFiles", 2);
        EXPECT_THAT(me.Rows("lvWipeFiles"), ElementsAre("b", "a"));
        me.Select("lvWipeFiles", "a");
        Do(me, "tbOpenWipeFile");
        Do(me, "tbRemoveWipeFile");
        // A refresh must not bring back what was taken off. Picking the file by hand afterwards
        // does, as the user then asks for it.
        Do(me, "tbbtnUpdate");
        EXPECT_THAT(me.Rows("lvWipeFiles"), ElementsAre("b"));
        me.Press("tbAddWipeFile");
        me.Pick(Path("a"));
        Do(me, "tbWindowsTrash");
        // The trash adds the folder old and the letter inside it.
        EXPECT_THAT(me.Rows("lvWipeFiles"), ElementsAre("<DIR>", "a", "b", "letter"));
        Do(me, "tbResetFileList");
        // With the list empty there is nothing to wipe, so the button has to be disabled.
        EXPECT_FALSE(me.IsEnabled("btnWipe"));
    });
    EXPECT_THAT(AwaitArgumentsOf("xdg-open"), ElementsAre(Path("a")));
}

TEST_F(Shredder, EmptyingTheTrashLeavesNoNameOfWhatWasInIt)
{
    const fs::path trash = ".local/share/Trash";
    // The name plans occurs three times: as the folder itself, in the name and text of its info
    // file, and in the table of sizes. Wiping the contents alone would leave the other two.
    WriteFile(trash / "files/plans/letter", "secret");
    WriteFile(trash / "info/plans.trashinfo", "[Trash Info]\nPath=/home/me/plans\nDeletionDate=2026-12-01T10:00:00\n");
    WriteFile(trash / "directorysizes", "6 1764583200000 plans\n");
    Shred({}, [](User& me) {
        GoTo(me, XLS_BTN_BZN_WIPEFILES);
        Do(me, "tbWindowsTrash");
        me.Press("btnWipe");
    });
    // The two folders themselves stay, because the desktop expects them for whatever is thrown
    // away next.
    EXPECT_TRUE(fs::is_empty(Path(trash / "files")) && fs::is_empty(Path(trash / "info")));
    EXPECT_FALSE(Exists(trash / "directorysizes"));
}

TEST_F(Shredder, WhatIsDroppedTwiceIsListedOnce)
{
    const fs::path file = WriteFile("dropped", "x");
    Shred({WriteFile("first", "x")}, [&](User& me) {
        me.With<QTreeWidget>("lvWipeFiles", [&](QTreeWidget& list) {
            QMimeData data;
            // Names the same file twice, and one that does not exist, which must not turn into a
            // row.
            data.setData(kUriList, QByteArray::fromStdString(ToUriList({file, file, Path("missing")})));
            QDragEnterEvent enter({}, Qt::CopyAction, &data, {}, {});
            QDropEvent drop({}, Qt::CopyAction, &data, {}, {});
            // A list receives drag events through its viewport, and a drop counts only after a
            // drag has entered.
            QApplication::sendEvent(list.viewport(), &enter);
            QApplication::sendEvent(list.viewport(), &drop);
        });
        // The drop is still being worked on after the event returns. The list is ready once it is
        // enabled again and has more than its first row.
        me.AwaitThat("the dropped file", [] {
            const auto* list = ReachableWindows().at(0)->findChild<QTreeWidget*>("lvWipeFiles");
            return list->isEnabled() && list->topLevelItemCount() > 1;
        });
        AwaitIdle(me);
        EXPECT_THAT(me.Rows("lvWipeFiles"), ElementsAre("dropped", "first"));
    });
    // Dropping a file puts it on the list and does nothing else to it.
    EXPECT_TRUE(Exists("dropped"));
}

TEST_F(Shredder, TheSliderStoresTheLevelAndLevelZeroHasNoFastMode)
{
    Shred({WriteFile("a", "x")}, [](User& me) {
        Do(me, "tbFileWipeLevel");
        me.Screenshot("shredder-level");
        EXPECT_TRUE(me.IsVisible("btnSubWipeFilesFast"));
        // Home moves a slider to its minimum, which is level 0 here.
        me.Key("tbWipeFilesRmvLevel", Qt::Key_Home);
        EXPECT_FALSE(me.IsVisible("btnSubWipeFilesFast"));
    });
    // Read after the window has gone, so the level must have been stored without a button for
    // saving.
    EXPECT_EQ(Read(&owner, kFileWipeLevel), 0);
}

TEST_F(Shredder, EachStartOptionOpensItsPage)
{
    // The table below keeps references to these two, so they have to outlive it.
    const std::vector<fs::path> none, some{WriteFile("a", "x")};
    const struct {
        DWORD option;
        const std::vector<fs::path>& paths;
        const char* page;
    } starts[] = {
        {kShredderFiles, some, "tsWipeFiles"},
        {kShredderFiles, none, "tsOverview"},
        {kShredderOverview, none, "tsOverview"},
        {kShredderTracks, none, "tsInternet"},
        {kShredderDrives, none, "tsWipeDrives"},
        {kShredderTemp, none, "tsWipeTemp"},
        {kShredderDestroyDrives, none, "tsOverview"}, // Only with drives.
        {kShredderBackground, none, "tsWipeBackground"},
        {kShredderDuplicatesByContent, some, "tsDupeFiles"},
        {kShredderComplete, none, "tsComplete"},
        {kShredderFreeBAT, none, "tsFreeBAT"},
        {99, some, "tsOverview"},
    };
    for (const auto& [option, paths, page] : starts)
        Shred(
            paths, [&](User& me) { EXPECT_TRUE(me.IsVisible(page)) << option; }, option);
}

// The page for drives needs the administrator's rights. The given file must not be lost with it,
// so the wipe list opens instead.
TEST_F(Shredder, WithoutRightsTheDrivesOptionOpensTheWipeList)
{
    SetMachine("administrator = no");
    Shred(
        {WriteFile("a", "x")}, [](User& me) { EXPECT_TRUE(me.IsVisible("tsWipeFiles")); }, kShredderDrives);
}

TEST_F(Shredder, WithoutRightsItOffersTheElevatedRestartWithItsPaths)
{
    SetMachine("administrator = no");
    InstallSuiteProgram("QEXPWipeX64.exe");
    // Blanks and quotes in the name must reach the other program as one argument, unchanged.
    const fs::path odd = WriteFile("a \"b\"", "x");
    Run(Window({odd}, kShredderDuplicatesByName), [](User& me) {
        AwaitIdle(me);
        EXPECT_THAT(me.Rows("tvFunc"), Not(Contains(XLS_TXT_WIPE_OVERVIEW)));
        // Selecting the row is enough to start the other program; no button is pressed.
        me.Select("tvFunc", "Extended view");
    });
    // The path comes first, and the start option follows as the switch the program understands.
    EXPECT_THAT(AwaitArgumentsOf("QEXPWipeX64.exe"), ElementsAre(odd, "/DUPLIKATBYNAME"));
}

TEST_F(Shredder, TheOverviewOffersNoMenuEntryWithoutThePlugInOpensTheSettingsAndNoticesAStick)
{
    // Describes a removable drive whose folder does not exist yet, so at first no stick is plugged
    // in.
    SetMachine(Format("[drive E]\nfolder = %s\nkind = removable", Path("stick").native()));
    Shred({}, [&](User& me) {
        // Only the suite's plug-in would show the entry in the file manager's menu.
        EXPECT_FALSE(me.IsVisible("tbExplorerPlugInInactive"));
        EXPECT_FALSE(me.IsEnabled("tbExplorerPlugInActive"));
        EXPECT_THAT(me.ToolTip("tbExplorerPlugInActive"),
                    testing::AllOf(HasSubstr("Not available on this system"), HasSubstr("file manager")));
        EXPECT_FALSE(me.IsEnabled("tbUSBInstall"));
        // Creating the folder plugs the stick in while the window is open.
        fs::create_directory(Path("stick"));
        me.With<QWidget>("tbUSBInstall", [](QWidget&) {});
        me.Screenshot("shredder-overview");
        me.Press("tbExtendedSettings");
        me.Await("GUIDlgCryptProp");
        me.CloseWindow();
    });
}

TEST_F(Shredder, APortableSuiteOffersNoInstallationOnThisComputer)
{
    owner.bPortable = true;
    Shred({}, [](User& me) {
        // The button names another action in a portable suite, so its text is checked along with
        // its state.
        EXPECT_THAT(me.Text("tbUSBInstall"), HasSubstr("Install on this computer"));
        EXPECT_FALSE(me.IsEnabled("tbUSBInstall"));
        EXPECT_THAT(me.ToolTip("tbUSBInstall"),
                    testing::AllOf(HasSubstr("Not available on this system"), HasSubstr("package manager")));
    });
}

TEST_F(Shredder, ASeparateGaugeServesWhereTheWindowMayNotShowProgress)
{
    // Forbids progress inside the window, so the run has to report through a gauge of its own. The
    // script ends right after the press, yet the file must be gone when Shred returns.
    owner.userConfig.bWindowsShowOwnProgress = false;
    Shred({WriteFile("a", "x")}, [](User& me) { me.Press("btnWipe"); });
    EXPECT_FALSE(Exists("a"));
}

} // namespace
} // namespace tests
