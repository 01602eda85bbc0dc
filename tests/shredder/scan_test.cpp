/*
 * Checks how deleted files are found on an NTFS image and brought back, through the window and by
 * direct calls to ScanForDeletedFiles and DYN_DoRestoreDeletedFileByIndex. SetUp formats a 4 MiB
 * image as drive N:, AddDeletedFile plants files that look deleted, ChangeRecord edits their
 * bytes, and Scan works the window. They share n.img, which is read whole, changed in memory and
 * written back, so a copy read before another helper ran is out of date.
 */
#include "shredder/shredder_fixture.h"
#include "suite/deleted_files.h"
#include "suite/drives.h"

namespace tests {
namespace {

constexpr std::size_t kRecordSize = 1024;

// NTFS stores names as little-endian UTF-16: "ab" becomes the bytes 61 00 62 00. Adding a zero
// byte is right for ASCII alone.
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
        // The name also occurs outside file records, for instance in folder indexes, so a match
        // counts when its 1024-byte block begins with "FILE". A match at 5362 belongs to the block
        // at 5120. `change` gets pointers into the copy in memory, valid during the call.
        for (auto at = image.find(Utf16(name)); at != image.npos; at = image.find(Utf16(name), at + 1))
            if (const std::size_t record = at / kRecordSize * kRecordSize; image.compare(record, 4, "FILE") == 0)
                change(&image[record], &image[at]);
        WriteFile("n.img", image);
    }

    // Clearing bit 0 at 0x16 marks the record as unused, and putting the earlier cluster map back
    // frees what the file took. With `clustersReused` the map stays as it is, as if another file
    // now owned those clusters.
    void AddDeletedFile(const std::string& name, std::string_view content, bool clustersReused = false)
    {
        const std::string before = ClusterMap();
        AddFile(name, content);
        const std::string after = ClusterMap();
        ChangeRecord(name, [](char* record, char*) { record[0x16] &= ~1; });
        // Read after ChangeRecord has written the image, or the cleared flag would be lost. Both
        // maps are equally long, so nothing behind them moves.
        if (std::string image = ReadFile("n.img"); !clustersReused)
            WriteFile("n.img", image.replace(image.find(after), after.size(), before));
    }

    void Scan(const Script& script)
    {
        Shred({}, [&](User& me) {
            GoTo(me, XLS_BTN_SCANDRIVES);
            me.TickRow("lvScanDrives", "N:");
            // Pressed without waiting: a failed scan ends in a message that has to be dismissed,
            // so the waiting is left to the script.
            me.Press("tbScanDrives");
            script(me);
        });
    }
};

