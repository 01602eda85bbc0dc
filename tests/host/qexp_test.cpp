#include "suite/machine.h"
#include "support/fixture.h"

#include <sqlite3.h>
#include <sys/stat.h>

namespace tests {
namespace {

class Qexp : public Fixture {
protected:
    /// A registry whose last change is still in its log, and one of whose pages is damaged.
    void WriteDamagedRegistryWithLog(const fs::path& registry);
};

TEST_F(Qexp, ExplainsItselfAndRefusesNonsense)
{
    const auto help = RunProgram({"qexp", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(help.output, HasSubstr("logon-data"));
    EXPECT_EQ(RunProgram({"qexp", "no-such-dialog"}).code, 2);
    EXPECT_EQ(RunProgram({"qexp", "logon-data", "--no-such-option"}).code, 2);
}

TEST_F(Qexp, WithoutADisplayItFailsInsteadOfAborting)
{
    const auto [code, output] = RunProgram({"env", "-u", "QT_QPA_PLATFORM", "qexp", "logon-data"});
    EXPECT_EQ(code, 2);
    EXPECT_THAT(output, HasSubstr("No display"));
}

void Qexp::WriteDamagedRegistryWithLog(const fs::path& registry)
{
    const fs::path original = registry.parent_path() / "original.db";
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(original.c_str(), &database), SQLITE_OK);
    const auto sql = [&](const char* statement) {
        ASSERT_EQ(sqlite3_exec(database, statement, nullptr, nullptr, nullptr), SQLITE_OK);
    };
    sql("PRAGMA journal_mode = WAL");
    sql("CREATE TABLE registry(hive, key, name, value, listed)");
    sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO registry SELECT 'HKCU', 'KEY', i, printf('%.100c', 'x'), 0 FROM n");
    sql("PRAGMA wal_checkpoint(TRUNCATE)");
    sql("INSERT INTO registry VALUES ('HKCU', 'KEY', 'last', 'only in the log', 0)");
    fs::copy_file(original, registry);
    fs::copy_file(original.native() + "-wal", registry.native() + "-wal");
    sqlite3_close(database);
    std::string bytes = ReadFile(registry);
    std::fill_n(bytes.begin() + 8192, 3000, '\x55');
    WriteFile(registry, bytes);
}

TEST_F(Qexp, DamagedStateIsReportedAndLeftAsItIs)
{
    const std::pair<const char*, const char*> damages[] = {
        {"registry.db", "This is no database, but it may be somebody's only copy of something."},
        {"machine.ini", "administrator yes"},
        {"machine.ini", "[machine]\nadministrator = perhaps"},
        {"machine.ini", "[drive E]\nfolder = relative"},
        {"root/UserConfig.XML", "<UserConfig><Pages bGeneral=\"NO\"/>"},
    };
    // Without a display: where there is one, a box shows the same.
    const Arguments qexp{"env", "-u", "QT_QPA_PLATFORM", "timeout", "60", "qexp", "logon-data"};
    for (const auto& [name, content] : damages) {
        const fs::path file = WriteFile(SuiteHome() / name, content);
        const auto [code, output] = RunProgram(qexp);
        EXPECT_EQ(code, 2) << content;
        EXPECT_THAT(output, HasSubstr(name));
        EXPECT_EQ(ReadFile(file), content);
        fs::remove(file);
    }

    // The window that could not be opened is named in words.
    const fs::path machine = WriteFile(SuiteHome() / "machine.ini", "administrator yes");
    const auto settings = RunProgram({"env", "-u", "QT_QPA_PLATFORM", "timeout", "60", "qexp", "settings"});
    EXPECT_EQ(settings.code, 2);
    EXPECT_THAT(settings.output, HasSubstr("Could not open the settings window (STA_DoInputCryptProp)!"));
    fs::remove(machine);

    const fs::path registry = SuiteHome() / "registry.db";
    WriteDamagedRegistryWithLog(registry);
    const std::string database = ReadFile(registry), log = ReadFile(registry.native() + "-wal");
    const auto [code, output] = RunProgram(qexp);
    EXPECT_EQ(code, 2);
    EXPECT_THAT(output, HasSubstr("registry.db cannot be used"));
    EXPECT_EQ(ReadFile(registry), database) << "The log was folded into a file that was refused.";
    EXPECT_EQ(ReadFile(registry.native() + "-wal"), log);
}

TEST_F(Qexp, WhatIsNoRegularFileIsRefusedWithoutWaiting)
{
    const Arguments qexp{"env", "-u", "QT_QPA_PLATFORM", "timeout", "20", "qexp", "logon-data"};
    for (const fs::path& fifo : {TKorvexReg::ZEZGetKorvexRootPath() / "UserConfig.XML", SuiteHome() / "registry.db",
                                 SuiteHome() / "machine.ini"}) {
        SCOPED_TRACE(fifo.native());
        fs::create_directories(fifo.parent_path());
        for (const char* side : {"", "-wal", "-shm"})
            fs::remove(fifo.native() + side);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const auto [code, output] = RunProgram(qexp);
        EXPECT_EQ(code, 2) << output; // Not 124, from timeout.
        EXPECT_THAT(output,
                    HasSubstr(fifo.filename() == "UserConfig.XML" ? "is damaged: it is a FIFO" : "not a regular file"));
        EXPECT_TRUE(fs::is_fifo(fifo));
        fs::remove(fifo);
    }
}

} // namespace
} // namespace tests
