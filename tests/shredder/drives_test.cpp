/*
 * Wipes and destroys small drives that are really mounted, then checks the files, the free space,
 * the stored options, the log and the progress list. ShredderDrives puts drive E: on tmpfs and
 * ShredderExt4 puts it on an ext4 image; both first give the process its own view of the mounts
 * and skip the test if that fails. The tests work on three levels: TLSWipe with callbacks that
 * watch or cancel it, the methods of TGUIProp with a JobReport, and the whole window through Shred
 * or Run. Tests on the plain Shredder fixture mount no drive.
 */
#include "controller/drive_choice.h"
#include "controller/gui_prop.h"
#include "look/controls.h"
#include "shredder/shredder_fixture.h"
#include "suite/drive_wipe.h"
#include "suite/drives.h"
#include "suite/programs.h"
#include "suite/texts/shredder_drives.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tests {
namespace {

// 6 << 20 is 6 * 1,048,576 = 6,291,456 bytes. The same number limits the tmpfs and gives the
// half-full mark in the cancel test.
constexpr std::uint64_t kDriveSize = 6 << 20;

/// Drive E: is a small file system that only this process sees. Nothing here may run without it: a wipe of free
/// space would fill the machine's disk.
class ShredderDrives : public Shredder {
protected:
    // The order matters. unshare gives the process its own mount namespace, and making all mounts
    // private keeps later ones from spreading back to the machine; only then is the tmpfs mounted.
    // The || stops at the first failure, and the skip keeps the test body from running without the
    // drive.
    void SetUp() override
    {
        fs::create_directory(Path("e"));
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("none", Path("e").c_str(), "tmpfs", 0, Format("size=%d", kDriveSize).c_str()) != 0)
            GTEST_SKIP() << "This user may not mount.";
        // Folder, kind and label describe the drive to the suite, which lists it as "E: [Stick]".
        SetMachine(Format("[drive E]\nfolder = %s\nkind = removable\nlabel = Stick", Path("e").native()));
        // The file that the tests look at to see whether the drive's contents survived.
        WriteFile("e/folder/letter.txt", "Dear all");
    }

    // MNT_DETACH takes the drive away even if a file on it is still open. It also runs after a
    // skipped SetUp; with nothing mounted the call just fails, and its result is not used.
    void TearDown() override { umount2(Path("e").c_str(), MNT_DETACH); }

    // In bytes, so it can be compared with kDriveSize. The optional is read without a check, so
    // the drive has to be mounted.
    std::uint64_t Free() const { return *TLSFile::LSGetFreeDiskSpace(Path("e")); }

    /// An engine that tells `watch` each step.
    TLSWipe Engine(std::function<bool()> watch)
    {
        // Takes whatever arguments a callback gets and drops them, so one function serves all five
        // places. Its result decides whether the engine goes on: false cancels. The function is
        // copied, but what it captures by reference must outlive the engine.
        const auto step = [=](auto&&...) { return watch(); };
        return {&owner, {step, step, step, step, step}};
    }
};

TEST_F(ShredderDrives, EachPassFillsTheDriveToItsLastBlock)
{
    const std::uint64_t before = Free();
    // Counts how often the drive becomes full, not the steps during which it is full. Free space
    // of 4096, 0, 0, 4096, 0 over five steps counts as 2.
    int timesFull = 0;
    bool full = false;
    const auto watch = [&] {
        timesFull += Free() == 0 && !full;
        full = Free() == 0;
        return true;
    };
    EXPECT_TRUE(Engine(watch).Wipe(*FindDrive("E:"), {.freeSpace = 3}));
    // Three passes have to fill the drive three times, so the space must be given back between
    // passes and not just overwritten in place.
    EXPECT_EQ(timesFull, 3);
    EXPECT_EQ(Free(), before);
}