TEST_F(ShredderScan, ADeletedFileIsListedAndRestoredByteForByte)
{
    // An odd size does not fill its last cluster, so the restored copy must be cut to the byte.
    const std::string content(RandomBytes(300'001).View());
    AddFile("alive.txt", "still here");
    AddDeletedFile("note.txt", "short enough for its record");
    // Its clusters stay taken, so it must not be listed, and photo.jpg is put elsewhere.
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
    // Copied between the two additions, so M: holds note.txt alone, while N: holds both files.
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
    // Nine characters replace nine, 18 bytes in UTF-16, so the name's stored length stays right.
    // From a folder below zez/exec, three steps up lead to the temporary folder, just where the
    // victim lies.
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
        // The callback may get a null file; the last find is kept then.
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

    // The sequence number at 0x10 changes when a record is given to a new file, so the earlier
    // find no longer fits its record.
    ChangeRecord("note.txt", [](char* record, char*) { ++record[0x10]; });
    EXPECT_FALSE(TKorvexDyn::DYN_DoRestoreDeletedFileByIndex(&owner, file, Path("late")));
    EXPECT_FALSE(Exists("late"));
}

TEST_F(ShredderScan, ADamagedImageIsAnErrorAndAnEmptyOneIsNot)
{
    Scan([](User& me) { me.AwaitText("lblStatusInfo", "found: 0"); });

    AddDeletedFile("note.txt", "found");
    const std::string whole = ReadFile("n.img");
    // The last two bytes of each sector in a record are check bytes; with one altered, the record
    // counts as torn.
    ChangeRecord("note.txt", [](char* record, char*) { record[510] ^= 0x55; });
    // Besides the torn record: the last quarter cut off, the boot sector overwritten, and nothing
    // at all. The list is built before the loop writes, so its first entry is the altered image.
    for (const std::string& image : {ReadFile("n.img"), whole.substr(0, whole.size() * 3 / 4),
                                     std::string(4096, 'x') + whole.substr(4096), std::string()}) {
        WriteFile("n.img", image);
        Scan([](User& me) { EXPECT_THAT(me.Dismiss(), HasSubstr("Could not scan all drives!")); });
    }
}

/// Where the image's bytes say how large the file table is, one field after the other. Each is what a byte editor would
/// make of a valid image, and the scan must neither run on for the entries that the field makes up nor trust them.
TEST_F(ShredderScan, AnImageThatOverstatesItsFileTableIsDamagedAndEndsAtOnce)
{
    AddDeletedFile("note.txt", "found");
    const std::string whole = ReadFile("n.img");
    // Reads `size` bytes with the lowest first: 00 02 gives 0x200, or 512.
    const auto little = [&](std::size_t at, std::size_t size) {
        std::uint64_t value = 0;
        for (std::size_t index = size; index-- > 0;)
            value = value << 8 | static_cast<unsigned char>(whole.at(at + index));
        return value;
    };
    // The table's own record, and in it the sizes of its data: allocated, used and written.
    const std::size_t table = little(0x30, 8) * little(0x0B, 2) * little(0x0D, 1);
    // The first attribute's offset stands at 0x14; from there the length at +4 leads to the next
    // one, until type 0x80, the data, is met. A table at cluster 4, with 8 sectors of 512 bytes to
    // a cluster, would start at 16384.
    std::size_t data = table + little(table + 0x14, 2);
    while (little(data, 4) != 0x80)
        data += little(data + 4, 4);
    const std::size_t allocated = data + 0x28, used = data + 0x30, written = data + 0x38;

    struct Claim {
        std::vector<std::size_t> fields;
        std::size_t size;
        std::uint64_t value;
    };
    // A negative record size gives a power of two: 0xE1 is -31, hence 2^31 bytes. The byte at 0x0D
    // counts sectors: 0x80 times 512 is 64 KiB.
    const Claim claims[] = {
        {{used}, 8, 0x9600'0000'0000'0000},          // A negative size.
        {{allocated, used, written}, 8, 1ULL << 40}, // Consistent, and a million times the image.
        {{allocated, used, written}, 8, 0x7FFF'FFFF'FFFF'FFFF},
        {{0x28}, 8, ~0ULL}, // The volume's sectors.
        {{0x40}, 1, 0xE1},  // Records of 2 GiB.
        {{0x0D}, 1, 0x80},  // Clusters of 64 KiB.
    };
    for (const Claim& claim : claims) {
        std::string image = whole;
        for (const std::size_t field : claim.fields)
            for (std::size_t index = 0; index < claim.size; ++index)
                image[field + index] = static_cast<char>(claim.value >> (8 * index));
        WriteFile("n.img", image);

        const auto start = std::chrono::steady_clock::now();
        std::uint64_t largest = 0;
        std::vector<std::string> found;
        const bool scanned = ScanForDeletedFiles(&owner, *FindDrive("N:"), [&](const auto* file, auto, auto count) {
            largest = std::max(largest, count);
            if (file)
                found.push_back(file->name);
            // Breaks off a scan that runs away, so that the check for 5 seconds below fails
            // instead of the program hanging.
            return std::chrono::steady_clock::now() - start < 30s;
        });
        const std::string reason = ErrorText(&owner);
        ClearLSError(&owner);
        SCOPED_TRACE(Format("value %X at %X", claim.value, claim.fields.back()));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        EXPECT_FALSE(scanned);
        EXPECT_THAT(reason, HasSubstr("cannot be read as an NTFS file system"));
        EXPECT_LE(largest, whole.size() / kRecordSize) << "the status line counts only entries that can be";
        if (claim.fields.front() >= table) { // The entries that the table does hold are still there to be found.
            EXPECT_THAT(found, Contains("note.txt"));
        }
    }
}

TEST_F(ShredderScan, ADriveWithAnotherFileSystemIsNotOffered)
{
    // A FAT32 boot sector carries its type name at byte 82. This replaces the NTFS image that
    // SetUp made.
    WriteFile("n.img", std::string(82, '\0') + "FAT32   ");
    Shred({}, [](User& me) {
        GoTo(me, XLS_BTN_SCANDRIVES);
        EXPECT_THAT(me.Rows("lvScanDrives"), IsEmpty());
        EXPECT_TRUE(me.IsVisible("lblNoDrives"));
    });
}

} // namespace
} // namespace tests
