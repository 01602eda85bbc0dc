#pragma once

#include "suite/registry.h"

namespace suite {

inline constexpr NumberSetting kUserDesign{Hive::User, "", "GUIDESIGN", 8};
inline constexpr NumberSetting kMachineDesign{Hive::Machine, "", "GUIDESIGN", 8};
inline constexpr Option kStopProgressOnError{Hive::User, "COMMON", "STOP_PROGRESS_ON_ERROR", false};
inline constexpr NumberSetting kProgressUpdateStatus{Hive::Machine, "COMMON", "PROGRESSUPDATESTATUS", -1};

inline constexpr Option kUseSSOCache{Hive::Machine, "SSO", "USESSOCACHE", false};
inline constexpr Option kUseSafeCache{Hive::Machine, "SAFE", "USESSOCACHE", false};

/// Its default is `TLSSystem::IsVistaBased()`.
inline constexpr Option kNewLogonDesign{Hive::Machine, "SETTINGS\\GINALOGON", "GINA_NEWLOGONDESIGN", true};

} // namespace suite
