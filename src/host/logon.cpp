#include "host/launch.h"
#include "host/launchers.h"
#include "logon/logon_data_dialog.h"

using namespace QEXPGUI;

bool QEXPGUI::STA_DoInputLogon(TLSOwner* pLSOwner, HWND, char* pUserName, DWORD dwUserNameSize, char* pPassword,
                               DWORD dwPasswordSize, char* pDomain, DWORD dwDomainSize, char* pTokenAlias,
                               DWORD dwTokenAlias, char* pGroupeName, DWORD dwGroupeName, bool* pbAbort,
                               bool bLockFields, bool bUserVisible, bool bPassVisible, bool bDomainVisible,
                               bool bTokenAliasVisible, const char* pAltInfo, const char* pCaption, bool* pbAddNewUser)
{
    return AskForm<GUIDlgLogon>({"STA_DoInputLogon", "Could not execute GUI::Logon (Logon-Credentials)!"}, pLSOwner,
                                GUIDlgLogon::Request{.user = {pUserName, dwUserNameSize, bUserVisible},
                                                     .password = {pPassword, dwPasswordSize, bPassVisible},
                                                     .domain = {pDomain, dwDomainSize, bDomainVisible},
                                                     .tokenAlias = {pTokenAlias, dwTokenAlias, bTokenAliasVisible},
                                                     .group = {pGroupeName, pGroupeName ? dwGroupeName : 0},
                                                     .bLockFields = bLockFields,
                                                     .pAltInfo = pAltInfo,
                                                     .pCaption = pCaption,
                                                     .pbAbort = pbAbort,
                                                     .pbAddNewUser = pbAddNewUser});
}

bool LSDoInputLogon(TLSOwner* pLSOwner, HWND, char* pUserName, DWORD dwUserNameSize, char* pPassword,
                    DWORD dwPasswordSize, char* pDomain, DWORD dwDomainSize, char* pTokenAlias, DWORD dwTokenAlias,
                    char* pGroupeName, DWORD dwGroupeName, bool* pbAbort, bool bLockFields, bool bUserVisible,
                    bool bPassVisible, bool bDomainVisible, bool bTokenAliasVisible, const char* pAltInfo,
                    const char* pCaption, bool* pbAddNewUser)
{
    return Export(__func__, "Could not execute GUI::Logon (Logon-Credential)!", STA_DoInputLogon, pLSOwner, pUserName,
                  dwUserNameSize, pPassword, dwPasswordSize, pDomain, dwDomainSize, pTokenAlias, dwTokenAlias,
                  pGroupeName, dwGroupeName, pbAbort, bLockFields, bUserVisible, bPassVisible, bDomainVisible,
                  bTokenAliasVisible, pAltInfo, pCaption, pbAddNewUser);
}
