#include "runtime/registry/database.h"

#include "suite/files.h"
#include "suite/machine.h"
#include "suite/scope.h"
#include "suite/texts/common.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>

using namespace suite;

namespace runtime {
namespace {

constexpr int kBusyTimeOutMs = 20'000;

std::unique_ptr<Database> OpenRegistry(const fs::path& path)
{
    // Two processes that both switch a new file to write-ahead logging would not wait for each other.
    const FileDescriptor folder(open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    flock(folder.Get(), LOCK_EX);

    // Reading a FIFO or a device would wait for ever, or have effects of its own.
    if (struct stat status{}; stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        throw std::runtime_error("it is not a regular file");
    // Created here so that it is private; SQLite gives its side files the same mode.
    mknod(path.c_str(), S_IFREG | 0600, 0);

    // A damaged file is refused as it is. The check cannot write: closing a connection that can would fold the
    // file's log into it.
    if (const auto check = Database(path, Database::Access::ReadOnly).Run("PRAGMA quick_check(1)");
        check.at(0).at(0) != "ok")
        throw std::runtime_error(check[0][0]);
    auto database = std::make_unique<Database>(path);
    database->Run("PRAGMA journal_mode = WAL");
    database->Run("PRAGMA synchronous = NORMAL");
    database->Run("PRAGMA secure_delete = ON");
    database->Run("CREATE TABLE IF NOT EXISTS registry(hive TEXT NOT NULL, key TEXT NOT NULL COLLATE NOCASE, "
                  "name TEXT NOT NULL COLLATE NOCASE, value TEXT NOT NULL, listed INTEGER NOT NULL DEFAULT 0)");
    database->Run("CREATE UNIQUE INDEX IF NOT EXISTS by_name ON registry(hive, key, name) WHERE listed = 0");
    database->Run("CREATE INDEX IF NOT EXISTS by_key ON registry(hive, key)");
    return database;
}

} // namespace

void Database::Close::operator()(sqlite3* connection) const
{
    sqlite3_close(connection);
}

void Database::Close::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

Database::Database(const fs::path& path, Access access)
{
    sqlite3* connection = nullptr;
    const int result = sqlite3_open_v2(
        path.c_str(), &connection, access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
    m_connection.reset(connection);
    if (result != SQLITE_OK)
        Throw();
    sqlite3_busy_timeout(connection, kBusyTimeOutMs);
}

std::vector<Database::Row> Database::Run(std::string_view sql, std::initializer_list<std::string_view> parameters)
{
    sqlite3_stmt* statement = Prepared(sql);
    const Finally reset([&] { sqlite3_reset(statement); });
    for (int index = 0; const std::string_view text : parameters)
        if (sqlite3_bind_text64(statement, ++index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                                SQLITE_UTF8) != SQLITE_OK)
            Throw();

    std::vector<Row> rows;
    for (int step = sqlite3_step(statement); step != SQLITE_DONE; step = sqlite3_step(statement)) {
        if (step != SQLITE_ROW)
            Throw();
        Row& row = rows.emplace_back();
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            row.emplace_back(text, text + sqlite3_column_bytes(statement, column));
        }
    }
    return rows;
}

bool Database::InTransaction() const
{
    return sqlite3_get_autocommit(m_connection.get()) == 0;
}

sqlite3_stmt* Database::Prepared(std::string_view sql)
{
    if (const auto known = m_statements.find(sql); known != m_statements.end())
        return known->second.get();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_connection.get(), sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK)
        Throw();
    m_statements[std::string(sql)].reset(statement);
    return statement;
}

void Database::Throw() const
{
    throw std::runtime_error(sqlite3_errmsg(m_connection.get()));
}

bool WithRegistry(TLSOwner* owner, const std::function<void(Database&)>& use)
{
    struct Connection {
        std::recursive_mutex mutex;
        fs::path path;
        std::unique_ptr<Database> database;
    };
    static Connection& connection = *new Connection; // Never destroyed: other threads may use it during exit.

    const fs::path path = SuiteHome() / "registry.db";
    const std::scoped_lock lock(connection.mutex);
    try {
        if (connection.path != path) {
            connection.database = OpenRegistry(path);
            connection.path = path;
        }
        use(*connection.database);
        return true;
    } catch (const std::runtime_error& error) {
        return Fail(owner, Format(XLS_ERR_SETTINGS_UNUSABLE, path.native(), error.what()));
    }
}

} // namespace runtime
