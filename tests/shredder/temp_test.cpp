/*
 * Checks what the shredder wipes from its stored lists: old files by extension, temporary folders
 * and the personal list. Cases store lists and settings or enter them in the window that Shred
 * opens, then look at the disk, the progress rows or the stored lists. Age decides for temporary
 * files: WriteDated makes one that is a day old and may go, WriteFile one of now that has to stay.
 * The personal list knows no age; what it names is wiped.
 */
#include "shredder_fixture.h"
#include "suite/machine.h"

#include "suite/scope.h"
#include "suite/settings/wipe_levels.h"
#include "suite/temp_lists.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utime.h>

namespace tests {
namespace {

/// Makes the permission bits hold for root too, in this thread and those that it starts, or gives root its rights back.
void ObeyPermissions(bool obey)
{
    // Version 3 spreads the capabilities over two 32-bit halves, hence two structures, and pid 0
    // means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct rights[2]{};
    ASSERT_EQ(syscall(SYS_capget, &header, rights), 0);
    // The right leaves the effective set alone and stays in the permitted one, from which a later
    // call with false gets it back. For a user without capabilities both sets are empty and
    // nothing changes.
    rights[0].effective = rights[0].permitted & ~(obey ? 1u << CAP_DAC_OVERRIDE : 0u);
    ASSERT_EQ(syscall(SYS_capset, &header, rights), 0);
}

class ShredderTemp : public Shredder {
protected:
    // The default time is worked out anew at each call, 86400 seconds before now.
    void WriteDated(const fs::path& path, std::time_t time = std::time(nullptr) - 24 * 3600)
    {
        const utimbuf times{time, time};
        utime(WriteFile(path, "x").c_str(), &times);
    }

