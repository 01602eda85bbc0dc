#include "controller/drive_choice.h"
#include "controller/gui_prop.h"
#include "look/controls.h"
#include "shredder/shredder_fixture.h"
#include "suite/drive_wipe.h"
#include "suite/drives.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tests {
namespace {

constexpr std::uint64_t kDriveSize = 6 << 20;

/// Drive E: is a small file system that only this process sees. Nothing here may run without it: a wipe of free
/// space would fill the machine's disk.
class ShredderDrives : public Shredder {
protected:
    void SetUp() override
    {
        fs::create_directory(Path("e"));
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("none", Path("e").c_str(), "tmpfs", 0, Format("size=%d", kDriveSize).c_str()) != 0)
            GTEST_SKIP() << "This user may not mount.";
        SetMachine(Format("[drive E]\nfolder = %s\nkind = removable\nlabel = Stick", Path("e").native()));
        WriteFile("e/folder/letter.txt", "Dear all");
    }

    void TearDown() override { umount2(Path("e").c_str(), MNT_DETACH); }

    std::uint64_t Free() const { return *TLSFile::LSGetFreeDiskSpace(Path("e")); }

    /// An engine that tells `watch` each step.
    TLSWipe Engine(std::function<bool()> watch)
    {
        const auto step = [=](auto&&...) { return watch(); };
        return {&owner, {step, step, step, step, step}};
    }
};

TEST_F(ShredderDrives, EachPassFillsTheDriveToItsLastBlock)
{
    const std::uint64_t before = Free();
    int timesFull = 0;
    bool full = false;
    const auto watch = [&] {
        timesFull += Free() == 0 && !full;
        full = Free() == 0;
        return true;
    };
    EXPECT_TRUE(Engine(watch).Wipe(*FindDrive("E:"), {.freeSpace = 3}));
    EXPECT_EQ(timesFull, 3);
    EXPECT_EQ(Free(), before);
}

TEST_F(ShredderDrives, NeitherACancelNorAKillLeavesTheFillerBehind)
{
    const std::uint64_t before = Free();
    const Drive drive = *FindDrive("E:");
    EXPECT_FALSE(Engine([&] { return Free() > kDriveSize / 2; }).Wipe(drive, {.freeSpace = 1}));
    EXPECT_EQ(owner.errHandler.Get()->dwCode, TLSErrorRecord::kCancelled);
    EXPECT_EQ(Free(), before);

    const pid_t child = fork();
    if (child == 0)
        _exit(Engine([&] { return Free() > kDriveSize / 2 || raise(SIGKILL); }).Wipe(drive, {.freeSpace = 1}));
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Free(), before);
}

TEST_F(ShredderDrives, FreeSpaceKeepsTheFilesAndSaysWhatItSkipped)
{
    const std::uint64_t before = Free();
    Write(&owner, kShredderLog, true);
    Shred({}, [](User& me) {
        me.Screenshot("shredder-overview");
        GoTo(me, XLS_TXT_WIPE_FREESPACE);
        EXPECT_FALSE(me.IsEnabled("btnWipe"));
        me.TickRow("lvWipeDrives", "E: [Stick]");
        me.TickRow("lvDriveOption", "Directory entries and file records", false);
        me.Screenshot("shredder-free-space");
        Do(me, "tbWipeFreeSpace");
        me.Screenshot("shredder-free-space-done");
        EXPECT_THAT(me.Rows("tvProgress1"),
                    testing::IsSupersetOf({HasSubstr("Cluster tips (E:) skipped"), HasSubstr("Drives (E:) OK!")}));
    });
    EXPECT_EQ(ReadFile("e/folder/letter.txt"), "Dear all");
    EXPECT_EQ(Free(), before);
    EXPECT_THAT(Listed(kWipeDriveSection), ElementsAre("E:YES"));
    EXPECT_EQ(Stored(Hive::User, kWipeDriveSection, "WIPE_MFTRECORDS"), "NO");
    const std::string log = ReadFile(SuiteHome() / "logs/SHREDDER.LOG");
    EXPECT_THAT(log, HasSubstr("wipeinfo - 'Cluster tips (E:) skipped: not available on this system.'! | STATUS: 1"));
    EXPECT_THAT(log, HasSubstr("cleanup drive(s) | WIPEFREESPACE | file 'E:' [0|0]! | STATUS: 1"));
    EXPECT_THAT(log, HasSubstr("cleanup drive(s) | drive 'E:'! | STATUS: 1"));
}

TEST_F(ShredderDrives, ACancelledCountdownShutsNothingDown)
{
    drives = "E: ";
    driveLevel = 99;
    Shred(
        {},
        [](User& me) {
            me.Tick("chkShutdown");
            me.Press("btnWipe");
            me.AwaitText("lblStatusInfo", "shut down");
            Do(me, "btnCancelProgress");
            EXPECT_TRUE(me.Sees("GUIDlgSchredder"));
        },
        kShredderFreeSpace);
    EXPECT_THAT(Listed(kWipeDriveSection), IsEmpty());
}

