#include "logon/logon_sequence.h"
#include "suite/logon.h"
#include "suite/messages.h"
#include "suite/settings/logon.h"
#include "suite/texts/logon.h"

// The steps of the logon sequence that give a token an account.

namespace QEXPGUI {

using End = LogonSequence::End;

End LogonSequence::CreateAccount()
{
    Round& round = *m_round;
    if (!round.accounts.empty() && m_option != LS_OPT_CREATE_ACCOUNT)
        return End::Next;
    if (round.token.IsTyped()) // Nothing shows that it is the token's password.
        return StopWithNotice("A new account needs the token itself.");
    if (const End end = AskWhetherToCreate(); end != End::Next)
        return end;

    AccountExtras extras;
    if (!AskForNewAccount(extras))
        return FailCancelled(m_owner), Stop(kUntilRemoved);
    round.entry = {round.account.szUserName, round.account.szDomain, extras.szTokenAlias, extras.szGroup};
    round.entry.usesPrePassword =
        !round.token.IsCertificate() && TLSError::StdAskMsg(m_owner, {XLS_TXT_BZN_LOGON, XLS_ASK_CREATE_PASSOBJECT});

    m_session.view.Display().SetStart(XLS_INFO_SAFE, CardDisplay::Stage::Working);
    const auto key = round.token.KeyFor(round.entry.user, round.entry.usesPrePassword, true);
    const auto accountNo = key ? round.files->Store(round.account, *key, round.entry) : std::nullopt;
    if (!accountNo)
        return End::Failed;
    if (round.token.IsNto() && !TKeyMgmt::IsNtoKeyFile(round.files->KeyFile()))
        TKeyMgmt::SetNtoKeyFile(m_owner, round.files->KeyFile());
    if (m_option == LS_OPT_CREATE_ACCOUNT)
        return End::Finished;

    round.created = true;
    round.accounts = round.files->Open().value_or(AccountChoice::Accounts());
    return round.accounts.empty() ? End::Failed : End::Next;
}

End LogonSequence::AskWhetherToCreate()
{
    if (m_session.systemUser && m_round->accounts.empty() && Read(m_owner, kDontAllowCreate))
        return StopWithNotice("Your Device is not registrated for this computer! Please contact your Administrator!");
    if (m_option == LS_OPT_CREATE_ACCOUNT)
        return End::Next;

    const bool serverOnly = !TKeyMgmt::IsLogonSyncServer(m_owner) && !Read(m_owner, kSyncClientToServer);
    if (serverOnly || !TKorvexReg::ZEZIsUserWithAdminrightsActive())
        return StopWithNotice(WithoutMnemonic(Format("%s! %s - %s", XLS_BTN_CREATELOGONACCOUNT,
                                                     serverOnly ? XLS_TXT_MSG_JUSTONSERVER : XLS_TXT_MSG_JUSTFORADMIN,
                                                     XLS_TXT_REMOVELOGONTOKEN)));

    const std::string token = Format("\n\n'%s'\n{ID: %s}\n\n", m_round->token.ReaderName(), m_round->token.FileID());
    return TLSError::StdAskMsg(m_owner, {XLS_TXT_BZN_LOGON, Format(XLS_ASK_NEW_LOGON_ACCOUNT, token)})
               ? End::Next
               : Stop(kUntilRemoved);
}

bool LogonSequence::AskForNewAccount(AccountExtras& extras)
{
    Wiped<TLSGinaAccount>& account = m_round->account = DoGetLastLogonUser(m_session);
    const fs::path& keyFile = m_round->files->KeyFile();
    CopyText(account.szDomain, kAnyClient);
    CopyText(extras.szTokenAlias, TKeyMgmt::GetLogonTokenAlias(keyFile));

    while (m_check.AskForLogonData(account, false, &extras)) {
        if (TKeyMgmt::LogonAccountExist(m_owner, keyFile, account.szUserName, account.szDomain)) {
            TLSError::StdHinweisMsg(m_owner, Format(XLS_INFO_ACCOUNT_EXIST, m_round->token.FileID()));
            continue;
        }
        // At a locked station, a new card is only another way of typing the password.
        const auto verdict = m_check.DoCheckLogon(account, {.strict = m_session.Unlocking(), .keyFile = keyFile});
        const std::string name = Format("%s\\%s", account.szDomain, account.szUserName);
        m_session.Log(Format("create new account for '%s!", name), verdict.valid);
        m_session.LogCsv(Format("Create new account %s%s", verdict.valid ? "for " : "", name), verdict.valid);
        if (TLSError::StdErrorMsg(m_owner, verdict.valid, XLS_ERR_LOGONUSER_FAILED, verdict.aborted))
            return true;
        extras.szGroup[0] = '\0';
    }
    return false;
}

} // namespace QEXPGUI
