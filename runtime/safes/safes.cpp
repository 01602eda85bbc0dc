#include "suite/safes.h"

#include "account_store.h"
#include "safe_files.h"
#include "suite/texts/safe.h"

#include <set>

namespace suite {
namespace {

using runtime::Accounts;
using runtime::AccountStore;
using runtime::PackedRecord;

std::mutex g_handedMutex;
std::vector<Secret> g_handedPasswords;

AccountStore::Access Safe(const fs::path& file)
{
    return {AccountStore::Kind::Safe, file};
}

/// The contents can only be had with the key, whoever else in this process has opened or locked the safe.
bool CheckKey(TLSOwner* owner, const AccountStore::Access& safe, const TQEXSafeCred& cred)
{
    const std::string_view key(cred.byKey, std::min<std::size_t>(cred.dwKeyLength, sizeof cred.byKey));
    return safe->Accepts({static_cast<Cipher>(cred.dwSymmMethode), Secret(key)}) || Fail(owner, XLS_ERR_SAFE_NOT_OPEN);
}

/// What `look` finds in the open part; after a failure an empty value of that type.
template <class Look>
auto LookAt(TLSOwner* owner, const fs::path& file, Look look) -> std::invoke_result_t<Look, const Accounts&>
{
    const auto safe = Safe(file);
    if (const Accounts* accounts = safe->Read(owner))
        return look(*accounts);
    return {};
}

template <class Look>
auto LookInto(TLSOwner* owner, const TQEXSafeCred& cred, Look look) -> std::invoke_result_t<Look, const Accounts&>
{
    if (const auto safe = Safe(cred.File()); CheckKey(owner, safe, cred))
        return LookAt(owner, cred.File(), look);
    return {};
}

bool FailReadOnly(TLSOwner* owner)
{
    return Fail(owner, XLS_ERR_SAFE_READ_ONLY);
}

bool ChangeEntries(TLSOwner* owner, const TQEXSafeCred& cred, AccountStore::Change change)
{
    const auto safe = Safe(cred.File());
    return CheckKey(owner, safe, cred) &&
           (cred.bReadOnly ? FailReadOnly(owner) : safe->Apply(owner, std::move(change)));
}

bool ChangeConfig(TLSOwner* owner, const fs::path& file, AccountStore::Change change)
{
    const auto safe = Safe(file);
    if (!safe->Read(owner))
        return false;
    if (!safe->HasLock())
        return Fail(owner, Format(XLS_ERR_NOT_A_SAFE_YET, file.native()));
    return safe->IsMarkedReadOnly() ? FailReadOnly(owner) : safe->Apply(owner, std::move(change));
}

std::optional<TLSSingleSignOnINI> Unpacked(TLSOwner* owner, const PackedRecord& packed)
{
    TLSSingleSignOnINI application;
    if (packed.Unpack(application))
        return application;
    Fail(owner, Format(XLS_ERR_SAFE_CONFIGURATION_DAMAGED, packed.Get(runtime::kNameField)));
    return std::nullopt;
}

void Configure(Accounts& accounts, const TLSSingleSignOnStatus& entry, TLSSingleSignOnINI application)
{
    // Until a window has been named, the entry's name stands in for its caption.
    if (!*application.szCaption || FieldText(application.szCaption) == FieldText(application.szDisplayName))
        CopyText(application.szCaption, FieldText(entry.szDisplayName));
    CopyText(application.szName, FieldText(entry.szDisplayName));
    CopyText(application.szDisplayName, FieldText(entry.szDisplayName));
    CopyText(application.szApplicationID, FieldText(entry.szApplicationID));
    accounts.applications.try_emplace(ToLower(FieldText(entry.szDisplayName)), PackedRecord::Of(application));
}

/// Those of these names that no entry has any more leave the configuration.
void DropUnusedApplications(Accounts& accounts, std::set<std::string> names)
{
    for (const PackedRecord& entry : accounts.entries | std::views::values)
        names.erase(ToLower(entry.Get(runtime::kDisplayNameField)));
    for (const std::string& name : names)
        accounts.applications.erase(name);
}

bool Copy(TLSOwner* owner, Accounts& accounts, const TLSSingleSignOnStatus& source, const TLSSingleSignOnStatus& target,
          Existing existing, bool move)
{
    auto entry = accounts.Entry(owner, source);
    if (!entry || Accounts::KeyOf(source) == Accounts::KeyOf(target))
        return entry.has_value();
    CopyText(entry->status.szUser, FieldText(target.szUser));
    CopyText(entry->status.szDisplayName, FieldText(target.szDisplayName));
    CopyText(entry->status.szApplicationID, FieldText(target.szApplicationID));
    CopyText(entry->status.szFreeText, FieldText(target.szApplicationID));
    if (!accounts.Put(owner, *entry, existing))
        return false;

    const std::string formerName = ToLower(FieldText(source.szDisplayName));
    TLSSingleSignOnINI application;
    if (const auto former = accounts.applications.find(formerName); former != accounts.applications.end())
        former->second.Unpack(application);
    if (move) {
        accounts.Remove(owner, source);
        DropUnusedApplications(accounts, {formerName});
        if (EqualsNoCase(formerName, FieldText(target.szDisplayName)))
            accounts.applications.erase(formerName); // It takes the new spelling.
    }
    Configure(accounts, target, application);
    return true;
}

} // namespace

bool TKeyMgmt::IsSafeKeyFileValid(TLSOwner* owner, const fs::path& file)
{
    const auto keyFile = runtime::KeyFile::Load(owner, file);
    return keyFile && keyFile->Lock();
}

bool TKeyMgmt::IsVer7xKeySafeFile(TLSOwner* owner)
{
    const fs::path file = TKorvexReg::ZEZGetKorvexSafe(owner);
    const int version = file.empty() ? -1 : GetParaFromXML(file, runtime::kSafeVersionParameter);
    return version >= 0 && version < runtime::kSafeVersion;
}

void TKeyMgmt::SetSafeKeyCache(Secret password)
{
    const std::scoped_lock lock(g_handedMutex);
    if (password.Empty())
        g_handedPasswords.clear();
    else
        g_handedPasswords.push_back(std::move(password));
}

void TKeyMgmt::ResetSafeKeyCache()
{
    AccountStore::ForgetAll(AccountStore::Kind::Safe);
}

bool TKeyMgmt::ZEZGetSafeSessionKey(TLSOwner* owner, const fs::path& file, TQEXSafeCred& cred)
{
    if (!CopyWhole(cred.szFile, file.native()))
        return Fail(owner, Format(XLS_ERR_SAFE_PATH_TOO_LONG, file.native()));
    const std::vector<Secret> handed = (std::scoped_lock(g_handedMutex), std::exchange(g_handedPasswords, {}));

    const auto safe = Safe(file);
    if (!safe->Unlock(owner, KeyPurpose::Of(SecurityObject::Safe, file.stem().native()), handed))
        return false;
    const SessionKey& key = *safe->Key();
    cred.dwKeyLength = static_cast<DWORD>(key.bytes.View().copy(cred.byKey, sizeof cred.byKey));
    cred.dwSymmMethode = static_cast<DWORD>(key.cipher);
    cred.dwSymmKeySize = KeySizeOf(key.cipher);
    return safe->Read(owner) != nullptr;
}

bool TKeyMgmt::SetSafeXMLCacheWriteStatus(TLSOwner* owner, bool hold, const fs::path& file)
{
    return Safe(file)->SetHold(owner, hold);
}

void TKeyMgmt::DiscardSafeXMLCache(const fs::path& file)
{
    Safe(file)->DiscardChanges();
}

std::optional<std::vector<std::string>> TKeyMgmt::GetAllUserFromSafeKeyFile(TLSOwner* owner, const fs::path& file)
{
    return LookAt(owner, file, [](const Accounts& accounts) { return std::optional(accounts.users); });
}

bool TKeyMgmt::SafeAccountExists(TLSOwner* owner, const fs::path& file, std::string_view group)
{
    return LookAt(owner, file, [&](const Accounts& accounts) { return accounts.HasUser(group); });
}

bool TKeyMgmt::ZEZAddSafeAccount(TLSOwner* owner, const TQEXSafeCred& cred, std::string_view group)
{
    return ChangeEntries(owner, cred, [name = std::string(group)](TLSOwner* caller, Accounts& accounts) {
        return accounts.AddUser(caller, name);
    });
}

bool TKeyMgmt::ZEZRenameSafeAccount(TLSOwner* owner, const TQEXSafeCred& cred, std::string_view group,
                                    std::string_view newName)
{
    return ChangeEntries(owner, cred,
                         [from = std::string(group), to = std::string(newName)](TLSOwner* caller, Accounts& accounts) {
                             return accounts.RenameUser(caller, from, to);
                         });
}

bool TKeyMgmt::ZEZRmvSafeAccount(TLSOwner* owner, const TQEXSafeCred& cred, std::string_view group)
{
    return ChangeEntries(owner, cred, [name = std::string(group)](TLSOwner* caller, Accounts& accounts) {
        std::set<std::string> applications;
        for (const PackedRecord& entry : accounts.EntriesOf(name) | std::views::values)
            applications.insert(ToLower(entry.Get(runtime::kDisplayNameField)));
        if (!accounts.RemoveUser(caller, name))
            return false;
        DropUnusedApplications(accounts, std::move(applications));
        return true;
    });
}

std::optional<TLSSingleSignOnStatus> TKeyMgmt::NewSafeStatus(TLSOwner* owner, std::string_view group,
                                                             std::string_view name)
{
    if (!runtime::CheckName(owner, group, kMaxGroupName) || !runtime::CheckName(owner, name, kMaxEntryName))
        return std::nullopt;
    const std::string id = runtime::ApplicationID(name);
    TLSSingleSignOnStatus status;
    CopyText(status.szUser, group);
    CopyText(status.szUserAlias, group);
    CopyText(status.szDisplayName, name);
    CopyText(status.szApplicationID, id);
    CopyText(status.szFreeText, id);
    return status;
}

std::optional<std::vector<TLSSingleSignOnStatus>>
TKeyMgmt::GetAllApplicationsFromSafeKeyFile(TLSOwner* owner, const TQEXSafeCred& cred, std::string_view group)
{
    return LookInto(owner, cred, [&](const Accounts& accounts) { return accounts.StatusesOf(owner, group); });
}

std::optional<SafeEntry> TKeyMgmt::ZEZGetLogonSafe(TLSOwner* owner, const TQEXSafeCred& cred,
                                                   const TLSSingleSignOnStatus& entry)
{
    return LookInto(owner, cred, [&](const Accounts& accounts) { return accounts.Entry(owner, entry); });
}

bool TKeyMgmt::IsSameSafeEntry(const TQEXLogonSAFE& first, const TQEXLogonSAFE& second)
{
    return PackedRecord::Of(first) == PackedRecord::Of(second);
}

bool TKeyMgmt::ZEZSetLogonSafe(TLSOwner* owner, const TQEXSafeCred& cred, const TQEXLogonSAFE& before,
                               const TQEXLogonSAFE& after)
{
    return ChangeEntries(
        owner, cred, [expected = SafeEntry(before), entry = SafeEntry(after)](TLSOwner* caller, Accounts& accounts) {
            const auto stored = accounts.Entry(caller, entry.status);
            if (stored && !IsSameSafeEntry(*stored, expected))
                return Fail(caller, Format(XLS_ERR_CHANGED_ELSEWHERE, entry.status.szDisplayName));
            return stored && accounts.Put(caller, entry, Existing::Replace);
        });
}

bool TKeyMgmt::ZEZAddSafeApplication(TLSOwner* owner, const TQEXSafeCred& cred, const TQEXLogonSAFE& entry,
                                     const TLSSingleSignOnINI* model)
{
    return ChangeEntries(owner, cred,
                         [added = SafeEntry(entry), application = Wiped(model ? *model : TLSSingleSignOnINI{})](
                             TLSOwner* caller, Accounts& accounts) {
                             if (!accounts.Put(caller, added, Existing::Keep))
                                 return false;
                             Configure(accounts, added.status, application);
                             return true;
                         });
}

bool TKeyMgmt::ZEZCopySafeApplication(TLSOwner* owner, const TQEXSafeCred& cred, const TLSSingleSignOnStatus& source,
                                      const TLSSingleSignOnStatus& target, Existing existing, bool move)
{
    return ChangeEntries(owner, cred, [=](TLSOwner* caller, Accounts& accounts) {
        return Copy(caller, accounts, source, target, existing, move);
    });
}

bool TKeyMgmt::ZEZRmvSafeApplication(TLSOwner* owner, const TQEXSafeCred& cred, const TLSSingleSignOnStatus& entry)
{
    return ChangeEntries(owner, cred, [entry](TLSOwner* caller, Accounts& accounts) {
        if (!accounts.Remove(caller, entry))
            return false;
        DropUnusedApplications(accounts, {ToLower(FieldText(entry.szDisplayName))});
        return true;
    });
}

std::optional<std::vector<TLSSingleSignOnINI>> TKeyMgmt::ZEZLoadSafeConfig(TLSOwner* owner, const fs::path& file)
{
    return LookAt(owner, file, [&](const Accounts& accounts) -> std::optional<std::vector<TLSSingleSignOnINI>> {
        std::vector<TLSSingleSignOnINI> applications;
        applications.reserve(accounts.applications.size());
        for (const PackedRecord& packed : accounts.applications | std::views::values) {
            const auto application = Unpacked(owner, packed);
            if (!application)
                return std::nullopt;
            applications.push_back(*application);
        }
        return applications;
    });
}

std::optional<TLSSingleSignOnINI> TKeyMgmt::ZEZGetSafeConfig(TLSOwner* owner, const fs::path& file,
                                                             std::string_view name)
{
    return LookAt(owner, file, [&](const Accounts& accounts) {
        const auto found = accounts.applications.find(ToLower(name));
        return found == accounts.applications.end() ? std::nullopt : Unpacked(owner, found->second);
    });
}

bool TKeyMgmt::ZEZApplicationExistInSafeConfig(TLSOwner* owner, const fs::path& file, std::string_view name)
{
    return LookAt(owner, file, [&](const Accounts& accounts) { return accounts.applications.contains(ToLower(name)); });
}

bool TKeyMgmt::ZEZCaptionExistInSafeConfig(TLSOwner* owner, const fs::path& file, std::string_view caption,
                                           std::string_view except)
{
    return LookAt(owner, file, [&](const Accounts& accounts) {
        return std::ranges::any_of(accounts.applications, [&](const auto& each) {
            return EqualsNoCase(each.second.Get(runtime::kCaptionField), caption) && !EqualsNoCase(each.first, except);
        });
    });
}

bool TKeyMgmt::ZEZWriteSafeConfig(TLSOwner* owner, const fs::path& file,
                                  std::span<const TLSSingleSignOnINI> applications)
{
    std::map<std::string, PackedRecord> changed;
    for (const TLSSingleSignOnINI& application : applications)
        changed[ToLower(FieldText(application.szName))] = PackedRecord::Of(application);
    return changed.empty() || ChangeConfig(owner, file, [changed](TLSOwner*, Accounts& accounts) {
               for (const auto& [name, packed] : changed)
                   if (const auto found = accounts.applications.find(name); found != accounts.applications.end())
                       found->second = packed;
               return true;
           });
}

bool TKeyMgmt::ZEZUpdateSafeConfig(TLSOwner* owner, const fs::path& file, const TLSSingleSignOnINI& application)
{
    const std::string_view name = FieldText(application.szName);
    return runtime::CheckName(owner, name, kMaxEntryName) &&
           ChangeConfig(owner, file,
                        [key = ToLower(name), packed = PackedRecord::Of(application)](TLSOwner*, Accounts& accounts) {
                            accounts.applications[key] = packed;
                            return true;
                        });
}

bool TKeyMgmt::ZEZRmvSafeApplicationFromConfig(TLSOwner* owner, const fs::path& file,
                                               const TLSSingleSignOnINI& application)
{
    return ChangeConfig(owner, file, [key = ToLower(FieldText(application.szName))](TLSOwner*, Accounts& accounts) {
        accounts.applications.erase(key);
        return true;
    });
}

} // namespace suite
