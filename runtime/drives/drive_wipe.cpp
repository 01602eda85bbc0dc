#include "suite/drive_wipe.h"

#include "runtime/files/passes.h"
#include "suite/drives.h"
#include "suite/folders.h"
#include "suite/removal.h"
#include "suite/texts/shredder_drives.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <map>

using namespace runtime;

namespace suite {
namespace {

constexpr off_t kSmallestWrite = 512;

FileDescriptor OpenNameless(const fs::path& folder)
{
    if (FileDescriptor file{open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600)})
        return file;
    // FAT and most network file systems cannot do that; there the file loses its name while it is still empty.
    std::string name = folder / ".qexp-filler-XXXXXX";
    FileDescriptor file(mkostemp(name.data(), O_CLOEXEC));
    return file && unlink(name.c_str()) == 0 ? std::move(file) : FileDescriptor();
}

/// Beyond this the process would get a signal rather than an error.
off_t LargestFile()
{
    rlimit limit{};
    constexpr off_t any = std::numeric_limits<off_t>::max();
    return getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur < static_cast<rlim_t>(any) ? limit.rlim_cur : any;
}

/// Takes all free space of a file system, and gives it back when it goes.
/// Each pass has its own: a file system that copies on write could not overwrite a filler on a full disk.
class Filler {
public:
    /// Told the bytes written so far; false cancels.
    using Progress = std::function<bool(std::uint64_t written)>;

    Filler(fs::path folder, Pattern pattern, Progress progress)
        : m_folder(std::move(folder)), m_pattern(pattern), m_progress(std::move(progress))
    {
    }

    /// Leaves errno set when it fails. A used-up quota is a failure: the rest of the free space is out of reach.
    bool Fill()
    {
        for (;;) {
            const FileDescriptor& file = m_files.emplace_back(OpenNameless(m_folder));
            // Without room for a file there is none for data either, unless it has run out of inodes.
            if (!file)
                return errno == ENOSPC && TLSFile::LSGetFreeDiskSpace(m_folder) == 0 && Full();
            const int error = Grow(file);
            if (error != EFBIG || m_size == 0)
                return errno = error, error == ENOSPC && Full();
        }
    }

    /// What the file system still counted as free once it was full: a part that it keeps for the administrator,
    /// and one for its own records that not even the administrator may write. Whatever of a deleted file lies
    /// there is still on the disk.
    std::uint64_t Unreached() const { return m_unreached; }

private:
    /// Takes note of the free space that is left. Only fails when that cannot be known.
    bool Full()
    {
        struct statvfs system {};
        if (fstatvfs(m_files.front().Get(), &system) != 0 && statvfs(m_folder.c_str(), &system) != 0)
            return false;
        m_unreached = static_cast<std::uint64_t>(system.f_bfree) * system.f_frsize;
        return true;
    }

    /// Returns what has stopped it.
    int Grow(const FileDescriptor& file)
    {
        m_size = 0;
        for (off_t block = kWipeBlockSize;; block /= 2) {
            const int error = Append(file, block);
            // Syncing also frees what the file system had only set aside, which the smaller blocks then take.
            if (error != ECANCELED && fdatasync(file.Get()) != 0 && errno != ENOSPC)
                return errno;
            if (error != ENOSPC || block == kSmallestWrite)
                return error;
        }
    }

    int Append(const FileDescriptor& file, off_t block)
    {
        for (const off_t largest = LargestFile(); m_size <= largest - block;) {
            const int error = WriteBlock(file, m_size, std::span(m_buffer).first(block), m_pattern) ? 0 : errno;
            const off_t size = std::max(m_size, lseek(file.Get(), 0, SEEK_END));
            m_written += size - std::exchange(m_size, size);
            if (!m_progress(m_written))
                return ECANCELED;
            if (error != 0)
                return error;
        }
        return EFBIG;
    }

    const fs::path m_folder;
    const Pattern m_pattern;
    const Progress m_progress;
    std::vector<FileDescriptor> m_files; ///< Several where the size of a file is limited.
    std::vector<char> m_buffer = std::vector<char>(kWipeBlockSize);
    off_t m_size = 0; ///< Of the last file.
    std::uint64_t m_written = 0;
    std::uint64_t m_unreached = 0;
};

/// What this process may write, for the length of the bar. The administrator may write into the reserve.
std::uint64_t FreeToWrite(const fs::path& folder)
{
    struct statvfs system {};
    if (statvfs(folder.c_str(), &system) != 0)
        return 0;
    return static_cast<std::uint64_t>(geteuid() == 0 ? system.f_bfree : system.f_bavail) * system.f_frsize;
}

/// Removal refuses to overwrite a file that has further names. Where all of them are doomed, all but one go first.
void DropSpareNames(TLSOwner* owner, const std::vector<FileInfo>& files)
{
    std::map<FileId, std::vector<const FileInfo*>> names;
    for (const FileInfo& file : files)
        names[file.id].push_back(&file);
    for (const auto& [id, same] : names) {
        struct stat status {};
        if (same.size() > 1 && lstat(same.front()->path.c_str(), &status) == 0 && status.st_nlink == same.size())
            for (const FileInfo* spare : std::span(same).subspan(1))
                TLSFile::RmvFile(owner, spare->path, 0, {.realPath = true});
    }
}

} // namespace

