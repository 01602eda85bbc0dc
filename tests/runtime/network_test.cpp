/*
 * Runs the download and FTP code against small servers inside the test process, which give good,
 * broken and hostile answers. Each test looks at the returned result and also at the files left on
 * disk, since a refused transfer must not change them. The servers answer from data the test owns,
 * so that data is declared before them and outlives them.
 */
#include "runtime/certificates/x509.h"
#include "suite/clock.h"
#include "suite/network.h"
#include "support/fixture.h"
#include "support/servers.h"

#include <openssl/ssl.h>

#include <csignal>

namespace tests {
namespace {

using Network = Fixture;

TEST_F(Network, ADownloadReplacesItsTargetOnlyWithAWholeGoodAnswer)
{
    const fs::path secret = WriteFile("secret", "secret");
    // "/cut" announces nine bytes but sends three, and "/local" redirects to a file on this
    // machine. Both must fail just like the 404.
    const std::map<std::string, std::string> answers{
        {"/good", HttpOk("new")},
        {"/moved", "HTTP/1.1 302 Found\r\nConnection: close\r\nLocation: /good\r\n\r\n"},
        {"/missing", "HTTP/1.1 404 Not Found\r\n\r\nsorry"},
        {"/cut", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nnew"},
        {"/local", "HTTP/1.1 302 Found\r\nLocation: file://" + secret.native() + "\r\n\r\n"},
    };
    const auto server = HttpServer([&](const std::string& path) { return answers.at(path); });
    for (const auto& [path, answer] : answers) {
        const bool good = path == "/good" || path == "/moved";
        // The target is written afresh as "old" in each round, so a failed download is seen to
        // leave the earlier content.
        EXPECT_EQ(TLSFile::DownloadFile(&owner, server.Address("http") + path, WriteFile("target", "old")), good);
        EXPECT_EQ(ReadFile("target"), good ? "new" : "old") << path;
    }
}

TEST_F(Network, NothingIsTakenFromAServerWithAnUntrustedCertificate)
{
    // Writing to a connection the peer has closed raises SIGPIPE, which by default would end the
    // whole test process.
    std::signal(SIGPIPE, SIG_IGN); // The client hangs up on the server.
    const Certificate selfSigned = TLSSec::CreateCertificate(&owner, {.subject = "127.0.0.1"}).value();
    const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> tls(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    ASSERT_EQ(SSL_CTX_use_certificate(tls.get(), runtime::X509Of(selfSigned).get()), 1);
    ASSERT_EQ(SSL_CTX_use_PrivateKey(tls.get(), runtime::PrivateKeyOf(&owner, selfSigned).get()), 1);
    const LoopbackServer server([&](const FileDescriptor& peer) {
        const std::unique_ptr<SSL, decltype(&SSL_free)> session(SSL_new(tls.get()), SSL_free);
        const std::string answer = HttpOk("program");
        char request[4096];
        // The answer goes out only after a full handshake and a request. A client that refuses the
        // certificate stops before that.
        if (SSL_set_fd(session.get(), peer.Get()) == 1 && SSL_accept(session.get()) == 1 &&
            SSL_read(session.get(), request, sizeof request) > 0)
            SSL_write(session.get(), answer.data(), static_cast<int>(answer.size()));
    });
    EXPECT_FALSE(TLSFile::DownloadFile(&owner, server.Address("https") + "/setup", Path("target")));
    EXPECT_THAT(ErrorText(&owner), HasSubstr("peer certificate"));
    EXPECT_FALSE(Exists("target"));
}

TEST_F(Network, FtpListsFetchesAndRemovesWithEitherKindOfListing)
{
    for (const bool mlsd : {true, false}) {
        WriteFile("ftp/drive/a b%.txt", "12345");
        WriteFile("ftp/drive/sub/deep", "");
        WriteFile("ftp/keep", "");
        // The extra entry names a file above the listed folder, in the format of the listing being
        // served.
        const char* hostile = mlsd ? "type=file; ../keep\r\n" : "-rw-r--r-- 1 me me 1 Mar 1 2024 ../keep\r\n";
        const auto server = FtpServer(Path("ftp"), {.password = "sesame", .knowsMlsd = mlsd, .extraListing = hostile});
        const std::string drive = server.Address("ftp") + "/drive";
        EXPECT_FALSE(FtpSession(&owner, "Unknown").List(drive));

        ASSERT_TRUE(TKorvexReg::ZEZSetFTPAccess(&owner, "Team", {.szPassword = "sesame", .bPassive = true}));
        EXPECT_THAT(FilesContaining("sesame"), IsEmpty());
        FtpSession session(&owner, "Team");
        auto entries = session.List(drive);
        // Two entries are the file and "sub"; a third would mean that "../keep" was let through.
        ASSERT_TRUE(entries && entries->size() == 2) << ErrorText(&owner);
        std::ranges::sort(*entries, {}, &FtpEntry::name);
        const FtpEntry& file = entries->front();
        // 1709251200 is 1 March 2024, 00:00 UTC, so both listing formats must yield the same time.
        EXPECT_EQ(std::tuple(file.name, file.size, ToUnixTime(file.modified)), std::tuple("a b%.txt", 5, 1709251200));
        EXPECT_TRUE(entries->back().isFolder);

        EXPECT_TRUE(session.Download(drive + "/a b%.txt", Path("copy")) && ReadFile("copy") == "12345");
        // The line break would end the command and send "DELE keep" as a second one.
        EXPECT_FALSE(session.RemoveFile(drive + "/sub/deep\r\nDELE keep"));
        // "/./" is another spelling of the server's root, whose removal would take "keep" along.
        EXPECT_FALSE(session.RemoveFolder(server.Address("ftp") + "/./"));
        EXPECT_TRUE(session.RemoveFolder(drive)) << ErrorText(&owner);
        EXPECT_TRUE(!Exists("ftp/drive") && Exists("ftp/keep"));
    }
}

} // namespace
} // namespace tests
