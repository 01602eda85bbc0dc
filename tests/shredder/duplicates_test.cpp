/*
 * Plays a user at the shredder's duplicate lists, by content and by name, and checks on disk which
 * copies survive. Each case lays out files under "d" and hands Shred a script that marks rows and
 * starts the wipe. The files are looked at once Shred has returned, since it waits for the work
 * that the script's last press began. The name list gathers equal names, folders too, while
 * marking in it still goes by content.
 */
#include "shredder_fixture.h"

namespace tests {
namespace {

TEST_F(Shredder, MarkingDuplicatesLeavesOneOfEachContent)
{
    // They differ only in their last byte, beyond the first block.
    const std::string x = std::string(5000, '.') + 'X', y = std::string(5000, '.') + 'Y';
    for (const char* name : {"d/a", "d/c", "d/sub/e"})
        WriteFile(name, x);
    WriteFile("d/b", y);
    WriteFile("d/sub/f", y);
    WriteFile("d/single", std::string(5000, '.') + 'Z');
    for (int number = 100; number < 200; ++number) // Enough of one size to be read in parallel.
        WriteFile(Format("d/unique/%d", number), std::string(4998, '.') + std::to_string(number));
    WriteFile("d/empty1", "");
    WriteFile("d/empty2", "");
    // The link must not be followed: otherwise "single" would count as its own copy and turn up in
    // the rows below.
    fs::create_symlink(Path("d/single"), Path("d/link"));

    const auto script = [](User& me) {
        EXPECT_THAT(me.Rows("lvDupeFiles"), ElementsAre("a", "c", "e", "b", "f"));
        me.Tick("chkDupeFastMode", false);
        Do(me, "tbbtnUpdate");
        me.ClickColumn("lvDupeFiles", 0);
        me.ClickColumn("lvDupeFiles", 0);
        EXPECT_THAT(me.Rows("lvDupeFiles"), ElementsAre("f", "b", "e", "c", "a"));

        me.TickRow("lvDupeFiles", "e");
        me.Press("tbChkDupeFiles");
        EXPECT_THAT(me.CheckedRows("lvDupeFiles"), ElementsAre("f", "e")) << "the copies in the example's folder";
        me.Press("tbChkDupeFiles");
        me.Press("tbChkDupeFiles");
        EXPECT_THAT(me.CheckedRows("lvDupeFiles"), IsEmpty());
        me.Press("tbChkDupeFiles");
        EXPECT_THAT(me.CheckedRows("lvDupeFiles"), ElementsAre("f", "e", "c"));
        // The 106 files with content have 5001 bytes apiece: 530106 bytes are 517.7 KB. Of the
        // three X and two Y files three are surplus, so 15003 bytes, or 14.7 KB, are both
        // duplicate and selected.
        EXPECT_EQ(me.Text("lblStatusInfo"), "Shredder - Total: 517.7 KB | Dupe: 14.7 KB | Select: 14.7 KB");
        me.Screenshot("shredder-duplicates");
        me.Press("btnWipe");
    };
    // The three paths overlap, yet a file reached twice is listed once and must not pass for its
    // own duplicate.
    Shred({"d", "d/a", "d/sub"}, script, kShredderDuplicatesByContent);
    EXPECT_EQ(ReadFile("d/a") + ReadFile("d/b"), x + y);
    EXPECT_TRUE(Exists("d/empty1") && Exists("d/empty2") && Exists("d/single"));
    EXPECT_FALSE(Exists("d/c") || Exists("d/sub/e") || Exists("d/sub/f"));
    EXPECT_EQ(Stored(Hive::User, "SHREDDER", "DUPE_FASTMODE"), "NO");
}

TEST_F(Shredder, ByNameOnlyEqualFilesAreMarked)
{
    // The four contents are three bytes long, so size tells nothing apart; just the two files with
    // "one" are equal, which leaves one to mark.
    WriteFile("d/1/same/note.txt", "one");
    WriteFile("d/2/same/note.txt", "two");
    WriteFile("d/3/note.txt", "one");
    WriteFile("d/3/note.bak", "old");
    const auto script = [](User& me) {
        EXPECT_THAT(me.Rows("lvDupeFiles"), ElementsAre("note.txt", "note.txt", "note.txt", "<DIR>", "<DIR>"));
        me.Tick("chkDupeDontChkExtensions");
        AwaitIdle(me);
        EXPECT_EQ(me.Rows("lvDupeFiles").size(), 6);
        me.Press("tbChkDupeFiles");
        EXPECT_EQ(me.CheckedRows("lvDupeFiles").size(), 1);
        me.TickRow("lvDupeFiles", "note.txt", false);
        me.TickRow("lvDupeFiles", "<DIR>");
        me.Press("btnWipe");
    };
    Shred({"d"}, script, kShredderDuplicatesByName);
    EXPECT_TRUE(Exists("d/1/same/note.txt")) << "a checked folder does not take an unchecked row with it";
}

TEST_F(Shredder, AMarkedCopyThatHasBecomeTheLastOneStays)
{
    for (const char* name : {"edited", "linked", "lost", "plain"})
        for (const char* folder : {"d/1", "d/2"})
            WriteFile(fs::path(folder) / name, name);
    const auto script = [&](User& me) {
        me.Press("tbChkDupeFiles");
        // Same length as before, so a look at the size would miss the change.
        WriteFile("d/1/edited", "EDITED");
        fs::remove(Path("d/2/lost"));
        fs::remove(Path("d/2/linked"));
        // Read through the link, the content still matches, but it is the marked file itself:
        // wiping that would lose the last copy.
        fs::create_symlink(Path("d/1/linked"), Path("d/2/linked"));
        Do(me, "btnWipe");
        EXPECT_THAT(me.Rows("tvProgress1"), Contains(HasSubstr("no longer a copy")).Times(3));
        EXPECT_THAT(me.Rows("tvProgress1"), Contains("Could not wipe all files!"));
    };
    Shred({"d"}, script, kShredderDuplicatesByContent);
    EXPECT_EQ(ReadFile("d/1/edited") + ReadFile("d/1/linked") + ReadFile("d/1/lost"), "EDITEDlinkedlost");
    EXPECT_FALSE(Exists("d/1/plain"));
}

TEST_F(Shredder, AReadOnlyFileInACheckedFolderIsAskedAbout)
{
    fs::permissions(WriteFile("d/1/same/guarded", "mine"), fs::perms::owner_read);
    WriteFile("d/1/same/plain", "x");
    WriteFile("d/2/same/other", "y");
    const auto script = [](User& me) {
        me.TickRow("lvDupeFiles", "<DIR>");
        me.Press("btnWipe");
        EXPECT_THAT(me.Answer("btnNein"), HasSubstr("guarded"));
    };
    Shred({"d"}, script, kShredderDuplicatesByName);
    // The No spares just the guarded file: "plain" beside it is wiped, and the folder stays with
    // what it still holds.
    EXPECT_TRUE(Exists("d/1/same/guarded") && Exists("d/2/same/other"));
    EXPECT_FALSE(Exists("d/1/same/plain"));
}

} // namespace
} // namespace tests
