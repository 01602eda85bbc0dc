#pragma once

#include "suite/registry.h"

namespace suite {

/// A program of the root folder that mounts partition drives in place of the usual one.
inline constexpr TextSetting kDriveHelperProgram{Hive::Machine, "SETTINGS\\DRIVES", "HELPER_PROGRAM", ""};

} // namespace suite
