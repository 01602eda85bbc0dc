#include "suite/files.h"

#include "suite/clock.h"
#include "suite/machine.h"
#include "suite/texts/common.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace suite {
namespace {

std::optional<struct stat> StatusOf(const fs::path& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? std::optional(status) : std::nullopt;
}

fs::path FolderOf(const fs::path& path)
{
    return path.has_parent_path() ? path.parent_path() : ".";
}

constexpr std::string_view kDraftStart = ".~", kDraftEnd = ".tmp";
constexpr std::size_t kDraftRandomDigits = 16;
/// What a draft's name keeps of its target's name, so that the whole stays within a name's 255 bytes.
constexpr std::size_t kDraftTargetBytes = 255 - kDraftStart.size() - 1 - kDraftRandomDigits - kDraftEnd.size();
/// Drafts of earlier versions did not name their target. One that has lain this long belongs to no running write.
constexpr auto kUnnamedDraftAge = std::chrono::minutes(10);

/// ".~<target's name>.<random>.tmp": named after its target, so that a draft that a kill has left can be found from
/// the target.
fs::path TemporaryBeside(const fs::path& target)
{
    return FolderOf(target) / Format("%s%s.%s%s", kDraftStart, Truncated(target.filename().native(), kDraftTargetBytes),
                                     ToHex(RandomBytes(kDraftRandomDigits / 2).View()), kDraftEnd);
}

bool IsRandomPart(std::string_view text)
{
    return text.size() == kDraftRandomDigits && std::ranges::all_of(text, [](char digit) {
               return (digit >= '0' && digit <= '9') || (digit >= 'A' && digit <= 'F');
           });
}

/// Whether `name` is that of a draft of `targetName`, or of a draft that named no target.
bool IsDraftName(std::string_view name, std::string_view targetName, bool& unnamed)
{
    if (!name.starts_with(kDraftStart) || !name.ends_with(kDraftEnd))
        return false;
    name = name.substr(kDraftStart.size(), name.size() - kDraftStart.size() - kDraftEnd.size());
    unnamed = IsRandomPart(name);
    const std::string_view kept = Truncated(targetName, kDraftTargetBytes);
    return unnamed || (name.size() == kept.size() + 1 + kDraftRandomDigits && name.starts_with(kept) &&
                       name[kept.size()] == '.' && IsRandomPart(name.substr(kept.size() + 1)));
}

void SyncFolderOf(const fs::path& path)
{
    fsync(FileDescriptor(open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)).Get());
}

FILETIME FileTimeOf(const timespec& time)
{
    const FILETIME whole = FromUnixTime(time.tv_sec);
    const auto ticks = (std::uint64_t{whole.dwHighDateTime} << 32 | whole.dwLowDateTime) + time.tv_nsec / 100;
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

} // namespace

bool RenameFile(const fs::path& source, const fs::path& target, Existing existing)
{
    if (existing == Existing::Replace)
        return rename(source.c_str(), target.c_str()) == 0;
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Some network file systems lack the flag; a hard link refuses a taken name just as well.
    return errno == EINVAL && link(source.c_str(), target.c_str()) == 0 && unlink(source.c_str()) == 0;
}

FileDescriptor::~FileDescriptor()
{
    if (m_descriptor < 0)
        return;
    const int error = errno; // The caller may not have reported it yet.
    close(m_descriptor);
    errno = error;
}