    static void Expand(User& me, std::string_view name)
    {
        me.With<ItemView>("tvTmpFolder", [name](ItemView& tree) {
            tree.Find([&](const Item& node) { return node.Text() == name; })->setExpanded(true);
        });
    }
};

TEST_F(ShredderTemp, OnlyOldFilesWithAListedExtensionGoFromCheckedFolders)
{
    // 315532800 is the start of 1980 in UTC. A file dated there is older than the others, yet it
    // has to stay.
    constexpr std::time_t newYear1980 = 315532800 + 3600;
    WriteDated("work/a/x.tmp");
    WriteDated("work/a/z.txt");
    WriteDated("work/a/undated.tmp", newYear1980);
    WriteFile("work/a/today.tmp", "x");
    WriteDated("work/b/unchecked.tmp");
    // This folder does not exist; opening the page has to drop it from the stored list.
    TKorvexReg::ZEZAddItem(&owner, Hive::User, kTempFolderList, {kTempFolderItem, Path("vanished")});

    Shred({}, [&](User& me) {
        GoTo(me, XLS_TXT_TEMP_EXTENSIONS);
        EXPECT_THAT(Listed(kTempFolderList), IsEmpty());
        // The first two both become ".TMP" and are stored once; the third is refused with the
        // message below.
        for (const char* typed : {"tmp", ".Tmp", "a.tmp"}) {
            me.Enter("edtTempFilesExtension", typed);
            me.Key(Qt::Key_Return);
        }
        EXPECT_THAT(me.Dismiss(), HasSubstr("\"a.tmp\" would never match: the extension of a file is what follows the "
                                            "last dot of its name, such as \".TMP\""));
        EXPECT_FALSE(me.IsEnabled("btnWipe"));
        Expand(me, XLS_TXT_HOME_FOLDER);
        Expand(me, "work");
        me.TickRow("tvTmpFolder", "a");
        // The parent takes in the folder that was checked before: one entry for "work" replaces
        // the one for "a".
        me.TickRow("tvTmpFolder", "work");
        EXPECT_THAT(me.CheckedRows("tvTmpFolder"), ElementsAre("work", "a", "b"));
        EXPECT_THAT(Listed(kTempFolderList), ElementsAre(kTempFolderItem + Path("work").native()));
        // Now "work" can no longer stand for both, so the update must bring back "a" as checked
        // and its parents as partly checked.
        me.TickRow("tvTmpFolder", "b", false);
        Do(me, "tbbtnUpdate");
        EXPECT_THAT(me.CheckedRows("tvTmpFolder"), ElementsAre("a"));
        me.With<ItemView>("tvTmpFolder", [](ItemView& tree) {
            std::vector<std::string> partly;
            for (const Item* node : tree.AllItems())
                if (node->checkState(0) == Qt::PartiallyChecked)
                    partly.push_back(node->Text());
            EXPECT_THAT(partly, ElementsAre(XLS_TXT_HOME_FOLDER, "work"));
        });
        me.Screenshot("shredder-temp-files");
        me.Press("btnWipe");
    });
    EXPECT_THAT(Listed(kTempExtensionList), ElementsAre("<TEMP EXTENSION>.TMP"));
    EXPECT_FALSE(Exists("work/a/x.tmp"));
    for (const char* kept : {"a/z.txt", "a/undated.tmp", "a/today.tmp", "b/unchecked.tmp"})
        EXPECT_TRUE(Exists(fs::path("work") / kept)) << kept;
}

TEST_F(ShredderTemp, ARunFromTheOverviewUsesTheStoredLevel)
{
    WriteDated("work/old.tmp");
    TKorvexReg::ZEZAddItem(&owner, Hive::User, kTempFolderList, {kTempFolderItem, Path("work")});
    TKorvexReg::ZEZAddItem(&owner, Hive::User, kTempExtensionList, {kTempExtensionItem, ".TMP"});
    Write(&owner, kFileWipeLevel, 3);
    // The log is where the level used can be read, so it is switched on before the run.
    Write(&owner, kShredderLog, true);
    Shred({}, [](User& me) { Do(me, "btnPlayWipeTempFiles"); });
    EXPECT_FALSE(Exists("work/old.tmp"));
    EXPECT_THAT(ReadFile(SuiteHome() / "logs/SHREDDER.LOG"), HasSubstr("old.tmp' level '3' fast '0'"));
}

TEST_F(ShredderTemp, ATemporaryFolderGoesUnlessItHoldsSomethingOfToday)
{
    for (const char* file : {"mixed/old", "old/old", "inactive/old"})
        WriteDated(file);
    WriteFile("mixed/sub/today", "x");
    // A name of 250 characters is within the usual file system limit of 255, but the whole path is
    // more than the shredder accepts.
    const fs::path tooLong = Path("old") / std::string(250, 'x');
    fs::create_directories(tooLong);
    for (const char* folder : {"mixed", "inactive"})
        TKorvexReg::ZEZAddItem(&owner, Hive::User, kTempDirList, {kActiveUpdateDirItem, Path(folder)});

    Shred({}, [&](User& me) {
        GoTo(me, XLS_TXT_TEMP_DIRECTORIES);
        // Unticking keeps the entry but stores it under another item: added as
        // kActiveUpdateDirItem, it ends up as kInactiveTempDirItem.
        me.TickRow("lvTempDirs", Path("inactive").native(), false);
        // After No the button can be pressed again; Yes leads to the Pick below.
        for (const char* answer : {"btnNein", "btnJa"}) {
            me.Press("tbTempDirsAdd");
            me.Answer(answer);
        }
        me.Pick(tooLong);
        EXPECT_THAT(me.Dismiss(), HasSubstr("too long"));
        fs::remove(tooLong);
        me.Press("tbTempDirsAdd");
        me.Pick(Path("old"));
        me.Answer("btnJa");
        me.Screenshot("shredder-temp-dirs");

        GoTo(me, XLS_BTN_BZN_WIPEFILES);
        Do(me, "tbFindTempFiles");
        // Of three files named "old" two are listed, as the unticked folder is left out, and
        // "today" is not among them.
        EXPECT_THAT(me.Rows("lvWipeFiles"), ElementsAre("<DIR>", "<DIR>", "old", "old"));
        GoTo(me, XLS_TXT_WIPE_TEMPFILES);
        Do(me, "btnSubWipeTempDirs");
        EXPECT_THAT(me.Rows("tvProgress1"), Not(Contains(HasSubstr("FAILED"))));
    });
    EXPECT_FALSE(Exists("old") || Exists("mixed/old"));
    EXPECT_TRUE(Exists("mixed/sub/today") && Exists("inactive/old"));
    EXPECT_THAT(Listed(kTempDirList), Contains(kInactiveTempDirItem + Path("inactive").native()));
}

TEST_F(ShredderTemp, AFoundFileThatIsUsedAgainStays)
{
    for (const char* file : {"t/before refresh", "t/before run", "t/old"})
        WriteDated(file);
    TKorvexReg::ZEZAddItem(&owner, Hive::User, kTempDirList, {kActiveTempDirItem, Path("t")});
    Shred({}, [&](User& me) {
        GoTo(me, XLS_BTN_BZN_WIPEFILES);
        Do(me, "tbFindTempFiles");
        // The update has to notice this one; the wipe itself has to notice the next, which is
        // written after the last look at the list.
        WriteFile("t/before refresh", "new");
        Do(me, "tbbtnUpdate");
        WriteFile("t/before run", "new");
        me.Press("btnWipe");
    });
    EXPECT_TRUE(Exists("t/before refresh") && Exists("t/before run"));
    EXPECT_FALSE(Exists("t/old"));
}

TEST_F(ShredderTemp, APlainUserCanWipeAReadOnlyFileButNotAFolderInALockedOne)
{
    WriteDated("locked/t/old");
    fs::permissions(Path("locked/t/old"), fs::perms::owner_read);
    // Without write permission on "locked" its entry "t" cannot be removed, while files inside "t"
    // still can, even read-only ones.
    fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    TKorvexReg::ZEZAddItem(&owner, Hive::User, kTempDirList, {kActiveTempDirItem, Path("locked/t")});
    // Called before Shred, since threads that are already running would keep their rights.
    ObeyPermissions(true);
    // Runs however the test is left, so that neither the reduced rights nor the locked folder
    // outlast it.
    const Finally restored([&] {
        ObeyPermissions(false);
        fs::permissions(Path("locked"), fs::perms::owner_all);
    });
    const auto script = [](User& me) {
        me.Press("btnSubWipeTempDirs");
        me.Answer("btnJa");
        AwaitIdle(me);
        EXPECT_THAT(me.Rows("tvProgress1"), Contains(HasSubstr("locked/t) FAILED!")));
    };
    Shred({}, script, kShredderTemp);
    EXPECT_TRUE(fs::is_empty(Path("locked/t")));
}

TEST_F(ShredderTemp, ThePersonalListIsWipedOnDemandAndStays)
{
    WriteFile("cache/sub/file", "x");
    TKorvexReg::ZEZAddFreeBATINI(&owner, WriteFile("spared", "x"));
    // A line break could let one path read as two entries, the second naming the root folder, so
    // it is refused.
    EXPECT_FALSE(TKorvexReg::ZEZAddFreeBATINI(&owner, Path("spared\nPATH9 = /")));
    const auto script = [&](User& me) {
        me.Press("tbAddFreeBATFolder");
        me.Answer("btnJa");
        me.Pick(Path("cache"));
        me.Select("lvFreeBAT", Path("spared").native());
        me.Screenshot("shredder-list");
        // Taking an entry off the list must not touch the file it names.
        Do(me, "tbRmvFreeBAT");
        me.Press("btnWipe");
    };
    Shred({}, script, kShredderFreeBAT);
    EXPECT_FALSE(Exists("cache"));
    EXPECT_TRUE(Exists("spared"));
    EXPECT_THAT(*TKorvexReg::ZEZLoadFreeBATINI(&owner), ElementsAre(Path("cache")));
}

TEST_F(ShredderTemp, ANameThatThePersonalListCannotHoldCostsNoneOfTheOthersPicked)
{
    WriteFile("first", "x");
    WriteFile("blank ", "x");
    WriteFile("last", "x");
    Shred(
        {},
        [&](User& me) {
            me.Press("tbAddFreeBATFile");
            me.Answer("btnJa");
            // The names are quoted because several go into one answer, which also keeps the
            // trailing blank of the second.
            me.Pick(
                Format("\"%s\" \"%s\" \"%s\"", Path("first").native(), Path("blank ").native(), Path("last").native()));
            EXPECT_THAT(me.Dismiss(), HasSubstr("blank "));
        },
        kShredderFreeBAT);
    EXPECT_THAT(*TKorvexReg::ZEZLoadFreeBATINI(&owner), UnorderedElementsAre(Path("first"), Path("last")));
}

TEST_F(ShredderTemp, ClearingThePersonalListTouchesNoFile)
{
    TKorvexReg::ZEZAddFreeBATINI(&owner, WriteFile("kept", "x"));
    Shred(
        {},
        [](User& me) {
            Do(me, "tbResetFreeBAT");
            EXPECT_THAT(me.Rows("lvFreeBAT"), IsEmpty());
            EXPECT_FALSE(me.IsEnabled("tbResetFreeBAT") || me.IsEnabled("btnWipe"));
        },
        kShredderFreeBAT);
    EXPECT_THAT(*TKorvexReg::ZEZLoadFreeBATINI(&owner), IsEmpty());
    EXPECT_EQ(ReadFile("kept"), "x");
}

} // namespace
} // namespace tests
