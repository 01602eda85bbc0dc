/*
 * Builds an FTP access record from C strings and fails with an error when a text does not fit its
 * field.
 */
#include "suite/ftp_access.h"

#include "suite/settings/common_dialogs.h"
#include "suite/texts/common.h"

namespace suite {

std::optional<TLSFTPAccess> NewFTPAccess(TLSOwner* owner, const char* pRemoteSystemP, const char* pUserNameP,
                                         const char* pPasswordP, DWORD dwPortP, bool bPassiveP)
{
    TLSFTPAccess access{.dwPort = dwPortP, .bPassive = bPassiveP};
    // A null password picks the configured anonymous one, while an empty password is taken as
    // given.
    const std::string anonymous = pPasswordP ? "" : Read(owner, kAnonymousFTPPassword);
    if (CopyWhole(access.szRemoteSystem, TextOf(pRemoteSystemP)) &&
        (!pUserNameP || CopyWhole(access.szUserName, pUserNameP)) &&
        CopyWhole(access.szPassword, pPasswordP ? pPasswordP : anonymous.c_str()))
        return access;
    Fail(owner, XLS_ERR_FTP_ACCESS_TOO_LONG);
    return std::nullopt;
}

} // namespace suite
