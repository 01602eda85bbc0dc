#pragma once

#include "suite/machine.h"

// Questions about the drives of machine.ini. A `place` is a drive's name ("E", "E:", "E:\") or an absolute path,
// which belongs to the drive with the deepest folder that holds it.

namespace suite {

std::optional<Drive> FindDrive(std::string_view place);
/// "E:".
std::string DriveName(const Drive& drive);
/// The folder of the network drive whose label is this server's name ("name" or "\\name"), while that is online.
std::optional<fs::path> ServerFolder(std::string_view server);

namespace TLSFile {
/// In the order of their letters.
std::vector<Drive> GetDrives();
/// The bytes that this user can still write. The path need not exist yet.
std::optional<std::uint64_t> LSGetFreeDiskSpace(const fs::path& path);
/// Whether the file system there takes files above 4 GB: all but FAT do.
bool IsNTFS(const fs::path& path);
} // namespace TLSFile

namespace TLSTools {
/// The drive's folder is there.
bool IsDriveOnline(std::string_view place);
bool IsRemovableDrive(std::string_view place);
bool IsCDRomDrive(std::string_view place);
bool IsNetworkDrive(std::string_view place);
/// Whether a removable drive is online.
bool IsUSBStick();
/// Whether a location can be reached: an absolute path that exists, or a server that `ServerFolder` knows.
bool IsRemoteSystem(std::string_view location);

/// Shuts the computer down or logs the user off. The suite can do neither here, so this fails.
bool LogoffSystem(TLSOwner* owner, bool shutdown);
/// Whether `LogoffSystem` can shut the computer down. A window offers that only then.
bool CanShutDown();
} // namespace TLSTools

namespace TLSSystem {
bool IsSSDDrive(std::string_view place);
}

} // namespace suite