bool FileDescriptor::WriteAll(std::string_view bytes) const
{
    while (!bytes.empty()) {
        const ssize_t written = TEMP_FAILURE_RETRY(write(m_descriptor, bytes.data(), bytes.size()));
        if (written < 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

std::optional<std::size_t> FileDescriptor::Read(std::span<char> buffer) const
{
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t count = TEMP_FAILURE_RETRY(read(m_descriptor, buffer.data() + filled, buffer.size() - filled));
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            break;
        filled += count;
    }
    return filled;
}

FileDescriptor OpenRegularFile(TLSOwner* owner, const fs::path& path)
{
    // Merely opening a device can have effects, so look first; and look again, since the name may have changed hands.
    auto status = StatusOf(path);
    FileDescriptor file;
    if (status && S_ISREG(status->st_mode))
        file = FileDescriptor(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file && fstat(file.Get(), &*status) == 0 && S_ISREG(status->st_mode))
        return file;
    if (status && !S_ISREG(status->st_mode))
        Fail(owner, Format(XLS_ERR_NOT_A_REGULAR_FILE, path.native()));
    else
        FailSystem(owner, path.native());
    return {};
}

AtomicFile::AtomicFile(TLSOwner* owner, fs::path target) : m_owner(owner), m_target(std::move(target))
{
    // Where the file system allows it the file has no name yet, so that not even a kill leaves a part of it behind.
    m_file = FileDescriptor(open(FolderOf(m_target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (m_file)
        return;
    m_temporary = TemporaryBeside(m_target);
    m_file = FileDescriptor(open(m_temporary.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600));
    if (!m_file)
        Abandon();
}

AtomicFile::~AtomicFile()
{
    if (!m_temporary.empty())
        unlink(m_temporary.c_str());
}

bool AtomicFile::Write(std::string_view bytes)
{
    return m_file && (m_file.WriteAll(bytes) || Abandon());
}

bool AtomicFile::Commit(Existing existing)
{
    return Commit(existing, Sync::Here);
}

bool AtomicFile::Commit(Existing existing, Sync sync)
{
    if (!m_file)
        return false;
    if (sync == Sync::Here && fsync(m_file.Get()) != 0)
        return Abandon();
    if (m_temporary.empty()) {
        // A link refuses a taken name by itself; a name that is to be replaced needs a draft that a rename replaces it
        // with.
        const fs::path name = existing == Existing::Keep ? m_target : TemporaryBeside(m_target);
        if (linkat(AT_FDCWD, Format("/proc/self/fd/%d", m_file.Get()).c_str(), AT_FDCWD, name.c_str(),
                   AT_SYMLINK_FOLLOW) != 0)
            return Abandon();
        if (existing == Existing::Replace)
            m_temporary = name;
    }
    if (!m_temporary.empty() && !RenameFile(m_temporary, m_target, existing))
        return Abandon();
    m_temporary.clear();
    m_file = {};
    if (sync == Sync::Here)
        SyncFolderOf(m_target);
    return true;
}

bool AtomicFile::Abandon()
{
    m_file = {};
    return FailSystem(m_owner, m_target.native());
}

bool AtomicBatch::Add(std::unique_ptr<AtomicFile> file, Existing existing)
{
    // Each file keeps a descriptor open until the commit, and the process needs others besides.
    static const std::size_t largest = [] {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        return std::clamp<std::size_t>(limit.rlim_cur / 4, 1, 4096);
    }();
    // Large files gain nothing here, and their writeback is better not held up.
    constexpr std::uint64_t kLargestBytes = 64 << 20;
    struct stat status {};
    fstat(file->Descriptor(), &status);
    // One sync serves one file system: a file on another commits those before it first.
    if (!m_files.empty() && status.st_dev != m_device && !Commit())
        return false;
    m_device = status.st_dev;
    m_bytes += status.st_size;
    m_files.emplace_back(std::move(file), existing);
    return (m_files.size() < largest && m_bytes < kLargestBytes) || Commit();
}

bool AtomicBatch::Commit()
{
    auto files = std::exchange(m_files, {});
    m_bytes = 0;
    if (files.empty())
        return true;
    AtomicFile& first = *files.front().first;
    const auto sync = files.size() == 1 ? AtomicFile::Sync::Here : AtomicFile::Sync::ByCaller;
    if (sync == AtomicFile::Sync::ByCaller && syncfs(first.Descriptor()) != 0)
        return first.Abandon();
    const fs::path where = FolderOf(first.m_target);
    const FileDescriptor folder(open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    bool all = true;
    for (auto& [file, existing] : files) {
        if (!(all = file->Commit(existing, sync)))
            break;
        m_committed.push_back(file->m_target);
    }
    // Also after a failure: the names that were given must not be lost.
    return (sync == AtomicFile::Sync::Here || syncfs(folder.Get()) == 0 || FailSystem(m_owner, where.native())) && all;
}

std::vector<fs::path> LeftoverDraftsOf(const fs::path& target)
{
    std::vector<fs::path> drafts;
    std::error_code error;
    const std::string targetName = target.filename().native();
    const auto now = fs::file_time_type::clock::now();
    for (const fs::directory_entry& entry : fs::directory_iterator(FolderOf(target), error)) {
        bool unnamed = false;
        if (!IsDraftName(entry.path().filename().native(), targetName, unnamed) || !entry.is_regular_file(error) ||
            entry.is_symlink(error))
            continue;
        if (!unnamed || now - entry.last_write_time(error) >= kUnnamedDraftAge)
            drafts.push_back(entry.path());
    }
    return drafts;
}

bool IsPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == name.npos && !HasControlCharacter(name);
}

bool IsWithin(const fs::path& path, const fs::path& folder)
{
    const auto withSeparator = [](const fs::path& any) { return (any / "").lexically_normal().native(); };
    return !folder.empty() && withSeparator(path).starts_with(withSeparator(folder));
}

namespace TLSFile {

bool FileExists(const fs::path& path)
{
    const auto status = StatusOf(path);
    return status && !S_ISDIR(status->st_mode);
}

bool DirExist(const fs::path& path)
{
    const auto status = StatusOf(path);
    return status && S_ISDIR(status->st_mode);
}

bool CreateDir(TLSOwner* owner, const fs::path& path)
{
    std::error_code error;
    fs::create_directories(path, error);
    return !error || FailSystem(owner, path.native(), error.value());
}

std::optional<std::uint64_t> FileSize(const fs::path& path)
{
    const auto status = StatusOf(path);
    return status ? std::optional<std::uint64_t>(status->st_size) : std::nullopt;
}

std::optional<TLSFilAttr> GetFilAttr(const fs::path& path)
{
    const auto status = StatusOf(path);
    if (!status)
        return std::nullopt;
    return TLSFilAttr{.dwAttributes = status->st_mode,
                      .bDirectory = S_ISDIR(status->st_mode),
                      .ftCreation = FileTimeOf(status->st_ctim),
                      .ftLastAccess = FileTimeOf(status->st_atim),
                      .ftLastWrite = FileTimeOf(status->st_mtim),
                      .dwSizeLow = static_cast<DWORD>(status->st_size),
                      .dwSizeHigh = static_cast<DWORD>(status->st_size >> 32)};
}

bool IsReadOnlyFlag(const fs::path& path)
{
    const auto status = StatusOf(path);
    return status && (status->st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

fs::path GetTmpPth()
{
    return SuiteFolder("tmp");
}

std::optional<Secret> ReadFile(TLSOwner* owner, const fs::path& path, std::size_t limit)
{
    const FileDescriptor file = OpenRegularFile(owner, path);
    if (!file)
        return std::nullopt;
    struct stat status {};
    fstat(file.Get(), &status);
    if (static_cast<std::uint64_t>(status.st_size) > limit) {
        FailSystem(owner, path.native(), EFBIG);
        return std::nullopt;
    }
    Secret content;
    content.Resize(status.st_size);
    const auto count = file.Read({content.Data(), content.Size()});
    if (!count) {
        FailSystem(owner, path.native());
        return std::nullopt;
    }
    content.Resize(*count);
    return content;
}

bool WriteFile(TLSOwner* owner, const fs::path& path, std::string_view bytes, Existing existing)
{
    AtomicFile file(owner, path);
    return file.Write(bytes) && file.Commit(existing);
}

bool CpyFile(TLSOwner* owner, const fs::path& source, const fs::path& target, Existing existing,
             const ByteProgress& progress)
{
    if (std::error_code ignored; fs::equivalent(source, target, ignored))
        return Fail(owner, Format(XLS_ERR_COPY_ONTO_ITSELF, source.native()));
    const FileDescriptor input = OpenRegularFile(owner, source);
    if (!input)
        return false;
    struct stat status {};
    fstat(input.Get(), &status);

    AtomicFile output(owner, target);
    Secret buffer;
    buffer.Resize(1 << 20);
    for (std::uint64_t done = 0;;) {
        const auto count = input.Read({buffer.Data(), buffer.Size()});
        if (!count)
            return FailSystem(owner, source.native());
        if (!output.Write(buffer.View().substr(0, *count)))
            return false;
        if (*count == 0)
            break;
        done += *count;
        if (progress && !progress(done, status.st_size))
            return FailCancelled(owner);
    }
    const timespec times[] = {status.st_atim, status.st_mtim};
    fchmod(output.Descriptor(), status.st_mode & 0777);
    futimens(output.Descriptor(), times);
    return output.Commit(existing);
}

bool MovFile(TLSOwner* owner, const fs::path& source, const fs::path& target)
{
    if (RenameFile(source, target, Existing::Keep)) {
        SyncFolderOf(target);
        return true;
    }
    if (errno != EXDEV)
        return FailSystem(owner, errno == EEXIST ? target.native() : source.native());
    return CpyFile(owner, source, target) && (unlink(source.c_str()) == 0 || FailSystem(owner, source.native()));
}

} // namespace TLSFile

bool TLSTools::IsWriteProtected(const fs::path& path)
{
    return access((StatusOf(path) ? path : FolderOf(path)).c_str(), W_OK) != 0;
}

bool TLSTools::IsExtension(const fs::path& path, std::string_view extension)
{
    return EqualsNoCase(path.extension().native(), extension);
}

std::string TLSTools::RmvSonderzeichenInFileName(std::string_view name)
{
    std::string result(name);
    std::erase_if(result, [](const char& c) { return HasControlCharacter({&c, 1}) || std::strchr("/\\:*?\"<>|", c); });
    return result;
}

} // namespace suite
