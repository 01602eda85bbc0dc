#include "logon/logon_sequence.h"

#include "controller/gui_prop.h"
#include "suite/logon.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/settings/logon.h"
#include "suite/texts/logon.h"

namespace QEXPGUI {
namespace {

using End = LogonSequence::End;

constexpr Milliseconds kBeforeReadingAgain = 5s;
constexpr Milliseconds kServiceWaitStep = 100ms;

/// Without fast mode, the boot gives the services time to start.
void DoLogonWait(const LogonSession& session)
{
    const int steps = Read(session.owner, kInitTimeOut);
    session.view.Display().SetStart(XLS_INFO_INITLOGON_WAIT, CardDisplay::Stage::Working);
    session.view.Display().SetInfo("Waiting for services...");
    if (constexpr int usual = kInitTimeOut.fallback; steps >= usual + 5)
        session.Pause((steps - usual) * 500ms);
    for (int step = 0; step < steps && !TKorvexReg::IsCTRLServiceInstalled(); ++step)
        session.Pause(kServiceWaitStep);
}

bool IsCancelled(const TLSOwner* owner)
{
    const auto error = owner->errHandler.Get();
    return error && error->dwCode == TLSErrorRecord::kCancelled;
}

} // namespace

End LogonSequence::DoZEZGinaLogon()
{
    // It only tells the suite's other programs that an account is being made.
    GlobalLock creating;
    if (m_option == LS_OPT_CREATE_ACCOUNT)
        creating = TLSSystem::SetGlobalSemaLock(
            TKeyMgmt::IsLogonSyncServer(m_owner) ? "LOGONSRVPROPRUN.SEM" : "LOGONCLIPROPRUN.SEM", 100ms);
    if (m_option == LS_OPT_BOOT_LOGON && !m_session.settings.fastMode)
        DoLogonWait(m_session);

    End end = End::Again;
    while (end == End::Again) {
        end = RunRound();
        if (end == End::Failed)
            end = AfterFailure();
        m_round.reset();
        if (end == End::Again && !m_session.Pause(50ms))
            end = End::Stopped;
        if (end == End::Stopped && m_option == LS_OPT_LOCKCLIENT_LOGON && m_session.settings.mayCancel &&
            !m_session.shutdown && TLSSystem::IsAppRun(m_owner))
            end = UnlockWithPassword();
        LS_TRACE_LOG(Trace::Detail, "DBGINFO: TfrmLogon::DoZEZGinaLogon: LOOP END, End = %d", end);
    }

    if (end == End::LoggedOn || end == End::Finished) {
        ClearLSError(m_owner);
        return end;
    }
    TKeyMgmt::SetLogon2SSOMasterPW({});
    if (end == End::Stopped && (m_session.Interrupted() || !m_owner->errHandler.Get()))
        FailCancelled(m_owner);
    return end;
}

End LogonSequence::RunRound()
{
    using Step = End (LogonSequence::*)();
    // The chooser may stand open for hours, so the lock is tested again after it.
    static constexpr Step kWithToken[] = {
        &LogonSequence::PresentToken,  &LogonSequence::FindKeyFile,    &LogonSequence::TestLock,
        &LogonSequence::OpenKeyFile,   &LogonSequence::CreateAccount,  &LogonSequence::ChooseAccount,
        &LogonSequence::TestLock,      &LogonSequence::DecryptAccount, &LogonSequence::CheckAccount,
        &LogonSequence::CheckOnceMore, &LogonSequence::Finish};
    static constexpr Step kWithDefaultAccount[] = {&LogonSequence::CheckAccount, &LogonSequence::CheckOnceMore,
                                                   &LogonSequence::Finish};

    m_session.DoReadFromReg();
    m_round.emplace(m_session);
    std::span<const Step> steps = kWithToken;
    if (m_session.settings.defaultAccount && m_option != LS_OPT_CREATE_ACCOUNT && m_option != LS_OPT_SHOW_VAVURAVU) {
        m_round->account = *m_session.settings.defaultAccount;
        steps = kWithDefaultAccount;
    } else {
        m_session.settings.defaultAccount.reset();
    }

    End end = End::Next;
    for (auto step = steps.begin(); end == End::Next; ++step) {
        ClearLSError(m_owner);
        end = m_session.Interrupted() ? End::Stopped : (this->**step)();
    }
    return end;
}

End LogonSequence::PresentToken()
{
    LogonToken& token = m_round->token;
    if (!token.DoWaitForSmartCard())
        return End::Stopped;
    if (m_option == LS_OPT_BOOT_LOGON && (!m_quiet || Read(m_owner, kResetMyStore)))
        DoResetMyStore(m_session);
    if (token.Identify(!m_quiet))
        return End::Next;

    if (token.IsTyped()) {
        TLSError::StdErrorMsg(m_owner, false, ErrorText(m_owner));
        return End::Again;
    }
    // In front of the desktop a message box would only be in the way of the next card.
    if (m_session.GuardsStation() && m_option == m_session.option) {
        m_session.view.Display().SetInfo(ErrorText(m_owner));
        token.AwaitRemoval(kBeforeReadingAgain);
        return End::Again;
    }
    TLSError::StdErrorMsg(m_owner, false, XLS_ERR_WRONGCARD, m_session.Interrupted());
    return End::Stopped;
}

End LogonSequence::FindKeyFile()
{
    const std::string& fileID = m_round->token.FileID();
    bool withdrawn = false;
    if (TKeyMgmt::HasAccountServer(m_owner)) {
        m_session.view.Display().SetInfo(Format("Downloading account %s...", fileID));
        withdrawn = m_session.Busy([&] {
            return TKeyMgmt::DownloadAccount(m_owner, fileID, m_session.settings.wipeLevel);
        }) == TKeyMgmt::Download::Withdrawn;
    }
    const fs::path& keyFile = m_round->files.emplace(m_session, m_round->token.KeyFile()).KeyFile();
    // The computer's key file has gone with the withdrawal, but a stick brings its own.
    return withdrawn && TLSFile::FileExists(keyFile) ? StopWithNotice(XLS_INFO_SSO_ACCOUNT_LOCKED) : End::Next;
}

End LogonSequence::TestLock()
{
    const AccountFiles& files = *m_round->files;
    const bool locked =
        m_option == LS_OPT_TEST_ACCOUNT ? TKeyMgmt::IsLogonLockedFile(m_owner, files.KeyFile()) : files.IsCardLocked();
    return locked ? StopWithNotice(XLS_INFO_SSO_ACCOUNT_LOCKED) : End::Next;
}

End LogonSequence::OpenKeyFile()
{
    auto accounts = m_round->files->Open();
    if (!accounts)
        return End::Failed;
    m_round->accounts = std::move(*accounts);

    const bool neverCreates =
        m_option == LS_OPT_TEST_ACCOUNT || m_option == LS_OPT_SHOW_VAVURAVU || m_round->token.IsTyped();
    if (!m_round->accounts.empty() || !neverCreates)
        return End::Next;
    const End end = StopWithNotice(Format(XLS_INFO_ACCOUNT_NOT_EXIST, m_round->token.FileID()));
    return m_round->token.IsTyped() ? End::Again : end; // Most likely it was mistyped.
}

End LogonSequence::Stop(Milliseconds awaitRemoval)
{
    m_chosen.reset();
    if (m_option != m_session.option || !m_session.GuardsStation() ||
        (m_session.userLoggedOn && m_session.settings.mayCancel))
        return End::Stopped;
    // The same card would at once bring the same question again, and leave no moment to press a button.
    m_round->token.AwaitRemoval(awaitRemoval);
    return End::Again;
}

End LogonSequence::StopWithNotice(const std::string& notice)
{
    TLSError::StdHinweisMsg(m_owner, notice);
    Fail(m_owner, notice);
    return Stop(kUntilRemoved);
}

End LogonSequence::AfterFailure()
{
    m_session.cache.reset();
    if (m_session.Interrupted())
        return End::Stopped;
    if (IsCancelled(m_owner)) {
        m_session.escPressed = m_session.settings.mayCancel;
        return Stop();
    }

    LogonToken& token = m_round->token;
    const bool withCard = !m_session.settings.defaultAccount && !token.IsTyped();
    const bool mayRetrySilently = withCard && m_option != LS_OPT_SESSION_LOGON && m_option != LS_OPT_CREATE_ACCOUNT;
    if (mayRetrySilently && token.IsPresent() && (std::exchange(m_quiet, false) || m_retriesLeft-- > 0))
        return End::Again;

    TLSError::StdErrorMsg(m_owner, false, XLS_ERR_GINALOGON);
    if (m_session.settings.defaultAccount)
        return End::Stopped;
    if (withCard && !token.IsPresent())
        return Stop();
    if (withCard && !m_owner->userConfig.bAutomationMode) {
        const auto cause = m_owner->errHandler.Get();
        TGUIProp(m_owner).DoWriteKeySet2Card();
        m_owner->errHandler.Set(cause);
    }
    return AskToRetry();
}

End LogonSequence::AskToRetry()
{
    m_session.cache.reset();
    m_chosen.reset();
    m_quiet = true;
    m_retriesLeft = kSilentRetries;
    if (!TLSError::StdAskMsg(m_owner, {XLS_TXT_BZN_LOGON, Format("%s?", XLS_TXT_WIEDERHOLEN)}))
        return End::GaveUp;
    TLSLog::WriteSimpleLogFile("GUIDlgCredLogon.log", "DoZEZGinaLogon - Cardread-Error");
    m_session.SetFlag("FWFCardReadErr", true);
    return End::Again;
}

// Whoever has no card at hand can still unlock with the password.
End LogonSequence::UnlockWithPassword()
{
    m_session.view.ResetCancel();
    const auto locked = TKorvexReg::ZEZGetLogonUser(m_owner);
    Wiped<TLSGinaAccount> account = DoGetLastLogonUser(m_session);
    CredentialCheck::Options options{.strict = true};
    if (locked) {
        CopyText(account.szUserName, locked->user);
        CopyText(account.szDomain, locked->domain);
    }
    if (locked && !locked->keyFile.empty())
        options.store = [&](const TLSGinaAccount& changed) {
            Wiped<TLSLogonAccountProp> properties;
            CopyText(properties.szUserName, locked->user);
            CopyText(properties.szDomain, locked->domain);
            const bool found = TKeyMgmt::LogonGetProperties(m_owner, locked->keyFile, properties, false);
            properties.account = changed;
            return found && TKeyMgmt::LogonSetProperties(m_owner, locked->keyFile, properties, true);
        };

    if (!m_check.DoInputAndCheckLogon(account, options))
        return FailCancelled(m_owner), End::Stopped;
    const LoggedOnUser former = locked.value_or(LoggedOnUser());
    const bool published = Publish(account, former.accountNo, former.keyFile);
    return TLSError::StdErrorMsg(m_owner, published, XLS_ERR_GINALOGON) ? End::LoggedOn : End::Again;
}

Wiped<TLSGinaAccount> DoGetLastLogonUser(const LogonSession& session)
{
    const auto stored = [&](std::string_view key, std::string_view name) {
        return TLSReg::GetRegText(session.owner, Hive::Machine, key, name).value_or("");
    };
    std::string user = stored(session.CredentialKey(), "DefaultUserName");
    std::string domain = stored(session.CredentialKey(), "DefaultDomainName");
    for (const char* name : {"LastLoggedOnSAMUser", "LastLoggedOnUser"}) {
        const auto parts =
            Split(stored("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Authentication\\LogonUI", name), '\\');
        if (parts.size() == 2 && user.empty())
            user = parts[1];
        if (parts.size() == 2 && domain.empty())
            domain = parts[0];
    }

    Wiped<TLSGinaAccount> account;
    CopyText(account.szUserName, user);
    if (!CopyWhole(account.szDomain, DoCheckClientName(session.owner, domain)))
        CopyText(account.szDomain, kAnyClient);
    return account;
}

} // namespace QEXPGUI
