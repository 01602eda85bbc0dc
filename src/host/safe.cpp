#include "host/launch.h"
#include "host/launchers.h"
#include "safe/window/safe_window.h"
#include "suite/messages.h"
#include "suite/texts/common.h"

using namespace QEXPGUI;

bool QEXPGUI::STA_DoInputKorvexSafe(TLSOwner* pLSOwner, HWND, bool* pbAbort, const char* pKeyCache, DWORD dwKeyCache)
{
    const bool enabled = ResolveOwner(pLSOwner)->userConfig.bSafeEnabled;
    SetIfGiven(pbAbort, !enabled);
    if (!enabled)
        return Fail(ResolveOwner(pLSOwner), XLS_ERR_SAFE_SWITCHED_OFF);

    return Launch(
        {"STA_DoInputKorvexSafe", XLS_TXT_THE_SAFE_WINDOW, XLS_ERR_SAFE_NOT_STARTED}, pLSOwner, [&](TLSOwner* owner) {
            if (TKeyMgmt::IsVer7xKeySafeFile(owner)) {
                TLSError::StdHinweisMsg(owner, XLS_INFO_SAFE_VERSION_TOO_OLD);
                SetIfGiven(pbAbort, true);
                return false;
            }
            const std::string_view key = pKeyCache ? std::string_view(pKeyCache, strnlen(pKeyCache, dwKeyCache)) : "";
            GUIDlgSafe(owner, Secret(key)).ShowAndWait();
            return true;
        });
}

bool LSDoInputSafe(TLSOwner* pLSOwner, HWND, bool* pbAbort, const char* pKeyCache, DWORD dwKeyCache)
{
    return Export(__func__, XLS_ERR_SAFE_NOT_STARTED, STA_DoInputKorvexSafe, pLSOwner, pbAbort, pKeyCache, dwKeyCache);
}
