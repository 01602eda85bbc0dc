#pragma once

#include "qexpgui/logon_records.h"
#include "suite/files.h"

namespace QEXPGUI {

/// What the account chooser is asked, and what it answers.
struct AccountChoice {
    using Accounts = std::vector<TLSPostLogon>;

    fs::path keyFile;
    std::string accountID;
    Accounts accounts;
    int accountNo = 0; ///< From 1: first the default, then the choice.
    DWORD timeOut = 20;
    bool allowCancel = true;
    bool aborted = false;

    // Each may be missing. The first two return the new list, or nothing when it stays as it is.
    std::function<std::optional<Accounts>(bool cardInserted)> onNewAccount;
    std::function<std::optional<Accounts>(int accountNo)> onRmvAccount;
    /// With it the chooser logs on; without it, it only manages the list.
    std::function<bool()> isCardInsert;
};

} // namespace QEXPGUI
