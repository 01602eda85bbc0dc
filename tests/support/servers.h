#pragma once

#include "suite/files.h"

#include <thread>

namespace tests {

using namespace suite;

/// Listens on a free port of 127.0.0.1, and serves each connection on a thread of its own until it goes.
class LoopbackServer {
public:
    explicit LoopbackServer(std::function<void(const FileDescriptor& peer)> serve);
    ~LoopbackServer();

    /// "<scheme>://127.0.0.1:<port>".
    std::string Address(std::string_view scheme) const;

private:
    FileDescriptor m_listener;
    std::jthread m_thread;
};

/// Answers each request with whatever `respond` makes of its path: status line, headers and body.
LoopbackServer HttpServer(std::function<std::string(const std::string& path)> respond);
std::string HttpOk(std::string_view body);

struct FtpOptions {
    std::string user;         ///< Empty: any.
    std::string password;     ///< Empty: any.
    bool knowsMlsd = true;    ///< Otherwise it lists as `ls -l` does.
    std::string extraListing; ///< Lines that are added to every listing.
    /// Called before a folder is listed, on the server's thread; it may keep the client waiting.
    std::function<void(const fs::path& folder)> beforeListing;
};

/// Serves a folder, in passive mode. It lists the names of a folder in their order.
LoopbackServer FtpServer(const fs::path& root, FtpOptions options = {});

} // namespace tests
