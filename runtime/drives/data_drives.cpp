#include "suite/data_drives.h"

#include "runtime/key_files/key_file.h"
#include "suite/drive_images.h"
#include "suite/folders.h"
#include "suite/machine.h"
#include "suite/network.h"
#include "suite/removal.h"
#include "suite/settings/wipe_levels.h"
#include "suite/texts/drives.h"

#include <set>

namespace suite {
namespace {

constexpr char kLockExtension[] = ".lck";

fs::path Resolved(const fs::path& path)
{
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path : resolved;
}

std::optional<fs::path> PresentKeyFile(TLSOwner* owner, const RegItem& drive)
{
    const auto file = TKeyMgmt::ZEZGetKeyFile(owner, SecurityObject::DataDrive, drive.name);
    return file && TLSFile::FileExists(*file) ? file : std::nullopt;
}

bool FailHolds(TLSOwner* owner, std::string_view other)
{
    return Fail(owner, Format(XLS_ERR_FOLDER_HOLDS_FOREIGN, other));
}

bool CheckFolderIsRemovable(TLSOwner* owner, const RegItem& drive)
{
    // Either way the removal would succeed, and leave all the data where it is.
    const auto folder = FileInfo::Of(drive.value);
    if (!folder)
        return FailSystem(owner, drive.value, ENOENT);
    if (folder->kind == FileInfo::Kind::Link)
        return Fail(owner, Format(XLS_ERR_LINK_NOT_FOLLOWED, drive.value));

    const fs::path own = PresentKeyFile(owner, drive).value_or("");
    if (!TKeyMgmt::CheckDDriveKeyFile(owner, own, own.native()))
        return false;
    std::vector<fs::path> others = TKeyMgmt::DoGetAllKeyFiles(owner);
    std::erase_if(others, std::not_fn(TLSFile::FileExists));
    others.insert(others.end(), {TKorvexReg::ZEZGetKorvexUserPath(), TKorvexReg::ZEZGetKorvexRootPath()});
    TLSDirFile walker(owner, [&](const FileInfo& entry) {
        if (EqualsNoCase(entry.Extension(), kKeyFileExtension))
            others.emplace_back(entry.path);
        return true;
    });
    if (!walker.CountFiles(drive.value))
        return false;
    for (const fs::path& other : others)
        if (Resolved(other) != Resolved(own) && IsWithin(Resolved(other), Resolved(drive.value)))
            return FailHolds(owner, other.native());
    return true;
}

bool CheckServerFolderIsRemovable(TLSOwner* owner, const RegItem& drive)
{
    for (const RegItem& other : TKorvexReg::ZEZGetItem(owner, Hive::User, kDataDriveList))
        if (other.value.starts_with(drive.value + '/'))
            return FailHolds(owner, Format("\"%s\"", other.name));
    const auto entries = FtpSession(owner, drive.name).List(drive.value);
    const auto isKeyFile = [](const FtpEntry& one) { return TLSTools::IsExtension(one.name, kKeyFileExtension); };
    return entries && (std::ranges::count_if(*entries, isKeyFile) <= 1 || FailHolds(owner, XLS_TXT_A_SECOND_KEY_FILE));
}

/// The files below a server's folder, by their paths from there.
std::optional<std::set<fs::path>> FilesOnServer(FtpSession& server, const std::string& folder,
                                                int depthLeft = kDeepestFtpFolder)
{
    const auto entries = depthLeft > 0 ? server.List(folder) : std::vector<FtpEntry>();
    if (!entries)
        return std::nullopt;
    std::set<fs::path> files;
    for (const FtpEntry& entry : *entries) {
        if (!entry.isFolder) {
            files.insert(entry.name);
            continue;
        }
        const auto below = FilesOnServer(server, Format("%s/%s", folder, entry.name), depthLeft - 1);
        if (!below)
            return std::nullopt;
        for (const fs::path& file : *below)
            files.insert(entry.name / file);
    }
    return files;
}

/// Brings back a saved file to this path within the drive, unless the drive has one there.
using RestoreFile = std::function<bool(const fs::path& saved, const fs::path& within)>;

/// All files but the locks and `passedOver`.
bool RestoreEach(TLSOwner* owner, const fs::path& source, const fs::path& passedOver, const FileProgress& progress,
                 const RestoreFile& restore)
{
    TLSDirFile walker(owner, [&](const FileInfo& entry) {
        const fs::path saved = entry.path;
        if (entry.kind != FileInfo::Kind::File || TLSTools::IsExtension(saved, kLockExtension) || saved == passedOver)
            return true;
        return (progress(entry.path) || FailCancelled(owner)) && restore(saved, saved.lexically_relative(source));
    });
    return walker.CountFiles(source);
}

/// Files of two keys in one drive could never be read together.
bool CheckSameKey(TLSOwner* owner, const RegItem& drive, const fs::path& savedKeyFile, const fs::path& keyFile)
{
    const auto saved = runtime::KeyFile::Load(owner, savedKeyFile);
    const auto savedLock = saved ? saved->Lock() : std::nullopt;
    const auto key = savedLock ? TKeyMgmt::DoGetSessionKey(owner, keyFile, drive.name) : std::nullopt;
    return key && (savedLock->Holds(*key) || Fail(owner, XLS_ERR_SAVED_COPY_OF_OTHER_DRIVE));
}

} // namespace

bool TKeyMgmt::DoRestoreDDriveImage(TLSOwner* owner, const RegItem& drive, const fs::path& saved,
                                    const FileProgress& progress)
{
    const bool onServer = TLSFile::IsFTPAdress(drive.value);
    const fs::path source = Resolved(saved), target = Resolved(drive.value);
    if (!onServer && (IsWithin(source, target) || IsWithin(target, source)))
        return Fail(owner, XLS_ERR_SAVED_COPY_INSIDE_DRIVE);
    const auto savedKeys = GetDDriveKeyFilesIn(source);
    if (savedKeys.size() != 1)
        return Fail(owner, Format(XLS_ERR_NO_SINGLE_DRIVE_KEY_FILE, source.native()));

    fs::path needlessKey; // The drive's own may have another name.
    const bool fits = WithKeyFile(owner, SecurityObject::DataDrive, drive.name, [&](const fs::path& keyFile) {
        if (!TLSFile::FileExists(keyFile))
            return true;
        needlessKey = savedKeys.front();
        return CheckSameKey(owner, drive, savedKeys.front(), keyFile);
    });
    if (!fits)
        return false;

    if (!onServer)
        return RestoreEach(owner, source, needlessKey, progress, [&](const fs::path& file, const fs::path& within) {
            const fs::path copy = target / within;
            return FileInfo::Of(copy) ||
                   (TLSFile::CreateDir(owner, copy.parent_path()) && TLSFile::CpyFile(owner, file, copy));
        });
    FtpSession server(owner, drive.name);
    const auto present = FilesOnServer(server, drive.value);
    const auto send = [&](const fs::path& file, const fs::path& within) {
        if (present->contains(within))
            return true;
        const FileDescriptor input = OpenRegularFile(owner, file);
        return input && server.Upload(Format("%s/%s", drive.value, within.native()), SourceOf(owner, input));
    };
    return present && RestoreEach(owner, source, needlessKey, progress, send);
}

bool TKorvexTools::DoRemoveDDriveLocks(TLSOwner* owner, const RegItem& drive, const FileProgress& progress)
{
    const FileProgress goOn = [&](std::string_view file) { return progress(file) || FailCancelled(owner); };
    if (TLSFile::IsFTPAdress(drive.value)) {
        FtpSession server(owner, drive.name);
        const auto files = FilesOnServer(server, drive.value);
        return files && std::ranges::all_of(*files, [&](const fs::path& file) {
                   return !TLSTools::IsExtension(file, kLockExtension) ||
                          (goOn(file.native()) && server.RemoveFile(Format("%s/%s", drive.value, file.native())));
               });
    }
    bool all = true;
    TLSDirFile walker(owner, [&](const FileInfo& entry) {
        if (!goOn(entry.path))
            return false;
        if (EqualsNoCase(entry.Extension(), kLockExtension))
            all &= TLSFile::RmvFile(owner, entry.path);
        return true;
    });
    return walker.CountFiles(drive.value) && all;
}

bool TKorvexTools::CheckDDriveIsRemovable(TLSOwner* owner, const RegItem& drive)
{
    return TLSFile::IsFTPAdress(drive.value) ? CheckServerFolderIsRemovable(owner, drive)
                                             : CheckFolderIsRemovable(owner, drive);
}

bool TKorvexTools::DoRemoveDDriveData(TLSOwner* owner, const RegItem& drive)
{
    if (TLSFile::IsFTPAdress(drive.value))
        return FtpSession(owner, drive.name).RemoveFolder(drive.value, kKeyFileExtension);

    const fs::path keyFile = PresentKeyFile(owner, drive).value_or("");
    bool all = true;
    TLSDirFile walker(owner, [&](const FileInfo& entry) {
        if (entry.Name() != keyFile.filename().native())
            all &= entry.mountPoint ? FailSystem(owner, entry.path, EBUSY) : TLSTree::DoRemoveDirs(owner, entry.path);
        return true;
    });
    walker.bSubFolders = false;
    return IsRemovablePath(owner, drive.value) && walker.CountDirsAndFiles(drive.value) && all &&
           TLSTree::DoRemoveDirs(owner, drive.value);
}

bool TKorvexTools::DoCleanUpOperation(TLSOwner* owner, const fs::path& folder, bool wipe)
{
    if (!TLSTools::IsTempPath(folder))
        return Fail(owner, Format(XLS_ERR_NOT_A_SUITE_TEMP_FOLDER, folder.native()));
    return TLSTree::DoRemoveDirs(owner, folder, wipe ? TKorvexReg::ZEZGetRegOptZEZDriveWipeLevel(owner) : 0);
}

} // namespace suite
