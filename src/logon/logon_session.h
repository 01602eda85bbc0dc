#pragma once

#include "logon/account_choice.h"
#include "logon/card_access.h"
#include "logon/logon_settings.h"
#include "qexpgui/logon.h"
#include "suite/machine.h"
#include "suite/registry.h"
#include "suite/trace.h"

namespace QEXPGUI {

inline constexpr char kWinLogonKey[] = "software\\microsoft\\Windows NT\\CurrentVersion\\WinLogon";

/// What the logon sequence needs of its window.
class LogonView {
public:
    virtual CardDisplay& Display() = 0;
    /// The recovery text and the shutdown are on offer only while no card is being worked with.
    virtual void SetWaitingForCard(bool waiting) = 0;
    /// Only the system user's window hides: in a session it stays behind its dialogs.
    virtual void DoSetGinaMainDlgVisible(bool visible) = 0;
    virtual void SignalCardRead() = 0;
    /// Takes a press of Cancel back.
    virtual void ResetCancel() = 0;
    /// False after a cancel.
    virtual bool ChooseAccount(AccountChoice& choice) = 0;

protected:
    ~LogonView() = default;
};

/// A card that has been read.
struct KnownCard {
    Card card;
    Secret password;
    std::string fileID;
};

/// What one logon window and the sequences that run in it share. The window's handlers only set the flags here;
/// the sequence sees them at its next step.
struct LogonSession {
    LogonSession(TLSOwner* pLSOwner, LogonView& window, DWORD dwOption);

    void DoReadFromReg() { settings = LogonSettings::DoReadFromReg(owner, option, userLoggedOn); }

    bool Interrupted() const { return escPressed || shutdown || !TLSSystem::IsAppRun(owner); }
    bool Unlocking() const { return option == LS_OPT_LOCKCLIENT_LOGON; }
    /// The window stands in front of the desktop, rather than serving someone who is logged on.
    bool GuardsStation() const { return option >= LS_OPT_NORMAL_LOGON && option <= LS_OPT_BOOT_LOGON; }
    bool LogsOn() const { return GuardsStation() || option == LS_OPT_SESSION_LOGON; }
    /// Where the results go.
    Hive ResultHive() const { return option == LS_OPT_SESSION_LOGON ? Hive::User : Hive::Machine; }
    /// The full key from which the logon component takes the account.
    std::string CredentialKey() const;
    /// Whether the logon-data dialog may create a user.
    bool MayCreateUsers() const;

    /// Waits, but not beyond an interruption. False after one.
    bool Pause(Milliseconds duration) const;
    /// Runs slow work while the window stays alive.
    template <class Work>
    auto Busy(Work work) const
    {
        decltype(work()) result{};
        InBackground([&] { result = work(); });
        return result;
    }

    /// A handler that runs meanwhile must leave the owner and the accounts alone.
    bool IsBusy() const { return m_busy; }

    void Log(std::string_view event, bool ok) const;
    void LogCsv(std::string_view event, bool ok) const;
    /// A status flag for the logon component: as an option of "FLAGS", and as a text below the main key.
    void SetFlag(std::string_view name, bool value) const;

    TLSOwner* const owner;
    LogonView& view;
    const DWORD option;
    const bool systemUser = TLSTools::IsSystemUser();
    bool userLoggedOn = false;
    LogonSettings settings;

    bool escPressed = false;
    bool shutdown = false;
    bool vavuraVUTyped = false;
    Secret vavuraVU;
    /// In automation mode a card is read once, and then stands until something fails.
    std::optional<KnownCard> cache;

    const TLSLog log;
    const TLSLog csvLog;

private:
    void InBackground(const std::function<void()>& work) const;

    mutable bool m_busy = false;
};

} // namespace QEXPGUI
