#include "suite/texts/shredder.h"
#include "host/launch.h"
#include "host/launchers.h"
#include "shredder/shredder_window.h"

using namespace QEXPGUI;

bool QEXPGUI::STA_DoSchredder(TLSOwner* pLSOwner, HWND, const tag_TLSLngFil* pSelFiles, DWORD dwSelFiles,
                              DWORD dwOption, int iWipeLevel, const char* pDrives, bool* pbAbort)
{
    return RunForm<GUIDlgSchredder>({"STA_DoSchredder", XLS_TXT_THE_SHREDDER_WINDOW, XLS_ERR_SHREDDER_NOT_STARTED},
                                    pLSOwner,
                                    GUIDlgSchredder::Request{.selFiles = {pSelFiles, pSelFiles ? dwSelFiles : 0},
                                                             .dwOption = dwOption,
                                                             .iWipeLevel = iWipeLevel,
                                                             .drives = std::string(TextOf(pDrives)),
                                                             .pbAbort = pbAbort});
}

bool LSDoInputSchredder(TLSOwner* pLSOwner, HWND, const tag_TLSLngFil* pSelFiles, DWORD dwSelFiles, DWORD dwOption,
                        int iWipeLevel, const char* pDrives, bool* pbAbort)
{
    return Export(__func__, XLS_ERR_SHREDDER_NOT_STARTED, STA_DoSchredder, pLSOwner, pSelFiles, dwSelFiles, dwOption,
                  iWipeLevel, pDrives, pbAbort);
}
