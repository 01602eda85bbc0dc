#include "shredder/shredder_fixture.h"
#include "suite/deleted_files.h"
#include "suite/drives.h"

namespace tests {
namespace {

constexpr std::size_t kRecordSize = 1024;

std::string Utf16(std::string_view ascii)
{
    std::string wide;
    for (const char character : ascii)
        wide += {character, '\0'};
    return wide;
}

/// Drive N: is an NTFS image. Mounting one needs rights, so files are deleted as the file system would do it: the
/// record is marked as free, and so are its clusters.
class ShredderScan : public Shredder {
protected:
    void SetUp() override
    {
        fs::create_directory(Path("n"));
        fs::resize_file(WriteFile("n.img", ""), 4 << 20);
        SetMachine(Format("[drive N]\nfolder = %s\ndevice = %s", Path("n").native(), Path("n.img").native()));
        ASSERT_EQ(RunProgram({"/usr/sbin/mkntfs", "-FQq", Path("n.img")}).code, 0);
    }

    std::string ClusterMap() { return RunProgram({"ntfscat", Path("n.img"), "$Bitmap"}).output; }

    void AddFile(const std::string& name, std::string_view content)
    {
        ASSERT_EQ(RunProgram({"/usr/sbin/ntfscp", Path("n.img"), WriteFile("source", content), name}).code, 0);
    }

    /// Lets `change` work on the file's record within the image.
    void ChangeRecord(const std::string& name, const std::function<void(char* record, char* name)>& change)
    {
        std::string image = ReadFile("n.img");
        for (auto at = image.find(Utf16(name)); at != image.npos; at = image.find(Utf16(name), at + 1))
            if (const std::size_t record = at / kRecordSize * kRecordSize; image.compare(record, 4, "FILE") == 0)
                change(&image[record], &image[at]);
        WriteFile("n.img", image);
    }

    void AddDeletedFile(const std::string& name, std::string_view content, bool clustersReused = false)
    {
        const std::string before = ClusterMap();
        AddFile(name, content);
        const std::string after = ClusterMap();
        ChangeRecord(name, [](char* record, char*) { record[0x16] &= ~1; });
        if (std::string image = ReadFile("n.img"); !clustersReused)
            WriteFile("n.img", image.replace(image.find(after), after.size(), before));
    }

