/*
 * Answers questions about drives from the machine's list of them and from the file system itself.
 * A place given as text becomes a drive in FindDrive, and the questions about its kind compare the
 * kind noted there; free space and file system type pass the list by and go by the path. Being
 * online is looked up at each call, as whether the drive's folder exists.
 */
#include "suite/drives.h"

#include "suite/files.h"
#include "suite/texts/drives.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include <algorithm>

namespace suite {
namespace {

bool IsOnline(const Drive& drive)
{
    return TLSFile::DirExist(drive.folder);
}

bool IsOfKind(std::string_view place, DriveKind kind)
{
    const auto drive = FindDrive(place);
    return drive && drive->kind == kind;
}

/// The file system that holds the path, or would hold it.
std::optional<struct statfs> FileSystemOf(fs::path path)
{
    struct statfs system {};
    // A path that does not exist yet is judged by its nearest existing parent: for /mnt/a/new/file
    // with only /mnt/a present, the third try succeeds. Errors other than ENOENT end the search.
    for (; statfs(path.c_str(), &system) != 0; path = path.parent_path())
        if (errno != ENOENT || !path.has_relative_path())
            return std::nullopt;
    return system;
}

} // namespace

std::optional<Drive> FindDrive(std::string_view place)
{
    std::optional<Drive> found;
    for (const Drive& drive : Machine::Current().drives) {
        const std::string name = DriveName(drive);
        // The place may be a beginning of the name: for drive C, "c", "C:" and "c:\" all match. An
        // empty place would match every drive, so it is kept out.
        if (!place.empty() && (name + '\\').starts_with(ToUpper(place)))
            return drive;
        // The deepest folder wins, whatever the order of the list: with drives at / and /mnt/usb,
        // a file below /mnt/usb belongs to the second.
        if (IsWithin(place, drive.folder) && (!found || IsWithin(drive.folder, found->folder)))
            found = drive;
    }
    return found;
}

std::string DriveName(const Drive& drive)
{
    return {drive.letter, ':'};
}

std::optional<fs::path> ServerFolder(std::string_view server)
{
    // "\\srv\share" is cut down to "srv". With nothing but backslashes the search finds no
    // position, and the size takes its place, which leaves an empty name that matches no drive.
    server.remove_prefix(std::min(server.find_first_not_of('\\'), server.size()));
    server = server.substr(0, server.find('\\'));
    for (const Drive& drive : Machine::Current().drives)
        if (drive.kind == DriveKind::Network && !server.empty() && EqualsNoCase(drive.label, server) && IsOnline(drive))
            return drive.folder;
    return std::nullopt;
}

std::vector<Drive> TLSFile::GetDrives()
{
    std::vector<Drive> drives = Machine::Current().drives;
    std::ranges::sort(drives, {}, &Drive::letter);
    return drives;
}

std::optional<std::uint64_t> TLSFile::LSGetFreeDiskSpace(const fs::path& path)
{
    const auto system = FileSystemOf(path);
    // Counts the blocks open to ordinary users, so a reserve for the administrator is left out.
    // Empty means unknown, which is not the same as 0 for a full disk.
    return system ? std::optional<std::uint64_t>(system->f_bavail * system->f_frsize) : std::nullopt;
}

bool TLSFile::IsNTFS(const fs::path& path)
{
    const auto system = FileSystemOf(path);
    // True for whatever is not FAT, ext4 included; false as well when the file system cannot be
    // determined.
    return system && system->f_type != MSDOS_SUPER_MAGIC;
}

bool TLSTools::IsDriveOnline(std::string_view place)
{
    const auto drive = FindDrive(place);
    return drive && IsOnline(*drive);
}

bool TLSTools::IsRemovableDrive(std::string_view place)
{
    return IsOfKind(place, DriveKind::Removable);
}

bool TLSTools::IsCDRomDrive(std::string_view place)
{
    return IsOfKind(place, DriveKind::CdRom);
}

bool TLSTools::IsNetworkDrive(std::string_view place)
{
    return IsOfKind(place, DriveKind::Network);
}

bool TLSTools::IsUSBStick()
{
    return std::ranges::any_of(Machine::Current().drives, [](const Drive& drive) {
        return drive.kind == DriveKind::Removable && IsOnline(drive);
    });
}

bool TLSTools::IsRemoteSystem(std::string_view location)
{
    std::error_code ignored;
    // An absolute path only has to exist. Anything else is taken as a server name, which needs a
    // network drive that is online.
    return location.starts_with('/') ? fs::exists(location, ignored) : ServerFolder(location).has_value();
}

bool TLSTools::LogoffSystem(TLSOwner* owner, bool shutdown)
{
    return FailNotAvailable(owner, shutdown ? XLS_TXT_SHUTTING_DOWN : XLS_TXT_LOGGING_OFF);
}

bool TLSTools::CanShutDown()
{
    return false;
}

bool TLSSystem::IsSSDDrive(std::string_view place)
{
    return IsOfKind(place, DriveKind::Ssd);
}

} // namespace suite
