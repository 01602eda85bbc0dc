#include "runtime/logon/entries.h"
#include "suite/loader.h"
#include "suite/locks.h"
#include "suite/logon.h"
#include "suite/machine.h"
#include "suite/settings/algorithms.h"
#include "suite/settings/logon.h"
#include "suite/texts/cards.h"
#include "suite/texts/logon.h"
#include "suite/trace.h"

#include <openssl/evp.h>

using namespace suite;

namespace runtime {
namespace {

constexpr TextSetting kServerPassword{Hive::Machine, kLogonSection, "VTR_PASSWORD", ""};
constexpr char kNewCredentials[] = "newcred";
constexpr char kNewCredentialsTaken[] = "newcred_taken";

std::optional<Wiped<TLSGinaAccount>> AccountIn(TLSOwner* owner, const Secret& plain)
{
    Wiped<TLSGinaAccount> account;
    if (plain.Size() >= sizeof(TLSGinaAccount))
        std::memcpy(static_cast<TLSGinaAccount*>(&account), plain.CStr(), sizeof(TLSGinaAccount));
    const auto terminated = [](const auto& field) { return FieldText(field).size() < sizeof field; };
    if (plain.Size() == sizeof(TLSGinaAccount) && account.dwSize == sizeof(TLSGinaAccount) &&
        EqualsNoCase(FieldText(account.szVersion), TLSGinaAccount().szVersion) && terminated(account.szUserName) &&
        terminated(account.szPassword) && terminated(account.szDomain))
        return account;
    TLSLog::WriteSimpleLogFile("GUIDlgCredLogon.log", "DoSymmCrypt failed! (A)!");
    Fail(owner, XLS_ERR_NOT_A_LOGON_ACCOUNT);
    return std::nullopt;
}

/// An account that the token in the reader has opened.
struct OpenedAccount {
    explicit OpenedAccount(TLSOwner* owner) : certificates(owner) {}

    bool Open(TLSOwner* owner, const fs::path& keyFile, pugi::xml_node entry)
    {
        const auto sealed = SealedRecordOf(owner, entry);
        if (!sealed)
            return false;
        for (AccountKey& candidate : KeysOfToken(owner, keyFile, entry)) {
            if ((account = OpenAccount(owner, *sealed, candidate))) {
                key = std::move(candidate);
                return true;
            }
        }
        return false;
    }

    std::vector<AccountKey> KeysOfToken(TLSOwner* owner, const fs::path& keyFile, pugi::xml_node entry)
    {
        TLSSCard card(owner, CardKinds::ForLogon(owner));
        if (!card.IsSCardPresent(TKorvexReg::GetDefaultCardReader(owner))) {
            Fail(owner, XLS_ERR_INSERT_ACCOUNT_TOKEN);
            return {};
        }
        const char* user = entry.attribute("user").value();
        const auto prePassword = TKeyMgmt::UsesPrePassword(keyFile, user, entry.attribute("domain").value())
                                     ? TKeyMgmt::AskForPrePassword(owner, user, false)
                                     : Secret();
        if (!prePassword)
            return {};

        const GlobalLock lock = TLSSystem::SetGlobalSemaLock(kCardLock, 2s);
        std::vector<AccountKey> keys;
        if (!lock)
            FailSystem(owner, XLS_TXT_THE_CARD_READER, EBUSY);
        else if (card.Current()->type == CardType::Certificate && certificates.AddCertsFromCSP(card))
            for (const Certificate& certificate : certificates.All())
                keys.push_back({.certificate = certificate});
        else if (auto read = card.GetSCardPassword(false, *prePassword))
            keys.push_back({std::move(read->password)});
        return keys;
    }

