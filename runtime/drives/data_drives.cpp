#include "suite/data_drives.h"

#include "runtime/keys/key_file.h"
#include "suite/folders.h"
#include "suite/network.h"
#include "suite/removal.h"
#include "suite/scope.h"
#include "suite/settings/wipe_levels.h"

#include <unistd.h>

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

bool AskForKeyOnServer(TLSOwner* owner, const RegItem& drive)
{
    FtpSession server(owner, drive.name);
    auto entries = server.List(drive.value);
    if (!entries)
        return false;
    std::erase_if(*entries, [](const FtpEntry& one) { return !TLSTools::IsExtension(one.name, kKeyFileExtension); });
    if (entries->empty())
        return true;
    const auto named = std::ranges::find(*entries, drive.name + kKeyFileExtension, &FtpEntry::name);
    const FtpEntry& keyFile = named == entries->end() ? entries->front() : *named;

    const fs::path copy = TLSFile::GetTmpPth() / (ToHex(RandomBytes(8).View()) + kKeyFileExtension);
    const Finally remove([&] { unlink(copy.c_str()); });
    return server.Download(Format("%s/%s", drive.value, keyFile.name), copy) &&
           TKeyMgmt::DoGetSessionKey(owner, copy, drive.name);
}

bool RemoveLocksOnServer(FtpSession& server, const std::string& folder, const FileProgress& progress, int depthLeft)
{
    const auto entries = server.List(folder);
    return entries && std::ranges::all_of(*entries, [&](const FtpEntry& entry) {
               const std::string path = Format("%s/%s", folder, entry.name);
               if (entry.isFolder)
                   return depthLeft == 0 || RemoveLocksOnServer(server, path, progress, depthLeft - 1);
               return !TLSTools::IsExtension(entry.name, kLockExtension) ||
                      (progress(entry.name) && server.RemoveFile(path));
           });
}

/// Files of two keys in one drive could never be read together.
bool CheckSameKey(TLSOwner* owner, const RegItem& drive, const fs::path& savedKeyFile, const fs::path& keyFile)
{
    const auto saved = runtime::KeyFile::Load(owner, savedKeyFile);
    const auto savedLock = saved ? saved->Lock() : std::nullopt;
    const auto key = savedLock ? TKeyMgmt::DoGetSessionKey(owner, keyFile, drive.name) : std::nullopt;
    return key && (savedLock->Holds(*key) || Fail(owner, "The saved copy belongs to another drive."));
}

} // namespace

bool TKeyMgmt::DoGetDDriveSessionKey(TLSOwner* owner, const RegItem& drive)
{
    if (TLSFile::IsFTPAdress(drive.value))
        return AskForKeyOnServer(owner, drive);
    const auto keyFile = PresentKeyFile(owner, drive);
    return !keyFile || DoGetSessionKey(owner, *keyFile, drive.name);
}

bool TKeyMgmt::DoRestoreDDriveImage(TLSOwner* owner, const RegItem& drive, const fs::path& saved,
                                    const FileProgress& progress)
{
    if (!fs::path(drive.value).is_absolute())
        return FailNotAvailable(owner, "Restoring a drive on a server");
    const fs::path source = Resolved(saved), target = Resolved(drive.value);
    if (IsWithin(source, target) || IsWithin(target, source))
        return Fail(owner, "The saved copy and the drive must be separate folders.");
    const auto savedKeys = GetKeyFilesIn(source);
    if (savedKeys.size() != 1)
        return Fail(owner, Format("%s does not hold the key file of one drive.", source.native()));
    const auto keyFile = PresentKeyFile(owner, drive);
    if (keyFile && !CheckSameKey(owner, drive, savedKeys.front(), *keyFile))
        return false;

    TLSDirFile walker(owner, [&](const FileInfo& entry) {
        const fs::path copy = target / fs::path(entry.path).lexically_relative(source);
        if (entry.kind != FileInfo::Kind::File || EqualsNoCase(entry.Extension(), kLockExtension) ||
            (keyFile && entry.path == savedKeys.front()) || FileInfo::Of(copy))
            return true;
        return (progress(entry.path) || FailCancelled(owner)) && TLSFile::CreateDir(owner, copy.parent_path()) &&
               TLSFile::CpyFile(owner, entry.path, copy);
    });
    return walker.CountFiles(source);
}

bool TKorvexTools::DoRemoveDDriveLocks(TLSOwner* owner, const RegItem& drive, const FileProgress& progress)
{
    const FileProgress goOn = [&](std::string_view file) { return progress(file) || FailCancelled(owner); };
    if (TLSFile::IsFTPAdress(drive.value)) {
        FtpSession server(owner, drive.name);
        return RemoveLocksOnServer(server, drive.value, goOn, kDeepestFtpFolder);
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

bool TKorvexTools::DoRemoveDDriveData(TLSOwner* owner, const RegItem& drive)
{
    if (TLSFile::IsFTPAdress(drive.value))
        return FtpSession(owner, drive.name).RemoveFolder(drive.value);

    std::vector<fs::path> others = TKeyMgmt::DoGetAllKeyFiles(owner);
    std::erase(others, PresentKeyFile(owner, drive).value_or(""));
    others.insert(others.end(), {TKorvexReg::ZEZGetKorvexUserPath(), TKorvexReg::ZEZGetKorvexRootPath()});
    for (const fs::path& other : others)
        if (IsWithin(Resolved(other), Resolved(drive.value)))
            return Fail(owner, Format("The folder also holds %s, which is not part of this drive.", other.native()));
    return TLSTree::DoRemoveDirs(owner, drive.value);
}

bool TKorvexTools::DoCleanUpOperation(TLSOwner* owner, const fs::path& folder, bool wipe)
{
    if (!TLSTools::IsTempPath(folder))
        return Fail(owner, Format("%s is not one of the suite's temporary folders.", folder.native()));
    return TLSTree::DoRemoveDirs(owner, folder, wipe ? TKorvexReg::ZEZGetRegOptZEZDriveWipeLevel(owner) : 0);
}

} // namespace suite
