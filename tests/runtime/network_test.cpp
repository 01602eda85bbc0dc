#include "suite/clock.h"
#include "suite/network.h"
#include "support/fixture.h"
#include "support/servers.h"

namespace tests {
namespace {

using Network = Fixture;

TEST_F(Network, ADownloadReplacesItsTargetOnlyWithAWholeGoodAnswer)
{
    const fs::path secret = WriteFile("secret", "secret");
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
        EXPECT_EQ(TLSFile::DownloadFile(&owner, server.Address("http") + path, WriteFile("target", "old")), good);
        EXPECT_EQ(ReadFile("target"), good ? "new" : "old") << path;
    }
}

TEST_F(Network, FtpListsFetchesAndRemovesWithEitherKindOfListing)
{
    for (const bool mlsd : {true, false}) {
        WriteFile("ftp/drive/a b%.txt", "12345");
        WriteFile("ftp/drive/sub/deep", "");
        WriteFile("ftp/keep", "");
        const char* hostile = mlsd ? "type=file; ../keep\r\n" : "-rw-r--r-- 1 me me 1 Mar 1 2024 ../keep\r\n";
        const auto server = FtpServer(Path("ftp"), {"sesame", mlsd, hostile});
        const std::string drive = server.Address("ftp") + "/drive";
        EXPECT_FALSE(FtpSession(&owner, "Unknown").List(drive));

        ASSERT_TRUE(TKorvexReg::ZEZSetFTPAccess(&owner, "Team", {.szPassword = "sesame", .bPassive = true}));
        EXPECT_THAT(FilesContaining("sesame"), IsEmpty());
        FtpSession session(&owner, "Team");
        auto entries = session.List(drive);
        ASSERT_TRUE(entries && entries->size() == 2) << ErrorText(&owner);
        std::ranges::sort(*entries, {}, &FtpEntry::name);
        const FtpEntry& file = entries->front();
        EXPECT_EQ(std::tuple(file.name, file.size, ToUnixTime(file.modified)), std::tuple("a b%.txt", 5, 1709251200));
        EXPECT_TRUE(entries->back().isFolder);

        EXPECT_TRUE(session.Download(drive + "/a b%.txt", Path("copy")) && ReadFile("copy") == "12345");
        EXPECT_FALSE(session.RemoveFile(drive + "/sub/deep\r\nDELE keep"));
        EXPECT_FALSE(session.RemoveFolder(server.Address("ftp") + "/./"));
        EXPECT_TRUE(session.RemoveFolder(drive)) << ErrorText(&owner);
        EXPECT_TRUE(!Exists("ftp/drive") && Exists("ftp/keep"));
    }
}

} // namespace
} // namespace tests
