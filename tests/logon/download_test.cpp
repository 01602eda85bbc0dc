#include "logon_fixture.h"

#include "suite/logon.h"
#include "support/servers.h"

#include <regex>

namespace tests {
namespace {

class LogonDownload : public TokenFixture {
protected:
    LogonDownload()
    {
        TKorvexReg::ZEZSetRegOpt(&owner, Hive::Machine, "CRYPT", "ADMINISTRATION", true);
        TKorvexReg::ZEZSetRegVal(&owner, Hive::Machine, "CRYPT", "ADMINISTRATIONS_MODE", "2");
        Write(&owner, kLogonAccountServer, server.Address("").substr(std::strlen("://")));
    }

    fs::path Served(const fs::path& keyFile) const { return Path("server/DATA/LOGON") / keyFile.filename(); }
    bool LogsOn(const Script& script = {}) { return Run(Window(LS_OPT_NORMAL_LOGON), script) && !abort; }

    const LoopbackServer server = HttpServer([this](const std::string& path) {
        const fs::path file = Path("server" + path);
        return Exists(file) ? HttpOk(ReadFile(file)) : "HTTP/1.0 404 Not Found\r\n\r\nno";
    });
};

TEST_F(LogonDownload, TheServerHandsOutAndWithdrawsKeyFilesButStartsNothing)
{
    Plug();
    Enrol();
    const fs::path keyFile = KeyFile(), served = Served(keyFile);
    const std::string content = ReadFile(keyFile);
    Write(&owner, kAutoChangePass, true); // It must not ask: the download would bring the old password back.

    for (const char* useless : {"", "<html>Welcome to our hotel</html>"}) {
        WriteFile(served, useless);
        EXPECT_TRUE(LogsOn());
    }

    fs::remove(keyFile);
    WriteFile(served,
              std::regex_replace(content, std::regex("<Accounts>"),
                                 "<Jobs><Job account='ANYCLIENT/alice' program='/bin/true'/></Jobs><Accounts>"));
    EXPECT_TRUE(LogsOn());
    EXPECT_THAT(ReadFile(keyFile), Not(HasSubstr("<Job")));

    WriteFile(fs::path(served).replace_extension(".rmv"), "withdrawn");
    EXPECT_FALSE(LogsOn([](User& me) { EXPECT_THAT(me.Answer("btnNein"), HasSubstr("no logon account yet")); }));
    EXPECT_TRUE(fs::is_empty(keyFile.parent_path()));
}

TEST_F(LogonDownload, AWithdrawnStickIsRefusedThoughItCarriesItsKeyFile)
{
    PlugStick();
    Enrol();
    WriteFile(Served(KeyFile()).replace_extension(".rmv"), "withdrawn");
    EXPECT_FALSE(LogsOn([](User& me) { EXPECT_THAT(me.Dismiss(), HasSubstr("is locked")); }));
}

} // namespace
} // namespace tests
