#pragma once

#include "suite/registry.h"

namespace suite {

// The drives chosen on each page: lists of "E:" with "YES" or "NO".
inline constexpr char kWipeDriveSection[] = "SHREDDER\\WIPEDRIVE";
inline constexpr char kDestroyDriveSection[] = "SHREDDER\\DESTROYDRIVE";
inline constexpr char kScanDriveSection[] = "SHREDDER\\SCANDRIVE";

inline constexpr Option kWipeFreeSpace{Hive::User, kWipeDriveSection, "WIPE_FREESPACE", true};
inline constexpr Option kWipeClusterTips{Hive::User, kWipeDriveSection, "WIPE_CLUSTERTIPS", true};
inline constexpr Option kWipeDirEntries{Hive::User, kWipeDriveSection, "WIPE_DIRENTRIES", true};
inline constexpr Option kWipeMftRecords{Hive::User, kWipeDriveSection, "WIPE_MFTRECORDS", true};

// The sections of the complete wipe.
inline constexpr Option kCompleteRecycleBin{Hive::User, kWipeDriveSection, "OVERVIEW_RECYCLEBIN", true};
inline constexpr Option kCompleteInternet{Hive::User, kWipeDriveSection, "OVERVIEW_INTERNETFILES", true};
inline constexpr Option kCompleteDesktop{Hive::User, kWipeDriveSection, "OVERVIEW_WINDOWSFILES", true};
inline constexpr Option kCompleteTempFiles{Hive::User, kWipeDriveSection, "OVERVIEW_TEMPFILES", true};
inline constexpr Option kCompleteFreeBAT{Hive::User, kWipeDriveSection, "OVERVIEW_FREEBAT", false};
inline constexpr Option kCompleteDrives{Hive::User, kWipeDriveSection, "OVERVIEW_WIPEDRIVES", true};

// For the background program. The intervals count minutes, that of the drives days; 0 is off.
inline constexpr Option kBackgroundClosesBrowser{Hive::User, kWipeDriveSection, "WIPE_CLOSE_BROWSER", true};
inline constexpr NumberSetting kBackgroundTemp{Hive::User, kWipeDriveSection, "WIPETEMP_DEF_TIME", 240};
inline constexpr NumberSetting kBackgroundInternet{Hive::User, kWipeDriveSection, "WIPERINTERNET_DEF_TIME", 120};
inline constexpr NumberSetting kBackgroundDesktop{Hive::User, kWipeDriveSection, "WIPETRACKS_DEF_TIME", 240};
inline constexpr NumberSetting kBackgroundRecycleBin{Hive::User, kWipeDriveSection, "WIPERBIN_DEF_TIME", 600};
inline constexpr NumberSetting kBackgroundDrives{Hive::User, kWipeDriveSection, "WIPEDRIVES_DEF_TIME", 7};

} // namespace suite
