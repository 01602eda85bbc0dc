// An input is what a stranger's NTFS image holds where the scan for deleted files reads: its first 512 bytes take the
// place of the boot sector, the rest that of the master file table, in an image with a deleted file.

#include "suite/deleted_files.h"
#include "suite/programs.h"
#include "support/target.h"

namespace fuzz {
namespace {

constexpr std::size_t kImageSize = 4 << 20;
constexpr std::size_t kBootSectorSize = 512;
constexpr std::size_t kRecordSize = 1024;
/// No entry of the file table is smaller, whatever its boot sector says.
constexpr std::size_t kSmallestRecord = 256;
constexpr std::string_view kDeletedName = "note.txt";
constexpr std::size_t kFlagsAt = 0x16;
constexpr std::uint64_t kDataAttribute = 0x80;
constexpr char kInUse = 1;

fs::path Image()
{
    return SuiteHome() / "n.img";
}

/// The base image, as the seeds found it. An input changes a copy.
std::string& Base()
{
    static std::string base;
    return base;
}

std::uint64_t Little(std::string_view bytes, std::size_t at, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t index = size; index-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + index));
    return value;
}

std::size_t TableOffset(std::string_view image)
{
    return Little(image, 0x30, 8) * Little(image, 0x0B, 2) * Little(image, 0x0D, 1);
}

std::string Utf16(std::string_view ascii)
{
    std::string wide;
    for (const char character : ascii)
        wide += {character, '\0'};
    return wide;
}

void Run(TLSOwner* owner, const Arguments& command)
{
    Require(TLSTools::RunProcess(owner, command) == 0, "ntfs-3g's programs make the image");
}

/// Which clusters are in use.
std::string ClusterMap(TLSOwner* owner)
{
    const fs::path map = SuiteHome() / "bitmap";
    Run(owner, {"sh", "-c", "exec ntfscat \"$0\" '$Bitmap' >\"$1\"", Image(), map});
    return ContentOf(map);
}

/// The file's own record. The folder's record names it too, in its index, but comes first.
std::size_t RecordOf(std::string_view image)
{
    std::size_t record = image.npos;
    for (auto at = image.find(Utf16(kDeletedName), TableOffset(image)); at != image.npos;
         at = image.find(Utf16(kDeletedName), at + 1))
        if (image.substr(at / kRecordSize * kRecordSize, 4) == "FILE")
            record = at / kRecordSize * kRecordSize;
    Require(record != image.npos, "the deleted file has a record");
    return record;
}

/// As the file system deletes a file: its record and its clusters are marked free, and keep what they hold.
std::string ImageWithDeletedFile(TLSOwner* owner)
{
    Store("n.img", std::string(kImageSize, '\0'));
    Run(owner, {"/usr/sbin/mkntfs", "-FQq", Image()});
    Run(owner, {"ntfscp", Image(), Store("kept.txt", "still here"), "kept.txt"});
    const std::string before = ClusterMap(owner);
    Run(owner, {"ntfscp", Image(), Store("note.txt", std::string(3000, 'n')), std::string(kDeletedName)});
    const std::string after = ClusterMap(owner);
    std::string image = ContentOf(Image());
    image[RecordOf(image) + kFlagsAt] &= ~kInUse;
    const std::size_t map = image.find(after);
    Require(map != image.npos, "the image holds its map of clusters");
    return image.replace(map, after.size(), before);
}

std::vector<TDeletedFileInfo> Scan(TLSOwner* owner)
{
    const Drive drive{.letter = 'N', .folder = SuiteFolder("n"), .device = Image()};
    std::vector<TDeletedFileInfo> found;
    ScanForDeletedFiles(owner, drive, [&](const TDeletedFileInfo* file, std::uint64_t, std::uint64_t count) {
        Require(count <= kImageSize / kSmallestRecord, "the scan looks at no more entries than the image can hold");
        if (file)
            found.push_back(*file);
        return found.size() < 1000;
    });
    return found;
}

} // namespace

std::vector<std::string> Prepare(TLSOwner* owner)
{
    Base() = ImageWithDeletedFile(owner);
    Store("n.img", Base());
    Store("machine.ini", Format("[drive N]\nfolder = %s\ndevice = %s\n", SuiteFolder("n").native(), Image().native()));
    const auto found = Scan(owner);
    Require(std::ranges::any_of(found, [](const TDeletedFileInfo& file) { return file.name == kDeletedName; }),
            "the scan finds the deleted file of the image");
    const std::size_t table = TableOffset(Base()), end = RecordOf(Base()) + kRecordSize;
    const std::string seed = Base().substr(0, kBootSectorSize) + Base().substr(table, end - table);

    // The table's first record describes the table itself; one that claims a negative size once made the scan endless.
    std::size_t data = kBootSectorSize + Little(seed, kBootSectorSize + 0x14, 2);
    while (Little(seed, data, 4) != kDataAttribute)
        data += Little(seed, data + 4, 4);
    std::string overstated = seed;
    overstated.replace(data + 0x30, 8, std::string_view("\0\0\0\0\0\0\0\x96", 8));
    return {seed, overstated};
}

void TryInput(TLSOwner* owner, std::string_view input)
{
    std::string image = Base();
    const std::string_view boot = input.substr(0, kBootSectorSize), table = input.substr(boot.size());
    image.replace(0, boot.size(), boot);
    image.replace(TableOffset(Base()), table.size(), table);
    Store("n.img", image.substr(0, kImageSize));

    for (const TDeletedFileInfo& file : Scan(owner)) {
        const fs::path target = SuiteHome() / "restored";
        if (file.bUsable)
            TKorvexDyn::DYN_DoRestoreDeletedFileByIndex(owner, file, target);
        std::error_code ignored;
        fs::remove(target, ignored);
    }
}

} // namespace fuzz
