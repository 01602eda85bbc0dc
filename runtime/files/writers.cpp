#include "runtime/files/writers.h"

#include "suite/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace runtime {
namespace {

using namespace suite;

bool IsNumber(std::string_view name)
{
    return !name.empty() && std::ranges::all_of(name, [](char digit) { return digit >= '0' && digit <= '9'; });
}

/// The access mode of a descriptor, from its description in /proc.
std::optional<int> AccessModeOf(const fs::path& description)
{
    std::ifstream lines(description);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("flags:"))
            return static_cast<int>(std::strtol(line.c_str() + 6, nullptr, 8) & O_ACCMODE);
    return std::nullopt;
}

/// A shared mapping writes to the file without a descriptor, once it is made.
bool MapsForWriting(const fs::path& maps, const struct stat& file)
{
    std::ifstream lines(maps);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line); // "start-end rw-s offset major:minor inode path"
        std::string range, access, offset, device;
        std::uint64_t inode = 0;
        unsigned major = 0, minor = 0;
        fields >> range >> access >> offset >> device >> inode;
        if (access.size() == 4 && access[1] == 'w' && access[3] == 's' && inode == file.st_ino &&
            std::sscanf(device.c_str(), "%x:%x", &major, &minor) == 2 && makedev(major, minor) == file.st_dev)
            return true;
    }
    return false;
}

/// Looks through the descriptors and mappings of every process that this user may look into.
bool HasWriterAmongProcesses(const struct stat& file)
{
    std::error_code error;
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", error)) {
        if (!IsNumber(process.path().filename().native()))
            continue;
        std::error_code hidden; // Another user's process, or one that has just ended.
        for (const fs::directory_entry& descriptor : fs::directory_iterator(process.path() / "fd", hidden)) {
            struct stat status {};
            if (stat(descriptor.path().c_str(), &status) != 0 || status.st_dev != file.st_dev ||
                status.st_ino != file.st_ino)
                continue;
            const auto mode = AccessModeOf(process.path() / "fdinfo" / descriptor.path().filename());
            if (mode && *mode != O_RDONLY)
                return true;
        }
        if (!hidden && MapsForWriting(process.path() / "maps", file))
            return true;
    }
    return false;
}

} // namespace

bool IsOpenForWriting(const FileDescriptor& file)
{
    struct stat status {};
    if (fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // A read lease is refused exactly while the file is open for writing somewhere, or mapped for it. Not blocking,
    // the opening breaks no lease of another program either.
    const FileDescriptor reading(
        open(Format("/proc/self/fd/%d", file.Get()).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (reading && fcntl(reading.Get(), F_SETLEASE, F_RDLCK) == 0)
        return false; // Closing the descriptor gives the lease back.
    if (reading && errno == EAGAIN)
        return true;
    // Only the file's owner may take a lease, and some file systems give none.
    return HasWriterAmongProcesses(status);
}

} // namespace runtime
