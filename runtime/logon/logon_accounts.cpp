#include "runtime/logon/entries.h"
#include "suite/machine.h"

#include "suite/logon.h"
#include "suite/removal.h"
#include "suite/settings/logon.h"
#include "suite/texts/logon.h"
#include "suite/users.h"

using namespace suite;

namespace runtime {
namespace {

constexpr char kVersion[] = "K_VERSION";
constexpr char kActiveUser[] = "K_ACTIVEUSER";
constexpr char kActiveDomain[] = "K_ACTIVEDOMAIN";
constexpr char kLastAccount[] = "K_LASTACCOUNT";
constexpr char kTimeOut[] = "K_TIMEOUT";
constexpr char kTokenAlias[] = "K_TOKENALIAS";
constexpr char kNto[] = "K_NTO";
constexpr char kUsePrePassword[] = "K_USEPREPASSWORD";
constexpr int kUsualTimeOut = 20;

void SetAttribute(pugi::xml_node node, const char* name, std::string_view value)
{
    node.remove_attribute(name);
    node.append_attribute(name) = std::string(value).c_str();
}

std::optional<KeyFile> LoadQuietly(const fs::path& keyFile)
{
    static TLSOwner unheard;
    return KeyFile::Load(&unheard, keyFile);
}

std::string PrePasswordName(bool ver100, std::string_view user, std::string_view domain)
{
    return TLSTools::RmvSonderzeichenInFileName(
        Format("%s_%s%s_%s", kUsePrePassword, ver100 ? "VER100_" : "", user, domain));
}

/// Over the years the flag has been written under all of these names.
std::vector<std::string> PrePasswordNames(std::string_view user, std::string_view domain)
{
    const std::string hex = ToHex(user);
    std::vector<std::string> names{PrePasswordName(true, hex, domain), PrePasswordName(true, user, domain),
                                   PrePasswordName(false, hex, domain), PrePasswordName(false, user, domain)};
    for (const std::string& other : {std::string(kAnyClient), ToLower(domain), ToUpper(domain), ToLower(kAnyClient)})
        names.push_back(PrePasswordName(false, hex, other));
    return names;
}

void SetActiveAccount(KeyFile& file, int accountNo)
{
    const pugi::xml_node account = AccountsOf(file).at(accountNo - 1);
    file.SetParameter(kLastAccount, std::to_string(accountNo));
    file.SetParameter(kActiveUser, account.attribute("user").value());
    file.SetParameter(kActiveDomain, account.attribute("domain").value());
}

int NumberOf(const KeyFile& file, pugi::xml_node account)
{
    const auto accounts = AccountsOf(file);
    return static_cast<int>(std::ranges::find(accounts, account) - accounts.begin()) + 1;
}

int StoreAccount(KeyFile& file, const LogonEntry& entry, std::string_view sealed)
{
    pugi::xml_node account = FindAccount(file, entry.user, entry.domain);
    if (!account) {
        pugi::xml_node list = file.Root().child("Accounts");
        account = (list ? list : file.Root().append_child("Accounts")).append_child("Account");
    }
    SetAttribute(account, "user", entry.user);
    SetAttribute(account, "domain", entry.domain);
    if (!entry.group.empty())
        SetAttribute(account, "group", entry.group);
    if (!entry.tokenAlias.empty())
        SetAlias(file, account, entry.tokenAlias);
    SetSealedRecord(account, sealed);

    const char* flag = entry.usesPrePassword ? "1" : "0";
    file.SetParameter(PrePasswordName(true, ToHex(entry.user), entry.domain), flag);
    file.SetParameter(PrePasswordName(false, ToHex(entry.user), ToLower(entry.domain)), flag);
    file.SetParameter(kVersion, "2");

    const int accountNo = NumberOf(file, account);
    SetActiveAccount(file, accountNo);
    return accountNo;
}

bool HasAccountNo(TLSOwner* owner, const KeyFile& file, int accountNo)
{
    return (accountNo >= 1 && accountNo <= std::ssize(AccountsOf(file))) ||
           Fail(owner, Format(XLS_ERR_NO_SUCH_ACCOUNT_NUMBER, file.Path().native(), accountNo));
}

/// The marker beside a key file on a stick is its holder's to delete, so the computer keeps one too.
std::array<fs::path, 2> LockMarkersOf(TLSOwner* owner, const fs::path& keyFile)
{
    const std::string name = keyFile.filename().native() + ".locked";
    return {TKorvexReg::ZEZGetKorvexAccountsPath(owner) / name, keyFile.parent_path() / name};
}

bool RemoveIfThere(TLSOwner* owner, const fs::path& path, int level = 0)
{
    return !TLSFile::FileExists(path) || TLSFile::RmvFile(owner, path, level);
}

} // namespace

std::vector<pugi::xml_node> AccountsOf(const KeyFile& file)
{
    const auto accounts = file.Root().child("Accounts").children("Account");
    return {accounts.begin(), accounts.end()};
}

pugi::xml_node FindAccount(const KeyFile& file, std::string_view user, std::string_view domain)
{
    return file.Root().child("Accounts").find_child([&](pugi::xml_node account) {
        return EqualsNoCase(account.attribute("user").value(), user) &&
               EqualsNoCase(account.attribute("domain").value(), domain);
    });
}

bool FailNoSuchAccount(TLSOwner* owner, std::string_view user, std::string_view domain)
{
    return Fail(owner, Format(XLS_ERR_NO_KEY_FILE_ACCOUNT, domain, user));
}

std::optional<std::string> SealedRecordOf(TLSOwner* owner, pugi::xml_node account)
{
    auto sealed = FromBase64(account.text().get());
    if (!sealed)
        Fail(owner, XLS_ERR_KEY_FILE_ACCOUNT_DAMAGED);
    return sealed;
}

void SetSealedRecord(pugi::xml_node account, std::string_view sealed)
{
    account.text() = ToBase64(sealed).c_str();
}

void SetAlias(KeyFile& file, pugi::xml_node account, std::string_view alias)
{
    SetAttribute(account, "alias", alias);
    file.SetParameter(kTokenAlias, alias);
}

} // namespace runtime

