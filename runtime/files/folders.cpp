#include "suite/folders.h"

#include "runtime/files/entries.h"
#include "suite/ini.h"
#include "suite/machine.h"

#include <fcntl.h>

#include <algorithm>

using namespace runtime;

namespace suite {
namespace {

/// Where the desktop keeps a folder of the user's: a line such as XDG_DESKTOP_DIR="$HOME/Desktop".
fs::path UserFolder(std::string_view variable, std::string_view usualName)
{
    fs::path folder = UserHome() / usualName;
    TLSOwner reader;
    const auto content = TLSFile::ReadFile(&reader, UserHome() / ".config/user-dirs.dirs", 1 << 20);
    const auto ini = content ? Ini::Parse(Format("[folders]\n%s", content->View())) : std::nullopt;
    if (const auto value = ini ? ini->Get("folders", variable) : std::nullopt; value && value->size() > 2) {
        constexpr std::string_view home = "$HOME/";
        const std::string unquoted = value->substr(1, value->size() - 2);
        folder = UserHome() / (unquoted.starts_with(home) ? unquoted.substr(home.size()) : unquoted);
    }
    return TLSFile::DirExist(folder) ? folder : UserHome();
}

} // namespace

std::optional<FileInfo> FileInfo::Of(const fs::path& path)
{
    return path.empty() ? std::nullopt : EntryAt(AT_FDCWD, path.c_str(), path);
}

std::string_view FileInfo::Folder() const
{
    const auto slash = path.rfind('/');
    return std::string_view(path).substr(0, slash == path.npos ? 0 : std::max<std::size_t>(slash, 1));
}

std::string_view FileInfo::Extension() const
{
    const std::string_view name = Name();
    const auto dot = name.rfind('.');
    return dot == name.npos || dot == 0 ? std::string_view() : name.substr(dot);
}

bool TLSDirFile::OnCount(const FileInfo& entry, std::uint64_t)
{
    return !m_onCount || m_onCount(entry);
}

bool TLSDirFile::Walk(const fs::path& folder, bool withFolders)
{
    m_withFolders = withFolders;
    m_count = 0;
    const FileDescriptor opened(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const auto names = opened ? NamesIn(opened) : std::nullopt;
    if (!names)
        return FailSystem(m_pLSOwner, folder.native());
    return WalkOpen(opened, *names, folder) || FailCancelled(m_pLSOwner);
}

bool TLSDirFile::WalkOpen(const FileDescriptor& folder, const std::vector<std::string>& names, const std::string& path)
{
    if (!OnDirIn(path))
        return false;
    for (const std::string& name : names) {
        const auto entry = EntryAt(folder.Get(), name.c_str(), PathBelow(path, name));
        if (!entry)
            continue; // It has gone meanwhile.
        if (entry->IsFolder() && bSubFolders && (bCrossMounts || !entry->mountPoint) && !Enter(folder, *entry))
            return false;
        if ((m_withFolders || !entry->IsFolder()) && !OnCount(*entry, ++m_count))
            return false;
    }
    return OnDirOut(path);
}

bool TLSDirFile::Enter(const FileDescriptor& parent, const FileInfo& folder)
{
    const FileDescriptor opened = OpenFolderAt(parent.Get(), std::string(folder.Name()).c_str());
    const auto names = opened ? NamesIn(opened) : std::nullopt;
    return names ? WalkOpen(opened, *names, folder.path) : OnUnreadable(folder.path);
}

fs::path TShellAPI::GetShellFolder(ShellFolder kind)
{
    if (kind == ShellFolder::Desktop)
        return UserFolder("XDG_DESKTOP_DIR", "Desktop");
    return kind == ShellFolder::Documents ? UserFolder("XDG_DOCUMENTS_DIR", "Documents") : fs::path();
}

std::vector<fs::path> TShellAPI::GetRecycleBinFiles()
{
    const fs::path trash = DesktopDataFolder() / "Trash";
    std::vector<fs::path> items;
    for (const fs::path& folder : {trash / "files", trash / "info"})
        if (const auto names = NamesIn(OpenFolderAt(AT_FDCWD, folder.c_str())))
            for (const std::string& name : *names)
                items.push_back(folder / name);
    // The desktop's cache of the sizes of trashed folders names each of them, and would outlive them.
    if (TLSFile::FileExists(trash / "directorysizes"))
        items.push_back(trash / "directorysizes");
    return items;
}

bool TLSFile::CompareFile(TLSOwner* owner, const fs::path& first, const fs::path& second, const ByteProgress& progress)
{
    const FileDescriptor files[] = {OpenRegularFile(owner, first), OpenRegularFile(owner, second)};
    const auto one = EntryAt(files[0].Get(), "", {}), other = EntryAt(files[1].Get(), "", {});
    if (!one || !other || one->size != other->size)
        return false;

    // One byte more than a small file has, so that a single read also finds its end.
    const std::size_t blockSize = std::min<std::uint64_t>(one->size + 1, 256 << 10);
    std::string blocks[] = {std::string(blockSize, '\0'), std::string(blockSize, '\0')};
    for (std::uint64_t done = blockSize;; done += blockSize) {
        const auto count = files[0].Read(blocks[0]), otherCount = files[1].Read(blocks[1]);
        if (!count || !otherCount)
            return FailSystem(owner, (count ? second : first).native());
        if (count != otherCount || std::memcmp(blocks[0].data(), blocks[1].data(), *count) != 0)
            return false;
        if (*count < blockSize)
            return true;
        if (progress && !progress(done, one->size))
            return FailCancelled(owner);
    }
}

bool TLSTools::IsTempPath(const fs::path& path)
{
    std::error_code error;
    const fs::path real = fs::weakly_canonical(path, error), temp = fs::weakly_canonical(TLSFile::GetTmpPth(), error);
    return path.is_absolute() && IsWithin(real, temp) && !IsWithin(temp, real);
}

bool TLSTools::IsWindowsPath(std::string_view path)
{
    constexpr std::string_view folders[] = {"/bin", "/boot", "/dev",  "/etc", "/lib", "/lib32",  "/lib64",
                                            "/opt", "/proc", "/sbin", "/sys", "/usr", "/var/lib"};
    return std::ranges::any_of(folders, [&](std::string_view folder) {
        return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
    });
}

fs::path TLSTools::GetRootDir(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return {};
    std::string common = paths.front() + '/';
    for (const std::string& path : paths) {
        const std::string closed = path + '/';
        common.erase(std::ranges::mismatch(common, closed).in1, common.end());
    }
    const fs::path root = fs::path(common).parent_path();
    return TLSFile::FileExists(root) ? root.parent_path() : root;
}

} // namespace suite
