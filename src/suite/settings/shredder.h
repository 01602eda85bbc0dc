#pragma once

#include "suite/registry.h"

namespace suite {

inline constexpr Option kCloseShredder{Hive::User, "SHREDDER", "CLOSE", false};
/// The shredder's entry in the file manager's menu.
inline constexpr Option kShowShredder{Hive::User, "SHREDDER", "SHOW_SHREDDER", true};
inline constexpr Option kDupeFastMode{Hive::User, "SHREDDER", "DUPE_FASTMODE", true};
inline constexpr Option kDupeIgnoresExtension{Hive::User, "SHREDDER", "DUPE_DONT_CHK_EXTENSION", false};
inline constexpr Option kShredderLog{Hive::Machine, "LOGS", "SHREDDER.LOG", false};

// The user's lists of what counts as temporary, and the names of their entries.
inline constexpr char kTempFolderList[] = "SHREDDER\\TMPFOLDERS";
inline constexpr char kTempFolderItem[] = "<TEMP FOLDER>";
inline constexpr char kTempExtensionList[] = "SHREDDER\\TMPEXTENSIONS";
inline constexpr char kTempExtensionItem[] = "<TEMP EXTENSION>";
inline constexpr char kTempDirList[] = "SHREDDER\\TMPDIRS";
inline constexpr char kActiveTempDirItem[] = "<TEMP DIRA>";
inline constexpr char kInactiveTempDirItem[] = "<TEMP DIRD>";
inline constexpr char kActiveUpdateDirItem[] = "<UPDATE DIRA>";
inline constexpr char kInactiveUpdateDirItem[] = "<UPDATE DIRD>";

inline bool IsActiveTempDir(const RegItem& entry)
{
    return EqualsNoCase(entry.name, kActiveTempDirItem) || EqualsNoCase(entry.name, kActiveUpdateDirItem);
}

} // namespace suite
