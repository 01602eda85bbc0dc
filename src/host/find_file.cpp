#include "find_file/find_dialog.h"
#include "host/launch.h"
#include "host/launchers.h"
#include "suite/texts/common.h"

using namespace QEXPGUI;

// Sealed data says itself how it is to be decrypted, so `bUseRestCrypt` has nothing to switch.
bool QEXPGUI::STA_DoInputFindFile(TLSOwner* pLSOwner, HWND, const tag_TLSLngFil* pStartFolders, DWORD dwStartFolders,
                                  const char* pDisplayName, const char* pKey, const char* pImageName,
                                  DWORD dwSymmMethode, DWORD dwSymmKeySize, bool /*bUseRestCrypt*/, bool* pbAbort,
                                  TOnOpenFindFile pOnOpenFindFile, TOnDeleteFindFile pOnDeleteFindFile, void* pvpidl,
                                  bool bFolder, void* pvShellFolder)
{
    return Launch({"STA_DoInputFindFile", XLS_TXT_THE_FIND_WINDOW, XLS_ERR_FIND_FILE_NOT_STARTED}, pLSOwner,
                  [&](TLSOwner* owner) {
                      GUIDlgFindFile form(owner, {{pStartFolders, pStartFolders ? dwStartFolders : 0},
                                                  TextOf(pDisplayName),
                                                  TextOf(pKey),
                                                  TextOf(pImageName),
                                                  dwSymmMethode,
                                                  dwSymmKeySize,
                                                  pbAbort,
                                                  pOnOpenFindFile,
                                                  pOnDeleteFindFile,
                                                  pvpidl,
                                                  bFolder,
                                                  pvShellFolder});
                      if (!form.DoStartUp())
                          return false;
                      form.ShowDialog();
                      return true;
                  });
}

bool LSDoInputFindFile(TLSOwner* pLSOwner, HWND, const tag_TLSLngFil* pStartFolders, DWORD dwStartFolders,
                       const char* pDisplayName, const char* pKey, const char* pImageName, DWORD dwSymmMethode,
                       DWORD dwSymmKeySize, bool bUseRestCrypt, bool* pbAbort, TOnOpenFindFile pOnOpenFindFile,
                       TOnDeleteFindFile pOnDeleteFindFile, void* pvpidl, bool bFolder, void* pvShellFolder)
{
    return Export(__func__, XLS_ERR_FIND_FILE_NOT_STARTED, STA_DoInputFindFile, pLSOwner, pStartFolders, dwStartFolders,
                  pDisplayName, pKey, pImageName, dwSymmMethode, dwSymmKeySize, bUseRestCrypt, pbAbort, pOnOpenFindFile,
                  pOnDeleteFindFile, pvpidl, bFolder, pvShellFolder);
}
