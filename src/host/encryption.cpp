#include "certificates/assistant/assistant.h"
#include "certificates/signature_dialog.h"
#include "host/launch.h"
#include "host/launchers.h"
#include "suite/texts/common.h"

using namespace QEXPGUI;

bool QEXPGUI::STA_DoInputCryptJux(TLSOwner* pLSOwner, HWND, const tag_TLSLngFil* pSelFiles, DWORD dwSelFiles,
                                  DWORD dwOption, bool* pbAbort)
{
    return RunForm<GUIDlgCryptJux>({__func__, XLS_TXT_THE_ASSISTANT, XLS_ERR_CRYPT_ASSISTANT_NOT_STARTED}, pLSOwner,
                                   std::span(pSelFiles, pSelFiles ? dwSelFiles : 0), dwOption, pbAbort);
}

bool QEXPGUI::STA_DoShowSigInfo(TLSOwner* pLSOwner, HWND, TLSList* pLSList, bool* pbAbort)
{
    return RunForm<GUIDlgSigInfo>({__func__, XLS_TXT_THE_SIGNATURE_WINDOW, XLS_ERR_SIGNATURE_INFO_NOT_STARTED},
                                  pLSOwner, pLSList, pbAbort);
}

bool LSDoInputCryptJux(TLSOwner* pLSOwner, HWND, const tag_TLSLngFil* pSelFiles, DWORD dwSelFiles, DWORD dwOption,
                       bool* pbAbort)
{
    return Export(__func__, XLS_ERR_CRYPT_ASSISTANT_NOT_STARTED, STA_DoInputCryptJux, pLSOwner, pSelFiles, dwSelFiles,
                  dwOption, pbAbort);
}

bool LSDoShowSigInfo(TLSOwner* pLSOwner, HWND, TLSList* pLSList, bool* pbAbort)
{
    return Export(__func__, XLS_ERR_SIGNATURE_INFO_NOT_STARTED, STA_DoShowSigInfo, pLSOwner, pLSList, pbAbort);
}
