#include "logon/file_id.h"
#include "logon/logon_sequence.h"
#include "suite/logon.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/programs.h"
#include "suite/settings/logon.h"
#include "suite/texts/common.h"
#include "suite/texts/logon.h"

// The steps of the logon sequence from a token's list of accounts to the logon.

namespace QEXPGUI {

using End = LogonSequence::End;

AccountChoice ChoiceFor(LogonSession& session, const fs::path& keyFile, AccountChoice::Accounts accounts,
                        std::function<bool()> isCardInsert)
{
    TLSOwner* owner = session.owner;
    const auto create = [&session, keyFile](bool cardInserted) -> std::optional<AccountChoice::Accounts> {
        if (!cardInserted)
            return std::nullopt;
        session.view.DoSetGinaMainDlgVisible(true);
        const End end = LogonSequence(session, LS_OPT_CREATE_ACCOUNT).DoZEZGinaLogon();
        session.view.ResetCancel(); // It was the creation that was cancelled.
        return end == End::Finished ? TKeyMgmt::LogonLoadAccountsFromKeyFile(session.owner, keyFile) : std::nullopt;
    };
    const auto remove = [owner, keyFile](int accountNo) {
        const auto present = TKeyMgmt::LogonLoadAccountsFromKeyFile(owner, keyFile);
        const TLSPostLogon* entry = present && accountNo <= std::ssize(*present) ? &(*present)[accountNo - 1] : nullptr;
        const bool removed =
            entry && TKeyMgmt::RmvLogonAccountFromKeyFile(owner, keyFile, entry->szUserName, entry->szDomain);
        return TLSError::StdErrorMsg(owner, removed, XLS_ERR_ACCOUNT_NOT_REMOVED)
                   ? TKeyMgmt::LogonLoadAccountsFromKeyFile(owner, keyFile)
                   : std::nullopt;
    };

    const int last = TKeyMgmt::GetLogonLastLogonAccount(keyFile), count = static_cast<int>(accounts.size());
    return {.keyFile = keyFile,
            .accountID = keyFile.stem(),
            .accounts = std::move(accounts),
            .accountNo = last >= 1 && last <= count ? last : 0,
            .timeOut = static_cast<DWORD>(TKeyMgmt::GetLogonTimeOutAccount(keyFile)),
            .allowCancel = session.settings.mayCancel,
            .onNewAccount = create,
            .onRmvAccount = remove,
            .isCardInsert = std::move(isCardInsert)};
}

End LogonSequence::ChooseAccount()
{
    Round& round = *m_round;
    const fs::path& keyFile = round.files->KeyFile();
    if (m_chosen && m_chosen->first == keyFile && m_chosen->second <= std::ssize(round.accounts)) {
        round.accountNo = m_chosen->second;
        return End::Next;
    }

    const auto mayUnlock = [this](const TLSPostLogon& entry) {
        return m_check.DoCheckLockUser(entry.szUserName, entry.szDomain);
    };
    AccountChoice choice = ChoiceFor(m_session, keyFile, round.accounts, [&] { return round.token.IsPresent(); });
    // A FileID is no secret, and it is all that a typed text or a forged card needs to get this far.
    if (m_session.GuardsStation())
        choice.onRmvAccount = [&, remove = choice.onRmvAccount](int accountNo) {
            const bool entitled = TokenOpens(choice.accounts.at(accountNo - 1), accountNo);
            return TLSError::StdErrorMsg(m_owner, entitled, XLS_ERR_ACCOUNT_NOT_REMOVED, WasCancelled(m_owner))
                       ? remove(accountNo)
                       : std::nullopt;
        };
    // Without a default the chooser offers the last account, and marks none.
    const auto offered = [&] { return choice.accountNo >= 1 ? choice.accountNo : std::ssize(choice.accounts); };
    for (;;) {
        if (!mayUnlock(choice.accounts.at(offered() - 1)))
            if (const auto own = std::ranges::find_if(choice.accounts, mayUnlock); own != choice.accounts.end())
                choice.accountNo = static_cast<int>(own - choice.accounts.begin()) + 1;
        if (!m_session.view.ChooseAccount(choice)) {
            m_session.escPressed = m_session.settings.mayCancel;
            return FailCancelled(m_owner), Stop(kUntilRemoved);
        }
        choice.accountNo = static_cast<int>(offered()); // The chooser may have been skipped.
        if (mayUnlock(choice.accounts.at(choice.accountNo - 1)))
            break;
        // Asking again is of use only when the token has the right account, and then the chooser was shown.
        const std::string refusal = ErrorText(m_owner);
        if (std::ranges::none_of(choice.accounts, mayUnlock))
            return StopWithNotice(refusal);
        TLSError::StdHinweisMsg(m_owner, refusal);
    }

    TKeyMgmt::SetLogonTimeOutAccount(m_owner, keyFile, static_cast<int>(choice.timeOut));
    round.accounts = std::move(choice.accounts);
    round.accountNo = choice.accountNo;
    m_chosen.emplace(keyFile, choice.accountNo);
    return End::Next;
}

bool LogonSequence::TokenOpens(const TLSPostLogon& listed, int accountNo)
{
    const bool usesPrePassword =
        TKeyMgmt::UsesPrePassword(m_round->files->KeyFile(), listed.szUserName, listed.szDomain);
    const auto key = m_round->token.KeyFor(listed.szUserName, usesPrePassword, false);
    return key && (m_round->files->Load(accountNo, *key) || AddDefError(m_owner, XLS_INFO_WRONG_PW));
}

End LogonSequence::DecryptAccount()
{
    Round& round = *m_round;
    const TLSPostLogon& listed = round.accounts.at(round.accountNo - 1);
    const fs::path& keyFile = round.files->KeyFile();
    round.entry = {.user = listed.szUserName,
                   .domain = listed.szDomain,
                   .usesPrePassword = TKeyMgmt::UsesPrePassword(keyFile, listed.szUserName, listed.szDomain)};
    if (m_option == LS_OPT_SHOW_VAVURAVU && round.token.IsCertificate())
        return StopWithNotice("A certificate card has no recovery text.");

    m_session.view.Display().SetStart(XLS_INFO_PROCESS_DATA, CardDisplay::Stage::Working);
    if (m_session.LogsOn()) // The PIN of an earlier round may be somebody else's.
        TKeyMgmt::SetLogon2SSOMasterPW({});
    auto key = round.token.KeyFor(round.entry.user, round.entry.usesPrePassword, false);
    if (!key)
        return End::Failed;
    const auto account = round.files->Load(round.accountNo, *key);
    if (!account) {
        TKeyMgmt::SetLogon2SSOMasterPW({});
        AddDefError(m_owner, XLS_INFO_WRONG_PW);
        if (!round.entry.usesPrePassword && !round.token.IsTyped())
            return End::Failed;
        // What the user has typed is not tried again in silence.
        TLSError::StdErrorMsg(m_owner, false, XLS_ERR_GINALOGON);
        return AskToRetry();
    }
    round.key = std::move(*key);
    round.account = *account;
    if (m_option != LS_OPT_SHOW_VAVURAVU)
        return End::Next;

    const fs::path folder = TKorvexReg::ZEZGetKorvexAccountsPath(m_owner);
    ShowVavuraVU(m_owner, VavuraVU{round.token.FileID(), round.key.password}.Text(),
                 IsWithin(keyFile, folder) ? "" : Format(XLS_INFO_KEYFILE_ON_TOKEN, keyFile.native(), folder.native()));
    return End::Finished;
}

bool LogonSequence::StoreAccount(const TLSGinaAccount& account)
{
    return m_round->files->Store(account, m_round->key, m_round->entry).has_value();
}

End LogonSequence::CheckAccount()
{
    Round& round = *m_round;
    // Nobody could type a generated password, and the next download would overwrite its only copy.
    const bool tokenIsEnough = !NeedsTypedPassword() && !TKeyMgmt::HasAccountServer(m_owner);
    CredentialCheck::Options options{.mayAutoChange = tokenIsEnough && !round.created && !m_checkHasFailed,
                                     .typedCheckFollows = NeedsTypedPassword() && m_session.LogsOn()};
    if (round.files) {
        options.keyFile = round.files->KeyFile();
        options.store = [this](const TLSGinaAccount& changed) { return StoreAccount(changed); };
    }
    const auto verdict = m_check.DoCheckLogon(round.account, options);
    if (verdict.aborted)
        return FailCancelled(m_owner), Stop();

    const std::string name = Format("%s\\%s", round.account.szDomain, round.account.szUserName);
    m_session.Log(Format("check credentials for '%s!", name), verdict.valid);
    m_session.LogCsv(Format("Check credentials for %s", name), verdict.valid);
    if (!verdict.valid)
        return AfterFailedCheck(verdict);
    if (m_option != LS_OPT_TEST_ACCOUNT)
        return End::Next;
    TLSError::StdHinweisMsg(m_owner,
                            Format(XLS_INFO_ACCOUNT_TEST_RESULT, round.account.szUserName, round.account.szDomain));
    return End::Finished;
}

End LogonSequence::AfterFailedCheck(const CredentialCheck::Verdict& verdict)
{
    const Round& round = *m_round;
    m_checkHasFailed = true;
    TLSError::StdErrorMsg(m_owner, false, XLS_ERR_LOGONUSER_FAILED);
    // A computer that logs on by itself has nobody at hand who could mend its account: the run ends aborted.
    if (m_session.settings.defaultAccount)
        return Stop();
    if (!round.files || !verdict.removalCandidate ||
        !TLSError::StdAskMsg(m_owner, {XLS_TXT_BZN_LOGON, XLS_ASK_REMOVE_LOGON_ACCOUNT}))
        return AskToRetry();

    m_chosen.reset();
    if (!TKeyMgmt::RmvLogonAccountFromKeyFile(m_owner, round.files->KeyFile(), round.entry.user, round.entry.domain))
        return End::Failed;
    return m_option == LS_OPT_TEST_ACCOUNT ? End::Stopped : End::Again;
}

bool LogonSequence::NeedsTypedPassword() const
{
    return !m_round->token.IsCertificate() && Read(m_owner, kExtCheckSymm) &&
           (m_session.systemUser || TLSSystem::IsVistaBased());
}

End LogonSequence::CheckOnceMore()
{
    if (!NeedsTypedPassword())
        return End::Next;
    Round& round = *m_round;
    const auto storeIfSame = [&](const TLSGinaAccount& changed) {
        if (!round.files ||
            !EqualsNoCase(DoCheckClientName(m_owner, changed.szDomain), DoCheckClientName(m_owner, round.entry.domain)))
            return true;
        Wiped<TLSGinaAccount> stored = changed;
        CopyText(stored.szDomain, round.entry.domain);
        return StoreAccount(stored);
    };
    if (m_check.DoInputAndCheckLogon(round.account, {.strict = true, .store = storeIfSame}))
        return End::Next;
    return FailCancelled(m_owner), Stop(kUntilRemoved);
}

bool LogonSequence::Publish(const TLSGinaAccount& account, int accountNo, const fs::path& keyFile) const
{
    const bool inSession = m_option == LS_OPT_SESSION_LOGON;
    const Hive hive = m_session.ResultHive();
    const auto set = [&, key = m_session.CredentialKey()](const char* name, const char* value) {
        return TLSReg::SetRegText(m_owner, hive, key, name, value);
    };
    const auto setAutoLogon = [&] {
        return (m_session.Unlocking() || set("autoadminlogon", "1")) && set("DefaultUserName", account.szUserName) &&
               set("DefaultPassword", account.szPassword) && set("DefaultDomainName", account.szDomain) &&
               TKorvexReg::ZEZSetRegOpt(m_owner, hive, "FLAGS", "FWRAL", true);
    };
    const bool published = RegistryTransaction(m_owner, [&] {
        return (!(m_session.systemUser || inSession) || setAutoLogon()) &&
               (inSession ||
                TKorvexReg::ZEZSetLogonUser(m_owner, {account.szUserName, account.szDomain, accountNo, keyFile}));
    });
    if (published)
        m_session.view.Display().SetInfo(Format("%s %s", XLS_INFO_WELCOME, account.szUserName));
    return published;
}

End LogonSequence::Finish()
{
    if (!m_session.systemUser && !TLSSystem::IsVistaBased())
        return End::LoggedOn;
    const Round& round = *m_round;
    const TLSGinaAccount& account = round.account;
    const fs::path keyFile = round.files ? round.files->KeyFile() : fs::path();
    const bool published = Publish(account, round.accountNo, keyFile);
    m_session.Log(Format("create logon event for '%s\\%s!", account.szDomain, account.szUserName), published);
    if (!published)
        return End::Failed;
    if (!m_session.GuardsStation())
        return End::LoggedOn;

    // The user is logged on now, whatever becomes of the rest.
    if (round.files)
        TKeyMgmt::DoLogonSetActiveUserInfosToKeyFile(m_owner, keyFile, round.accountNo);
    if (!round.token.IsTyped())
        LS_SECURE_LOG(m_session.log, "start logon service STATUS: %d",
                      TKorvexReg::DoSetLogonOptions(m_owner, account.szUserName));
    if (m_session.Unlocking()) {
        if (const fs::path command = Read(m_owner, kExecuteOnUnlock); command.is_absolute())
            TLSTools::StartProcess(m_owner, {command});
    } else if (round.files && (m_option == LS_OPT_BOOT_LOGON || TLSSystem::IsVistaBased())) {
        m_session.view.Display().SetStart(XLS_TXT_EXECUTELOGONJOBS, CardDisplay::Stage::Working);
        TKeyMgmt::ZEZExecuteXMLJobs(m_owner, keyFile, account.szUserName, account.szDomain);
    }
    return End::LoggedOn;
}

} // namespace QEXPGUI
