#pragma once

#include "qexpgui/logon_records.h"
#include "suite/files.h"

/// One account of a logon key file, as the administration shows it.
struct TLSLogonAccountProp {
    char szEncFile[256] = {};
    char szEncAlg[513] = {};
    char szUserName[65] = {};
    char szTokenAlias[65] = {};
    char szDomain[33] = {};
    char szOther932[4][256] = {};
    std::uint8_t byPadding1[4] = {};
    TLSGinaAccount account; ///< Decrypted, when the password was asked for.
    bool bOther2336[2] = {false, true};
    bool bShowPassword = false;
    bool bOther2339 = false;
    char szOther2340[257] = {};
    std::uint8_t byPadding2[3] = {};
    DWORD dwOther2600 = 57;
    DWORD dwSize = 2608;
};

static_assert(sizeof(TLSLogonAccountProp) == 2608 && offsetof(TLSLogonAccountProp, account) == 1960);

namespace suite::TKeyMgmt {

/// Fills the record of the account that its user name and domain name. `withPassword` needs the account's token.
bool LogonGetProperties(TLSOwner* owner, const fs::path& keyFile, TLSLogonAccountProp& properties, bool withPassword);
/// Stores the alias and, `withPassword`, `properties.account.szPassword`, which needs the account's token.
bool LogonSetProperties(TLSOwner* owner, const fs::path& keyFile, const TLSLogonAccountProp& properties,
                        bool withPassword);

} // namespace suite::TKeyMgmt
