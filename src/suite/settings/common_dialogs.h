#pragma once

#include "suite/registry.h"

namespace suite {

inline constexpr Option kShowDonateAgain{Hive::User, "", "DLGDONATESHOWNEXT", true};
/// The file name of the suite's service, which must not show messages on a user's desktop. Empty: there is none.
inline constexpr TextSetting kServiceExecutable{Hive::Machine, "COMMON", "SERVICE_EXECUTABLE", ""};
inline constexpr TextSetting kAnonymousFTPPassword{Hive::Machine, "COMMON", "FTP_ANONYMOUS_PASSWORD", "WxTodn@"};

} // namespace suite
