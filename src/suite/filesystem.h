#pragma once

#include <filesystem>

namespace suite {

// Paths are everywhere in the suite; this is all that a header needs to speak of one.
namespace fs = std::filesystem;

} // namespace suite
