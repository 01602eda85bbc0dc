#include "logon_fixture.h"

#include "suite/logon.h"

#include <netinet/in.h>

#include <regex>

namespace tests {
namespace {

/// Answers "GET /DATA/LOGON/<name>" with the file of that name in its folder.
class AccountServer {
public:
    explicit AccountServer(fs::path folder) : m_folder(std::move(folder))
    {
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        socklen_t size = sizeof address;
        EXPECT_TRUE(bind(m_socket.Get(), generic, size) == 0 && listen(m_socket.Get(), 4) == 0 &&
                    getsockname(m_socket.Get(), generic, &size) == 0);
        port = ntohs(address.sin_port);
        m_thread = std::jthread([this] {
            while (const FileDescriptor client{accept(m_socket.Get(), nullptr, nullptr)})
                Answer(client);
        });
    }

    ~AccountServer() { shutdown(m_socket.Get(), SHUT_RDWR); }

    int port = 0;

private:
    void Answer(const FileDescriptor& client) const
    {
        char request[4096] = {};
        recv(client.Get(), request, sizeof request - 1, 0);
        std::cmatch name;
        std::regex_search(request, name, std::regex("GET /DATA/LOGON/(\\S+)"));
        TLSOwner reader;
        const auto body = TLSFile::ReadFile(&reader, m_folder / name.str(1));
        client.WriteAll(Format("HTTP/1.0 %s\r\n\r\n%s", body ? "200 OK" : "404 Not Found", body ? body->View() : "no"));
    }

    fs::path m_folder;
    FileDescriptor m_socket{socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    std::jthread m_thread;
};

using LogonDownload = TokenFixture;

TEST_F(LogonDownload, TheServerHandsOutAndWithdrawsKeyFilesButStartsNothing)
{
    Plug();
    Enrol();
    const fs::path keyFile = KeyFile(), served = Path("server") / keyFile.filename();
    const std::string content = ReadFile(keyFile);
    const AccountServer server(Path("server"));
    TKorvexReg::ZEZSetRegOpt(&owner, Hive::Machine, "CRYPT", "ADMINISTRATION", true);
    TKorvexReg::ZEZSetRegVal(&owner, Hive::Machine, "CRYPT", "ADMINISTRATIONS_MODE", "2");
    Write(&owner, kLogonAccountServer, Format("127.0.0.1:%d", server.port));
    const auto logsOn = [this](const Script& script = {}) {
        return Run(Window(LS_OPT_NORMAL_LOGON), script) && !abort;
    };

    for (const char* useless : {"", "<html>Welcome to our hotel</html>"}) {
        WriteFile(served, useless);
        EXPECT_TRUE(logsOn());
    }

    fs::remove(keyFile);
    WriteFile(served,
              std::regex_replace(content, std::regex("<Accounts>"),
                                 "<Jobs><Job account='ANYCLIENT/alice' program='/bin/true'/></Jobs><Accounts>"));
    EXPECT_TRUE(logsOn());
    EXPECT_THAT(ReadFile(keyFile), Not(HasSubstr("<Job")));

    WriteFile(fs::path(served).replace_extension(".rmv"), "withdrawn");
    EXPECT_FALSE(logsOn([](User& me) { EXPECT_THAT(me.Answer("btnNein"), HasSubstr("no logon account yet")); }));
    EXPECT_TRUE(fs::is_empty(keyFile.parent_path()));
}

} // namespace
} // namespace tests
