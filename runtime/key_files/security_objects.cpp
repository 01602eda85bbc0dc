#include "runtime/key_files/key_file.h"
#include "suite/certificates.h"
#include "suite/data_drives.h"
#include "suite/drive_images.h"
#include "suite/machine.h"
#include "suite/network.h"
#include "suite/safes.h"
#include "suite/settings/algorithms.h"
#include "suite/settings/safe.h"
#include "suite/texts/keys.h"

#include <set>

using runtime::KeyFile;

namespace suite {
namespace {

std::optional<fs::path> SafeFile(TLSOwner* owner, std::string_view name)
{
    if (name.empty()) {
        const fs::path file = TKorvexReg::ZEZGetKorvexSafe(owner);
        return file.empty() ? std::nullopt : std::optional(file);
    }
    const auto safe = TKorvexReg::ZEZFindItem(owner, Hive::User, kKeySafeList, name);
    return safe ? std::optional<fs::path>(safe->value) : std::nullopt;
}

std::optional<fs::path> DataDriveKeyFile(TLSOwner* owner, std::string_view name)
{
    const auto drive = TKorvexReg::ZEZFindItem(owner, Hive::User, kDataDriveList, name);
    if (!drive || !IsPlainFileName(drive->name) || !fs::path(drive->value).is_absolute())
        return std::nullopt;
    const fs::path named = fs::path(drive->value) / (drive->name + kKeyFileExtension);
    if (TLSFile::FileExists(named))
        return named;
    // People who share a drive may each call it something else. Its one key still serves them all.
    const auto present = TKeyMgmt::GetDDriveKeyFilesIn(drive->value);
    return present.size() == 1 ? present.front() : named;
}

std::optional<RegItem> DriveOnServer(TLSOwner* owner, SecurityObject kind, std::string_view name)
{
    const auto drive = kind == SecurityObject::DataDrive
                           ? TKorvexReg::ZEZFindItem(owner, Hive::User, kDataDriveList, name)
                           : std::nullopt;
    return drive && TLSFile::IsFTPAdress(drive->value) ? drive : std::nullopt;
}

} // namespace

KeyPurpose KeyPurpose::Of(SecurityObject kind, std::string_view name)
{
    const std::string shown(name);
    switch (kind) {
    case SecurityObject::Safe:
        return {shown, kEncAlgKeySafe, CertList::kKeySafe};
    case SecurityObject::DataDrive:
        return {shown, kEncAlgSharedDrive, CertList::Of(CertList::kDataDrive, name)};
    case SecurityObject::PartitionDrive:
        return {shown, kEncAlgCryptDrive, CertList::Of(CertList::kPartitionDrive, name)};
    case SecurityObject::Quarvel:
        break;
    }
    return {shown, kEncAlgQuarvel, CertList::Of(CertList::kQuarvel, name)};
}

namespace TKeyMgmt {

std::optional<SessionKey> DoGetSessionKey(TLSOwner* owner, const fs::path& keyFile, std::string_view name)
{
    const auto file = KeyFile::Load(owner, keyFile);
    const auto lock = file ? file->Lock() : std::nullopt;
    return lock ? DoGetSessionKey(owner, *lock, name) : std::nullopt;
}

std::optional<fs::path> ZEZGetKeyFile(TLSOwner* owner, SecurityObject kind, std::string_view name)
{
    if (kind == SecurityObject::Safe)
        return SafeFile(owner, name);
    if (kind == SecurityObject::DataDrive)
        return DataDriveKeyFile(owner, name);
    if (kind == SecurityObject::Quarvel)
        return TKorvexReg::ZEZGetKorvexUserPath() / Format("QUARVEL%s", kKeyFileExtension);
    const auto drive = TKorvexReg::ZEZFindDriveImage(owner, name);
    return drive ? std::optional<fs::path>(FieldText(drive->szKeyFile)) : std::nullopt;
}

std::vector<fs::path> GetKeyFilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; entry != end; entry.increment(error))
        if (TLSTools::IsExtension(*entry, kKeyFileExtension) && entry->is_regular_file(error))
            files.push_back(*entry);
    std::ranges::sort(files);
    return files;
}

std::vector<fs::path> DoGetAllKeyFiles(TLSOwner* owner)
{
    std::set<fs::path> files{TKorvexReg::ZEZGetKorvexSafe(owner), *ZEZGetKeyFile(owner, SecurityObject::Quarvel, "")};
    for (const RegItem& safe : TKorvexReg::ZEZGetItem(owner, Hive::User, kKeySafeList))
        files.insert(safe.value);
    for (const RegItem& drive : TKorvexReg::ZEZGetItem(owner, Hive::User, kDataDriveList))
        files.insert(DataDriveKeyFile(owner, drive.name).value_or(""));
    for (const TLSDriveImage& drive : TKorvexReg::ZEZGetDriveImage(owner))
        files.insert(FieldText(drive.szKeyFile));
    // One whose folder is there has just not been made yet.
    std::erase_if(files, [](const fs::path& file) {
        return file.empty() || (!TLSFile::FileExists(file) && TLSFile::DirExist(file.parent_path()));
    });
    return {files.begin(), files.end()};
}

