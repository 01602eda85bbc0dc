#pragma once

#include "suite/files.h"
#include "suite/owner.h"

namespace fuzz {

using namespace suite;

// A target defines these two.

/// Called once, before any input: sets up what the target needs, and returns valid inputs to start from.
std::vector<std::string> Prepare(TLSOwner* owner);
/// May refuse the input, but must not crash, hang, leak or throw.
void TryInput(TLSOwner* owner, std::string_view input);

/// Reports a finding, unless the promise has been kept.
void Require(bool kept, const char* promise);

/// Writes a file of the suite's home.
fs::path Store(std::string_view name, std::string_view bytes);
std::string ContentOf(const fs::path& file);

/// The parts before and behind the first zero byte, which no XML text holds.
std::pair<std::string_view, std::string_view> SplitAtZero(std::string_view input);

} // namespace fuzz
