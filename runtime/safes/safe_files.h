#pragma once

#include <string>
#include <string_view>

namespace runtime {

/// The id that belongs to an application's name: 40 hex digits, always the same for the same name.
std::string ApplicationID(std::string_view name);

} // namespace runtime
