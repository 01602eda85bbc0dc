#pragma once

#include "qexpgui/logon_records.h"
#include "suite/cards.h"
#include "suite/clock.h"

namespace QEXPGUI {

/// What the registry says about logons. It is read anew for every round.
struct LogonSettings {
    static LogonSettings DoReadFromReg(TLSOwner* owner, DWORD option, bool userLoggedOn);

    CardKinds kinds;
    std::vector<std::string> allowedATRs;
    std::string reader;
    bool mayCancel = true;
    bool fastMode = true;
    int wipeLevel = 3;
    /// It logs on without any token.
    std::optional<Wiped<TLSGinaAccount>> defaultAccount;
};

} // namespace QEXPGUI
