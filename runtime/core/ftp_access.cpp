#include "suite/ftp_access.h"

#include "suite/settings/common_dialogs.h"

namespace suite {

std::optional<TLSFTPAccess> NewFTPAccess(TLSOwner* owner, const char* pRemoteSystemP, const char* pUserNameP,
                                         const char* pPasswordP, DWORD dwPortP, bool bPassiveP)
{
    TLSFTPAccess access{.dwPort = dwPortP, .bPassive = bPassiveP};
    const std::string anonymous = pPasswordP ? "" : Read(owner, kAnonymousFTPPassword);
    if (CopyWhole(access.szRemoteSystem, TextOf(pRemoteSystemP)) &&
        (!pUserNameP || CopyWhole(access.szUserName, pUserNameP)) &&
        CopyWhole(access.szPassword, pPasswordP ? pPasswordP : anonymous.c_str()))
        return access;
    Fail(owner, "The FTP server's name, the user name or the password is too long.");
    return std::nullopt;
}

} // namespace suite
