#pragma once

#include "suite/files.h"
#include "suite/registry.h"

// Work on the files of a data drive, which is given by its entry in the list: its name and its location, a folder or
// an FTP address.

namespace suite {

/// Told each file that is worked on; returns false to cancel.
using FileProgress = std::function<bool(std::string_view file)>;

namespace TKeyMgmt {
/// Makes the user prove that they can open the drive. One without a key file needs no proof.
bool DoGetDDriveSessionKey(TLSOwner* owner, const RegItem& drive);
/// Copies back from a saved copy of the drive's folder what the drive lacks; nothing is overwritten. Where the drive
/// still has a key, the copy must have the same one.
bool DoRestoreDDriveImage(TLSOwner* owner, const RegItem& drive, const fs::path& saved, const FileProgress& progress);
} // namespace TKeyMgmt

namespace TKorvexTools {
/// Removes the ".lck" files, at any depth.
bool DoRemoveDDriveLocks(TLSOwner* owner, const RegItem& drive, const FileProgress& progress);
/// Removes the location with all that it holds. One that also holds the suite's own files, or the key of another
/// drive or of a safe, is refused.
bool DoRemoveDDriveData(TLSOwner* owner, const RegItem& drive);
/// Removes a folder below the suite's temporary folder; with `wipe`, at the wipe level of the drives.
bool DoCleanUpOperation(TLSOwner* owner, const fs::path& folder, bool wipe);
} // namespace TKorvexTools

} // namespace suite
