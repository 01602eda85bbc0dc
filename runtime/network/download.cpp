#include "runtime/network/transfer.h"
#include "suite/network.h"
#include "suite/texts/common.h"

namespace suite {

std::string EscapeAddressPath(std::string_view path)
{
    constexpr std::string_view plain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~/";
    std::string escaped;
    for (const char c : path)
        escaped += plain.find(c) != plain.npos ? std::string(1, c) : '%' + ToHex({&c, 1});
    return escaped;
}

bool TLSFile::DownloadFile(TLSOwner* owner, std::string_view address, const fs::path& target,
                           const ByteProgress& progress)
{
    runtime::Transfer transfer(owner);
    // What starts out verified must not be redirected to where it is not.
    if (!transfer.Start(std::string(address), ToLower(address).starts_with("https://") ? "https" : "http,https"))
        return false;
    transfer.Set(CURLOPT_FOLLOWLOCATION, 1L);
    transfer.Set(CURLOPT_MAXREDIRS, 5L);

    const std::string subject = Format("Downloading %s", target.filename().native());
    AtomicFile file(owner, target);
    if (!file || !transfer.Perform(subject, std::bind_front(&AtomicFile::Write, &file), progress))
        return false;
    if (transfer.Status() != 200)
        return Fail(owner, Format(XLS_ERR_SERVER_STATUS, subject, transfer.Status()));
    return file.Commit();
}

bool TLSFile::DownloadFile(TLSOwner* owner, std::string_view host, std::string_view path, int port,
                           const fs::path& target)
{
    const char* scheme = host.find("://") != host.npos ? "" : port == 443 ? "https://" : "http://";
    if (host.ends_with('/'))
        host.remove_suffix(1);
    if (path.starts_with('/'))
        path.remove_prefix(1);
    return DownloadFile(owner, Format("%s%s:%d/%s", scheme, host, port, EscapeAddressPath(path)), target);
}

} // namespace suite
