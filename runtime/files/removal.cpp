#include "suite/removal.h"

#include "runtime/files/entries.h"
#include "runtime/files/passes.h"
#include "runtime/files/writers.h"
#include "suite/machine.h"
#include "suite/texts/common.h"

#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace runtime;

namespace suite {
namespace {

fs::path WithoutLastSlash(const fs::path& path)
{
    return path.has_filename() ? path : path.parent_path();
}

/// Opens one name after the other, so that no link can lead elsewhere.
FileDescriptor OpenWithoutLinks(const fs::path& folder)
{
    FileDescriptor opened;
    for (const fs::path& name : folder) {
        opened = FileDescriptor(openat(opened.Get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!opened)
            break;
    }
    return opened;
}

/// Removes entries of open folders: whatever happens to the names above them, it stays where it began.
class Remover {
public:
    using Action = bool (Remover::*)(int folder, const FileInfo& entry);

    Remover(TLSOwner* owner, int level, const RemovalOptions& options)
        : m_owner(owner), m_level(level), m_options(options)
    {
    }

    bool Apply(Action action, const fs::path& given)
    {
        FileDescriptor folder;
        const auto entry = Find(given, folder);
        if (!entry)
            return errno == ENOENT;
        return (this->*action)(folder.Get(), *entry);
    }

    bool File(int folder, const FileInfo& entry)
    {
        if (entry.IsFolder())
            return FailSystem(m_owner, entry.path, EISDIR);
        if (m_options.progress && !m_options.progress(0, entry.size))
            return Failed(entry, ECANCELED);
        const bool overwrite = m_level > 0 && entry.kind == FileInfo::Kind::File;
        // Asked again at the end, for a writer that has come while the file was being overwritten.
        return NotMounted(entry) && NotInUse(folder, entry) && (!overwrite || Overwrite(folder, entry)) &&
               NotInUse(folder, entry) && Unlink(folder, entry);
    }

    bool EmptyFolder(int folder, const FileInfo& entry)
    {
        if (!entry.IsFolder())
            return FailSystem(m_owner, entry.path, ENOTDIR);
        // Looked at first: a folder that stays must not lose its name, not even for a moment.
        const auto names = NamesIn(OpenFolderAt(folder, NameOf(entry)));
        if (names && !names->empty())
            return FailSystem(m_owner, entry.path, ENOTEMPTY);
        return NotMounted(entry) && Unlink(folder, entry, names.has_value());
    }

    bool Tree(int folder, const FileInfo& entry)
    {
        if (!entry.IsFolder())
            return File(folder, entry);
        return NotMounted(entry) && Content(folder, entry) && Unlink(folder, entry);
    }

    bool Content(int folder, const FileInfo& entry)
    {
        const FileDescriptor opened = OpenFolderAt(folder, NameOf(entry));
        const auto names = opened ? NamesIn(opened) : std::nullopt;
        if (!names)
            return Failed(entry);
        bool all = true;
        for (const std::string& name : *names) {
            const std::string path = PathBelow(entry.path, name);
            const auto child = EntryAt(opened.Get(), name.c_str(), path);
            all &= child ? Tree(opened.Get(), *child) : errno == ENOENT || FailSystem(m_owner, path);
            if (m_cancelled)
                return false;
        }
        return all;
    }

    /// Many files: each is overwritten with a pass, then one sync serves all of them, and only then do their names go.
    std::vector<bool> Files(const std::vector<fs::path>& paths)
    {
        struct Opened {
            std::size_t index;
            FileDescriptor folder;
            FileInfo entry;
            FileDescriptor file;
        };
        std::vector<bool> removed(paths.size());
        std::vector<Opened> opened;
        for (std::size_t index = 0; index < paths.size() && !m_cancelled; ++index) {
            FileDescriptor folder;
            const auto entry = Find(paths[index], folder);
            if (!entry) {
                removed[index] = errno == ENOENT;
                continue;
            }
            // A file of more than a block gains nothing here, and has its progress shown within it.
            if (m_level == 0 || entry->kind != FileInfo::Kind::File || entry->size > kWipeBlockSize) {
                removed[index] = File(folder.Get(), *entry);
                continue;
            }
            if (m_options.progress && !m_options.progress(0, entry->size)) {
                Failed(*entry, ECANCELED);
                break;
            }
            FileDescriptor file;
            if (NotMounted(*entry) && NotInUse(folder.Get(), *entry))
                file = OpenToOverwrite(folder.Get(), *entry);
            if (file)
                opened.push_back({index, std::move(folder), *entry, std::move(file)});
        }
        for (const Pattern& pattern : PassesOf(m_level, m_options.fast)) {
            std::erase_if(opened,
                          [&](const Opened& one) { return !OverwriteOnce(one.file, pattern) && !Failed(one.entry); });
            // A sync serves one file system, and the list may span several. A name that goes before its pass has
            // reached the disk can take the pass with it, unwritten.
            std::set<std::uint64_t> synced, unsynced;
            for (const Opened& one : opened)
                if (synced.insert(one.entry.id.device).second && syncfs(one.file.Get()) != 0) {
                    Failed(one.entry);
                    unsynced.insert(one.entry.id.device);
                }
            std::erase_if(opened, [&](const Opened& one) { return unsynced.contains(one.entry.id.device); });
        }
        // Asked again, without a descriptor of this process's own, for a writer that has come meanwhile.
        for (Opened& one : opened) {
            one.file = {};
            removed[one.index] = NotInUse(one.folder.Get(), one.entry) && Unlink(one.folder.Get(), one.entry);
        }
        return removed;
    }

private:
    static const char* NameOf(const FileInfo& entry) { return entry.Name().data(); } // It ends where the path ends.

    /// The entry that `given` names, and the folder that holds it.
    std::optional<FileInfo> Find(const fs::path& given, FileDescriptor& folder)
    {
        if (!IsRemovablePath(m_owner, given))
            return errno = EINVAL, std::nullopt;
        const fs::path path = WithoutLastSlash(given), above = path.parent_path();
        folder = m_options.realPath ? OpenWithoutLinks(above)
                                    : FileDescriptor(open(above.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        const auto entry = folder ? EntryAt(folder.Get(), path.filename().c_str(), path) : std::nullopt;
        if (const int error = errno; !entry && error != ENOENT) {
            FailSystem(m_owner, path.native(), error);
            errno = error;
        }
        return entry;
    }

    bool Overwrite(int folder, const FileInfo& entry)
    {
        const FileDescriptor file = OpenToOverwrite(folder, entry);
        return file && (OverwriteFile(file, m_level, m_options) || Failed(entry));
    }

    FileDescriptor OpenToOverwrite(int folder, const FileInfo& entry)
    {
        // This handle opens nothing, yet pins the file: what is examined here is what gets overwritten.
        const FileDescriptor handle(openat(folder, NameOf(entry), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat status {};
        if (!handle || fstat(handle.Get(), &status) != 0 || faccessat(folder, ".", W_OK, AT_EACCESS) != 0)
            return Failed(entry), FileDescriptor();
        if (!S_ISREG(status.st_mode))
            return Fail(m_owner, Format(XLS_ERR_JUST_REPLACED, entry.path)), FileDescriptor();
        if (status.st_nlink > 1)
            return Fail(m_owner, Format(XLS_ERR_FURTHER_HARD_LINKS, entry.path)), FileDescriptor();

        const std::string pinned = Format("/proc/self/fd/%d", handle.Get());
        const bool unlocked = !(status.st_mode & S_IWUSR) && chmod(pinned.c_str(), status.st_mode | S_IWUSR) == 0;
        FileDescriptor file(open(pinned.c_str(), O_WRONLY | O_CLOEXEC));
        const int error = errno;
        if (unlocked)
            chmod(pinned.c_str(), status.st_mode);
        if (!file)
            Failed(entry, error);
        return file;
    }

    bool Failed(const FileInfo& entry, int error = errno)
    {
        m_cancelled = error == ECANCELED;
        return m_cancelled ? FailCancelled(m_owner) : FailSystem(m_owner, entry.path, error);
    }

    bool NotMounted(const FileInfo& entry)
    {
        return !entry.mountPoint || Fail(m_owner, Format(XLS_ERR_MOUNT_POINT, entry.path));
    }

    /// A file that a program has open for writing is refused, as a locked one would be: whatever it wrote after the
    /// unlink would stay on the disk.
    bool NotInUse(int folder, const FileInfo& entry)
    {
        if (entry.kind != FileInfo::Kind::File || m_options.evenInUse)
            return true;
        const FileDescriptor handle(openat(folder, NameOf(entry), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        return !handle || !IsOpenForWriting(handle) || Fail(m_owner, Format(XLS_ERR_FILE_IN_USE, entry.path));
    }

    /// A name tells something too, so above level 0 the entry goes under a random one.
    bool Unlink(int folder, const FileInfo& entry, bool mayRename = true)
    {
        const std::string random = ToHex(RandomBytes(8).View());
        const bool renamed =
            m_level > 0 && mayRename && renameat2(folder, NameOf(entry), folder, random.c_str(), RENAME_NOREPLACE) == 0;
        if (unlinkat(folder, renamed ? random.c_str() : NameOf(entry), entry.IsFolder() ? AT_REMOVEDIR : 0) == 0)
            return true;
        const int error = errno;
        if (renamed)
            renameat2(folder, random.c_str(), folder, NameOf(entry), RENAME_NOREPLACE);
        return Failed(entry, error);
    }

    TLSOwner* m_owner;
    int m_level;
    const RemovalOptions& m_options;
    bool m_cancelled = false;
};

} // namespace

fs::path RealPath(const fs::path& given)
{
    const fs::path path = WithoutLastSlash(given), name = path.filename();
    std::error_code error;
    if (name.empty() || name == "." || name == "..")
        return fs::canonical(path, error);
    const fs::path folder = fs::canonical(path.has_parent_path() ? path.parent_path() : ".", error);
    return error ? fs::path() : folder / name;
}

bool IsRemovablePath(TLSOwner* owner, const fs::path& given)
{
    const fs::path path = WithoutLastSlash(given);
    if (!path.is_absolute() || path.filename() == "." || path.filename() == ".." ||
        path.native().find('\0') != std::string::npos)
        return Fail(owner, Format(XLS_ERR_NOT_FULL_PATH, given.native()));

    const auto entry = FileInfo::Of(path);
    if (!entry || entry->kind == FileInfo::Kind::File)
        return true;
    std::error_code ignored;
    for (fs::path above : {UserHome(), fs::canonical(UserHome(), ignored)}) {
        for (bool last = false; !last; above = above.parent_path()) {
            if (const auto kept = FileInfo::Of(above); kept && kept->id == entry->id)
                return Fail(owner, Format(XLS_ERR_HOME_FOLDER_KEPT, given.native()));
            last = !above.has_relative_path();
        }
    }
    return true;
}

bool TLSFile::RmvFile(TLSOwner* owner, const fs::path& path, int level, const RemovalOptions& options)
{
    return Remover(owner, level, options).Apply(&Remover::File, path);
}

std::vector<bool> TLSFile::RmvFiles(TLSOwner* owner, const std::vector<fs::path>& paths, int level,
                                    const RemovalOptions& options)
{
    return Remover(owner, level, options).Files(paths);
}

bool TLSFile::RmvDir(TLSOwner* owner, const fs::path& path, int level, const RemovalOptions& options)
{
    return Remover(owner, level, options).Apply(&Remover::EmptyFolder, path);
}

bool TLSTree::DoRemoveDirs(TLSOwner* owner, const fs::path& path, int level, const RemovalOptions& options)
{
    return Remover(owner, level, options).Apply(&Remover::Tree, path);
}

bool TLSTree::DoEmptyDir(TLSOwner* owner, const fs::path& folder, int level, const RemovalOptions& options)
{
    return Remover(owner, level, options).Apply(&Remover::Content, folder);
}

} // namespace suite