bool TLSWipe::Wipe(const Drive& drive, const DriveWipeLevels& levels)
{
    if (!TLSFile::DirExist(drive.folder))
        return FailSystem(m_owner, drive.folder.native(), ENOENT);
    const std::pair<int, const char*> outOfReach[] = {
        {levels.clusterTips, XLS_TXT_WIPE_CLUSTERTIPS},
        {std::max(levels.dirEntries, levels.mftRecords), XLS_TXT_WIPE_DIRS_LONG}};
    for (const auto& [level, what] : outOfReach)
        if (level > 0 && !m_callbacks.onWipeInfo(Format(XLS_INFO_PHASE_SKIPPED, what, DriveName(drive))))
            return FailCancelled(m_owner);
    return WipeFreeSpace(drive, levels.freeSpace);
}

bool TLSWipe::WipeFreeSpace(const Drive& drive, int level)
{
    const std::span<const Pattern> passes = PassesOf(level, false);
    if (passes.empty())
        return m_callbacks.onWipeInfo(Format(XLS_INFO_FREESPACE_LEFT, DriveName(drive))) || FailCancelled(m_owner);
    if (!m_callbacks.onPhase(WipePhase::FreeSpace, drive))
        return FailCancelled(m_owner);

    const std::uint64_t blocks = FreeToWrite(drive.folder) / kWipeBlockSize + 1;
    std::uint64_t unreached = 0;
    for (std::uint64_t before = 0; const Pattern& pattern : passes) {
        Filler filler(drive.folder, pattern, [&](std::uint64_t written) {
            return m_callbacks.onWipeDrives(WipePhase::FreeSpace, DriveName(drive),
                                            before + std::min<std::uint64_t>(written / kWipeBlockSize, blocks),
                                            blocks * passes.size());
        });
        if (!filler.Fill())
            return errno == ECANCELED ? FailCancelled(m_owner) : FailSystem(m_owner, drive.folder.native());
        unreached = std::max(unreached, filler.Unreached());
        before += blocks;
    }
    // Not a success: the user would believe that nothing deleted could be read any more.
    if (unreached > 0)
        return Fail(m_owner,
                    Format(XLS_ERR_FREESPACE_UNREACHED, TLSTools::ConvertFileSize2String(unreached), DriveName(drive),
                           geteuid() == 0 ? XLS_TXT_KEPT_BY_FILE_SYSTEM : XLS_TXT_KEPT_FOR_ADMINISTRATOR));
    return true;
}

bool TLSWipe::DestroyDrive(const Drive& drive, int level)
{
    std::error_code error;
    const fs::path folder = fs::canonical(drive.folder, error);
    if (error)
        return FailSystem(m_owner, drive.folder.native(), error.value());
    if (!IsRemovablePath(m_owner, folder))
        return false;
    if (TLSTools::IsWindowsPath(folder.native()))
        return Fail(m_owner, Format(XLS_ERR_SYSTEM_FOLDER_KEPT, folder.native()));
    return WipeContent(drive, folder, level) && WipeFreeSpace(drive, level);
}

bool TLSWipe::WipeContent(const Drive& drive, const fs::path& folder, int level)
{
    bool goOn = m_callbacks.onPhase(WipePhase::Check, drive);
    std::vector<FileInfo> files;
    const auto count = [&](const FileInfo& file) {
        files.push_back(file);
        return goOn = m_callbacks.onWipeDrives(WipePhase::Check, file.path, files.size(), 0);
    };
    if (goOn && !TLSDirFile(m_owner, count).CountFiles(folder) && goOn)
        return false;
    if (!goOn || !m_callbacks.onPhase(WipePhase::DriveContent, drive))
        return FailCancelled(m_owner);

    DropSpareNames(m_owner, files);
    const RemovalOptions options{.realPath = true, .progress = m_callbacks.onSubWipeDrives};
    for (std::uint64_t number = 0; const FileInfo& file : files) {
        if (!m_callbacks.onWipeDrives(WipePhase::DriveContent, file.path, ++number, files.size()))
            return FailCancelled(m_owner);
        m_callbacks.onFileDone(file.path, TLSFile::RmvFile(m_owner, file.path, level, options));
    }
    // Takes the folders, and tries the files that have failed once more: its result stands for all.
    return TLSTree::DoEmptyDir(m_owner, folder, level, options);
}

} // namespace suite
