#pragma once

#include "suite/files.h"

namespace suite {

/// What tells one file from every other, under whatever name.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    auto operator<=>(const FileId&) const = default;
};

/// One entry of a folder. For a link it describes the link itself.
struct FileInfo {
    enum class Kind { File, Folder, Link, Special };

    std::string path;
    Kind kind = Kind::File;
    std::uint64_t size = 0;    ///< 0 for all but files.
    std::int64_t modified = 0; ///< Seconds since 1970.
    FileId id;
    bool readOnly = false;
    bool mountPoint = false;

    /// Empty when there is no such entry.
    static std::optional<FileInfo> Of(const fs::path& path);

    bool IsFolder() const { return kind == Kind::Folder; }
    std::string_view Name() const { return std::string_view(path).substr(path.rfind('/') + 1); }
    /// The folder that holds it.
    std::string_view Folder() const;
    /// With its dot; empty when there is none.
    std::string_view Extension() const;
};

/// Walks a folder depth first, in the order of the names. It follows no link below the folder.
/// Each callback returns false to stop the walk.
class TLSDirFile {
public:
    using Visitor = std::function<bool(const FileInfo&)>;

    explicit TLSDirFile(TLSOwner* owner, Visitor onCount = {}) : m_pLSOwner(owner), m_onCount(std::move(onCount)) {}
    virtual ~TLSDirFile() = default;

    /// Reports all that lies below `folder`, each folder after its content. False when the walk was stopped or `folder`
    /// cannot be read; a folder further down that cannot be read goes to `OnUnreadable`.
    bool CountDirsAndFiles(const fs::path& folder) { return Walk(folder, true); }
    /// The same without reporting folders.
    bool CountFiles(const fs::path& folder) { return Walk(folder, false); }

    bool bSubFolders = true;
    /// Otherwise a mount point is reported, but not entered.
    bool bCrossMounts = false;

protected:
    /// `dwCur` counts the entries of this walk from 1.
    virtual bool OnCount(const FileInfo& entry, std::uint64_t dwCur);
    virtual bool OnDirIn(const std::string& /*folder*/) { return true; }
    virtual bool OnDirOut(const std::string& /*folder*/) { return true; }
    virtual bool OnUnreadable(const std::string& /*folder*/) { return true; }

    TLSOwner* const m_pLSOwner;

private:
    bool Walk(const fs::path& folder, bool withFolders);
    bool WalkOpen(const FileDescriptor& folder, const std::vector<std::string>& names, const std::string& path);
    bool Enter(const FileDescriptor& parent, const FileInfo& folder);

    Visitor m_onCount;
    bool m_withFolders = true;
    std::uint64_t m_count = 0;
};

enum class ShellFolder { Desktop = 11, Documents = 13, Drives = 17 };

namespace TShellAPI {
/// The user's folder of that kind, else the home folder. Empty for the drives, which are no folder here.
fs::path GetShellFolder(ShellFolder kind);
/// The items of the desktop's trash under the home folder, and the notes that say where they came from and how
/// large they were.
std::vector<fs::path> GetRecycleBinFiles();
} // namespace TShellAPI

namespace TLSFile {
/// True only when both are regular files and every byte has been found equal.
bool CompareFile(TLSOwner* owner, const fs::path& first, const fs::path& second, const ByteProgress& progress = {});
} // namespace TLSFile

namespace TLSTools {
/// Whether it lies below the suite's own temporary folder.
bool IsTempPath(const fs::path& path);
/// Whether it lies in one of the system's folders, such as /usr or /etc.
bool IsWindowsPath(std::string_view path);
/// The deepest folder that holds all the paths; a folder holds itself. Empty without paths.
fs::path GetRootDir(const std::vector<std::string>& paths);
} // namespace TLSTools

} // namespace suite
