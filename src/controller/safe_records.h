#pragma once

#include "suite/safes.h"

namespace QEXPGUI {

/// The tag of a row in a list of safes.
struct SafeRow {
    std::string name;
    fs::path file;
};

/// The tag of a group node in the entry tree or of a user node in the accounts tree.
struct GroupName {
    std::string name;
};

// The other tags: a row of an applications list has a TLSSingleSignOnINI, a node of the cards tree a TQEXCardSSO, and
// an entry node a SafeEntry.

/// The tag of an account node.
using SSOAccount = Wiped<TQEXLogonSSO>;

/// Which configuration a list of applications shows.
enum class SignOnConfig { SSO, Safe };

} // namespace QEXPGUI
