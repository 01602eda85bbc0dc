#pragma once

#include "suite/network.h"

namespace runtime {

/// The entries of a folder's listing, as a server sends it for MLSD (`facts`) or for LIST. What is not a plain file or
/// folder name is left out.
std::vector<suite::FtpEntry> ParseFtpListing(std::string_view text, bool facts);

} // namespace runtime
