#include "runtime/network/ftp_listing.h"
#include "runtime/network/transfer.h"
#include "suite/clock.h"
#include "suite/ftp_access.h"
#include "suite/network.h"
#include "suite/texts/common.h"

#include <ctime>

namespace suite {
namespace {

constexpr std::size_t kLargestListing = 64 << 20;

struct FtpAddress {
    std::string server; ///< With its scheme.
    std::string path;   ///< Below the folder that the login leads to, without slashes at its ends.

    static FtpAddress Of(std::string_view address)
    {
        const std::size_t slash = std::min(address.find('/', address.find("://") + 3), address.size());
        std::vector<std::string> names = Split(address.substr(slash), '/');
        std::erase_if(names, [](const std::string& name) { return name.empty() || name == "."; });
        return {std::string(address.substr(0, slash)), Join(names, "/")};
    }

    bool NamesAPort() const { return server.find(':', server.find_last_of("/@]")) != server.npos; }
};

/// Takes the next word, and the blanks before it, off the line.
std::string_view TakeWord(std::string_view& line)
{
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    const std::string_view word = line.substr(0, line.find(' '));
    line.remove_prefix(word.size());
    return word;
}

std::optional<std::tm> ParseTime(std::string_view text, const char* format)
{
    std::tm time{};
    return strptime(std::string(text).c_str(), format, &time) ? std::optional(time) : std::nullopt;
}

/// "type=file;size=12;modify=20240301140509; name", as RFC 3659 has it.
std::optional<FtpEntry> ParseFacts(std::string_view line)
{
    FtpEntry entry;
    std::string type;
    for (const std::string& fact : Split(ToLower(TakeWord(line)), ';')) {
        const std::string value = fact.substr(fact.find('=') + 1);
        if (fact.starts_with("type="))
            type = value;
        else if (fact.starts_with("size="))
            entry.size = std::max<std::int64_t>(ParseNumber(value).value_or(0), 0);
        else if (auto time = ParseTime(value, "%Y%m%d%H%M%S"); time && fact.starts_with("modify="))
            entry.modified = FromUnixTime(timegm(&*time));
    }
    if (line.empty() || type == "cdir" || type == "pdir")
        return std::nullopt;
    entry.name = line.substr(1);
    entry.isFolder = type == "dir";
    return entry;
}

/// "-rw-r--r-- 1 owner group 12 Mar  1 14:05 name", from servers that know only LIST.
std::optional<FtpEntry> ParseLongListing(std::string_view line)
{
    enum { Mode, Size = 4, Month, Day, YearOrTime, Words };
    std::string_view words[Words];
    for (std::string_view& word : words)
        word = TakeWord(line);
    const auto size = ParseNumber(words[Size]);
    if (line.empty() || !size || *size < 0)
        return std::nullopt;
    FtpEntry entry{.name =
                       std::string(line.substr(1, words[Mode].starts_with('l') ? line.find(" -> ") - 1 : line.npos)),
                   .isFolder = words[Mode].starts_with('d'),
                   .size = static_cast<std::uint64_t>(*size)};

    const std::string date = Format("%s %s %s", words[Month], words[Day], words[YearOrTime]);
    if (auto recent = ParseTime(date, "%b %d %H:%M")) {
        // A time stands in place of the year for the last six months.
        const std::time_t now = std::time(nullptr);
        std::tm today{};
        gmtime_r(&now, &today);
        recent->tm_year = today.tm_year - (recent->tm_mon > today.tm_mon ? 1 : 0);
        entry.modified = FromUnixTime(timegm(&*recent));
    } else if (auto older = ParseTime(date, "%b %d %Y")) {
        entry.modified = FromUnixTime(timegm(&*older));
    }
    return entry;
}

/// The record names the anonymous access "Anonymous", but servers know it in lower case, and some only so.
Secret UserNameOf(const TLSFTPAccess& access)
{
    Secret name(FieldText(access.szUserName));
    if (ToLower(name.View()) == "anonymous")
        return Secret("anonymous");
    return name;
}

Wiped<TLSFTPAccess> AccessFor(TLSOwner* owner, std::string_view driveName)
{
    if (const auto stored = TKorvexReg::ZEZGetFTPAccess(owner, driveName))
        return *stored;
    return NewFTPAccess(owner, nullptr, nullptr, nullptr, 21, true).value_or(TLSFTPAccess());
}

} // namespace

struct FtpSession::Connection {
    Connection(TLSOwner* pLSOwner, const TLSFTPAccess& login) : owner(pLSOwner), access(login), transfer(pLSOwner) {}

    bool Start(const FtpAddress& address, std::string_view path)
    {
        // A line break would end the command, and start another.
        if (!TLSFile::IsFTPAdress(address.server) || HasControlCharacter(address.path))
            return Fail(owner, XLS_ERR_NOT_AN_FTP_ADDRESS);
        if (!transfer.Start(Format("%s/%s", address.server, EscapeAddressPath(path)), "ftp,ftps"))
            return false;
        transfer.Set(CURLOPT_USERNAME, UserNameOf(access).CStr());
        transfer.Set(CURLOPT_PASSWORD, Secret(FieldText(access.szPassword)).CStr());
        if (!address.NamesAPort() && access.dwPort != TLSFTPAccess().dwPort)
            transfer.Set(CURLOPT_PORT, static_cast<long>(access.dwPort));
        if (!access.bPassive)
            transfer.Set(CURLOPT_FTPPORT, "-");
        return true;
    }

    bool Perform(const FtpAddress& address, const runtime::Transfer::Receiver& receive = {})
    {
        return transfer.Perform("/" + address.path, receive, [this](auto, auto) { return !owner->bGlobalAbort; });
    }

