#pragma once

#include "logon/account_files.h"
#include "logon/credential_check.h"
#include "logon/logon_token.h"

namespace QEXPGUI {

/// Takes the user from the card prompt to a checked account, round after round. It also creates and tests accounts.
/// The chooser's "New" runs a second sequence inside the first, so all that belongs to one is kept here.
class LogonSequence {
public:
    enum class End {
        Next,     ///< Only between the steps of a round.
        Failed,   ///< Likewise: the error has not been shown yet.
        Again,    ///< Only between rounds.
        LoggedOn, ///< The logon component can take the account.
        Finished, ///< An account has been created or tested, or its recovery text shown.
        Stopped,  ///< The user has cancelled, or a notice has told why it cannot go on.
        GaveUp,   ///< After a failure that has been shown.
    };

    LogonSequence(LogonSession& session, DWORD option) : m_session(session), m_option(option) {}

    /// Leaves the reason for a stop or a failure as the owner's error.
    End DoZEZGinaLogon();

private:
    static constexpr int kSilentRetries = 3;
    static constexpr Milliseconds kUntilRemoved = 24h;

    struct Round {
        explicit Round(LogonSession& session) : token(session) {}

        LogonToken token;
        std::optional<AccountFiles> files;
        AccountChoice::Accounts accounts;
        int accountNo = 0;
        LogonEntry entry;
        AccountKey key;
        Wiped<TLSGinaAccount> account;
        bool created = false;
    };

    // logon_sequence.cpp
    End RunRound();
    End PresentToken();
    End FindKeyFile();
    End TestLock();
    End OpenKeyFile();
    End AfterFailure();
    End AskToRetry();
    End UnlockWithPassword();
    /// Ends a round without an account. Where the window guards the station, another round follows.
    End Stop(Milliseconds awaitRemoval = 0ms);
    End StopWithNotice(const std::string& notice);

    // account_creation.cpp
    End CreateAccount();
    End AskWhetherToCreate();
    bool AskForNewAccount(AccountExtras& extras);

    // account_use.cpp
    End ChooseAccount();
    End DecryptAccount();
    End CheckAccount();
    End AfterFailedCheck(const CredentialCheck::Verdict& verdict);
    End CheckOnceMore();
    End Finish();
    /// Whether what was presented opens this account. It may ask for the PIN.
    bool TokenOpens(const TLSPostLogon& listed, int accountNo);
    /// With the extended check the token is one factor, and the typed password another.
    bool NeedsTypedPassword() const;
    bool StoreAccount(const TLSGinaAccount& account);
    /// Hands the account to the logon component.
    bool Publish(const TLSGinaAccount& account, int accountNo, const fs::path& keyFile) const;

    LogonSession& m_session;
    TLSOwner* const m_owner = m_session.owner;
    const DWORD m_option;
    CredentialCheck m_check{m_session};
    std::optional<Round> m_round;

    bool m_quiet = true; ///< The first attempt, in which nothing has failed yet.
    int m_retriesLeft = kSilentRetries;
    bool m_checkHasFailed = false;
    /// The key file and the account number that a silent retry uses without asking again.
    std::optional<std::pair<fs::path, int>> m_chosen;
};

/// A request to the account chooser whose buttons work on this key file.
AccountChoice ChoiceFor(LogonSession& session, const fs::path& keyFile, AccountChoice::Accounts accounts,
                        std::function<bool()> isCardInsert);

/// Who has logged on last, without the password.
Wiped<TLSGinaAccount> DoGetLastLogonUser(const LogonSession& session);

} // namespace QEXPGUI
