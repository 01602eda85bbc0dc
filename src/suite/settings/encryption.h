#pragma once

#include "suite/registry.h"

namespace suite {

/// The assistant's last operation, as the extension of its files.
inline constexpr TextSetting kCryptOption{Hive::User, "CRYPT", "CRYPT_OPTION", "SGN"};
inline constexpr Option kZipFile{Hive::User, "CRYPT", "ZIP_FILE", true};
inline constexpr Option kRemoveSourceHybrid{Hive::User, "CRYPT", "REMOVE_SOURCEFILE_HYBRID", false};
inline constexpr Option kRemoveSourceSymm{Hive::User, "CRYPT", "REMOVE_SOURCEFILE_SYMM", false};
inline constexpr TextSetting kLastTargetFolder{Hive::User, "CRYPT", "LAST_PATH", ""};

} // namespace suite
