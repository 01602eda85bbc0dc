#include "host/launch.h"
#include "host/launchers.h"
#include "settings/settings_dialog.h"
#include "suite/loader.h"
#include "suite/messages.h"
#include "suite/settings/options.h"
#include "suite/texts/common.h"

using namespace QEXPGUI;

bool QEXPGUI::STA_DoInputCryptProp(TLSOwner* pLSOwner, HWND, DWORD dwShowOptions, DWORD dwExpandOption,
                                   DWORD dwExecOption, bool bAutoClose)
{
    return Launch({"STA_DoInputCryptProp", XLS_TXT_THE_SETTINGS_WINDOW, XLS_ERR_SETTINGS_NOT_STARTED}, pLSOwner,
                  [&](TLSOwner* owner) {
                      if (Read(owner, kSettingsForAdminsOnly) && !TKorvexDyn::DYN_IsAdminUser()) {
                          TLSError::StdHinweisMsg(owner, XLS_TXT_MSG_JUSTFORADMIN);
                      } else if (bAutoClose) {
                          TKorvexDyn::DYN_DoWaitOpen(owner);
                          const Finally closeWait([owner] { TKorvexDyn::DYN_DoWaitClose(owner); });
                          const GUIDlgCryptProp applied(owner, dwShowOptions, dwExpandOption, dwExecOption, true);
                      } else {
                          GUIDlgCryptProp(owner, dwShowOptions, dwExpandOption, dwExecOption, false).ShowDialog();
                      }
                      return true;
                  });
}

bool LSDoInputCryptProp(TLSOwner* pLSOwner, HWND, DWORD dwShowOptions, DWORD dwExpandOption, DWORD dwExecOption,
                        bool bAutoClose)
{
    return Export(__func__, XLS_ERR_SETTINGS_NOT_STARTED, STA_DoInputCryptProp, pLSOwner, dwShowOptions, dwExpandOption,
                  dwExecOption, bAutoClose);
}
