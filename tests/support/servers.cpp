#include "support/servers.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <list>

namespace tests {
namespace {

FileDescriptor Listen()
{
    FileDescriptor listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    if (bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener.Get(), 8) != 0)
        throw std::runtime_error("No loopback port is free.");
    return listener;
}

int PortOf(const FileDescriptor& listener)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(listener.Get(), reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

FileDescriptor Accept(const FileDescriptor& listener)
{
    return FileDescriptor(accept4(listener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
}

void Send(const FileDescriptor& peer, std::string_view bytes)
{
    send(peer.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

/// Empty for an empty line, and when the peer has gone.
std::string ReadLine(const FileDescriptor& peer)
{
    std::string line;
    for (char c = 0; peer.Read({&c, 1}) == 1u && c != '\n';)
        if (c != '\r')
            line += c;
    return line;
}

class FtpConversation {
public:
    FtpConversation(const FileDescriptor& peer, fs::path root, FtpOptions options)
        : m_peer(peer), m_root(std::move(root)), m_options(std::move(options))
    {
        Send(m_peer, "220 Ready\r\n");
        for (std::string line; !(line = ReadLine(m_peer)).empty();) {
            const std::size_t blank = std::min(line.find(' '), line.size());
            Send(m_peer, Answer(line.substr(0, blank), line.substr(std::min(blank + 1, line.size()))) + "\r\n");
        }
    }

private:
    std::string Answer(const std::string& verb, const std::string& argument)
    {
        const fs::path inside = (m_folder / argument).lexically_normal();
        const fs::path path = m_root / inside.relative_path();
        std::error_code ignored;
        if (verb == "USER")
            return m_user = argument, "331 Password";
        if (verb == "PASS")
            return (m_options.user.empty() || m_user == m_options.user) &&
                           (m_options.password.empty() || argument == m_options.password)
                       ? "230 Welcome"
                       : "530 Wrong";
        if (verb == "PWD")
            return "257 \"/\"";
        if (verb == "TYPE" || verb == "QUIT")
            return "200 Yes";
        if (verb == "CWD")
            return fs::is_directory(path) ? m_folder = inside, "250 Yes" : "550 No";
        if (verb == "EPSV")
            return Format("229 Passive (|||%d|)", PortOf(m_data = Listen()));
        if (verb == "LIST" || (verb == "MLSD" && m_options.knowsMlsd))
            return Deliver(Listing(path, verb == "MLSD"));
        if (verb == "RETR") {
            TLSOwner owner;
            const auto content = TLSFile::ReadFile(&owner, path);
            return content ? Deliver(content->View()) : "550 No";
        }
        if (verb == "STOR")
            return Store(path);
        if (verb == "MKD")
            return fs::create_directory(path, ignored) ? "257 Made" : "550 No";
        if (verb == "RNFR")
            return m_renamed = path, "350 To what?";
        if (verb == "RNTO")
            return std::rename(m_renamed.c_str(), path.c_str()) == 0 ? "250 Yes" : "550 No";
        if (verb == "DELE" || verb == "RMD")
            return fs::is_directory(path) == (verb == "RMD") && fs::remove(path, ignored) ? "250 Yes" : "550 No";
        return "500 Unknown";
    }

    std::string Listing(const fs::path& folder, bool facts) const
    {
        if (m_options.beforeListing)
            m_options.beforeListing(folder);
        std::vector<fs::directory_entry> entries(fs::directory_iterator(folder), {});
        std::ranges::sort(entries);
        std::string text = facts ? "type=cdir; /here\r\n" : "total 1\r\n";
        for (const fs::directory_entry& entry : entries) {
            const bool sub = entry.is_directory();
            const std::uint64_t size = sub ? 0 : entry.file_size();
            const std::string name = entry.path().filename();
            text += facts ? Format("Type=%s;Size=%d;Modify=20240301000000; %s\r\n", sub ? "dir" : "file", size, name)
                          : Format("%srw-r--r--  1 me me %8d Mar  1  2024 %s\r\n", sub ? "d" : "-", size, name);
        }
        return text + m_options.extraListing;
    }

    std::string Deliver(std::string_view bytes)
    {
        Send(m_peer, "150 Here it comes\r\n");
        Send(Accept(m_data), bytes);
        return "226 Done";
    }

    std::string Store(const fs::path& file)
    {
        Send(m_peer, "150 Go ahead\r\n");
        std::string bytes(1 << 20, '\0');
        bytes.resize(Accept(m_data).Read(bytes).value_or(0));
        TLSOwner owner;
        return TLSFile::WriteFile(&owner, file, bytes) ? "226 Done" : "550 No";
    }

    const FileDescriptor& m_peer;
    const fs::path m_root;
    const FtpOptions m_options;
    fs::path m_folder = "/";
    std::string m_user;
    fs::path m_renamed;
    FileDescriptor m_data;
};

} // namespace

LoopbackServer::LoopbackServer(std::function<void(const FileDescriptor&)> serve) : m_listener(Listen())
{
    setenv("no_proxy", "127.0.0.1", 1);
    m_thread = std::jthread([this, serve = std::move(serve)] {
        std::list<FileDescriptor> peers;
        std::vector<std::jthread> threads;
        while (const FileDescriptor& peer = peers.emplace_back(Accept(m_listener)))
            threads.emplace_back([&] {
                serve(peer);
                shutdown(peer.Get(), SHUT_RDWR);
            });
        for (const FileDescriptor& peer : peers)
            shutdown(peer.Get(), SHUT_RDWR);
    });
}

LoopbackServer::~LoopbackServer()
{
    shutdown(m_listener.Get(), SHUT_RDWR);
}

std::string LoopbackServer::Address(std::string_view scheme) const
{
    return Format("%s://127.0.0.1:%d", scheme, PortOf(m_listener));
}

LoopbackServer HttpServer(std::function<std::string(const std::string&)> respond)
{
    return LoopbackServer([respond = std::move(respond)](const FileDescriptor& peer) {
        const std::vector<std::string> request = Split(ReadLine(peer), ' ');
        while (!ReadLine(peer).empty()) {
        }
        Send(peer, request.size() > 1 ? respond(request[1]) : "");
    });
}

std::string HttpOk(std::string_view body)
{
    return Format("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: %d\r\n\r\n%s", body.size(), body);
}

LoopbackServer FtpServer(const fs::path& root, FtpOptions options)
{
    return LoopbackServer([=](const FileDescriptor& peer) { FtpConversation(peer, root, options); });
}

} // namespace tests
