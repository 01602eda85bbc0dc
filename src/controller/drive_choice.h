#pragma once

#include "suite/machine.h"
#include "suite/settings/shredder_drives.h"

namespace QEXPGUI {

/// Which drives a page offers, and where it stores the choice. Each row's tag is its `Drive`.
struct DriveChoice {
    const char* section;
    bool bOnlyLocal;
    bool bOnlyNTFS;
};

inline constexpr DriveChoice kFreeSpaceDrives{kWipeDriveSection, false, false};
inline constexpr DriveChoice kDestroyDrives{kDestroyDriveSection, true, false};
inline constexpr DriveChoice kScanDrives{kScanDriveSection, true, true};

/// The names in a drive argument such as "C: E: ", which has three characters for each. Empty when it is malformed.
std::optional<std::vector<std::string>> ParseDriveArgument(std::string_view argument);

class ListView;
std::vector<Drive> CheckedDrives(const ListView& list);

} // namespace QEXPGUI
