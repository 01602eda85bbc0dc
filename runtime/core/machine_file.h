#pragma once

#include "suite/ini.h"

namespace runtime {

/// The content of machine.ini; no sections when there is no such file. Throws when it cannot be read.
suite::Ini ReadMachineFile();

} // namespace runtime