TEST_F(ShredderDrives, DestroyingTakesTwoYeses)
{
    Clock::SetSpeed(200);
    drives = "E: ";
    const fs::path outside = WriteFile("outside.txt", "mine");
    fs::create_symlink(outside, Path("e/link"));
    fs::create_hard_link(Path("e/folder/letter.txt"), Path("e/second name"));
    const auto destroy = [&](std::vector<const char*> answers) {
        Run(Window({}, kShredderDestroyDrives), [&](User& me) {
            AwaitIdle(me);
            me.AwaitText("richTextBoxDestroyDrive", "E:;");
            me.Screenshot("shredder-destroy");
            me.Press("btnWipe");
            for (const char* answer : answers)
                me.Answer(answer);
        });
    };
    destroy({"btnNein"});
    destroy({"btnJa", "btnNein"});
    EXPECT_EQ(ReadFile("e/folder/letter.txt"), "Dear all");

    const FileDescriptor witness(open(Path("e/second name").c_str(), O_RDONLY));
    destroy({"btnJa", "btnJa", "btnClose"}); // The last says that the computer cannot be shut down.
    EXPECT_TRUE(fs::is_empty(Path("e")));
    EXPECT_EQ(ReadFile(outside), "mine");
    std::string left(8, '\0');
    witness.Read(left);
    EXPECT_NE(left, "Dear all");
}

TEST_F(ShredderDrives, TheHomeFolderIsRefusedAndTheOtherDrivesGoOn)
{
    fs::create_directory_symlink(home, Path("alias"));
    SetMachine(Format("[drive C]\nfolder = %s\nkind = ssd", Path("alias").native()));
    const fs::path kept = WriteFile("keep.txt", "mine");
    Shred({}, [](User& me) {
        GoTo(me, XLS_BTN_DESTROYDRIVES);
        me.TickRow("lvDestroyDrives", "C: [SSD]");
        me.TickRow("lvDestroyDrives", "E: [Stick]");
        me.Press("toolStripWipeDestroyDrives");
        EXPECT_THAT(me.Answer("btnJa"), HasSubstr("C: | E:"));
        me.Answer("btnJa");
        AwaitIdle(me); // Without a countdown.
        EXPECT_THAT(me.Rows("tvProgress1"),
                    testing::IsSupersetOf({"Drives (C:) FAILED!", "Drives (E:) OK!", "Could not destroy all drives!"}));
    });
    EXPECT_EQ(ReadFile(kept), "mine");
    EXPECT_TRUE(fs::is_empty(Path("e")));
    EXPECT_THAT(Listed(kDestroyDriveSection), ElementsAre("C:NO", "E:NO"));
}

TEST_F(ShredderDrives, AnUncheckedDriveStaysUncheckedAndSurvivesWithinAnother)
{
    SetMachine(Format("[drive F]\nfolder = %s\nkind = fixed", Path("e/folder").native()));
    drives = "E: F: ";
    Run(Window({}, kShredderDestroyDrives), [](User& me) {
        AwaitIdle(me);
        me.TickRow("lvDestroyDrives", "F:", false);
        Do(me, "tbbtnUpdate");
        EXPECT_THAT(me.CheckedRows("lvDestroyDrives"), ElementsAre("E: [Stick]"));
        me.Press("btnWipe");
        me.Answer("btnJa");
        me.Answer("btnJa");
        EXPECT_THAT(me.Dismiss(), HasSubstr("holds the drive F:"));
    });
    EXPECT_EQ(ReadFile("e/folder/letter.txt"), "Dear all");
}

TEST_F(ShredderDrives, AMalformedArgumentChoosesNothing)
{
    drives = "E: /etc";
    Run(Window({}, kShredderDestroyDrives), [](User& me) {
        EXPECT_THAT(me.Dismiss(), HasSubstr("not a list of drives"));
        AwaitIdle(me);
        EXPECT_THAT(me.CheckedRows("lvDestroyDrives"), IsEmpty());
        EXPECT_FALSE(me.IsEnabled("btnWipe"));
        me.CloseWindow();
    });
    EXPECT_THAT(ParseDriveArgument("c:;E:"), testing::Optional(ElementsAre("C:", "E:")));
    for (const char* malformed : {"E", "E:F:", " E:", "E::", "1: ", "E:  F:"})
        EXPECT_EQ(ParseDriveArgument(malformed), std::nullopt) << malformed;
}

