#include "runtime/tracks/databases.h"
#include "suite/texts/common.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace suite;

namespace runtime {
namespace {

constexpr std::size_t kLargestDatabase = 1 << 30;

/// Every failure throws.
class Connection {
public:
    explicit Connection(const char* name)
    {
        sqlite3* opened = nullptr;
        const int result = sqlite3_open_v2(name, &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
        m_connection.reset(opened);
        Check(result);
    }

    operator sqlite3*() const { return m_connection.get(); }

    void Run(const std::string& sql) const { Check(sqlite3_exec(*this, sql.c_str(), nullptr, nullptr, nullptr)); }

    bool HasTable(const char* table) const
    {
        return sqlite3_table_column_metadata(*this, "main", table, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr) == SQLITE_OK;
    }

    void Check(int result) const
    {
        if (result != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(*this));
    }

private:
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> m_connection{nullptr, sqlite3_close};
};

/// Moves what the journal holds into the file itself. The journal stays, to be wiped rather than just deleted.
void Settle(const fs::path& path)
{
    const Connection file(path.c_str());
    file.Check(sqlite3_db_config(file, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr));
    // Keeps the lock until the file is closed, and fails while anybody else has it open in earnest.
    file.Run("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT");
    file.Check(sqlite3_wal_checkpoint_v2(file, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr));
}

/// The database after the steps; empty when they have found nothing to delete.
std::optional<Secret> Cleaned(const Secret& content, std::span<const SqlStep> steps)
{
    constexpr std::size_t kJournalModeBytes = 18;
    const Connection copy(":memory:");
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(content.Size()));
    if (!bytes)
        throw std::bad_alloc();
    std::memcpy(bytes, content.CStr(), content.Size());
    std::memset(bytes + kJournalModeBytes, 1, 2); // Memory has no write-ahead log. The browser switches it on again.
    copy.Check(sqlite3_deserialize(copy, "main", bytes, content.Size(), content.Size(),
                                   SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE));

    copy.Run("PRAGMA temp_store = MEMORY; PRAGMA secure_delete = ON; SELECT count(*) FROM sqlite_master");
    for (const SqlStep& step : steps)
        if (copy.HasTable(step.table))
            copy.Run(step.sql ? step.sql : Format("DELETE FROM %s", step.table));
    if (sqlite3_total_changes64(copy) == 0)
        return std::nullopt;
    copy.Run("VACUUM");

    sqlite3_int64 size = 0;
    const unsigned char* cleaned = sqlite3_serialize(copy, "main", &size, SQLITE_SERIALIZE_NOCOPY);
    if (!cleaned)
        throw std::bad_alloc();
    return Secret({reinterpret_cast<const char*>(cleaned), static_cast<std::size_t>(size)});
}

bool WipeJournals(TLSOwner* owner, const fs::path& path, int level, const RemovalOptions& options)
{
    return std::ranges::all_of(std::array{"-wal", "-shm", "-journal"}, [&](const char* suffix) {
        return TLSFile::RmvFile(owner, path.native() + suffix, level, options);
    });
}

bool Replace(TLSOwner* owner, const fs::path& path, const Secret& content, int level, const RemovalOptions& options)
{
    const FileDescriptor old(open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!old || fstat(old.Get(), &status) != 0)
        return FailSystem(owner, path.native());
    if (level > 0 && status.st_nlink > 1)
        return Fail(owner, Format(XLS_ERR_FURTHER_HARD_LINKS, path.native()));
    // No cancel from here on: the old file has no name any more, so nobody could finish the job later.
    return TLSFile::WriteFile(owner, path, content.View()) &&
           (OverwriteFile(old, level, {.fast = options.fast}) || FailSystem(owner, path.native()));
}

} // namespace

bool WipeWithJournals(TLSOwner* owner, const fs::path& path, int level, const RemovalOptions& options)
{
    return WipeJournals(owner, path, level, options) && TLSTree::DoRemoveDirs(owner, path, level, options);
}

bool CleanDatabase(TLSOwner* owner, const fs::path& path, std::span<const SqlStep> steps, int level,
                   const RemovalOptions& options)
try {
    if (!OpenRegularFile(owner, path))
        return false;
    Settle(path);
    if (!WipeJournals(owner, path, level, options))
        return false;
    const auto content = TLSFile::ReadFile(owner, path, kLargestDatabase);
    if (!content)
        return false;
    const auto cleaned = content->Empty() ? std::nullopt : Cleaned(*content, steps);
    return !cleaned || Replace(owner, path, *cleaned, level, options);
} catch (const std::runtime_error& error) {
    return Fail(owner, Format("%s: %s", path.native(), error.what()));
}

} // namespace runtime
