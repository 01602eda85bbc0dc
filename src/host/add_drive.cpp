#include "add_drive/add_drive_dialog.h"
#include "host/launch.h"
#include "host/launchers.h"
#include "suite/texts/common.h"

using namespace QEXPGUI;

bool QEXPGUI::STA_DoInputAddDrive(TLSOwner* pLSOwner, HWND, TLSDriveImage* pLSDriveImage, DWORD dwOption, bool* pbAbort)
{
    // Stays so for a silent owner: a record that nobody has confirmed must not be stored.
    SetIfGiven(pbAbort, pLSOwner && pLSOwner->bSilent);
    return RunForm<GUIDlgAddDrive>({"STA_DoInputAddDrive", XLS_TXT_THE_ADD_DRIVE_WINDOW, XLS_ERR_ADD_DRIVE_NOT_STARTED},
                                   pLSOwner, pLSDriveImage, dwOption, pbAbort);
}

bool LSDoInputAddDrive(TLSOwner* pLSOwner, HWND, TLSDriveImage* pLSDriveImage, DWORD dwOption, bool* pbAbort)
{
    return Export(__func__, XLS_ERR_ADD_DRIVE_NOT_STARTED, STA_DoInputAddDrive, pLSOwner, pLSDriveImage, dwOption,
                  pbAbort);
}
