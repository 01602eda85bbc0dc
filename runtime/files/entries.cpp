#include "runtime/files/entries.h"

#include "suite/machine.h"
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>

namespace runtime {

using namespace suite;

std::optional<FileInfo> EntryAt(int folder, const char* name, std::string path)
{
    struct statx status {};
    if (statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_EMPTY_PATH, STATX_BASIC_STATS, &status) != 0)
        return std::nullopt;
    using enum FileInfo::Kind;
    const mode_t mode = status.stx_mode;
    return FileInfo{.path = std::move(path),
                    .kind = S_ISREG(mode)   ? File
                            : S_ISDIR(mode) ? Folder
                            : S_ISLNK(mode) ? Link
                                            : Special,
                    .size = S_ISREG(mode) ? status.stx_size : 0,
                    .modified = status.stx_mtime.tv_sec,
                    .id = {makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino},
                    .readOnly = (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0,
                    .mountPoint = (status.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0};
}

FileDescriptor OpenFolderAt(int folder, const char* name)
{
    return FileDescriptor(openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

std::optional<std::vector<std::string>> NamesIn(const FileDescriptor& folder)
{
    std::vector<std::string> names;
    std::vector<char> buffer(32 << 10);
    while (const ssize_t filled = getdents64(folder.Get(), buffer.data(), buffer.size())) {
        if (filled < 0)
            return std::nullopt;
        for (ssize_t offset = 0; offset < filled;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + offset);
            if (const std::string_view name = entry->d_name; name != "." && name != "..")
                names.emplace_back(name);
            offset += entry->d_reclen;
        }
    }
    std::ranges::sort(names);
    return names;
}

std::string PathBelow(const std::string& folder, std::string_view name)
{
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    return std::move(path.append(folder).append(folder.ends_with('/') ? "" : "/").append(name));
}

fs::path DesktopDataFolder()
{
    const fs::path data = TextOf(std::getenv("XDG_DATA_HOME"));
    return IsWithin(data, UserHome()) ? data : UserHome() / ".local/share";
}

} // namespace runtime
