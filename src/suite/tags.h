#pragma once

// Marks that the suite's programs pass inside texts. Both are looked for as substrings.

namespace suite {

/// In a caption: the request comes from single sign-on.
inline constexpr char kSingleSignOnTag[] = "UZGPY709483672";
/// In a password buffer: the user switched between a key system and a password.
inline constexpr char kKeySystemSwitchTag[] = "KPFSE702082173";

} // namespace suite