TEST_F(ShredderDrives, WhatTheUserConfigurationSwitchesOffSucceedsWithoutWork)
{
    const std::uint64_t before = Free();
    owner.userConfig.bDestroyDrives = owner.userConfig.bWipeDrives = owner.userConfig.bScanDrives = false;
    // Its device holds no file system, so a scan would fail.
    SetMachine(Format("[drive D]\nfolder = %s\ndevice = %s", Path("e").native(),
                      WriteFile("d.img", std::string(1 << 16, '\0')).native()));
    const std::vector<Drive> chosen = {*FindDrive("E:"), *FindDrive("D:")};
    using Call = bool (*)(TGUIProp&, const std::vector<Drive>&, WipeReport&);
    const Call calls[] = {
        [](TGUIProp& prop, const std::vector<Drive>& drives, WipeReport& report) {
            return prop.DoDestroyDrives(drives, 1, report); // Without a question.
        },
        [](TGUIProp& prop, const std::vector<Drive>& drives, WipeReport& report) {
            return prop.DoWipeDrivesFreeSpace(drives, 1, report);
        },
        [](TGUIProp& prop, const std::vector<Drive>& drives, WipeReport& report) {
            ListView found("lvScanDriveResult", "", {{"No."}});
            return prop.DoScanDrives(found, drives, report) && found.Count() == 0;
        },
    };
    for (const Call call : calls) {
        TGUIProp prop(&owner);
        WipeReport report(&owner, prop.m_wipeControl);
        EXPECT_TRUE(Run([&] { return call(prop, chosen, report); }));
    }
    EXPECT_EQ(ReadFile("e/folder/letter.txt"), "Dear all");
    EXPECT_EQ(Free(), before);

    owner.userConfig.bWipeDrives = true; // Else no drive page is shown.
    Shred({}, [](User& me) {
        GoTo(me, XLS_BTN_DESTROYDRIVES);
        me.TickRow("lvDestroyDrives", "E: [Stick]");
        EXPECT_FALSE(me.IsEnabled("toolStripWipeDestroyDrives"));
        EXPECT_FALSE(me.IsEnabled("btnWipe"));
    });
}

TEST_F(ShredderDrives, TheCompleteWipeRunsItsSectionsInOrderAndGoesOnAfterAFailure)
{
    TKorvexReg::ZEZAddItem(&owner, Hive::User, kWipeDriveSection, {"E:", "YES"});
    const fs::path trash = WriteFile(".local/share/Trash/files/old.txt", "old");
    fs::permissions(trash, fs::perms::owner_read);
    const fs::path recent = WriteFile(".local/share/recently-used.xbel", "<xbel/>");
    WriteFile(".config/google-chrome/Default/Web Data", "This is no database, and so it cannot be cleaned.");
    Write(&owner, Option{Hive::User, "SHREDDER\\INTERNET\\GOOGLECHROME", "formulardata"}, true);

    Shred(
        {},
        [](User& me) {
            me.TickRow("lvCompleteOption", "Files and folders of the personal list");
            me.Screenshot("shredder-complete");
            Do(me, "tbWipeComplete");
            std::vector<std::string> outcomes = me.Rows("tvProgress1");
            std::erase_if(outcomes, [](const std::string& line) {
                return !line.ends_with('!') || line.find('(') != line.npos || line.starts_with("Could");
            });
            EXPECT_THAT(outcomes,
                        ElementsAre("Trash OK!", "Tracks of web browsers FAILED!", "Tracks of the desktop OK!",
                                    "Temporary files and folders OK!", "Files and folders of the personal list OK!",
                                    "Free space of the chosen drives OK!"));
            EXPECT_THAT(me.Rows("tvProgress1"),
                        testing::IsSupersetOf({"Drives (E:) OK!", "Could not wipe everything!"}));
        },
        kShredderComplete);
    EXPECT_FALSE(Exists(trash) || Exists(recent));
    EXPECT_FALSE(owner.bSilent);
}

TEST_F(Shredder, CancelEndsAllOfTheCompleteWipe)
{
    WriteFile(".local/share/Trash/files/old.txt", "old");
    const fs::path recent = WriteFile(".local/share/recently-used.xbel", "<xbel/>");
    Shred(
        {},
        [](User& me) {
            me.With<QToolButton>("tbWipeComplete", [](QToolButton& start) {
                // The first section has begun when the button appears.
                auto* cancel = start.window()->findChild<QPushButton*>("btnCancelProgress");
                FilterEvents(cancel, [cancel](QEvent& event) {
                    if (event.type() == QEvent::Show)
                        cancel->click();
                    return false;
                });
                start.click();
            });
            AwaitIdle(me);
            EXPECT_THAT(me.Rows("tvProgress1"),
                        testing::AllOf(Contains("Cancelled."), Not(Contains(HasSubstr("OK!")))));
        },
        kShredderComplete);
    EXPECT_TRUE(Exists(recent));
}

} // namespace
} // namespace tests
