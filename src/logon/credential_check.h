#pragma once

#include "logon/logon_session.h"
#include "suite/users.h"

namespace QEXPGUI {

/// The logon's domain, or this computer, for an empty name, "." and "ANYCLIENT". Any other name stays.
std::string DoCheckClientName(TLSOwner* owner, std::string_view domain);

/// What is typed beside an account when it is created.
struct AccountExtras {
    char szTokenAlias[65] = {};
    char szGroup[256] = {};
    bool bUserCreated = false;
};

/// Tries accounts against the user file, and changes passwords that have expired or are due.
class CredentialCheck {
public:
    struct Options {
        /// The user has typed the account, and nothing else vouches for it. It is then valid only if it has really
        /// been checked, in the very domain that it names.
        bool strict = false;
        fs::path keyFile;
        /// Stores the account at once after its password has changed. Without it no password is ever generated.
        std::function<bool(const TLSGinaAccount&)> store;
        bool mayAutoChange = false;
        /// An expired password is then left to that check: whoever holds only the token must not choose a new one.
        bool typedCheckFollows = false;
    };

    struct Verdict {
        bool valid = false;
        bool aborted = false;
        /// The password is wrong, so the entry that holds it is of no more use.
        bool removalCandidate = false;
    };

    explicit CredentialCheck(LogonSession& session) : m_session(session) {}

    /// The owner's error says why an account is not valid. `account` takes a new password.
    Verdict DoCheckLogon(TLSGinaAccount& account, const Options& options);
    /// Asks for the account until it is valid; false when the user gives up. A user name that is given stays fixed.
    bool DoInputAndCheckLogon(TLSGinaAccount& account, const Options& options, bool fixUser = true);
    /// Opens the logon-data dialog; false after a cancel.
    bool AskForLogonData(TLSGinaAccount& account, bool fixUser, AccountExtras* extras = nullptr);
    /// At an unlock only the user who locked the station passes. The refusal is recorded as the error.
    bool DoCheckLockUser(std::string_view user, std::string_view domain) const;

private:
    LogonError TryLogon(const TLSGinaAccount& account, const std::string& domain) const;
    LogonError TryEverything(TLSGinaAccount& account, const std::string& domain, const Options& options);
    bool TryOfflineDomain(const TLSGinaAccount& account, const std::string& domain) const;
    bool FollowsServer(const Options& options) const;
    /// From the file that the server has left for this computer.
    bool TakeNewCredentials(TLSGinaAccount& account, const std::string& domain, const Options& options) const;
    /// From the account's entry in the key file, once the stored password has been refused.
    bool TakeAutoCredentials(TLSGinaAccount& account, const std::string& domain, const Options& options) const;
    bool AddMissingUser(const TLSGinaAccount& account, const std::string& domain, const fs::path& keyFile) const;

    bool ChangeExpiredPassword(TLSGinaAccount& account, const std::string& domain, const Options& options) const;
    void ChangePasswordIfDue(TLSGinaAccount& account, const std::string& domain, const Options& options);
    bool DoChangePassword(TLSGinaAccount& account, const std::string& domain, const Secret& newPassword) const;

    LogonSession& m_session;
    TLSOwner* const m_owner = m_session.owner;
    bool m_autoChangeDeclined = false;
};

} // namespace QEXPGUI