int GetParaFromXML(const fs::path& keyFile, std::string_view name)
{
    TLSOwner quiet;
    const auto file = KeyFile::Load(&quiet, keyFile);
    const auto value = ParseNumber(file ? file->Parameter(name).value_or("") : "");
    return value && std::in_range<int>(*value) ? static_cast<int>(*value) : -1;
}

std::optional<Algorithm> ZEZGetEncAlgFromKeyFile(const fs::path& keyFile)
{
    TLSOwner quiet;
    const auto file = KeyFile::Load(&quiet, keyFile);
    const auto lock = file ? file->Lock() : std::nullopt;
    return lock ? std::optional(lock->GetAlgorithm()) : std::nullopt;
}

std::optional<Algorithm> GetSymmMethodeFromXML(TLSOwner* owner, const fs::path& keyFile, const TextSetting& setting)
{
    if (!TLSFile::DirExist(keyFile.parent_path()))
        return std::nullopt;
    const auto stored = ZEZGetEncAlgFromKeyFile(keyFile);
    return stored ? *stored : TKorvexReg::ZEZGetEncAlgByReg(owner, setting);
}

bool SetParaToXML(TLSOwner* owner, const fs::path& keyFile, std::string_view name, int value)
{
    return KeyFile::Change(owner, keyFile, [&](KeyFile& file) {
        file.SetParameter(name, std::to_string(value));
        return true;
    });
}

bool RmvParaFromXML(TLSOwner* owner, const fs::path& keyFile, std::string_view name)
{
    return KeyFile::Change(owner, keyFile, [&](KeyFile& file) {
        file.RemoveParameter(name);
        return true;
    });
}

bool WithKeyFile(TLSOwner* owner, SecurityObject kind, std::string_view name, const KeyFileWork& work)
{
    if (const auto drive = DriveOnServer(owner, kind, name))
        return WithKeyFileOnServer(owner, *drive, name, work);
    const auto path = ZEZGetKeyFile(owner, kind, name);
    return path ? work(*path) : Fail(owner, Format(XLS_ERR_NO_KEY_FILE_IN_REACH, name));
}

bool ZEZOnCreateNewSecurityObject(TLSOwner* owner, SecurityObject kind, std::string_view name)
{
    return WithKeyFile(owner, kind, name, [&](const fs::path& path) {
        auto file = KeyFile::Load(owner, path);
        if (!file || file->HasLock())
            return file.has_value();
        if (kind == SecurityObject::DataDrive)
            file->SetParameter(kDataDriveParameter, "1");
        return file->AskForKey(KeyPurpose::Of(kind, name)) && file->Save();
    });
}

bool DoChangePassObject(TLSOwner* owner, SecurityObject kind, std::string_view name)
{
    return WithKeyFile(owner, kind, name, [&](const fs::path& path) {
        const auto key = DoGetSessionKey(owner, path, name);
        const auto credentials = key ? DoGetNewCredentials(owner, KeyPurpose::Of(kind, name)) : std::nullopt;
        // Read anew: entries may have been saved while the user typed.
        return credentials && KeyFile::Change(owner, path, [&](KeyFile& now) {
                   // A drive's data depends on its key. A safe holds all of its own, and its backups keep the old
                   // password.
                   if (kind == SecurityObject::Safe)
                       return now.ReplaceKey(*key, *credentials);
                   return now.Lock() && now.SetLock(*key, *credentials);
               });
    });
}

KeyChange GetPossibleKeyChange(TLSOwner* owner, SecurityObject kind, std::string_view name)
{
    const auto present = ZEZGetEncAlgFromKeyFile(ZEZGetKeyFile(owner, kind, name).value_or(""));
    if (!present) // A server is not asked just for this.
        return DriveOnServer(owner, kind, name) ? KeyChange::SymmPassword : KeyChange::None;
    const bool wantsHybrid = TKorvexReg::ZEZGetEncAlgByReg(owner, KeyPurpose::Of(kind, name).algorithm).IsHybrid();
    if (present->IsHybrid())
        return wantsHybrid ? KeyChange::None : KeyChange::Hybrid2Symm;
    return wantsHybrid ? KeyChange::Symm2Hybrid : KeyChange::SymmPassword;
}

} // namespace TKeyMgmt

} // namespace suite
