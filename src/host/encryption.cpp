#include "certificates/assistant/assistant.h"
#include "certificates/signature_dialog.h"
#include "host/launch.h"
#include "host/launchers.h"

using namespace QEXPGUI;

namespace {

constexpr char kAssistantFailed[] = "Could not execute GUI::CryptAssistent (CryptJux)!";
constexpr char kSigInfoFailed[] = "Could not execute GUI::SigInfo (Signature Information!";

} // namespace

bool QEXPGUI::STA_DoInputCryptJux(TLSOwner* pLSOwner, HWND, const tag_TLSLngFil* pSelFiles, DWORD dwSelFiles,
                                  DWORD dwOption, bool* pbAbort)
{
    return RunForm<GUIDlgCryptJux>({__func__, kAssistantFailed}, pLSOwner,
                                   std::span(pSelFiles, pSelFiles ? dwSelFiles : 0), dwOption, pbAbort);
}

bool QEXPGUI::STA_DoShowSigInfo(TLSOwner* pLSOwner, HWND, TLSList* pLSList, bool* pbAbort)
{
    return RunForm<GUIDlgSigInfo>({__func__, kSigInfoFailed}, pLSOwner, pLSList, pbAbort);
}

bool LSDoInputCryptJux(TLSOwner* pLSOwner, HWND, const tag_TLSLngFil* pSelFiles, DWORD dwSelFiles, DWORD dwOption,
                       bool* pbAbort)
{
    return Export(__func__, kAssistantFailed, STA_DoInputCryptJux, pLSOwner, pSelFiles, dwSelFiles, dwOption, pbAbort);
}

bool LSDoShowSigInfo(TLSOwner* pLSOwner, HWND, TLSList* pLSList, bool* pbAbort)
{
    return Export(__func__, kSigInfoFailed, STA_DoShowSigInfo, pLSOwner, pLSList, pbAbort);
}
