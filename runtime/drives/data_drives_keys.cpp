#include "suite/data_drives.h"

#include "runtime/key_files/key_file.h"
#include "suite/network.h"
#include "suite/removal.h"
#include "suite/scope.h"
#include "suite/texts/drives.h"

namespace suite {
namespace {

constexpr int kCopyWipeLevel = 1;

/// A key file as a server has it.
struct ServerKey {
    std::string address;
    Secret content; ///< Empty when there is none yet.

    bool operator==(const ServerKey&) const = default;
};

std::optional<Secret> ContentOf(TLSOwner* owner, const fs::path& file)
{
    return TLSFile::FileExists(file) ? TLSFile::ReadFile(owner, file) : Secret();
}

/// Leaves it in `copy` too. As in a folder, it is the one with the drive's name, or else the only one.
std::optional<ServerKey> FetchKey(TLSOwner* owner, FtpSession& server, const RegItem& drive, const fs::path& copy)
{
    auto keyFiles = server.List(drive.value);
    if (!keyFiles || !TLSFile::RmvFile(owner, copy, kCopyWipeLevel))
        return std::nullopt;
    std::erase_if(*keyFiles, [](const FtpEntry& one) { return !TLSTools::IsExtension(one.name, kKeyFileExtension); });
    const std::string name = keyFiles->size() == 1 ? keyFiles->front().name : drive.name + kKeyFileExtension;
    const std::string address = Format("%s/%s", drive.value, name);
    if (std::ranges::count(*keyFiles, name, &FtpEntry::name) > 0 &&
        !(server.Download(address, copy) && TKeyMgmt::CheckDDriveKeyFile(owner, copy, name)))
        return std::nullopt;
    auto content = ContentOf(owner, copy);
    return content ? std::optional(ServerKey{address, std::move(*content)}) : std::nullopt;
}

} // namespace

namespace TKeyMgmt {

bool IsDDriveKeyFile(const fs::path& file)
{
    return GetParaFromXML(file, kDataDriveParameter) == 1;
}

bool CheckDDriveKeyFile(TLSOwner* owner, const fs::path& file, std::string_view shownName)
{
    return !TLSFile::FileExists(file) || IsDDriveKeyFile(file) ||
           Fail(owner, Format(XLS_ERR_NOT_A_DATA_DRIVE_KEY_FILE, shownName));
}

std::vector<fs::path> GetDDriveKeyFilesIn(const fs::path& folder)
{
    std::vector<fs::path> files = GetKeyFilesIn(folder);
    std::erase_if(files, std::not_fn(IsDDriveKeyFile));
    return files;
}

bool IsSameKeyFile(const fs::path& first, const fs::path& second)
{
    const auto lockOf = [](const fs::path& path) {
        TLSOwner quiet;
        const auto file = runtime::KeyFile::Load(&quiet, path);
        const auto lock = file ? file->Lock() : std::nullopt;
        return lock ? lock->Bytes() : "";
    };
    const std::string lock = lockOf(first);
    return !lock.empty() && lock == lockOf(second);
}

bool WithKeyFileOnServer(TLSOwner* owner, const RegItem& drive, std::string_view loginName, const KeyFileWork& work)
{
    const fs::path copy = TLSFile::GetTmpPth() / (ToHex(RandomBytes(8).View()) + kKeyFileExtension);
    const Finally remove([&] {
        TLSOwner quiet;
        TLSFile::RmvFile(&quiet, copy, kCopyWipeLevel);
    });
    FtpSession server(owner, loginName);
    const auto before = FetchKey(owner, server, drive, copy);
    const auto after = before && work(copy) ? ContentOf(owner, copy) : std::nullopt;
    if (!after || *after == before->content)
        return after.has_value();

    // Others share the drive, and the user may have taken a while over a password.
    const auto now = FetchKey(owner, server, drive, copy);
    return now && (now == before || Fail(owner, XLS_ERR_SERVER_KEY_FILE_CHANGED)) &&
           server.Upload(before->address, SourceOf(after->View()));
}

bool DoGetDDriveSessionKey(TLSOwner* owner, const RegItem& drive)
{
    return WithKeyFile(owner, SecurityObject::DataDrive, drive.name, [&](const fs::path& keyFile) {
        return !TLSFile::FileExists(keyFile) || DoGetSessionKey(owner, keyFile, drive.name);
    });
}

} // namespace TKeyMgmt

} // namespace suite
