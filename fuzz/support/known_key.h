#pragma once

#include "suite/sealed.h"
#include "target.h"

// With these a target gets behind the authentication, as does anybody who hands the user a file with its password.
// They are the same in every run, so that a finding can be repeated.

namespace fuzz {

inline constexpr char kPassword[] = "known password";

SessionKey KnownKey(Cipher cipher = Cipher::AesCbc);
/// As many known passwords as the algorithm takes.
Credentials KnownCredentials(Algorithm algorithm = {});

} // namespace fuzz
