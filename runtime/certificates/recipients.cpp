#include "suite/recipients.h"

#include "runtime/key_files/key_file.h"
#include "suite/drive_images.h"
#include "suite/texts/certificates.h"

#include <algorithm>

namespace suite::TKeyMgmt {
namespace {

using runtime::KeyFile;

struct GuardedFile {
    fs::path path;
    std::string listKey;
};

std::vector<GuardedFile> AllKeyFiles(TLSOwner* owner)
{
    std::vector<GuardedFile> files;
    const auto add = [&](const std::optional<fs::path>& path, std::string listKey) {
        if (path && TLSFile::FileExists(*path) && !std::ranges::count(files, *path, &GuardedFile::path))
            files.push_back({*path, std::move(listKey)});
    };
    const auto addObject = [&](SecurityObject kind, std::string_view name) {
        add(ZEZGetKeyFile(owner, kind, name), KeyPurpose::Of(kind, name).certificateList);
    };
    for (const RegItem& drive : TKorvexReg::ZEZGetItem(owner, Hive::User, kDataDriveList))
        addObject(SecurityObject::DataDrive, drive.name);
    for (const TLSDriveImage& drive : TKorvexReg::ZEZGetDriveImage(owner))
        addObject(SecurityObject::PartitionDrive, FieldText(drive.szName));
    addObject(SecurityObject::Quarvel, XLS_TXT_BZN_QUARVEL);
    for (const fs::path& safe : DoGetAllKeyFiles(owner))
        add(safe, CertList::kKeySafe);
    return files;
}

std::vector<GuardedFile> KeyFilesOf(TLSOwner* owner, std::string_view listKey)
{
    std::vector<GuardedFile> files = AllKeyFiles(owner);
    if (!EqualsNoCase(listKey, CertList::kBackup))
        std::erase_if(files, [&](const GuardedFile& file) { return !EqualsNoCase(file.listKey, listKey); });
    return files;
}

/// Adds the file, with its new lock but not yet saved, to `relocked`; one that no certificate opens is passed over.
bool Relock(TLSOwner* owner, const GuardedFile& guarded, bool withOwn, std::vector<KeyFile>& relocked)
{
    auto file = KeyFile::Load(owner, guarded.path);
    if (!file || !file->HasLock())
        return file.has_value();
    const auto lock = file->Lock();
    if (!lock || !lock->GetAlgorithm().IsHybrid())
        return lock.has_value();
    if (TLSFile::IsReadOnlyFlag(guarded.path) || TLSTools::IsWriteProtected(guarded.path))
        return FailSystem(owner, guarded.path.native(), EACCES);

    const auto key = lock->Open(owner);
    const auto recipients = key ? DoGetRecipients(owner, guarded.listKey, withOwn) : std::nullopt;
    if (!recipients || !file->SetLock(*key, {.algorithm = lock->GetAlgorithm(), .recipients = *recipients}))
        return false;
    relocked.push_back(std::move(*file));
    return true;
}

/// All or none: the caller takes its change of the list back, and then no file may keep it.
bool SaveAll(TLSOwner* owner, std::vector<KeyFile>& relocked)
{
    std::vector<KeyFile> replaced;
    for (KeyFile& file : relocked) {
        auto former = KeyFile::Load(owner, file.Path());
        if (!former || !file.Save()) {
            for (std::size_t index = 0; index < replaced.size(); ++index)
                relocked[index].RevertTo(std::move(replaced[index]));
            return false;
        }
        replaced.push_back(std::move(*former));
    }
    return true;
}

bool Update(TLSOwner* owner, std::span<const GuardedFile> files, bool withOwn)
{
    std::vector<KeyFile> relocked;
    return std::ranges::all_of(files,
                               [&](const GuardedFile& file) { return Relock(owner, file, withOwn, relocked); }) &&
           SaveAll(owner, relocked);
}

bool ChangeRecipients(TLSOwner* owner, std::string_view listKey, bool withOwn, const std::function<bool()>& change)
{
    const CertReferences before = TKorvexReg::ZEZGetCert(owner, listKey);
    if (change() && DoUpdateKeyFile(owner, listKey, withOwn))
        return true;
    TKorvexReg::ZEZSetCert(owner, listKey, before);
    return false;
}

} // namespace

bool DoUpdateKeyFile(TLSOwner* owner, std::string_view listKey, bool withOwn)
{
    const std::vector<GuardedFile> files = KeyFilesOf(owner, listKey);
    const bool isDrive = ContainsNoCase(listKey, CertList::Of(CertList::kDataDrive, "")) ||
                         ContainsNoCase(listKey, CertList::Of(CertList::kPartitionDrive, ""));
    if (isDrive && files.empty())
        return Fail(owner, XLS_ERR_DRIVE_KEY_FILE_OUT_OF_REACH);
    // Leaving the backup list must not lock the user out of everything.
    return Update(owner, files, withOwn || EqualsNoCase(listKey, CertList::kBackup));
}

bool DoUpdateKeyFilesWithNewOwnCert(TLSOwner* owner)
{
    std::vector<std::string> failures;
    for (const GuardedFile& file : AllKeyFiles(owner))
        if (!Update(owner, {&file, 1}, true))
            failures.push_back(Format("%s: %s", file.path.native(), ErrorText(owner)));
    return failures.empty() || Fail(owner, Format(XLS_ERR_KEY_FILES_NEED_CERTIFICATE, Join(failures, "\n")));
}

bool AddRecipient(TLSOwner* owner, std::string_view listKey, const TLSCryptCert& recipient)
{
    return ChangeRecipients(owner, listKey, true, [&] {
        return TKorvexReg::ZEZAddCert(owner, listKey, {&recipient, 1});
    });
}

bool RemoveRecipients(TLSOwner* owner, std::string_view listKey, std::span<const TLSCryptCert> recipients)
{
    const bool withOwn =
        std::ranges::none_of(recipients, [owner](const auto& any) { return TKorvexReg::ZEZIsOwnCert(owner, any); });
    return ChangeRecipients(owner, listKey, withOwn,
                            [&] { return TKorvexReg::ZEZRmvCert(owner, listKey, recipients); });
}

bool IsListWaiting(TLSOwner* owner, std::string_view listKey)
{
    const std::vector<GuardedFile> files = KeyFilesOf(owner, listKey);
    return !files.empty() && std::ranges::all_of(files, [](const GuardedFile& file) {
        const auto algorithm = ZEZGetEncAlgFromKeyFile(file.path);
        return algorithm && !algorithm->IsHybrid();
    });
}

} // namespace suite::TKeyMgmt
