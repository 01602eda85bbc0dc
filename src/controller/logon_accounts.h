#pragma once

#include "platform/item_view.h"
#include "suite/logon_accounts.h"

namespace QEXPGUI {

/// A node of the logon accounts tree.
struct TQEXLogonAccounts {
    enum Level : DWORD { kToken = 1, kAccount = 2, kFixedAccount = 4 };

    TLSPostLogon entry;
    TLSLogonAccountProp properties;
    char szKeyFile[256] = {};
    char szCardType[256] = {};
    char szOther3556[256] = {};
    char szFileID[256] = {};
    char szOther4068[256] = {};
    std::uint8_t byOther4324[4] = {};
    Level dwLevel = kToken;
};

static_assert(sizeof(TQEXLogonAccounts) == 4332 && offsetof(TQEXLogonAccounts, szKeyFile) == 3044);

/// The nodes' tag. It may come to hold a password.
using TJUXLogonAccountsItem = Wiped<TQEXLogonAccounts>;

/// Adds the node of a token, with its kind, its alias or lock, and its FileID.
Item& AddTokenNode(TLSOwner* owner, TreeView& tree, const fs::path& keyFile, std::string_view fileID);
std::string_view IconOfAccount(bool usedLast);

} // namespace QEXPGUI
