#pragma once

#include "suite/filesystem.h"
#include "suite/owner.h"

#include <functional>
#include <map>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace runtime {

/// One SQLite connection. Every failure throws std::runtime_error.
class Database {
public:
    using Row = std::vector<std::string>;

    enum class Access { ReadWrite, ReadOnly };

    explicit Database(const suite::fs::path& path, Access access = Access::ReadWrite);

    /// Runs one statement with its ?1, ?2, ... bound to `parameters`. Statements are prepared once.
    std::vector<Row> Run(std::string_view sql, std::initializer_list<std::string_view> parameters = {});
    bool InTransaction() const;

private:
    struct Close {
        void operator()(sqlite3* connection) const;
        void operator()(sqlite3_stmt* statement) const;
    };

    sqlite3_stmt* Prepared(std::string_view sql);
    [[noreturn]] void Throw() const;

    std::unique_ptr<sqlite3, Close> m_connection;
    std::map<std::string, std::unique_ptr<sqlite3_stmt, Close>, std::less<>> m_statements;
};

/// Lends the registry's database to `use`, one thread at a time. A failure is recorded and gives false.
bool WithRegistry(TLSOwner* owner, const std::function<void(Database&)>& use);

} // namespace runtime
