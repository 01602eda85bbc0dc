#pragma once

#include "qexpgui/types.h"

/// Where `LSDoInputSchredder` starts. With any other value, or a page that the user may not see, it is the first page.
enum ShredderOption : DWORD {
    kShredderFiles = 1,
    kShredderTracks = 2,
    kShredderDrives = 3,
    kShredderOverview = 4, ///< The wipe list when paths are given.
    kShredderTemp = 5,
    kShredderFreeSpace = 7,     ///< Only with drives.
    kShredderDestroyDrives = 9, ///< Only with drives.
    kShredderBackground = 11,
    kShredderDuplicatesByContent = 12,
    kShredderTempCleaning = 16,
    kShredderComplete = 17,
    kShredderFreeBAT = 18,
    kShredderDriveCleaning = 19, ///< Only with drives.
    kShredderDuplicatesByName = 20,
    // These two only choose the switch of the elevated restart.
    kShredderRestartByContent = 32,
    kShredderRestartByName = 35,
};

/// The `iWipeLevel` that leaves the stored drive wipe level in force.
inline constexpr int kStoredWipeLevel = -1;