    void Scan(const Script& script)
    {
        Shred({}, [&](User& me) {
            GoTo(me, XLS_BTN_SCANDRIVES);
            me.TickRow("lvScanDrives", "N:");
            me.Press("tbScanDrives");
            script(me);
        });
    }
};

TEST_F(ShredderScan, ADeletedFileIsListedAndRestoredByteForByte)
{
    const std::string content(RandomBytes(300'001).View());
    AddFile("alive.txt", "still here");
    AddDeletedFile("note.txt", "short enough for its record");
    AddDeletedFile("overwritten.bin", content, true);
    AddDeletedFile("photo.jpg", content);
    const std::string image = ReadFile("n.img");
    fs::create_directory(Path("saved"));

    Scan([&](User& me) {
        AwaitIdle(me);
        EXPECT_THAT(me.Rows("lvScanDriveResult", 2), ElementsAre("note.txt", "photo.jpg"));
        EXPECT_FALSE(me.IsEnabled("tbScanSaveFile"));
        me.Select("lvScanDriveResult", "00000001");
        me.Screenshot("shredder-scan");
        me.Press("tbScanSaveFile");
        me.Pick(Path("saved/copy.jpg"));
        AwaitIdle(me);
    });
    EXPECT_TRUE(ReadFile("saved/copy.jpg") == content);
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("saved")), {}), 1);
    EXPECT_TRUE(ReadFile("n.img") == image);
}

TEST_F(ShredderScan, TheFindsOfSeveralDrivesAreNumberedAsOneList)
{
    AddDeletedFile("note.txt", "first");
    fs::copy_file(Path("n.img"), Path("m.img"));
    AddDeletedFile("other.txt", "second");
    fs::create_directory(Path("m"));
    SetMachine(Format("[drive M]\nfolder = %s\ndevice = %s", Path("m").native(), Path("m.img").native()));
    Shred({}, [](User& me) {
        GoTo(me, XLS_BTN_SCANDRIVES);
        me.TickRow("lvScanDrives", "M:");
        me.TickRow("lvScanDrives", "N:");
        Do(me, "tbScanDrives");
        EXPECT_THAT(me.Rows("lvScanDriveResult"), ElementsAre("00000000", "00000001", "00000002"));
        EXPECT_THAT(me.Rows("lvScanDriveResult", 1), ElementsAre("M:", "N:", "N:"));
        EXPECT_THAT(me.Rows("lvScanDriveResult", 2), ElementsAre("note.txt", "note.txt", "other.txt"));
    });
}

TEST_F(ShredderScan, ANameFromTheDiskSteersNoPathAndTheOpenedCopyIsWiped)
{
    Clock::SetSpeed(20);
    AddDeletedFile("xxxxxxxxxvictim", "planted");
    ChangeRecord("xxxxxxxxxvictim", [](char*, char* name) { Utf16("../../../").copy(name, 18); });
    const fs::path victim = WriteFile(TLSFile::GetTmpPth() / "victim", "mine");
    Scan([](User& me) {
        AwaitIdle(me);
        EXPECT_THAT(me.Rows("lvScanDriveResult", 2), ElementsAre("../../../victim"));
        me.Activate("lvScanDriveResult", "00000000");
    });
    const fs::path opened = AwaitArgumentsOf("xdg-open").at(0);
    EXPECT_EQ(opened.parent_path().parent_path(), TLSFile::GetTmpPth() / "zez/exec");
    EXPECT_EQ(opened.filename(), "victim");
    EXPECT_FALSE(Exists(opened.parent_path()));
    EXPECT_EQ(ReadFile(victim), "mine");
}

TEST_F(ShredderScan, RestoringReplacesNothingAndNoticesAChangedDrive)
{
    AddDeletedFile("note.txt", "found");
    TDeletedFileInfo file;
    ASSERT_TRUE(ScanForDeletedFiles(&owner, *FindDrive("N:"), [&](const TDeletedFileInfo* found, auto, auto) {
        file = found ? *found : file;
        return true;
    }));
    EXPECT_FALSE(TKorvexDyn::DYN_DoRestoreDeletedFileByIndex(&owner, file, WriteFile("taken", "mine")));
    EXPECT_EQ(ReadFile("taken"), "mine");
    EXPECT_TRUE(TKorvexDyn::DYN_DoRestoreDeletedFileByIndex(&owner, file, Path("free")));
    EXPECT_EQ(ReadFile("free"), "found");

    const fs::path taken = WriteFile("saved/note.txt", "mine");
    Scan([&](User& me) {
        AwaitIdle(me);
        me.Select("lvScanDriveResult", "00000000");
        me.Press("tbScanSaveFile");
        me.Pick(taken);
        me.Key(Qt::Key_Y, Qt::AltModifier); // Yes, replace it: the file is not, all the same.
        EXPECT_THAT(me.Dismiss(), HasSubstr("Could not restore file!"));
    });
    EXPECT_EQ(ReadFile(taken), "mine");
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("saved")), {}), 1);

    ChangeRecord("note.txt", [](char* record, char*) { ++record[0x10]; });
    EXPECT_FALSE(TKorvexDyn::DYN_DoRestoreDeletedFileByIndex(&owner, file, Path("late")));
    EXPECT_FALSE(Exists("late"));
}

TEST_F(ShredderScan, ADamagedImageIsAnErrorAndAnEmptyOneIsNot)
{
    Scan([](User& me) { me.AwaitText("lblStatusInfo", "found: 0"); });

    AddDeletedFile("note.txt", "found");
    const std::string whole = ReadFile("n.img");
    ChangeRecord("note.txt", [](char* record, char*) { record[510] ^= 0x55; });
    for (const std::string& image : {ReadFile("n.img"), whole.substr(0, whole.size() * 3 / 4),
                                     std::string(4096, 'x') + whole.substr(4096), std::string()}) {
        WriteFile("n.img", image);
        Scan([](User& me) { EXPECT_THAT(me.Dismiss(), HasSubstr("Could not scan all drives!")); });
    }
}

TEST_F(ShredderScan, ADriveWithAnotherFileSystemIsNotOffered)
{
    WriteFile("n.img", std::string(82, '\0') + "FAT32   ");
    Shred({}, [](User& me) {
        GoTo(me, XLS_BTN_SCANDRIVES);
        EXPECT_THAT(me.Rows("lvScanDrives"), IsEmpty());
        EXPECT_TRUE(me.IsVisible("lblNoDrives"));
    });
}

} // namespace
} // namespace tests
