#include "suite/compression.h"

#include "suite/files.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace suite::TLSFile {
namespace {

struct statx StatusOf(const fs::path& path)
{
    struct statx status {};
    statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS, &status);
    return status;
}

bool IsSparse(const fs::path& path, const struct statx& status)
{
    // Few blocks alone may be the file system's own thrift, and a hole alone may be space that is reserved.
    if (!S_ISREG(status.stx_mode) || status.stx_blocks * 512 >= status.stx_size)
        return false;
    TLSOwner quiet;
    const off_t hole = lseek(OpenRegularFile(&quiet, path).Get(), 0, SEEK_HOLE);
    return hole >= 0 && static_cast<std::uint64_t>(hole) < status.stx_size;
}

} // namespace

bool IsCompressed(const fs::path& path)
{
    return StatusOf(path).stx_attributes & STATX_ATTR_COMPRESSED;
}

bool IsStoredPlainly(const fs::path& path)
{
    const struct statx status = StatusOf(path);
    return !(status.stx_attributes & (STATX_ATTR_COMPRESSED | STATX_ATTR_ENCRYPTED)) && !IsSparse(path, status);
}

bool UncompressFolder(TLSOwner* owner, const fs::path& path)
{
    const FileDescriptor file = DirExist(path) ? FileDescriptor(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
                                               : OpenRegularFile(owner, path);
    int flags = 0;
    if (!file || ioctl(file.Get(), FS_IOC_GETFLAGS, &flags) != 0)
        return FailSystem(owner, path.native());
    flags &= ~FS_COMPR_FL;
    return ioctl(file.Get(), FS_IOC_SETFLAGS, &flags) == 0 || FailSystem(owner, path.native());
}

} // namespace suite::TLSFile