    CardCertificates certificates;
    AccountKey key;
    std::optional<Wiped<TLSGinaAccount>> account;
};

std::optional<KeyLock> LockOf(TLSOwner* owner, std::string_view sealed)
{
    return KeyLock::Read(owner, SourceOf(sealed));
}

} // namespace

// Any key of the store opens a hybrid lock, and anybody can copy the subject that names a key file. So the record is
// followed by the fingerprint of its certificate, and no card with another one is let in.

std::optional<std::string> SealAccount(TLSOwner* owner, const TLSGinaAccount& account, const AccountKey& key)
{
    Wiped<TLSGinaAccount> clean; // Without whatever lay behind the texts.
    CopyText(clean.szUserName, FieldText(account.szUserName));
    CopyText(clean.szPassword, FieldText(account.szPassword));
    CopyText(clean.szDomain, FieldText(account.szDomain));
    Secret plain({reinterpret_cast<const char*>(&clean), sizeof(TLSGinaAccount)});

    const Cipher cipher = TKorvexReg::ZEZGetEncAlgByReg(owner, kEncAlgLogon).cipher;
    if (!key.certificate)
        return SealContainer(owner, {{Protection::Symmetric, cipher}, {key.password}, {}, true}, plain.View());
    plain.Append(key.certificate->Fingerprint());
    return SealContainer(owner, {{Protection::Hybrid, cipher}, {}, {key.certificate->Reference({})}}, plain.View());
}

std::optional<Wiped<TLSGinaAccount>> OpenAccount(TLSOwner* owner, std::string_view sealed, const AccountKey& key)
{
    const auto lock = LockOf(owner, sealed);
    if (!lock)
        return std::nullopt;
    const auto refuse = [owner] { return Fail(owner, XLS_ERR_ACCOUNT_OF_OTHER_TOKEN), std::nullopt; };
    if (lock->GetAlgorithm().IsHybrid() != key.certificate.has_value())
        return refuse();

    auto plain = OpenContainer(owner, std::span(&key.password, key.certificate ? 0 : 1), sealed);
    if (plain && key.certificate) {
        const std::string& fingerprint = key.certificate->Fingerprint();
        if (!plain->View().ends_with(fingerprint))
            return refuse();
        plain->Resize(plain->Size() - fingerprint.size());
    }
    return plain ? AccountIn(owner, *plain) : std::nullopt;
}

} // namespace runtime

namespace suite {

using namespace runtime;

std::string HashDataHex(std::string_view bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr))
        throw std::runtime_error("MD5 is not available.");
    return {reinterpret_cast<const char*>(digest), size};
}

std::optional<Secret> TKeyMgmt::AskForPrePassword(TLSOwner* owner, const std::string& user, bool bNew)
{
    Wiped<TLSGinaAccount> typed;
    auto& buffer = typed.szPassword;
    bool abort = false;
    const bool entered = bNew
                             ? TKorvexDyn::DYN_DoInputPasswordChange(owner, buffer, sizeof buffer, &abort, user.c_str(),
                                                                     nullptr, "PIN", false, nullptr, nullptr)
                             : TKorvexDyn::DYN_DoInputPassword(owner, buffer, sizeof buffer, &abort, user.c_str(),
                                                               nullptr, "PIN", false);
    if (abort)
        FailCancelled(owner);
    return entered && !abort ? std::optional(Secret(buffer)) : std::nullopt;
}

bool TKeyMgmt::EncryptLogonAccount(TLSOwner* owner, const TLSGinaAccount& account, const AccountKey& key,
                                   const fs::path& accountFile)
{
    const auto sealed = SealAccount(owner, account, key);
    return sealed && TLSFile::WriteFile(owner, accountFile, *sealed);
}

std::optional<Wiped<TLSGinaAccount>> TKeyMgmt::DecryptLogonAccount(TLSOwner* owner, const fs::path& accountFile,
                                                                   const AccountKey& key)
{
    const auto sealed = TLSFile::ReadFile(owner, accountFile, kLargestAccountFile);
    return sealed ? OpenAccount(owner, sealed->View(), key) : std::nullopt;
}

fs::path TKeyMgmt::GetVTRClientNewCredFile(TLSOwner* owner)
{
    return TKorvexReg::ZEZGetKorvexAccountsPath(owner) / (TLSTools::GetOwnNam() + ".newcred");
}

std::optional<Wiped<TLSGinaAccount>> TKeyMgmt::CheckAndGetVTRNewClientCred(TLSOwner* owner)
{
    const fs::path file = GetVTRClientNewCredFile(owner);
    const Secret serverPassword(Read(owner, kServerPassword));
    if (serverPassword.Empty() || !TLSFile::FileExists(file))
        return std::nullopt;
    return DecryptLogonAccount(owner, file, {serverPassword});
}