namespace suite {

using namespace runtime;

bool IsLogonFileID(std::string_view fileID)
{
    return IsPlainFileName(fileID) && fileID.find_first_of("\\:") == fileID.npos && fileID.find("..") == fileID.npos;
}

fs::path TKorvexReg::ZEZGetKorvexAccountsPathByCardType(TLSOwner* owner, const Card& card)
{
    const bool carriesIt =
        card.type == CardType::CdRom || (card.type == CardType::UsbStick && !Read(owner, kUsbKeyFileOnPc));
    return card.onDrive && carriesIt ? card.folder : ZEZGetKorvexAccountsPath(owner);
}

std::string TKeyMgmt::GetNtoFileID(const Card& card)
{
    std::string id = Format("%02d%s", card.type, ToUpper(card.customData));
    id.resize(kFileIDLength, '0');
    return id;
}

std::vector<fs::path> TKeyMgmt::LogonGetKeyFiles(TLSOwner* owner)
{
    std::vector<fs::path> folders{TKorvexReg::ZEZGetKorvexAccountsPath(owner)}, keyFiles;
    for (const Drive& drive : Machine::Current().drives)
        if (TLSFile::FileExists(drive.folder / kTokenFileName))
            folders.push_back(drive.folder);

    for (const fs::path& folder : folders) {
        std::error_code ignored;
        for (const fs::path& path : fs::directory_iterator(folder, ignored))
            if (TLSTools::IsExtension(path, kKeyFileExtension) && path.stem().native().size() == kFileIDLength)
                keyFiles.push_back(path);
    }
    std::ranges::stable_sort(keyFiles, {}, &fs::path::filename);
    return keyFiles;
}

std::optional<std::vector<TLSPostLogon>> TKeyMgmt::LogonLoadAccountsFromKeyFile(TLSOwner* owner,
                                                                                const fs::path& keyFile)
{
    const auto file = KeyFile::Load(owner, keyFile);
    if (!file)
        return std::nullopt;
    std::vector<TLSPostLogon> entries;
    for (const pugi::xml_node account : AccountsOf(*file)) {
        TLSPostLogon& entry = entries.emplace_back();
        CopyText(entry.szFileID, keyFile.stem().native());
        CopyText(entry.szUserName, account.attribute("user").value());
        CopyText(entry.szDomain, account.attribute("domain").value());
        CopyText(entry.szTokenAlias, account.attribute("alias").value());
    }
    return entries;
}

bool TKeyMgmt::LogonAccountExist(TLSOwner* owner, const fs::path& keyFile, std::string_view user,
                                 std::string_view domain)
{
    const auto file = KeyFile::Load(owner, keyFile);
    return file && FindAccount(*file, user, domain);
}

std::optional<int> TKeyMgmt::LogonAddEncFileToEncData(TLSOwner* owner, const fs::path& keyFile,
                                                      const fs::path& accountFile, const LogonEntry& entry)
{
    const auto sealed = TLSFile::ReadFile(owner, accountFile, kLargestAccountFile);
    int accountNo = 0;
    const bool stored = sealed && KeyFile::Change(owner, keyFile, [&](KeyFile& file) {
                            accountNo = StoreAccount(file, entry, sealed->View());
                            return true;
                        });
    return stored ? std::optional(accountNo) : std::nullopt;
}

bool TKeyMgmt::LogonMoveEncDataToEncFile(TLSOwner* owner, const fs::path& keyFile, const fs::path& accountFile,
                                         int accountNo)
{
    const auto file = KeyFile::Load(owner, keyFile);
    if (!file || !HasAccountNo(owner, *file, accountNo))
        return false;
    const auto sealed = SealedRecordOf(owner, AccountsOf(*file)[accountNo - 1]);
    return sealed && TLSFile::WriteFile(owner, accountFile, *sealed);
}

bool TKeyMgmt::RmvLogonAccountFromKeyFile(TLSOwner* owner, const fs::path& keyFile, std::string_view user,
                                          std::string_view domain)
{
    const int last = GetLogonLastLogonAccount(keyFile);
    return KeyFile::Change(owner, keyFile, [&](KeyFile& file) {
        const pugi::xml_node account = FindAccount(file, user, domain);
        if (!account)
            return FailNoSuchAccount(owner, user, domain);
        // The default stays with its account, whose number may go down.
        const int removed = NumberOf(file, account);
        file.SetParameter(kLastAccount, std::to_string(last == removed ? 0 : last - (last > removed)));
        return account.parent().remove_child(account);
    });
}

bool TKeyMgmt::RmvLogonCard(TLSOwner* owner, const fs::path& keyFile, bool lock)
{
    if (lock) {
        const auto [onComputer, besideKeyFile] = LockMarkersOf(owner, keyFile);
        return TLSFile::WriteFile(owner, onComputer, "") &&
               (TLSTools::IsWriteProtected(besideKeyFile) || TLSFile::WriteFile(owner, besideKeyFile, ""));
    }
    const int level = std::clamp(Read(owner, kLogonWipeLevel), 0, 5);
    return TLSFile::RmvFile(owner, keyFile, level) &&
           RemoveIfThere(owner, fs::path(keyFile).replace_extension(kAccountFileExtension), level) &&
           UnlockLogonFile(owner, keyFile);
}

bool TKeyMgmt::IsLogonLockedFile(TLSOwner* owner, const fs::path& keyFile)
{
    return std::ranges::any_of(LockMarkersOf(owner, keyFile), TLSFile::FileExists);
}

bool TKeyMgmt::UnlockLogonFile(TLSOwner* owner, const fs::path& keyFile)
{
    return std::ranges::all_of(LockMarkersOf(owner, keyFile),
                               [&](const fs::path& marker) { return RemoveIfThere(owner, marker); });
}

std::string TKeyMgmt::GetLogonTokenAlias(const fs::path& keyFile)
{
    const auto file = LoadQuietly(keyFile);
    return file ? file->Parameter(kTokenAlias).value_or("") : "";
}

int TKeyMgmt::GetLogonLastLogonAccount(const fs::path& keyFile)
{
    return std::max(GetParaFromXML(keyFile, kLastAccount), 0);
}

int TKeyMgmt::GetLogonTimeOutAccount(const fs::path& keyFile)
{
    const int seconds = GetParaFromXML(keyFile, kTimeOut);
    return seconds < 0 ? kUsualTimeOut : seconds;
}

bool TKeyMgmt::SetLogonTimeOutAccount(TLSOwner* owner, const fs::path& keyFile, int seconds)
{
    return seconds == GetLogonTimeOutAccount(keyFile) || SetParaToXML(owner, keyFile, kTimeOut, seconds);
}

bool TKeyMgmt::IsNtoKeyFile(const fs::path& keyFile)
{
    return GetParaFromXML(keyFile, kNto) > 0;
}

bool TKeyMgmt::SetNtoKeyFile(TLSOwner* owner, const fs::path& keyFile)
{
    return SetParaToXML(owner, keyFile, kNto, 1);
}

bool TKeyMgmt::UsesPrePassword(const fs::path& keyFile, std::string_view user, std::string_view domain)
{
    if (const auto file = LoadQuietly(keyFile))
        for (const std::string& name : PrePasswordNames(user, domain))
            if (const auto flag = file->Parameter(name))
                return *flag != "0";
    return false;
}

std::optional<std::string> TKeyMgmt::GetLogonUserCreatedByLogon(TLSOwner* owner, const fs::path& keyFile,
                                                                std::string_view user, std::string_view domain)
{
    const auto file =
        IsWithin(keyFile, TKorvexReg::ZEZGetKorvexAccountsPath(owner)) ? LoadQuietly(keyFile) : std::nullopt;
    const pugi::xml_attribute group =
        file ? FindAccount(*file, user, domain).attribute("group") : pugi::xml_attribute();
    return group ? std::optional<std::string>(group.value()) : std::nullopt;
}

bool TKeyMgmt::DoLogonSetActiveUserInfosToKeyFile(TLSOwner* owner, const fs::path& keyFile, int accountNo)
{
    return KeyFile::Change(owner, keyFile, [&](KeyFile& file) {
        return HasAccountNo(owner, file, accountNo) && (SetActiveAccount(file, accountNo), true);
    });
}

std::optional<LogonEntry> TKeyMgmt::DoLogonGetVer100InfosFromKeyFile(const fs::path& keyFile)
{
    const auto file = LoadQuietly(keyFile);
    if (!file || file->Parameter(kVersion) || !file->Parameter(kActiveUser))
        return std::nullopt;
    LogonEntry entry{*file->Parameter(kActiveUser), file->Parameter(kActiveDomain).value_or(kAnyClient)};
    entry.usesPrePassword = UsesPrePassword(keyFile, entry.user, entry.domain);
    return entry;
}

bool TKeyMgmt::ConvertLogonKeyFileFromVer100ToVer200(TLSOwner* owner, const fs::path& keyFile)
{
    const auto entry = DoLogonGetVer100InfosFromKeyFile(keyFile);
    const fs::path accountFile = fs::path(keyFile).replace_extension(kAccountFileExtension);
    if (!entry || !TLSFile::FileExists(accountFile))
        return true;
    return LogonAddEncFileToEncData(owner, keyFile, accountFile, *entry) &&
           SetParaToXML(owner, keyFile, "K_USERESTCRYPT", 0);
}

} // namespace suite
