#pragma once

#include <string>

namespace runtime {

/// Why the administrator's UserConfig.XML cannot be used; empty when it is whole or there is none.
std::string UserConfigDamage();

} // namespace runtime
