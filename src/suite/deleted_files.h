#pragma once

#include "suite/machine.h"

#include <functional>

// Deleted files on a drive's NTFS device or image, which is only ever read.

namespace suite {

struct TDeletedFileInfo {
    std::string name;  ///< As it stands on the disk: it may hold anything.
    std::string drive; ///< "E:".
    bool bFolder = false;
    std::uint64_t index = 0; ///< Of its entry on the drive.
    DWORD sequence = 0;      ///< Changes when that entry is used for another file.
    bool bUsable = false;    ///< No other file has taken its place on the disk.
};

/// Gets each find, and null from time to time in between. Returns false to cancel.
using TOnFindDeletedFile = std::function<bool(const TDeletedFileInfo* found, std::uint64_t dwCur, std::uint64_t dwMax)>;

/// A file system that is damaged so that nothing can be found is a failure, not a drive without deleted files.
bool ScanForDeletedFiles(TLSOwner* owner, const Drive& drive, const TOnFindDeletedFile& onFind);

namespace TKorvexDyn {
/// Writes the file's content to `target`, which must not exist. Fails when the drive has changed under it since the
/// scan.
bool DYN_DoRestoreDeletedFileByIndex(TLSOwner* owner, const TDeletedFileInfo& file, const fs::path& target);
} // namespace TKorvexDyn

namespace TLSTools {
/// The drive has a device that is not known to hold another file system. One that is damaged or cannot be read counts,
/// so that the scan can say what is wrong with it.
bool IsNTFSDrive(const Drive& drive);
} // namespace TLSTools

} // namespace suite
