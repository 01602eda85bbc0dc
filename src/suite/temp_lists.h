#pragma once

#include "suite/filesystem.h"
#include "suite/owner.h"

// The user's lists of what the shredder may clear away.

namespace suite::TKorvexReg {

// Each adds the defaults that its list lacks.
bool CheckAndAddZEZSchredderDefaultTempExt(TLSOwner* owner);
/// The only default is the suite's own temporary folder: the others hold files of programs that are still running.
bool CheckAndAddZEZSchredderDefaultTempDirs(TLSOwner* owner);

/// The file of the free-BAT list: files and folders that are wiped on demand. It need not exist.
fs::path FreeBATINIPath();
/// The list's paths; nothing when its file is damaged.
std::optional<std::vector<std::string>> ZEZLoadFreeBATINI(TLSOwner* owner);
bool ZEZAddFreeBATINI(TLSOwner* owner, const fs::path& path);
bool ZEZRmvFreeBATINI(TLSOwner* owner, std::string_view path);
/// Empties the list.
bool ZEZResetFreeBATINI(TLSOwner* owner);

} // namespace suite::TKorvexReg
