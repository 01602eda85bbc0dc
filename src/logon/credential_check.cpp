#include "logon/credential_check.h"

#include "safe/password_alphabet.h"
#include "suite/loader.h"
#include "suite/logon.h"
#include "suite/logon_accounts.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/removal.h"
#include "suite/scope.h"
#include "suite/settings/logon.h"
#include "suite/texts/logon.h"

namespace QEXPGUI {
namespace {

constexpr std::size_t kGeneratedLength = 32;
constexpr char kChangeFailed[] = "Change Password failed!";

constexpr std::pair<LogonError, const char*> kErrorTexts[] = {
    {LogonError::AccountLockedOut, "Account currently locked!"},
    {LogonError::AccountDisabled, "Account currently disabled!"},
    {LogonError::PrivilegeNotHeld, "ACCESS RIGHT: ERROR_PRIVILEGE_NOT_HELD!"},
    {LogonError::AccessDenied, "ACCESS RIGHT: ERROR_ACCESS_DENIED!"},
    {LogonError::InvalidPasswordName, "The format of the specified password is invalid!"},
    {LogonError::WrongPassword,
     "Unable to update the password. The value provided as the current password is incorrect!"},
    {LogonError::IllFormedPassword, "Unable to update the password. The value provided for the new password contains "
                                    "values that are not allowed in passwords!"},
    {LogonError::PasswordRestriction, "Unable to update the password. The value provided for the new password does not "
                                      "meet the length, complexity, or history requirement of the domain!"},
};

bool FailLogon(TLSOwner* owner, LogonError error)
{
    const auto known = std::ranges::find(kErrorTexts, error, &std::pair<LogonError, const char*>::first);
    const char* text = known == std::end(kErrorTexts) ? XLS_ERR_GINAWRONGPASSWORD : known->second;
    const std::string cause = error == LogonError::AccessDenied ? ErrorText(owner) : "";
    // The system's number for the failure is kept in the record for a report, but the user reads only the words.
    return SetDefError(owner, {.iSystemError = static_cast<int>(error), .sText = cause, .sContext = text});
}

bool HasExpired(LogonError error)
{
    return error == LogonError::PasswordExpired || error == LogonError::PasswordMustChange;
}

Secret GeneratePassword()
{
    std::string digits = TLSTools::DatTimStrNow();
    std::erase_if(digits, [](char character) { return character < '0' || character > '9'; });
    Secret password(digits);
    while (password.Size() < kGeneratedLength)
        DoCreatPasswort(password, {}, static_cast<int>(FLS_GetRandom(512, 1)),
                        static_cast<int>(FLS_GetRandom(1024, 1)));
    return password;
}

} // namespace

std::string DoCheckClientName(TLSOwner* owner, std::string_view domain)
{
    if (domain == ".")
        return TLSTools::GetOwnNam();
    if (!domain.empty() && !EqualsNoCase(domain, kAnyClient))
        return std::string(domain);
    const std::string logonDomain = TLSNet::GetLogonDomain(owner);
    return logonDomain.empty() ? TLSTools::GetOwnNam() : logonDomain;
}

bool CredentialCheck::DoCheckLockUser(std::string_view user, std::string_view domain) const
{
    const auto locked = m_session.Unlocking() ? TKorvexReg::ZEZGetLogonUser(m_owner) : std::nullopt;
    if (!locked)
        return true;
    const auto nameOf = [this](std::string_view name, std::string_view where) {
        return ToUpper(Format("%s\\%s", DoCheckClientName(m_owner, where), name));
    };
    const std::string wanted = nameOf(locked->user, locked->domain), given = nameOf(user, domain);
    return wanted == given || Fail(m_owner, Format(XLS_INFO_UNLOCKSTATION_FAILED, wanted, given));
}

CredentialCheck::Verdict CredentialCheck::DoCheckLogon(TLSGinaAccount& account, const Options& options)
{
    const std::string domain = DoCheckClientName(m_owner, account.szDomain);
    if (!DoCheckLockUser(account.szUserName, domain))
        return {};
    if (!*account.szPassword)
        return {Fail(m_owner, XLS_ERR_NO_PASSWORD_DEFINED)};
    if (!TLSTools::IsLocalSystem(m_owner, domain))
        return {!options.strict || Fail(m_owner, Format(XLS_ERR_DOMAIN_NOT_CHECKED_HERE, domain))};

    TLSReg::SetRegText(m_owner, m_session.ResultHive(), m_session.CredentialKey(), "OfflineDomainName", "");
    ClearLSError(m_owner);
    const LogonError error = TryEverything(account, domain, options);
    LS_TRACE_LOG(Trace::Call, "OUT: QEXPGUI::GUIDlgCredLogon::DoCheckLogon: iLastError = %d", error);
    if (error == LogonError::None) {
        ChangePasswordIfDue(account, domain, options);
        return {.valid = true};
    }
    if (HasExpired(error) && !m_session.settings.defaultAccount) {
        if (options.typedCheckFollows)
            return {.valid = true};
        const bool changed = ChangeExpiredPassword(account, domain, options);
        return {.valid = changed, .aborted = !changed};
    }

    // Before Vista a session's programs had no right to check anybody, so a failure there means nothing.
    if (!m_session.systemUser && !TLSSystem::IsVistaBased() && !options.strict && !m_session.Unlocking())
        return {.valid = true};
    if (!Read(m_owner, kShowLogonAccounts))
        Write(m_owner, kShowLogonAccounts, true);
    FailLogon(m_owner, error);
    return {.removalCandidate = error == LogonError::LogonFailure};
}

LogonError CredentialCheck::TryLogon(const TLSGinaAccount& account, const std::string& domain) const
{
    return m_session.Busy(
        [&] { return TLSSystem::LogonUser(m_owner, account.szUserName, domain, account.szPassword); });
}

LogonError CredentialCheck::TryEverything(TLSGinaAccount& account, const std::string& domain, const Options& options)
{
    if (TakeNewCredentials(account, domain, options))
        return TryLogon(account, domain);
    const LogonError error = TryLogon(account, domain);
    if (error == LogonError::None || options.strict)
        return error;

    const bool refused = error == LogonError::LogonFailure || error == LogonError::NoLogonServer;
    if (refused && (TryOfflineDomain(account, domain) || AddMissingUser(account, domain, options.keyFile)))
        return LogonError::None;
    if (error == LogonError::LogonFailure && TakeAutoCredentials(account, domain, options))
        return TryLogon(account, domain);
    // Setting the stored password once more ends its expiry without bothering the user.
    if (HasExpired(error) && Read(m_owner, kChangeUserPass.WithDefault(m_owner->userConfig.bAutomationMode)) &&
        TLSSystem::NetUserChangePassword(m_owner, account.szUserName, domain, std::nullopt, account.szPassword) ==
            LogonError::None)
        return LogonError::None;
    return error;
}

bool CredentialCheck::TryOfflineDomain(const TLSGinaAccount& account, const std::string& domain) const
{
    std::string offline = Read(m_owner, kOfflineDomain);
    if (offline.empty())
        offline = TLSNet::GetLogonDomain(m_owner);
    if (offline.empty() || EqualsNoCase(offline, domain) || !DoCheckLockUser(account.szUserName, offline) ||
        TryLogon(account, offline) != LogonError::None)
        return false;
    TLSReg::SetRegText(m_owner, m_session.ResultHive(), m_session.CredentialKey(), "OfflineDomainName", offline);
    return true;
}

bool CredentialCheck::AddMissingUser(const TLSGinaAccount& account, const std::string& domain,
                                     const fs::path& keyFile) const
{
    if (!Read(m_owner, kAddNewUser) || m_session.Unlocking() ||
        TLSSystem::DoesUserExist(m_owner, account.szUserName, domain))
        return false;
    const auto group = TKeyMgmt::GetLogonUserCreatedByLogon(m_owner, keyFile, account.szUserName, account.szDomain);
    Wiped<TLSGinaAccount> resolved = account;
    return CopyWhole(resolved.szDomain, EqualsNoCase(domain, TLSTools::GetOwnNam()) ? "." : domain) &&
           TKeyMgmt::LogonAccountCreate(m_owner, resolved, group.value_or(kDefaultUserGroup));
}

bool CredentialCheck::FollowsServer(const Options& options) const
{
    // Anybody can make a stick whose key file names this user, so only the computer's own key files count.
    return m_owner->userConfig.bAutomationMode && (m_session.systemUser || TLSSystem::IsAdminElevated()) &&
           !options.strict && options.store && IsWithin(options.keyFile, TKorvexReg::ZEZGetKorvexAccountsPath(m_owner));
}

bool CredentialCheck::TakeNewCredentials(TLSGinaAccount& account, const std::string& domain,
                                         const Options& options) const
{
    if (!FollowsServer(options))
        return false;
    const auto fresh = TKeyMgmt::CheckAndGetVTRNewClientCred(m_owner);
    if (!fresh || !EqualsNoCase(fresh->szUserName, account.szUserName) ||
        !EqualsNoCase(DoCheckClientName(m_owner, fresh->szDomain), domain))
        return false;

    CardDisplay& display = m_session.view.Display();
    display.SetInfo(DLS_TXT_HINWEIS_CHGPWINPROGRESS);
    const bool holds =
        TryLogon(*fresh, domain) == LogonError::None || (Read(m_owner, kChangeUserPass.WithDefault(true)) &&
                                                         DoChangePassword(account, domain, Secret(fresh->szPassword)));
    display.SetInfo(holds ? DLS_TXT_HINWEIS_CHGPWREADY : DLS_TXT_HINWEIS_CHGPWFAILED);
    if (!holds)
        return false;
    CopyText(account.szPassword, fresh->szPassword);
    if (options.store(account))
        TLSFile::RmvFile(m_owner, TKeyMgmt::GetVTRClientNewCredFile(m_owner), m_session.settings.wipeLevel);
    return true;
}

bool CredentialCheck::TakeAutoCredentials(TLSGinaAccount& account, const std::string& domain,
                                          const Options& options) const
{
    if (!FollowsServer(options) || !Read(m_owner, kChangeUserPass.WithDefault(true)))
        return false;
    const auto fresh =
        m_session.Busy([&] { return TKeyMgmt::IsLogonNewAutoCredentials(m_owner, options.keyFile, account); });
    if (!fresh)
        return false;

    CardDisplay& display = m_session.view.Display();
    display.SetInfo(DLS_TXT_HINWEIS_CHGPWINPROGRESS);
    // The old password has just been refused, so this takes an administrator's rights.
    const bool holds = TryLogon(*fresh, domain) != LogonError::LogonFailure ||
                       TLSSystem::NetUserChangePassword(m_owner, account.szUserName, domain, std::nullopt,
                                                        fresh->szPassword) == LogonError::None;
    m_session.Log(Format("user %s\\%s change password!", domain, account.szUserName), holds);
    display.SetInfo(holds ? DLS_TXT_HINWEIS_CHGPWREADY : DLS_TXT_HINWEIS_CHGPWFAILED);
    if (!holds)
        return false;
    CopyText(account.szPassword, fresh->szPassword);
    if (options.store(account))
        TKeyMgmt::UpdateLogonUserpass4VTRInKeyFile(m_owner, options.keyFile, account);
    return true;
}

bool CredentialCheck::DoChangePassword(TLSGinaAccount& account, const std::string& domain,
                                       const Secret& newPassword) const
{
    const LogonError error = m_session.Busy([&] {
        return TLSSystem::NetUserChangePassword(m_owner, account.szUserName, domain, account.szPassword,
                                                newPassword.View());
    });
    const bool changed = error == LogonError::None;
    m_session.Log(Format("user %s\\%s change password!", domain, account.szUserName), changed);
    m_session.LogCsv(Format("USER %s\\%s change password", domain, account.szUserName), changed);
    if (!changed) {
        FailLogon(m_owner, error);
        AddDefError(m_owner, XLS_ERR_SYSTEM_PASSWORD_NOT_CHANGED);
        return AddDefError(m_owner, XLS_ERR_PASSWORD_NOT_CHANGED);
    }
    CopyText(account.szPassword, newPassword.View());
    return true;
}

bool CredentialCheck::ChangeExpiredPassword(TLSGinaAccount& account, const std::string& domain,
                                            const Options& options) const
{
    TLSError::StdHinweisMsg(m_owner, XLS_INFO_CHANGE_PASSWORD);
    for (bool changed = false; !changed;) {
        Wiped<TLSGinaAccount> typed;
        bool abort = false;
        if (!TKorvexDyn::DYN_DoInputPasswordChange(m_owner, typed.szPassword, sizeof typed.szPassword, &abort,
                                                   account.szUserName, nullptr, nullptr, false, nullptr, nullptr) ||
            abort)
            return false;
        changed =
            TLSError::StdErrorMsg(m_owner, DoChangePassword(account, domain, Secret(typed.szPassword)), kChangeFailed);
    }
    if (options.store)
        TLSError::StdErrorMsg(m_owner, options.store(account), XLS_INFO_TOKEN_OUTDATED);
    return true;
}

void CredentialCheck::ChangePasswordIfDue(TLSGinaAccount& account, const std::string& domain, const Options& options)
{
    if (!options.mayAutoChange || !options.store || m_autoChangeDeclined || !Read(m_owner, kAutoChangePass) ||
        TLSTools::IsWriteProtected(options.keyFile))
        return;
    const std::string name = Format("%s_%s_%s", account.szUserName, domain, "GINA_AUTOCHANGE_PASS_DATE");
    const TextSetting lastChange{Hive::Machine, kLogonSection, name, ""};
    const std::string today = Split(TLSTools::DatTimStrNow(), ' ').front();
    if (Read(m_owner, lastChange) == today)
        return;
    m_autoChangeDeclined =
        !TLSError::StdAskMsg(m_owner, {.title = XLS_TXT_BZN_LOGON,
                                       .text = Format(XLS_ASK_AUTOCHANGE_PASS, XLS_CHK_QEXLOGON_AUTOCHANGE_PASS),
                                       .remember = {"CRYPT", "ASK_AUTOCHANGEPASS"}});
    const Secret former(account.szPassword);
    if (m_autoChangeDeclined ||
        !TLSError::StdErrorMsg(m_owner, DoChangePassword(account, domain, GeneratePassword()), kChangeFailed))
        return;

    if (options.store(account)) {
        Write(m_owner, lastChange, today);
        return;
    }
    // Nobody knows the new password, so it must not outlive this function.
    const auto cause = m_owner->errHandler.Get();
    DoChangePassword(account, domain, former);
    m_owner->errHandler.Set(cause);
    TLSError::StdErrorMsg(m_owner, false, kChangeFailed);
}

bool CredentialCheck::AskForLogonData(TLSGinaAccount& account, bool fixUser, AccountExtras* extras)
{
    explicit_bzero(account.szPassword, sizeof account.szPassword);
    AccountExtras unused;
    AccountExtras& typed = extras ? *extras : unused;
    typed.bUserCreated = false;

    m_session.view.DoSetGinaMainDlgVisible(false);
    const Finally showAgain([this] { m_session.view.DoSetGinaMainDlgVisible(true); });
    bool abort = false;
    // A silent owner's dialog succeeds without being shown, and would be asked for ever.
    if (m_owner->bSilent || m_session.Interrupted() ||
        !TKorvexDyn::DYN_DoInputLogon(
            m_owner, account.szUserName, sizeof account.szUserName, account.szPassword, sizeof account.szPassword,
            account.szDomain, sizeof account.szDomain, typed.szTokenAlias, sizeof typed.szTokenAlias, typed.szGroup,
            sizeof typed.szGroup, &abort, fixUser, true, true, true, extras != nullptr, nullptr, nullptr,
            extras && m_session.MayCreateUsers() ? &typed.bUserCreated : nullptr))
        return false;
    if (!*account.szDomain || FieldText(account.szDomain) == ".")
        CopyText(account.szDomain, kAnyClient);
    return true;
}

bool CredentialCheck::DoInputAndCheckLogon(TLSGinaAccount& account, const Options& options, bool fixUser)
{
    fixUser = fixUser && *account.szUserName;
    while (AskForLogonData(account, fixUser)) {
        const Verdict verdict = DoCheckLogon(account, options);
        m_session.Log(Format("check credentials for '%s\\%s!", account.szDomain, account.szUserName), verdict.valid);
        if (TLSError::StdErrorMsg(m_owner, verdict.valid, XLS_ERR_LOGONUSER_FAILED, verdict.aborted))
            return true;
    }
    return false;
}

} // namespace QEXPGUI
