#pragma once

#include "logon/logon_session.h"
#include "suite/logon_accounts.h"

namespace QEXPGUI {

/// A token's key file and its account file, for one round. The account file is wiped when this goes.
class AccountFiles {
public:
    AccountFiles(const LogonSession& session, fs::path keyFile);
    AccountFiles(const AccountFiles&) = delete;
    AccountFiles& operator=(const AccountFiles&) = delete;
    ~AccountFiles();

    const fs::path& KeyFile() const { return m_keyFile; }

    /// Converts an old key file, and lists the accounts: none for a token that is not known.
    std::optional<AccountChoice::Accounts> Open();
    /// A lock holds only where clients follow a server. Elsewhere presenting the token lifts it.
    bool IsCardLocked() const;

    /// Adds the account, or replaces that user's entry, in one step. Returns its number.
    std::optional<int> Store(const TLSGinaAccount& account, const AccountKey& key, const LogonEntry& entry);
    std::optional<Wiped<TLSGinaAccount>> Load(int accountNo, const AccountKey& key);

private:
    void RemoveRemovalMarkers() const;

    const LogonSession& m_session;
    TLSOwner* const m_owner = m_session.owner;
    const fs::path m_keyFile;
    const fs::path m_accountFile;
    /// Until an old key file has been converted, the account file is the only copy of its account.
    bool m_accountFileIsCopy = false;
};

} // namespace QEXPGUI
