#include "logon/logon_settings.h"

#include "qexpgui/logon.h"
#include "suite/drives.h"
#include "suite/logon_accounts.h"
#include "suite/sealed.h"
#include "suite/settings/logon.h"

namespace QEXPGUI {
namespace {

constexpr char kDefaultAccountSection[] = "FLAGS\\FWCRED";
constexpr TextSetting kDefaultUser{Hive::Machine, kDefaultAccountSection, "DEFAULT_USER", ""};
constexpr TextSetting kDefaultPassword{Hive::Machine, kDefaultAccountSection, "DEFAULT_PASSWORD", ""};
constexpr TextSetting kDefaultDomain{Hive::Machine, kDefaultAccountSection, "DEFAULT_DOMAIN", ""};
constexpr Option kDefaultAccountEncrypted{Hive::Machine, kDefaultAccountSection, "ENC", false};
/// Stored accounts depend on it that no more of the key text counts.
constexpr std::size_t kKeyTextLength = 3;

std::optional<SessionKey> DefaultAccountKey(TLSOwner* owner)
{
    const std::string text = TLSReg::GetRegText(owner, Hive::Machine, RegKey(owner, "FLAGS\\FWDP1"), "").value_or("");
    if (text.empty())
        return std::nullopt;
    return SessionKey{Cipher::Aes, Secret(HashDataHex(text.substr(0, kKeyTextLength)))};
}

std::optional<Secret> DeCryptData(TLSOwner* owner, const SessionKey& key, const Secret& hex)
{
    const auto sealed = FromHex(hex.View());
    return sealed ? Unseal(owner, key, *sealed) : std::nullopt;
}

bool StoreEncrypted(TLSOwner* owner, const SessionKey& key, const Secret& user, const Secret& password)
{
    const auto sealedUser = Seal(owner, key, user.View()), sealedPassword = Seal(owner, key, password.View());
    return sealedUser && sealedPassword && RegistryTransaction(owner, [&] {
               return Write(owner, kDefaultUser, ToHex(*sealedUser)) &&
                      Write(owner, kDefaultPassword, ToHex(*sealedPassword)) &&
                      Write(owner, kDefaultAccountEncrypted, true);
           });
}

std::optional<Wiped<TLSGinaAccount>> DefaultAccount(TLSOwner* owner)
{
    std::optional user = Secret(Read(owner, kDefaultUser)), password = Secret(Read(owner, kDefaultPassword));
    const std::string domain = Read(owner, kDefaultDomain);
    if (user->Empty() || domain.empty())
        return std::nullopt;

    const auto key = DefaultAccountKey(owner);
    if (Read(owner, kDefaultAccountEncrypted)) {
        user = key ? DeCryptData(owner, *key, *user) : std::nullopt;
        password = key ? DeCryptData(owner, *key, *password) : std::nullopt;
    } else if (key) {
        StoreEncrypted(owner, *key, *user, *password);
    }

    Wiped<TLSGinaAccount> account;
    if (user && password && CopyWhole(account.szUserName, user->View()) &&
        CopyWhole(account.szPassword, password->View()) && CopyWhole(account.szDomain, domain))
        return account;
    return std::nullopt;
}

bool MayCancel(TLSOwner* owner, DWORD option, bool userLoggedOn)
{
    const bool atLogon = Read(owner, kAllowLogonCancel), atUnlock = Read(owner, kAllowLockCancel);
    if (option == LS_OPT_CREATE_ACCOUNT || option == LS_OPT_TEST_ACCOUNT || option == LS_OPT_SHOW_VAVURAVU ||
        option == LS_OPT_LIST_ACCOUNTS || (userLoggedOn && !TLSSystem::IsVistaBased()))
        return true;
    if (option == LS_OPT_LOCKCLIENT_LOGON)
        return atUnlock;
    // A domain that can be reached checks a typed password itself.
    const std::string domain = Read(owner, kLogonDomain);
    return atLogon || (!domain.empty() && TLSTools::IsRemoteSystem(domain));
}

} // namespace

LogonSettings LogonSettings::DoReadFromReg(TLSOwner* owner, DWORD option, bool userLoggedOn)
{
    const int level = Read(owner, kLogonWipeLevel);
    LogonSettings settings{.kinds = CardKinds::ForLogon(owner),
                           .allowedATRs = TLSReg::GetRegSubKeys(owner, Hive::Machine, RegKey(owner, "FLAGS\\FWATRs")),
                           .reader = TKorvexReg::GetDefaultCardReader(owner),
                           .mayCancel = MayCancel(owner, option, userLoggedOn),
                           .fastMode = Read(owner, kLogonFastMode),
                           .wipeLevel = level >= 0 && level <= 5 ? level : kLogonWipeLevel.fallback,
                           .defaultAccount = DefaultAccount(owner)};
    ClearLSError(owner);
    return settings;
}

} // namespace QEXPGUI
