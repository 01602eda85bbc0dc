#pragma once

#include "suite/sealed.h"

namespace suite {

/// Percent-encodes all but letters, digits, "-._~" and slashes.
std::string EscapeAddressPath(std::string_view path);

namespace TLSFile {

/// Fetches an http:// or https:// address, whose certificate is verified. `target` is replaced, atomically, only by
/// the whole of an answer with status 200. `progress` is also called while nothing arrives, and may cancel.
bool DownloadFile(TLSOwner* owner, std::string_view address, const fs::path& target, const ByteProgress& progress = {});
/// The same by its parts. `host` may start with a scheme; without one it is https for port 443, else http.
bool DownloadFile(TLSOwner* owner, std::string_view host, std::string_view path, int port, const fs::path& target);

/// Starts with "ftp://" or "ftps://", in any case.
bool IsFTPAdress(std::string_view location);

} // namespace TLSFile

/// Walks stop there: a server can make its folders go on for ever.
inline constexpr int kDeepestFtpFolder = 64;

struct FtpEntry {
    std::string name; ///< A plain file name: whatever else a server lists is left out.
    bool isFolder = false;
    std::uint64_t size = 0;
    FILETIME modified;
};

/// Works on addresses like "ftp://host/folder/name", whose paths are plain, not percent-encoded.
/// It keeps its connection between calls, and gives up when the owner's abort flag is set. One thread at a time.
class FtpSession {
public:
    FtpSession(TLSOwner* owner, const TLSFTPAccess& access);
    /// With the access stored for this data drive, else anonymous.
    FtpSession(TLSOwner* owner, std::string_view driveName);
    ~FtpSession();

    std::optional<std::vector<FtpEntry>> List(std::string_view folder);
    /// Replaces `target` atomically.
    bool Download(std::string_view file, const fs::path& target);
    /// Sends under a temporary name and then renames, so that a broken transfer leaves the old file whole.
    /// Missing folders are made.
    bool Upload(std::string_view file, const ByteSource& source);
    bool RemoveFile(std::string_view file);
    /// With all that is in it. The server's root is refused. Its files with `lastExtension` go only after all else.
    bool RemoveFolder(std::string_view folder, std::string_view lastExtension = {});

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

namespace TKorvexReg {
std::optional<Wiped<TLSFTPAccess>> ZEZGetFTPAccess(TLSOwner* owner, std::string_view driveName);
bool ZEZSetFTPAccess(TLSOwner* owner, std::string_view driveName, const TLSFTPAccess& access);
bool ZEZRmvFTPAccess(TLSOwner* owner, std::string_view driveName);
} // namespace TKorvexReg

} // namespace suite
