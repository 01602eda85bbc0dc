#pragma once

#include "suite/key_files.h"
#include "suite/registry.h"

// Work on the files of a data drive, which is given by its entry in the list: its name and its location, a folder or
// an FTP address.

namespace suite {

/// Told each file that is worked on; returns false to cancel.
using FileProgress = std::function<bool(std::string_view file)>;

using KeyFileWork = std::function<bool(const fs::path& keyFile)>;

/// Marks a data drive's key file. The keys of partition drives and of the logon have the same extension, and must never
/// be moved or removed along with a data drive that happens to share their folder.
inline constexpr char kDataDriveParameter[] = "K_DATADRIVE";

namespace TKeyMgmt {
bool IsDDriveKeyFile(const fs::path& file);
/// Fails for a file that exists and is something else.
bool CheckDDriveKeyFile(TLSOwner* owner, const fs::path& file, std::string_view shownName);
std::vector<fs::path> GetDDriveKeyFilesIn(const fs::path& folder);
/// Whether both hold the same key under the same credentials. Their open parameters may differ.
bool IsSameKeyFile(const fs::path& first, const fs::path& second);

/// Has `work` done on a copy of the key file, which is missing when the server has none. What `work` makes or changes
/// goes to the server, unless the file there has changed meanwhile. `loginName` names the stored FTP access.
bool WithKeyFileOnServer(TLSOwner* owner, const RegItem& drive, std::string_view loginName, const KeyFileWork& work);
/// Has `work` done on the key file of any object, be it on this computer or on a server. It need not exist yet.
bool WithKeyFile(TLSOwner* owner, SecurityObject kind, std::string_view name, const KeyFileWork& work);

/// Makes the user prove that they can open the drive. One without a key file needs no proof.
bool DoGetDDriveSessionKey(TLSOwner* owner, const RegItem& drive);
/// Copies back from a saved copy of the drive's folder what the drive lacks; nothing is overwritten. Where the drive
/// still has a key, the copy must have the same one.
bool DoRestoreDDriveImage(TLSOwner* owner, const RegItem& drive, const fs::path& saved, const FileProgress& progress);
} // namespace TKeyMgmt

namespace TKorvexTools {
/// Removes the ".lck" files, at any depth.
bool DoRemoveDDriveLocks(TLSOwner* owner, const RegItem& drive, const FileProgress& progress);
/// Fails for a location that is out of reach or only a link, or that also holds the suite's own files, another drive,
/// or any key or safe but the drive's own.
bool CheckDDriveIsRemovable(TLSOwner* owner, const RegItem& drive);
/// Removes the location with all that it holds. The key stays if any of the data does.
bool DoRemoveDDriveData(TLSOwner* owner, const RegItem& drive);
/// Removes a folder below the suite's temporary folder; with `wipe`, at the wipe level of the drives.
bool DoCleanUpOperation(TLSOwner* owner, const fs::path& folder, bool wipe);
} // namespace TKorvexTools

} // namespace suite
