#include "suite/logon.h"
#include "suite/machine.h"
#include "suite/settings/logon.h"
#include "suite/texts/common.h"
#include "suite/texts/logon.h"
#include "suite/users.h"

#include <mutex>

namespace suite {
namespace {

constexpr char kUserSection[] = "FLAGS\\LOGONUSER";

constexpr TextSetting kDomainAccountsPath{Hive::Machine, "CRYPT", "DOMAIN_ACCOUNTS_PATH", ""};
constexpr Option kModuleActive{Hive::Machine, kLogonSection, "ACTIVE", false};
/// The copy that the settings file carries.
constexpr Option kModuleActiveForUser{Hive::User, kLogonSection, "ACTIVE", false};
constexpr Option kSyncServer{Hive::Machine, kLogonSection, "SYNCSERVER", true};
constexpr TextSetting kSyncUser{Hive::Machine, kLogonSection, "SYNCUSER", "QEXPSYNC"};
constexpr TextSetting kWatchedUser{Hive::Machine, "FLAGS", "GINA_WATCHED_USER", ""};
constexpr TextSetting kLogonUser{Hive::Machine, kUserSection, "USER", ""};
constexpr TextSetting kLogonUserDomain{Hive::Machine, kUserSection, "DOMAIN", ""};
constexpr TextSetting kLogonUserKeyFile{Hive::Machine, kUserSection, "KEYFILE", ""};
constexpr NumberSetting kLogonUserAccount{Hive::Machine, kUserSection, "ACCOUNT", 0};

std::mutex g_masterPasswordMutex;
Secret g_masterPassword;

bool SetModuleActive(TLSOwner* owner, bool active)
{
    return Write(owner, kModuleActive, active) && Write(owner, kModuleActiveForUser, active);
}

} // namespace

fs::path TKorvexReg::ZEZGetKorvexAccountsPath(TLSOwner* owner)
{
    const fs::path shared = ZEZGetKorvexDomainAccountsPath(owner);
    return shared.empty() ? SuiteFolder("accounts") : shared;
}

fs::path TKorvexReg::ZEZGetKorvexDomainAccountsPath(TLSOwner* owner)
{
    const fs::path path = Read(owner, kDomainAccountsPath);
    return path.is_absolute() ? path : fs::path();
}

bool TKorvexReg::ZEZSetKorvexDomainAccountsPath(TLSOwner* owner, const fs::path& path)
{
    if (!path.empty() && !path.is_absolute())
        return Fail(owner, Format(XLS_ERR_NOT_FULL_PATH, path.native()));
    return Write(owner, kDomainAccountsPath, path == SuiteFolder("accounts") ? "" : path.native());
}

bool TKorvexReg::ZEZGetLogonStatus(TLSOwner* owner)
{
    return Read(owner, kModuleActive);
}

bool TKorvexReg::ZEZSetGinaLogon(TLSOwner* owner, int speedLevel)
{
    if (!IsCTRLServiceInstalled())
        return FailNotAvailable(owner, XLS_TXT_REPLACING_SYSTEM_LOGON);
    return RegistryTransaction(
        owner, [&] { return Write(owner, kLogonSpeedLevel, speedLevel) && SetModuleActive(owner, true); });
}

bool TKorvexReg::ZEZRmvGinaLogon(TLSOwner* owner)
{
    return !ZEZGetLogonStatus(owner) || RegistryTransaction(owner, [&] { return SetModuleActive(owner, false); });
}

std::optional<LoggedOnUser> TKorvexReg::ZEZGetLogonUser(TLSOwner* owner)
{
    LoggedOnUser user{Read(owner, kLogonUser), Read(owner, kLogonUserDomain), Read(owner, kLogonUserAccount),
                      Read(owner, kLogonUserKeyFile)};
    return user.user.empty() ? std::nullopt : std::optional(std::move(user));
}

bool TKorvexReg::ZEZSetLogonUser(TLSOwner* owner, const LoggedOnUser& user)
{
    return RegistryTransaction(owner, [&] {
        return Write(owner, kLogonUser, user.user) && Write(owner, kLogonUserDomain, user.domain) &&
               Write(owner, kLogonUserAccount, user.accountNo) &&
               Write(owner, kLogonUserKeyFile, user.keyFile.native());
    });
}

bool TKorvexReg::DoSetLogonOptions(TLSOwner* owner, std::string_view user)
{
    return Write(owner, kWatchedUser, user);
}

bool TKorvexReg::DoGetCardRemoveOptions(TLSOwner* owner)
{
    return ContainsNoCase(Read(owner, kIfCardRemoved), "UNLOCK");
}

bool TKorvexReg::ZEZIsUserWithAdminrightsActive()
{
    return TLSSystem::IsAdminElevated();
}

bool TKeyMgmt::IsLogonSyncServer(TLSOwner* owner)
{
    return Read(owner, kSyncServer);
}

LoggedOnUser TKeyMgmt::GetLogonUserSerCred(TLSOwner* owner)
{
    return {Read(owner, kSyncUser), Read(owner, kLogonDomain)};
}

void TKeyMgmt::SetLogon2SSOMasterPW(const Secret& password)
{
    const std::scoped_lock lock(g_masterPasswordMutex);
    g_masterPassword.Clear();
    g_masterPassword.Append(password.View());
}

Secret TKeyMgmt::GetLogon2SSOMasterPW()
{
    const std::scoped_lock lock(g_masterPasswordMutex);
    return g_masterPassword;
}

bool TLSTools::IsUserLoggedOn(TLSOwner* owner)
{
    return !IsSystemUser() || !Read(owner, kWatchedUser).empty();
}

bool TLSTools::IsRemoteSession()
{
    return std::getenv("XRDP_SESSION") || std::getenv("SSH_CONNECTION");
}

} // namespace suite
