#include "host/ask_password.h"
#include "host/launchers.h"
#include "safe/generator_dialog.h"
#include "safe/new_password_dialog.h"
#include "safe/password_dialog.h"
#include "suite/texts/common.h"

using namespace QEXPGUI;

bool QEXPGUI::STA_DoInputPassword(TLSOwner* pLSOwner, HWND, char* pPassword, DWORD dwPasswordSize, bool* pbAbort,
                                  const char* pImageName, const char* pAltInfo, const char* pCaption, bool)
{
    return AskPassword<GUIDlgPassword>(
        __func__, XLS_TXT_THE_PASSWORD_WINDOW, "Could not execute Password-Credentials!", pLSOwner, pbAbort,
        {BufferOf(pPassword, dwPasswordSize), TextOf(pImageName), TextOf(pAltInfo), TextOf(pCaption)});
}

bool QEXPGUI::STA_DoInputPasswordChange(TLSOwner* pLSOwner, HWND, char* pPassword, DWORD dwPasswordSize, bool* pbAbort,
                                        const char* pImageName, const char* pAltInfo, const char* pCaption,
                                        bool bAltSymm, const char* pEncAlgRegKey, const char* pEncAlgRegNam)
{
    std::optional<RefusedPassword> refused;
    return AskPassword<GUIDlgPasswordChange>(__func__, XLS_TXT_THE_NEW_PASSWORD_WINDOW,
                                             XLS_ERR_NEW_PASSWORD_NOT_STARTED, pLSOwner, pbAbort,
                                             {BufferOf(pPassword, dwPasswordSize), TextOf(pImageName), TextOf(pAltInfo),
                                              TextOf(pCaption), bAltSymm, pEncAlgRegKey, pEncAlgRegNam},
                                             refused);
}

bool QEXPGUI::STA_DoInputKeyGenerator(TLSOwner* pLSOwner, HWND, char* pPassword, bool* pbAbort)
{
    SetIfGiven(pbAbort, true); // No password has been taken, should no form be shown.
    if (!pPassword)
        return Fail(ResolveOwner(pLSOwner), XLS_ERR_NO_PASSWORD_BUFFER);
    return RunForm<GUIDlgKeyGenerator>({__func__, XLS_TXT_THE_GENERATOR, XLS_ERR_GENERATOR_NOT_STARTED}, pLSOwner,
                                       pPassword, pbAbort);
}

bool LSDoInputPassword(TLSOwner* pLSOwner, HWND, char* pPassword, DWORD dwPasswordSize, bool* pbAbort,
                       const char* pImageName, const char* pAltInfo, const char* pCaption, bool bAltSymm)
{
    return Export(__func__, "Could not execute GUI::Password!", STA_DoInputPassword, pLSOwner, pPassword,
                  dwPasswordSize, pbAbort, pImageName, pAltInfo, pCaption, bAltSymm);
}

bool LSDoInputPasswordChange(TLSOwner* pLSOwner, HWND, char* pPassword, DWORD dwPasswordSize, bool* pbAbort,
                             const char* pImageName, const char* pAltInfo, const char* pCaption, bool bAltSymm,
                             const char* pEncAlgRegKey, const char* pEncAlgRegNam)
{
    return Export(__func__, XLS_ERR_NEW_PASSWORD_NOT_STARTED, STA_DoInputPasswordChange, pLSOwner, pPassword,
                  dwPasswordSize, pbAbort, pImageName, pAltInfo, pCaption, bAltSymm, pEncAlgRegKey, pEncAlgRegNam);
}

bool LSDoInputKeyGenerator(TLSOwner* pLSOwner, HWND, char* pPassword, bool* pbAbort)
{
    return Export(__func__, XLS_ERR_GENERATOR_NOT_STARTED, STA_DoInputKeyGenerator, pLSOwner, pPassword, pbAbort);
}
