#include "find_file/find_dialog.h"
#include "host/launch.h"
#include "host/launchers.h"

using namespace QEXPGUI;

namespace {

constexpr char kFailed[] = "Could not execute GUI::FindFile!";

} // namespace

// Sealed data says itself how it is to be decrypted, so `bUseRestCrypt` has nothing to switch.
bool QEXPGUI::STA_DoInputFindFile(TLSOwner* pLSOwner, HWND, const tag_TLSLngFil* pStartFolders, DWORD dwStartFolders,
                                  const char* pDisplayName, const char* pKey, const char* pImageName,
                                  DWORD dwSymmMethode, DWORD dwSymmKeySize, bool /*bUseRestCrypt*/, bool* pbAbort,
                                  TOnOpenFindFile pOnOpenFindFile, TOnDeleteFindFile pOnDeleteFindFile, void* pvpidl,
                                  bool bFolder, void* pvShellFolder)
{
    return Launch({"STA_DoInputFindFile", kFailed}, pLSOwner, [&](TLSOwner* owner) {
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
    return Export(__func__, kFailed, STA_DoInputFindFile, pLSOwner, pStartFolders, dwStartFolders, pDisplayName, pKey,
                  pImageName, dwSymmMethode, dwSymmKeySize, bUseRestCrypt, pbAbort, pOnOpenFindFile, pOnDeleteFindFile,
                  pvpidl, bFolder, pvShellFolder);
}