TEST_F(ShredderDrives, NeitherACancelNorAKillLeavesTheFillerBehind)
{
    const std::uint64_t before = Free();
    const Drive drive = *FindDrive("E:");
    // The callback returns false once no more than half of the drive, 3,145,728 bytes, is free.
    // The filler is then partly written, which is the state in which it could be left behind.
    EXPECT_FALSE(Engine([&] { return Free() > kDriveSize / 2; }).Wipe(drive, {.freeSpace = 1}));
    EXPECT_EQ(owner.errHandler.Get()->dwCode, TLSErrorRecord::kCancelled);
    EXPECT_EQ(Free(), before);

    // The kill must hit a process other than the test, so the engine runs in a child. The child
    // shares the mount namespace and works on the same drive.
    const pid_t child = fork();
    // raise is reached only when the drive is half full, and SIGKILL lets no cleanup run. _exit
    // keeps the child out of the rest of the test if the wipe ends without the kill.
    if (child == 0)
        _exit(Engine([&] { return Free() > kDriveSize / 2 || raise(SIGKILL); }).Wipe(drive, {.freeSpace = 1}));
    int status = 0;
    // Waits for the child's end before the space is measured, as its open files hold blocks until
    // then. Since the killed child cannot delete anything, the space comes back only if the filler
    // goes with the process.
    waitpid(child, &status, 0);
    // Proves that the signal ended the child. A wipe that ran to its end would leave the free
    // space unchanged as well, and say nothing about a kill.
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Free(), before);
}

/// Drive E: is a small ext4 file system of an image, mounted where only this process sees it. Unlike tmpfs, ext4 keeps
/// back free space: some for the administrator, and some for its own records that nobody may write.
class ShredderExt4 : public Shredder {
protected:
    void SetUp() override
    {
        fs::create_directory(Path("e"));
        const fs::path image = WriteFile("e.img", "");
        // Grows the empty file to 16,777,216 bytes, the size of the file system that mkfs.ext4
        // then makes in it.
        fs::resize_file(image, 16 << 20);
        if (TLSTools::RunProcess(&owner, {"mkfs.ext4", "-q", "-F", image.native()}) != 0)
            GTEST_SKIP() << "mkfs.ext4 cannot make an ext4 image here.";
        // The mount program is used here because its loop option also sets up the loop device,
        // which the system call does not do. As a child process it works in the new mount
        // namespace.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            TLSTools::RunProcess(&owner, {"mount", "-o", "loop", image.native(), Path("e").native()}) != 0)
            GTEST_SKIP() << "This user may not mount a file system image.";
        // Set only after the mount has succeeded. TearDown relies on it, and MarkersLeft clears it
        // once it has unmounted the drive itself.
        m_mounted = true;
        // For the ordinary user below: the drive, and the way to it through the test's own folders.
        fs::permissions(Path("e"), fs::perms::all);
        // Adds the right to pass through, not to list, to home and the two folders above it, and
        // stops at the third. With /tmp/a/b/home these are home, b and a, but not /tmp. exchange
        // hands the current folder to permissions and moves on to its parent.
        for (fs::path folder = home; folder != home.parent_path().parent_path().parent_path();)
            fs::permissions(std::exchange(folder, folder.parent_path()), fs::perms::others_exec, fs::perm_options::add);
        SetMachine(Format("[drive E]\nfolder = %s\nkind = removable", Path("e").native()));
    }

    void TearDown() override
    {
        // The drive may already be gone, since MarkersLeft unmounts it within the test.
        if (m_mounted)
            umount2(Path("e").c_str(), MNT_DETACH);
    }