    std::optional<std::string> Listing(const FtpAddress& folder, const char* command)
    {
        if (!Start(folder, folder.path.empty() ? "" : folder.path + "/"))
            return std::nullopt;
        transfer.Set(CURLOPT_CUSTOMREQUEST, command);
        std::string text;
        const bool ok = Perform(folder, [&](std::string_view bytes) {
            return (text += bytes).size() <= kLargestListing || FailSystem(owner, folder.path, EFBIG);
        });
        refusedAsUnknown = !ok && transfer.Status() >= 500 && transfer.Status() <= 502;
        return ok ? std::optional(std::move(text)) : std::nullopt;
    }

    bool Command(std::string_view verb, const FtpAddress& address)
    {
        std::string line = Format("%s %s", verb, address.path);
        curl_slist commands{line.data(), nullptr};
        if (!Start(address, ""))
            return false;
        transfer.Set(CURLOPT_NOBODY, 1L);
        transfer.Set(CURLOPT_POSTQUOTE, &commands); // By then libcurl is back in the login's folder.
        return Perform(address);
    }

    OwnerRef owner;
    Wiped<TLSFTPAccess> access;
    runtime::Transfer transfer;
    bool refusedAsUnknown = false; ///< The last listing's command.
    bool knowsFacts = true;
};

FtpSession::FtpSession(TLSOwner* owner, const TLSFTPAccess& access)
    : m_connection(std::make_unique<Connection>(owner, access))
{
}

FtpSession::FtpSession(TLSOwner* owner, std::string_view driveName) : FtpSession(owner, AccessFor(owner, driveName)) {}

FtpSession::~FtpSession() = default;

std::optional<std::vector<FtpEntry>> FtpSession::List(std::string_view folder)
{
    Connection& server = *m_connection;
    const auto text = server.Listing(FtpAddress::Of(folder), server.knowsFacts ? "MLSD" : "LIST");
    if (!text && server.knowsFacts && server.refusedAsUnknown) {
        server.knowsFacts = false;
        ClearLSError(server.owner);
        return List(folder);
    }
    if (!text)
        return std::nullopt;
    return runtime::ParseFtpListing(*text, server.knowsFacts);
}

bool FtpSession::Download(std::string_view file, const fs::path& target)
{
    const FtpAddress address = FtpAddress::Of(file);
    AtomicFile output(m_connection->owner, target);
    return output && m_connection->Start(address, address.path) &&
           m_connection->Perform(address, std::bind_front(&AtomicFile::Write, &output)) && output.Commit();
}

bool FtpSession::Upload(std::string_view file, const ByteSource& source)
{
    const FtpAddress address = FtpAddress::Of(file);
    const std::string draft = Format("%s.~%s.tmp", address.path, ToHex(RandomBytes(8).View()));
    // Names alone: after the transfer libcurl is in the file's folder.
    std::string from = Format("RNFR %s", fs::path(draft).filename().native());
    std::string to = Format("RNTO %s", fs::path(address.path).filename().native());
    curl_slist second{to.data(), nullptr}, commands{from.data(), &second};
    const curl_read_callback read = [](char* buffer, std::size_t, std::size_t room, void* context) {
        return (*static_cast<const ByteSource*>(context))({buffer, room}).value_or(CURL_READFUNC_ABORT);
    };

    if (!m_connection->Start(address, draft))
        return false;
    runtime::Transfer& transfer = m_connection->transfer;
    transfer.Set(CURLOPT_UPLOAD, 1L);
    transfer.Set(CURLOPT_FTP_CREATE_MISSING_DIRS, 1L);
    transfer.Set(CURLOPT_READFUNCTION, read);
    transfer.Set(CURLOPT_READDATA, &source);
    transfer.Set(CURLOPT_POSTQUOTE, &commands);
    return m_connection->Perform(address);
}

bool FtpSession::RemoveFile(std::string_view file)
{
    return m_connection->Command("DELE", FtpAddress::Of(file));
}

bool FtpSession::RemoveFolder(std::string_view folder, std::string_view lastExtension)
{
    const FtpAddress address = FtpAddress::Of(folder);
    const auto names = Split(address.path, '/');
    if (address.path.empty() || std::ranges::count(names, "..") > 0 || names.size() > kDeepestFtpFolder)
        return Fail(m_connection->owner, Format(XLS_ERR_SERVER_FOLDER_KEPT, address.path));
    auto entries = List(folder);
    if (!entries)
        return false;
    std::ranges::partition(*entries,
                           [&](const FtpEntry& one) { return !TLSTools::IsExtension(one.name, lastExtension); });
    const auto remove = [&](const FtpEntry& entry) {
        const std::string path = Format("%s/%s", folder, entry.name);
        return entry.isFolder ? RemoveFolder(path) : RemoveFile(path);
    };
    return std::ranges::all_of(*entries, remove) && m_connection->Command("RMD", address);
}

bool TLSFile::IsFTPAdress(std::string_view location)
{
    return EqualsNoCase(location.substr(0, 6), "ftp://") || EqualsNoCase(location.substr(0, 7), "ftps://");
}

} // namespace suite

namespace runtime {

std::vector<suite::FtpEntry> ParseFtpListing(std::string_view text, bool facts)
{
    std::vector<suite::FtpEntry> entries;
    for (std::string& line : suite::Split(text, '\n')) {
        if (line.ends_with('\r'))
            line.pop_back();
        if (auto entry = facts ? suite::ParseFacts(line) : suite::ParseLongListing(line);
            entry && suite::IsPlainFileName(entry->name))
            entries.push_back(std::move(*entry));
    }
    return entries;
}

} // namespace runtime
