/*
 * Answers which optional parts of the suite are present and manages autostart links. Parts that
 * this system cannot have fail on adding with a not-available error, succeed on removal because
 * there is nothing to remove, and report themselves inactive. The control service counts as
 * present when machine.ini says so. Autostart entries are links in the Autostart folder, found
 * again by their title.
 */
#include "suite/modules.h"

#include "suite/files.h"
#include "suite/machine.h"
#include "suite/programs.h"
#include "suite/settings/drives.h"
#include "suite/shortcuts.h"
#include "suite/texts/common.h"

namespace suite {

namespace TKorvexTools {

bool CheckAndAddCtrlSer(TLSOwner* owner)
{
    return TKorvexReg::IsCTRLServiceInstalled() || FailNotAvailable(owner, XLS_TXT_CONTROL_SERVICE);
}

bool CheckAndAddUserSer(TLSOwner* owner)
{
    // The user service has no state of its own and follows the control service.
    return TKorvexReg::IsCTRLServiceInstalled() || FailNotAvailable(owner, XLS_TXT_USER_SERVICE);
}

bool CheckAndAddLSDrive(TLSOwner* owner, DriveDriver driver)
{
    return FailNotAvailable(owner,
                            driver == DriveDriver::Data ? XLS_TXT_DATA_DRIVE_PLUG_IN : XLS_TXT_PARTITION_DRIVE_DRIVER);
}

bool CheckAndRmvLSDrive(TLSOwner*, DriveDriver)
{
    return true;
}

bool CheckAndAddOAI(TLSOwner* owner)
{
    return FailNotAvailable(owner, XLS_TXT_MAIL_ADD_IN);
}

bool CheckAndRmvOAI(TLSOwner*)
{
    return true;
}

} // namespace TKorvexTools

namespace TKorvexReg {

bool ZEZSetRegOleCrypt(TLSOwner* owner)
{
    return FailNotAvailable(owner, XLS_TXT_FILE_MANAGER_PLUG_IN);
}

bool ZEZRmvRegOleCrypt(TLSOwner*)
{
    return true;
}

bool IsCTRLServiceStarted()
{
    // Installed and started are the same here, so starting an installed service succeeds and
    // stopping it fails.
    return IsCTRLServiceInstalled();
}

bool DoStartCTRLService(TLSOwner* owner)
{
    return IsCTRLServiceStarted() || FailNotAvailable(owner, XLS_TXT_STARTING_CONTROL_SERVICE);
}

bool DoStopCTRLService(TLSOwner* owner)
{
    return !IsCTRLServiceStarted() || FailNotAvailable(owner, XLS_TXT_STOPPING_CONTROL_SERVICE);
}

bool IsCryptOleActive()
{
    return false;
}

bool IsOAIActive()
{
    return false;
}

bool IsDDriveActive()
{
    return false;
}

bool IsPDriveActive()
{
    return false;
}

bool IsManagerStatusActive()
{
    return TShellAPI::IsLinkIn(LinkFolder::Autostart, XLS_TXT_BZN_MANAGER);
}

bool IsSharedDriveAutostart()
{
    return TShellAPI::IsLinkIn(LinkFolder::Autostart, XLS_TXT_BZN_SHAREDDRIVE);
}

bool SetSharedDriveAutostartMode(TLSOwner* owner, bool autostart)
{
    return autostart ? AddAutostart(owner, XLS_TXT_BZN_SHAREDDRIVE, ModuleProgram(kDataDriveProgram))
                     : TShellAPI::RmvLinkIn(owner, LinkFolder::Autostart, XLS_TXT_BZN_SHAREDDRIVE);
}

} // namespace TKorvexReg

std::string ModuleProgram(std::string_view name)
{
    // Where Is64 holds, "Abc" becomes "AbcX64.exe", but it stays "Abc.exe" in the portable
    // version.
    return Format("%s%s.exe", name, TLSSystem::Is64() && !TLSSystem::IsUSBVersion() ? "X64" : "");
}

std::string DriveHelperProgram(TLSOwner* owner)
{
    const std::string configured = Read(owner, kDriveHelperProgram);
    // A setting that is not a plain file name is passed over in favour of the calling program.
    return IsPlainFileName(configured) ? configured : CallerProgram();
}

bool AddAutostart(TLSOwner* owner, std::string_view name, std::string_view program)
{
    const fs::path root = TKorvexReg::ZEZGetKorvexRootPath();
    // Checked first, so no link is made to a program that is not there.
    return (IsSuiteProgramInstalled(program) || FailNotAvailable(owner, ProgramRole(program))) &&
           TShellAPI::AddLinkIn(owner, LinkFolder::Autostart, name,
                                {.command = {root / program}, .workingFolder = root});
}

} // namespace suite
