#include "runtime/logon/entries.h"
#include "suite/logon.h"
#include "suite/network.h"
#include "suite/programs.h"
#include "suite/removal.h"
#include "suite/scope.h"
#include "suite/settings/logon.h"

// What an administrator hands out with key files: the files themselves, and programs to start at logon.

using runtime::KeyFile;

namespace suite {
namespace {

constexpr char kJobs[] = "Jobs";
constexpr int kHttpPort = 80;

struct Server {
    std::string host;
    int port = kHttpPort;
};

std::optional<Server> AccountServer(TLSOwner* owner)
{
    enum Mode { kLogonServer = 2, kSuiteServer = 3 };
    const auto ofSuite = [owner](const char* name) {
        return TKorvexReg::ZEZGetRegVal(owner, Hive::Machine, "CRYPT", name).value_or("");
    };
    if (!ParseYes(ofSuite("ADMINISTRATION")))
        return std::nullopt;

    const auto mode = ParseNumber(ofSuite("ADMINISTRATIONS_MODE"));
    const std::string text = mode == kLogonServer   ? Read(owner, kLogonAccountServer)
                             : mode == kSuiteServer ? ofSuite("ADMINISTRATIONS_SERVER_WEB")
                                                    : "";
    const auto colon = text.find(':');
    const std::string host = text.substr(0, colon);
    if (host.empty() || host.starts_with('/')) // A folder, such as the accounts folder itself, is no server.
        return std::nullopt;
    const auto port = colon == text.npos ? 0 : ParseNumber(text.substr(colon + 1)).value_or(0);
    return Server{host, port > 0 && port <= 0xFFFF ? static_cast<int>(port) : kHttpPort};
}

/// Nobody has vouched for a download: it must be a key file, and it brings no programs.
bool Disarm(TLSOwner* owner, const fs::path& download)
{
    return TLSFile::FileSize(download) > 0 && KeyFile::Change(owner, download, [](KeyFile& file) {
               while (file.Root().remove_child(kJobs)) {
               }
               return true;
           });
}

} // namespace

bool TKeyMgmt::HasAccountServer(TLSOwner* owner)
{
    return AccountServer(owner).has_value();
}

TKeyMgmt::Download TKeyMgmt::DownloadAccount(TLSOwner* owner, std::string_view fileID, int wipeLevel)
{
    const auto server = AccountServer(owner);
    if (!server || !IsLogonFileID(fileID))
        return Download::Nothing;
    const Finally neverFails([owner] { ClearLSError(owner); });
    const auto local = [folder = TKorvexReg::ZEZGetKorvexAccountsPath(owner), fileID](std::string_view extension) {
        return folder / Format("%s%s", fileID, extension);
    };
    const auto fetch = [&](std::string_view extension, const fs::path& target) {
        return TLSFile::DownloadFile(owner, server->host, Format("DATA/LOGON/%s%s", fileID, extension), server->port,
                                     target);
    };

    if (fetch(".rmv", local(".rmv"))) {
        for (const char* extension : {".rmv", kKeyFileExtension, kAccountFileExtension})
            TLSFile::RmvFile(owner, local(extension), wipeLevel);
        return Download::Withdrawn;
    }

    const fs::path download = local(".download");
    if (!fetch(kKeyFileExtension, download))
        return Download::Nothing;
    if (!Disarm(owner, download) || std::rename(download.c_str(), local(kKeyFileExtension).c_str()) != 0) {
        TLSFile::RmvFile(owner, download);
        return Download::Nothing;
    }
    fetch(kAccountFileExtension, local(kAccountFileExtension));
    return Download::Fetched;
}

// <Jobs><Job account="DOMAIN/user" program="/full/path"><Argument>…</Argument></Job></Jobs>
void TKeyMgmt::ZEZExecuteXMLJobs(TLSOwner* owner, const fs::path& keyFile, std::string_view user,
                                 std::string_view domain)
{
    const Finally neverFails([owner] { ClearLSError(owner); });
    const bool trusted = IsWithin(keyFile, TKorvexReg::ZEZGetKorvexAccountsPath(owner));
    const auto file = trusted ? KeyFile::Load(owner, keyFile) : std::nullopt;
    if (!file)
        return;
    for (const pugi::xml_node job : file->Root().child(kJobs).children("Job")) {
        Arguments command{job.attribute("program").value()};
        for (const pugi::xml_node argument : job.children("Argument"))
            command.emplace_back(argument.text().get());
        if (EqualsNoCase(job.attribute("account").value(), Format("%s/%s", domain, user)) &&
            command[0].starts_with('/'))
            TLSTools::StartProcess(owner, command);
    }
}

} // namespace suite
