#pragma once

#include "qexpgui/file_records.h"
#include "suite/filesystem.h"
#include "suite/owner.h"
#include "suite/secret.h"

#include <functional>
#include <memory>
#include <utility>

namespace suite {

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    ~FileDescriptor();

    FileDescriptor& operator=(FileDescriptor other) noexcept
    {
        std::swap(m_descriptor, other.m_descriptor);
        return *this;
    }

    int Get() const { return m_descriptor; }
    explicit operator bool() const { return m_descriptor >= 0; }

    // Both go on after interruptions and short transfers, and leave errno set when they fail.
    bool WriteAll(std::string_view bytes) const;
    /// Fewer bytes than the buffer holds means the end of the file.
    std::optional<std::size_t> Read(std::span<char> buffer) const;

private:
    int m_descriptor = -1;
};

/// Opens a regular file for reading. A device or a FIFO is refused, so this never blocks.
FileDescriptor OpenRegularFile(TLSOwner* owner, const fs::path& path);

enum class Existing { Replace, Keep };

/// Within one file system, and without a sync. Leaves errno set when it fails.
bool RenameFile(const fs::path& source, const fs::path& target, Existing existing);

/// A file that appears under its name, with mode 0600, only when it is whole and on the disk.
/// A full disk, a kill or a missing `Commit` leaves whatever had that name before.
class AtomicFile {
public:
    AtomicFile(TLSOwner* owner, fs::path target);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    /// False once any step has failed.
    explicit operator bool() const { return static_cast<bool>(m_file); }
    int Descriptor() const { return m_file.Get(); }
    const FileDescriptor& File() const { return m_file; }

    bool Write(std::string_view bytes);
    /// With Existing::Keep it fails when the name is taken.
    bool Commit(Existing existing = Existing::Replace);

private:
    friend class AtomicBatch;
    enum class Sync { Here, ByCaller };

    /// With Sync::ByCaller, the caller has synced the content and syncs the name.
    bool Commit(Existing existing, Sync sync);
    bool Abandon();

    TLSOwner* m_owner;
    fs::path m_target;
    fs::path m_temporary; ///< Empty while the file has no name at all.
    FileDescriptor m_file;
};

/// Atomic files that are committed together: one sync for the content of them all, then their names, then one sync
/// for the names. For many small files that is many times quicker than a commit of each, and a kill still leaves each
/// of them either whole or absent.
class AtomicBatch {
public:
    explicit AtomicBatch(TLSOwner* owner) : m_owner(owner) {}
    AtomicBatch(const AtomicBatch&) = delete;
    AtomicBatch& operator=(const AtomicBatch&) = delete;

    /// Takes a file whose content is written, and commits the batch once it holds as many files as it can keep open.
    bool Add(std::unique_ptr<AtomicFile> file, Existing existing);
    /// Commits the files in the order they came, up to the first that fails. The rest are dropped.
    bool Commit();
    /// The targets committed so far.
    const std::vector<fs::path>& Committed() const { return m_committed; }

private:
    TLSOwner* m_owner;
    std::vector<std::pair<std::unique_ptr<AtomicFile>, Existing>> m_files;
    std::uint64_t m_bytes = 0;
    std::uint64_t m_device = 0; ///< The file system of the files that wait.
    std::vector<fs::path> m_committed;
};

/// The drafts of `target` that an AtomicFile has left beside it, when it was killed before its rename: whole copies of
/// an earlier or a lost content. Also the drafts of earlier versions, which did not name their target, once they are
/// too old to belong to a write that still runs.
std::vector<fs::path> LeftoverDraftsOf(const fs::path& target);

/// Told the bytes done and the bytes in all; returns false to cancel.
using ByteProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

/// True for a name that can only mean one entry of a folder: not empty, "." or "..", no '/' and no control character.
bool IsPlainFileName(std::string_view name);

/// Whether `path` is `folder` or lies below it, by their names alone.
bool IsWithin(const fs::path& path, const fs::path& folder);

namespace TLSFile {

bool FileExists(const fs::path& path);
bool DirExist(const fs::path& path);
/// Makes the folder and those above it.
bool CreateDir(TLSOwner* owner, const fs::path& path);
std::optional<std::uint64_t> FileSize(const fs::path& path);
std::optional<TLSFilAttr> GetFilAttr(const fs::path& path);
/// The file's own permission bits allow nobody to write.
bool IsReadOnlyFlag(const fs::path& path);
/// The suite's own, private temporary folder.
fs::path GetTmpPth();

/// The whole of a regular file. One larger than `limit` is refused.
std::optional<Secret> ReadFile(TLSOwner* owner, const fs::path& path, std::size_t limit = 256 << 20);
/// Writes an AtomicFile.
bool WriteFile(TLSOwner* owner, const fs::path& path, std::string_view bytes, Existing existing = Existing::Replace);
/// Copies through an AtomicFile, with the source's permissions and times. Refuses to copy a file onto itself.
bool CpyFile(TLSOwner* owner, const fs::path& source, const fs::path& target, Existing existing = Existing::Keep,
             const ByteProgress& progress = {});
/// Never replaces. Between file systems it copies, and removes the source last.
bool MovFile(TLSOwner* owner, const fs::path& source, const fs::path& target);

} // namespace TLSFile

namespace TLSTools {
/// The file, or for a missing one its folder, cannot be written by this process.
bool IsWriteProtected(const fs::path& path);
/// Compares without regard to case; `extension` has its dot.
bool IsExtension(const fs::path& path, std::string_view extension);
/// Leaves out the characters that file names should not hold.
std::string RmvSonderzeichenInFileName(std::string_view name);
} // namespace TLSTools

} // namespace suite