std::optional<Wiped<TLSGinaAccount>> TKeyMgmt::IsLogonNewAutoCredentials(TLSOwner* owner, const fs::path& keyFile,
                                                                         const TLSGinaAccount& former)
{
    // Without the server's password anybody could write such a record, and without the former one, copy it.
    Secret password(Read(owner, kServerPassword));
    const auto file = password.Empty() ? std::nullopt : KeyFile::Load(owner, keyFile);
    const auto sealed =
        file ? FromHex(FindAccount(*file, former.szUserName, former.szDomain).attribute(kNewCredentials).value())
             : std::nullopt;
    if (!sealed || sealed->empty())
        return std::nullopt;
    password.Append("\n");
    password.Append(former.szPassword);
    auto fresh = OpenAccount(owner, *sealed, {password});
    const bool same =
        fresh && EqualsNoCase(fresh->szUserName, former.szUserName) && EqualsNoCase(fresh->szDomain, former.szDomain);
    return same ? fresh : std::nullopt;
}

bool TKeyMgmt::UpdateLogonUserpass4VTRInKeyFile(TLSOwner* owner, const fs::path& keyFile, const TLSGinaAccount& account)
{
    return KeyFile::Change(owner, keyFile, [&](KeyFile& file) {
        pugi::xml_node entry = FindAccount(file, account.szUserName, account.szDomain);
        if (!entry)
            return FailNoSuchAccount(owner, account.szUserName, account.szDomain);
        entry.remove_attribute(kNewCredentials);
        entry.remove_attribute(kNewCredentialsTaken);
        return entry.append_attribute(kNewCredentialsTaken).set_value(TLSTools::DatTimStrNow().c_str());
    });
}

bool TKeyMgmt::LogonGetProperties(TLSOwner* owner, const fs::path& keyFile, TLSLogonAccountProp& properties,
                                  bool withPassword)
{
    const std::string_view user = FieldText(properties.szUserName), domain = FieldText(properties.szDomain);
    const auto file = KeyFile::Load(owner, keyFile);
    if (!file)
        return false;
    const pugi::xml_node entry = FindAccount(*file, user, domain);
    if (!entry)
        return FailNoSuchAccount(owner, user, domain);
    const auto sealed = SealedRecordOf(owner, entry);
    const auto lock = sealed ? LockOf(owner, *sealed) : std::nullopt;
    if (!lock)
        return false;

    CopyText(properties.szEncFile, keyFile.native());
    CopyText(properties.szEncAlg, lock->GetAlgorithm().Name());
    CopyText(properties.szTokenAlias, entry.attribute("alias").value());
    properties.account = {};
    properties.bShowPassword = false;
    if (!withPassword || !owner->userConfig.bMayShowPassword)
        return true;

    OpenedAccount opened(owner);
    if (!opened.Open(owner, keyFile, entry))
        return false;
    properties.account = *opened.account;
    properties.bShowPassword = true;
    return true;
}

bool TKeyMgmt::LogonSetProperties(TLSOwner* owner, const fs::path& keyFile, const TLSLogonAccountProp& properties,
                                  bool withPassword)
{
    const std::string_view user = FieldText(properties.szUserName), domain = FieldText(properties.szDomain);
    std::optional<std::string> sealed;
    if (withPassword) {
        // Only a token that opens the old record may seal the new one: any other would lock its owner out.
        const auto file = KeyFile::Load(owner, keyFile);
        const pugi::xml_node entry = file ? FindAccount(*file, user, domain) : pugi::xml_node();
        OpenedAccount opened(owner);
        if (!file || !(entry || FailNoSuchAccount(owner, user, domain)) || !opened.Open(owner, keyFile, entry))
            return false;
        CopyText(opened.account->szPassword, FieldText(properties.account.szPassword));
        if (!(sealed = SealAccount(owner, *opened.account, opened.key)))
            return false;
    }
    return KeyFile::Change(owner, keyFile, [&](KeyFile& file) {
        const pugi::xml_node entry = FindAccount(file, user, domain);
        if (!entry)
            return FailNoSuchAccount(owner, user, domain);
        SetAlias(file, entry, FieldText(properties.szTokenAlias));
        if (sealed)
            SetSealedRecord(entry, *sealed);
        return true;
    });
}

} // namespace suite
