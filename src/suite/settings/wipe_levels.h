#pragma once

#include "suite/registry.h"
#include "suite/removal.h"
#include "suite/texts/wipe_levels.h"

#include <algorithm>

namespace suite {

/// For the source files of an encryption.
inline constexpr NumberSetting kSourceWipeLevel{Hive::User, "CRYPT", "REMOVE_LEVEL_FILE", 1};
/// For what is removed from encrypted drives.
inline constexpr NumberSetting kCryptDriveWipeLevel{Hive::User, "CRYPT", "REMOVE_LEVEL_DRIVE", 1};
inline constexpr NumberSetting kFileWipeLevel{Hive::User, "SHREDDER", "REMOVE_LEVEL_FILE", 1};
inline constexpr NumberSetting kDriveWipeLevel{Hive::User, "SHREDDER", "REMOVE_LEVEL_DRIVE", 1};
inline constexpr NumberSetting kInternetWipeLevel{Hive::User, "SHREDDER", "REMOVE_LEVEL_INTERNET", 1};

/// Always 0 to 5. A negative value is damage, and must not switch the overwriting off.
inline int ReadWipeLevel(TLSOwner* owner, const NumberSetting& setting)
{
    const int level = Read(owner, setting);
    return level < 0 ? setting.fallback : std::min(level, kMaxWipeLevel);
}

namespace TKorvexReg {

template <const NumberSetting& setting>
int GetLevel(TLSOwner* owner)
{
    return ReadWipeLevel(owner, setting);
}

template <const NumberSetting& setting>
bool SetLevel(TLSOwner* owner, int level)
{
    return level >= 0 && level <= kMaxWipeLevel ? Write(owner, setting, level)
                                                : Fail(owner, Format(XLS_ERR_NO_SUCH_WIPE_LEVEL, level));
}

inline constexpr auto ZEZGetRegOptKillSave = GetLevel<kSourceWipeLevel>;
inline constexpr auto ZEZSetRegOptKillSave = SetLevel<kSourceWipeLevel>;
inline constexpr auto ZEZGetRegOptZEZDriveWipeLevel = GetLevel<kCryptDriveWipeLevel>;
inline constexpr auto ZEZSetRegOptZEZDriveWipeLevel = SetLevel<kCryptDriveWipeLevel>;
inline constexpr auto ZEZGetRegOptWipeLevel = GetLevel<kFileWipeLevel>;
inline constexpr auto ZEZSetRegOptWipeLevel = SetLevel<kFileWipeLevel>;
inline constexpr auto ZEZGetRegOptWipeDriveLevel = GetLevel<kDriveWipeLevel>;
inline constexpr auto ZEZSetRegOptWipeDriveLevel = SetLevel<kDriveWipeLevel>;
inline constexpr auto ZEZGetRegOptWipeInternetLevel = GetLevel<kInternetWipeLevel>;
inline constexpr auto ZEZSetRegOptWipeInternetLevel = SetLevel<kInternetWipeLevel>;

} // namespace TKorvexReg

} // namespace suite