    /// Writes a file full of the marker to the disk, and deletes it.
    void LeaveDeletedMarker()
    {
        std::string content;
        // The shift binds tighter than the comparison, so the limit is 262,144 bytes. A line has
        // 27 bytes: the marker's 19, a blank, six digits and the line end. The loop stops after
        // 9,710 lines, at 262,170 bytes.
        for (int line = 0; content.size() < 256 << 10; ++line)
            content += Format("%s %06d\n", kMarker, line);
        {
            // The inner block closes the file before it is deleted. fdatasync forces the contents
            // onto the image; without it the deletion could come first, and the marker would never
            // reach the disk.
            const FileDescriptor file(open(Path("e/secret.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
            ASSERT_TRUE(file.WriteAll(content) && fdatasync(file.Get()) == 0);
        }
        fs::remove(Path("e/secret.txt"));
        // Also writes out the deletion, so that the blocks count as free when the wipe begins.
        sync();
    }

    /// How often the image still holds the marker, once the file system is gone.
    std::size_t MarkersLeft()
    {
        // Without MNT_DETACH this fails while a file is still open, instead of putting the end
        // off. It has to be complete here, because the image is read directly below and must hold
        // all that was written.
        EXPECT_EQ(umount2(Path("e").c_str(), 0), 0);
        m_mounted = false;
        const std::string image = ReadFile("e.img");
        std::size_t count = 0;
        // Searches on from the byte after the last hit until find gives npos, so each occurrence
        // in the image is counted, whether or not a file owns the block.
        for (auto at = image.find(kMarker); at != image.npos; at = image.find(kMarker, at + 1))
            ++count;
        return count;
    }

    static constexpr char kMarker[] = "qexp-deleted-marker";
    bool m_mounted = false;
};

TEST_F(ShredderExt4, FreeSpaceThatCannotBeReachedIsNamedAndTheRunIsNotCalledOK)
{
    LeaveDeletedMarker();
    // What the child reports to the test: two flags and the error text, which stays empty after a
    // successful wipe.
    struct Outcome {
        bool wiped = false;
        bool leftWhenFull = false; ///< The file system still had free blocks when the filler could grow no more.
        std::string message;
    };
    // The engine runs in a child, which may then become an ordinary user.
    const auto wipe = [&](uid_t user) {
        // Made before the fork, so that both processes have the two ends. The child's variables
        // are copies, and the pipe is the way back for its result.
        int pipeEnds[2];
        EXPECT_EQ(pipe(pipeEnds), 0);
        if (fork() == 0) {
            // The smallest free space seen at any step. It starts at the largest number so that
            // the first reading replaces it.
            std::uint64_t least = std::numeric_limits<std::uint64_t>::max();
            const auto watch = [&](auto&&...) {
                struct statvfs system {};
                // f_bfree counts all free blocks, including those reserved for the administrator.
                // For an ordinary user it therefore stays above zero even when no more can be
                // written.
                if (statvfs(Path("e").c_str(), &system) == 0)
                    least = std::min<std::uint64_t>(least, system.f_bfree * system.f_frsize);
                return true;
            };
            TLSWipe engine(&owner, {watch, watch, watch, watch, watch});
            const Drive drive = *FindDrive("E:"); // The ordinary user may not read the suite's files.
            // The group is changed first, because after setuid the process would no longer have
            // the right to do it. If either change fails, the engine does not run and wiped stays
            // false.
            const bool wiped =
                (user == 0 || (setgid(user) == 0 && setuid(user) == 0)) && engine.Wipe(drive, {.freeSpace = 1});
            // The flags come first, as one digit each. A failed run that left blocks free sends
            // "01" and then the message; a complete one sends "10".
            const std::string said = Format("%d%d%s", wiped, least > 0, wiped ? "" : ErrorText(&owner));
            _exit(write(pipeEnds[1], said.data(), said.size()) > 0 ? 0 : 1);
        }
        // The test must give up its own writing end, or read would wait for ever if the child died
        // without a word.
        close(pipeEnds[1]);
        std::string said(4096, '\0');
        // read gives -1 on failure; max turns that into an empty text, since a negative size would
        // become a huge one.
        said.resize(std::max<ssize_t>(0, read(pipeEnds[0], said.data(), said.size())));
        close(pipeEnds[0]);
        // Collects the child, so that the drive is no longer in use when the next run or the
        // unmounting follows.
        wait(nullptr);
        EXPECT_GE(said.size(), 2u);
        // Fills a short answer up with zero bytes, so that the two flags and substr(2) can be read
        // even if nothing came. Both flags are then false.
        said.resize(std::max<std::size_t>(said.size(), 2));
        return Outcome{said[0] == '1', said[1] == '1', said.substr(2)};
    };
    const auto namesWhatIsLeft = HasSubstr("of the free space of E: could not be overwritten");

    // The ordinary user goes first. The administrator's run comes last, so the markers still found
    // in the image belong to what that run could not reach.
    const Outcome ordinary = wipe(65534);
    EXPECT_TRUE(ordinary.leftWhenFull);
    EXPECT_FALSE(ordinary.wiped);
    EXPECT_THAT(ordinary.message, testing::AllOf(namesWhatIsLeft, HasSubstr("as the administrator, you could reach")));

    const Outcome administrator = wipe(0);
    // A run may leave blocks free or report success, but not both. How much the administrator can
    // reach depends on the file system, so either outcome is accepted and only the combination is
    // refused.
    EXPECT_FALSE(administrator.wiped && administrator.leftWhenFull);
    if (!administrator.wiped) {
        // The hint to try again as administrator would be of no use to the administrator and must
        // not appear.
        EXPECT_THAT(administrator.message, testing::AllOf(namesWhatIsLeft, Not(HasSubstr("as the administrator"))));
    }
    // Either the marker is gone, or the run has said how much it could not reach.
    if (MarkersLeft() > 0) {
        EXPECT_THAT(administrator.message, namesWhatIsLeft);
    }
}

TEST_F(ShredderExt4, TheLogSaysWhatTheFreeSpaceRunCouldNotReach)
{
    Write(&owner, kShredderLog, true);
    TGUIProp prop(&owner);
    JobReport report(&owner, prop.m_wipeControl);
    // A single pass, without a window. The result is false because ext4 keeps some of the space
    // back, even if the drive was filled as far as possible.
    EXPECT_FALSE(Run([&] { return prop.DoWipeDrivesFreeSpace({*FindDrive("E:")}, 1, report); }));
    const std::string log = ReadFile(SuiteHome() / "logs/SHREDDER.LOG");
    EXPECT_THAT(log, HasSubstr("cleanup drive(s) | drive 'E:'! | STATUS: 0"));
    // The amount is matched only by its form, such as 1.5 MB or 300 KB, as it varies with the file
    // system.
    EXPECT_THAT(log, testing::ContainsRegex("drive 'E:' \\| [0-9.]+ [KM]B of the free space of E: could not be"));
}

TEST_F(ShredderDrives, FreeSpaceKeepsTheFilesAndOffersNoPhaseThatItWouldSkip)
{
    const std::uint64_t before = Free();
    Write(&owner, kShredderLog, true);
    Shred({}, [](User& me) {
        me.Screenshot("shredder-overview");
        GoTo(me, XLS_TXT_WIPE_FREESPACE);
        // No drive is ticked yet, so there is nothing to start.
        EXPECT_FALSE(me.IsEnabled("btnWipe"));
        me.TickRow("lvDriveOption", XLS_TXT_WIPE_CLUSTERTIPS); // Refused: the row is disabled.
        EXPECT_THAT(me.CheckedRows("lvDriveOption"), ElementsAre(XLS_TXT_WIPE_FREESPACE));
        me.With<QTreeWidget>("lvDriveOption", [](QTreeWidget& options) {
            // Row 0 is the free space itself. The other two phases stay in the list, disabled, and
            // their tool tips give the reason.
            for (const int row : {1, 2}) {
                EXPECT_TRUE(options.topLevelItem(row)->isDisabled());
                EXPECT_THAT(options.topLevelItem(row)->toolTip(0).toStdString(),
                            HasSubstr("Not available on this system: "));
            }
        });
        me.TickRow("lvWipeDrives", "E: [Stick]");
        me.Screenshot("shredder-free-space");
        Do(me, "tbWipeFreeSpace");
        me.Screenshot("shredder-free-space-done");
        EXPECT_THAT(me.Rows("tvProgress1"), Contains("Drives (E:) OK!"));
        // Phases that were not offered must not turn up as skipped, in contrast to a run that asks
        // for them directly.
        EXPECT_THAT(me.Rows("tvProgress1"), Not(Contains(HasSubstr("skipped"))));
    });
    EXPECT_EQ(ReadFile("e/folder/letter.txt"), "Dear all");
    EXPECT_EQ(Free(), before);
    // Listed joins name and value, so "E:YES" is drive E: stored as chosen.
    EXPECT_THAT(Listed(kWipeDriveSection), ElementsAre("E:YES"));
    for (const char* option : {"WIPE_CLUSTERTIPS", "WIPE_DIRENTRIES", "WIPE_MFTRECORDS"})
        EXPECT_EQ(Stored(Hive::User, kWipeDriveSection, option), "NO") << option;
    const std::string log = ReadFile(SuiteHome() / "logs/SHREDDER.LOG");
    EXPECT_THAT(log, HasSubstr("cleanup drive(s) | WIPEFREESPACE | file 'E:' [0|0]! | STATUS: 1"));
    EXPECT_THAT(log, HasSubstr("cleanup drive(s) | drive 'E:'! | STATUS: 1"));
}

TEST_F(ShredderDrives, WhatARunAsksForAndCannotReachIsReportedAsSkipped)
{
    const auto watch = [](auto&&...) { return true; };
    std::vector<std::string> said;
    TLSWipe engine(&owner,
                   {watch, watch, watch, [&](std::string_view info) { return said.emplace_back(info), true; }, watch});
    // The run still counts as a success: the phases that are not possible here are reported, not
    // treated as errors.
    EXPECT_TRUE(engine.Wipe(*FindDrive("E:"), {.freeSpace = 1, .clusterTips = 1, .mftRecords = 1}));
    EXPECT_THAT(said, ElementsAre("Cluster tips (E:) skipped: not available on this system.",
                                  "Directory entries and file records (E:) skipped: not available on this system."));
}

TEST_F(ShredderDrives, NoShutdownIsOfferedAndTheWindowKeepsItsResults)
{
    Shred({}, [](User& me) {
        for (const char* page : {XLS_TXT_WIPE_OVERVIEW, XLS_TXT_WIPE_COMPLETE, XLS_TXT_WIPE_DRIVES,
                                 XLS_TXT_WIPE_FREESPACE, XLS_BTN_DESTROYDRIVES}) {
            GoTo(me, page);
            EXPECT_FALSE(me.IsVisible("chkShutdown")) << page;
        }
        // After the pages have been looked at, a drive is destroyed for real. The list of results
        // has to be readable after that, so the window must still be open.
        me.TickRow("lvDestroyDrives", "E: [Stick]");
        me.Press("btnWipe");
        me.Answer("btnJa");
        me.Answer("btnJa");
        AwaitIdle(me);
        EXPECT_THAT(me.Rows("tvProgress1"), Contains("Drives (E:) OK!"));
    });
    EXPECT_TRUE(fs::is_empty(Path("e")));
}

TEST_F(Shredder, ACancelledShutdownCountdownEndsEarly)
{
    // At twenty times the speed, a countdown of 60 seconds takes three real ones.
    Clock::SetSpeed(20);
    TGUIProp prop(&owner);
    JobReport report(&owner, prop.m_wipeControl);
    // Sets the abort flag from another thread while the countdown blocks this one. The thread is
    // declared after prop, so it is joined before the flag it writes to is destroyed.
    std::jthread cancel([&] {
        std::this_thread::sleep_for(200ms);
        prop.m_wipeControl.bWipeAbort = true;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Run([&] { return prop.DoShutdownCountdown(report); }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s); // Out of three at this speed.
}

TEST_F(ShredderDrives, DestroyingTakesTwoYeses)
{
    Clock::SetSpeed(200);
    // The drives that the caller hands to the window, which is opened with them already ticked.
    drives = "E: ";
    const fs::path outside = WriteFile("outside.txt", "mine");
    // Two traps on the drive: a link to a file outside, which must not be followed, and a second
    // name for the letter, which must go as well.
    fs::create_symlink(outside, Path("e/link"));
    fs::create_hard_link(Path("e/folder/letter.txt"), Path("e/second name"));
    // Opens the window, unticks the drive and ticks it again to see the text follow, then starts
    // the run and gives the answers in turn. With fewer yeses than questions, nothing may be
    // destroyed.
    const auto destroy = [&](std::vector<const char*> answers) {
        Run(Window({}, kShredderDestroyDrives), [&](User& me) {
            AwaitIdle(me);
            me.AwaitText("richTextBoxDestroyDrive", "destroyed for good: E:");
            const std::string drive = me.Rows("lvDestroyDrives").front();
            me.TickRow("lvDestroyDrives", drive, false);
            me.AwaitText("richTextBoxDestroyDrive", "Tick the drives");
            EXPECT_THAT(me.Text("richTextBoxDestroyDrive"), Not(HasSubstr(" - ")));
            me.TickRow("lvDestroyDrives", drive);
            me.Screenshot("shredder-destroy");
            me.Press("btnWipe");
            for (const char* answer : answers)
                me.Answer(answer);
        });
    };
    destroy({"btnNein"});
    destroy({"btnJa", "btnNein"});
    EXPECT_EQ(ReadFile("e/folder/letter.txt"), "Dear all");

    // An open file outlives the deletion of its names. This descriptor can therefore still read
    // the blocks of the letter once the drive is empty, and show whether they were overwritten.
    const FileDescriptor witness(open(Path("e/second name").c_str(), O_RDONLY));
    destroy({"btnJa", "btnJa"}); // Chosen by the caller, so the window closes when it has succeeded.
    EXPECT_TRUE(fs::is_empty(Path("e")));
    // The link itself is gone from the drive, but the file it pointed to is untouched.
    EXPECT_EQ(ReadFile(outside), "mine");
    std::string left(8, '\0');
    witness.Read(left);
    EXPECT_NE(left, "Dear all");
}

TEST_F(ShredderDrives, TheHomeFolderIsRefusedAndTheOtherDrivesGoOn)
{
    // Drive C: reaches the home folder through a link. Its path differs from that of home as text,
    // so a plain comparison of the two would not recognize it.
    fs::create_directory_symlink(home, Path("alias"));
    SetMachine(Format("[drive C]\nfolder = %s\nkind = ssd", Path("alias").native()));
    const fs::path kept = WriteFile("keep.txt", "mine");
    Shred({}, [](User& me) {
        GoTo(me, XLS_BTN_DESTROYDRIVES);
        me.TickRow("lvDestroyDrives", "C: [SSD]");
        me.TickRow("lvDestroyDrives", "E: [Stick]");
        me.Press("toolStripWipeDestroyDrives");
        // Answer also returns the text of the question, which names both drives; C: is refused
        // only during the run.
        EXPECT_THAT(me.Answer("btnJa"), HasSubstr("C: | E:"));
        me.Answer("btnJa");
        AwaitIdle(me); // Without a countdown.
        EXPECT_THAT(me.Rows("tvProgress1"),
                    testing::IsSupersetOf({"Drives (C:) FAILED!", "Drives (E:) OK!", "Could not destroy all drives!"}));
    });
    EXPECT_EQ(ReadFile(kept), "mine");
    EXPECT_TRUE(fs::is_empty(Path("e")));
    // Both were ticked for the run, yet both are stored as NO, so a later window does not start
    // with drives chosen for destruction.
    EXPECT_THAT(Listed(kDestroyDriveSection), ElementsAre("C:NO", "E:NO"));
}

TEST_F(ShredderDrives, AnUncheckedDriveStaysUncheckedAndSurvivesWithinAnother)
{
    // Drive F: is a folder on drive E:, so destroying E: would take F: along.
    SetMachine(Format("[drive F]\nfolder = %s\nkind = fixed", Path("e/folder").native()));
    drives = "E: F: ";
    Run(Window({}, kShredderDestroyDrives), [](User& me) {
        AwaitIdle(me);
        me.TickRow("lvDestroyDrives", "F:", false);
        // The refresh must not tick F: again, although the caller named it.
        Do(me, "tbbtnUpdate");
        EXPECT_THAT(me.CheckedRows("lvDestroyDrives"), ElementsAre("E: [Stick]"));
        me.Press("btnWipe");
        me.Answer("btnJa");
        me.Answer("btnJa");
        // Both questions have been answered with yes, and the run is still refused, because E:
        // holds a drive that is not ticked.
        EXPECT_THAT(me.Dismiss(), HasSubstr("holds the drive F:"));
    });
    EXPECT_EQ(ReadFile("e/folder/letter.txt"), "Dear all");
}

TEST_F(ShredderDrives, AMalformedArgumentChoosesNothing)
{
    // The first part is a proper drive, but the argument is taken as a whole or not at all, so E:
    // is not ticked either.
    drives = "E: /etc";
    Run(Window({}, kShredderDestroyDrives), [](User& me) {
        EXPECT_THAT(me.Dismiss(), HasSubstr("not a list of drives"));
        AwaitIdle(me);
        EXPECT_THAT(me.CheckedRows("lvDestroyDrives"), IsEmpty());
        EXPECT_FALSE(me.IsEnabled("btnWipe"));
        me.CloseWindow();
    });
    // Small letters become capitals, and a semicolon separates as well as a blank.
    EXPECT_THAT(ParseDriveArgument("c:;E:"), testing::Optional(ElementsAre("C:", "E:")));
    // Each breaks one rule: no colon, no separator, a blank in front, two colons, a digit as the
    // letter, two blanks in a row. A single blank at the end is accepted, as "E: F: " shows above.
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
    using Call = bool (*)(TGUIProp&, const std::vector<Drive>&, JobReport&);
    // None of these lambdas captures anything, so they convert to plain function pointers and fit
    // into one array.
    const Call calls[] = {
        [](TGUIProp& prop, const std::vector<Drive>& drives, JobReport& report) {
            return prop.DoDestroyDrives(drives, 1, report); // Without a question.
        },
        [](TGUIProp& prop, const std::vector<Drive>& drives, JobReport& report) {
            return prop.DoWipeDrivesFreeSpace(drives, 1, report);
        },
        [](TGUIProp& prop, const std::vector<Drive>& drives, JobReport& report) {
            ListView found("lvScanDriveResult", "", {{"No."}});
            // Success alone would not show that the scan was left out; the list has to be empty
            // too.
            return prop.DoScanDrives(found, drives, report) && found.Count() == 0;
        },
    };
    for (const Call call : calls) {
        // A new TGUIProp and a new report for each call, so that no call sees the state left by
        // the one before.
        TGUIProp prop(&owner);
        JobReport report(&owner, prop.m_wipeControl);
        EXPECT_TRUE(Run([&] { return call(prop, chosen, report); }));
    }
    EXPECT_EQ(ReadFile("e/folder/letter.txt"), "Dear all");
    EXPECT_EQ(Free(), before);

    owner.userConfig.bWipeDrives = true; // Else no drive page is shown.
    Shred({}, [](User& me) {
        GoTo(me, XLS_BTN_DESTROYDRIVES);
        me.TickRow("lvDestroyDrives", "E: [Stick]");
        // The tick is accepted, but bDestroyDrives is still false, so neither button may start the
        // run.
        EXPECT_FALSE(me.IsEnabled("toolStripWipeDestroyDrives"));
        EXPECT_FALSE(me.IsEnabled("btnWipe"));
    });
}

TEST_F(ShredderDrives, TheCompleteWipeRunsItsSectionsInOrderAndGoesOnAfterAFailure)
{
    // The complete wipe takes its drives from the stored choice, so E: is stored before the window
    // opens.
    TKorvexReg::ZEZAddItem(&owner, Hive::User, kWipeDriveSection, {"E:", "YES"});
    const fs::path trash = WriteFile(".local/share/Trash/files/old.txt", "old");
    // The trash holds a file that its owner may only read. It has to be removed all the same.
    fs::permissions(trash, fs::perms::owner_read);
    const fs::path recent = WriteFile(".local/share/recently-used.xbel", "<xbel/>");
    // The browser section is made to fail: its file is no database, and the option below switches
    // its cleaning on.
    WriteFile(".config/google-chrome/Default/Web Data", "This is no database, and so it cannot be cleaned.");
    Write(&owner, Option{Hive::User, "SHREDDER\\INTERNET\\GOOGLECHROME", "formulardata"}, true);

    Shred(
        {},
        [](User& me) {
            me.TickRow("lvCompleteOption", "Files and folders of the personal list");
            me.Screenshot("shredder-complete");
            Do(me, "tbWipeComplete");
            std::vector<std::string> outcomes = me.Rows("tvProgress1");
            // Keeps the result line of each section. "Drives (E:) OK!" goes because of its
            // bracket, "Could not wipe everything!" because of its beginning, and lines without a
            // final exclamation mark are remarks.
            std::erase_if(outcomes, [](const std::string& line) {
                return !line.ends_with('!') || line.find('(') != line.npos || line.starts_with("Could");
            });
            // The failure stands second, with three successes after it, so one section that fails
            // does not stop the others.
            EXPECT_THAT(outcomes, ElementsAre("Trash OK!", "Tracks of web browsers FAILED!", "Desktop tracks OK!",
                                              "Tracks of the desktop OK!", "Free space of the chosen drives OK!"));
            EXPECT_THAT(me.Rows("tvProgress1"),
                        testing::IsSupersetOf(
                            {"Temporary files and folders: nothing was done, since no folder is chosen.",
                             "Files and folders of the personal list: nothing was done, since the list is empty.",
                             "Drives (E:) OK!", "Could not wipe everything!"}));
        },
        kShredderComplete);
    EXPECT_FALSE(Exists(trash) || Exists(recent));
    EXPECT_FALSE(owner.bSilent);
}

TEST_F(Shredder, TheCompleteWipeOfAHomeWithoutDrivesSaysWhatItHasNotDone)
{
    Shred(
        {},
        [](User& me) {
            Do(me, "tbWipeComplete");
            const std::vector<std::string> lines = me.Rows("tvProgress1");
            EXPECT_THAT(lines,
                        Contains("Free space of the chosen drives: nothing was done, since no drive is chosen."));
            EXPECT_THAT(lines, Contains("Desktop tracks OK!"));
            // An empty section must not be reported as a success, or the user would believe that
            // the free space had been wiped.
            EXPECT_THAT(lines, Not(Contains(HasSubstr("Free space of the chosen drives OK!"))));
            EXPECT_THAT(lines, Not(Contains(HasSubstr("Window"))));
        },
        kShredderComplete);
}

TEST_F(Shredder, CancelEndsAllOfTheCompleteWipe)
{
    // Gives the first section, the trash, something to do.
    WriteFile(".local/share/Trash/files/old.txt", "old");
    const fs::path recent = WriteFile(".local/share/recently-used.xbel", "<xbel/>");
    Shred(
        {},
        [](User& me) {
            // The filter is in place before the click on the start button, so the appearance of
            // the cancel button cannot be missed.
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
    // The complete wipe removes this file in a later section, as the test of the section order
    // shows. That it still exists means that the cancel ended the whole run, not just one section.
    EXPECT_TRUE(Exists(recent));
}

} // namespace
} // namespace tests
