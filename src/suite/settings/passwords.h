#pragma once

#include "suite/registry.h"

namespace suite {

inline constexpr Option kUseScrambler{Hive::User, "CRYPT", "FWSAMP1", false};
inline constexpr Option kActivateWindow{Hive::Machine, "FLAGS", "FWACTIVATEWINDOW", true};

} // namespace suite
