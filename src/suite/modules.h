#pragma once

#include "suite/programs.h"

// The suite's drivers, services and plug-ins. This system has none of them: adding one fails with "not available",
// removing one succeeds, and none is ever active. What the suite does with shortcuts is real.

namespace suite {

enum class DriveDriver { Partition = 1, Data = 2 };

namespace TKorvexTools {
/// True where machine.ini says that the control service is installed.
bool CheckAndAddCtrlSer(TLSOwner* owner);
/// The user service comes with the control service: true where machine.ini says that one is installed.
bool CheckAndAddUserSer(TLSOwner* owner);
bool CheckAndAddLSDrive(TLSOwner* owner, DriveDriver driver);
bool CheckAndRmvLSDrive(TLSOwner* owner, DriveDriver driver);
/// The mail program's add-in.
bool CheckAndAddOAI(TLSOwner* owner);
bool CheckAndRmvOAI(TLSOwner* owner);

/// Whether it is a card reader's driver: a library with the three functions of the CT-API.
bool IsCT32DLL(const fs::path& library);
/// The first in the root folder or among the system's libraries.
std::optional<fs::path> FindCT32DLL();
} // namespace TKorvexTools

namespace TKorvexReg {
/// The file manager's plug-in.
bool ZEZSetRegOleCrypt(TLSOwner* owner);
bool ZEZRmvRegOleCrypt(TLSOwner* owner);

/// Sets one switch of the owner's configuration, and stores it in "UserConfig.XML".
bool DoCheckAndAddUserConfigXML(TLSOwner* owner, bool TLSUserConfig::*option, bool value);

/// A control service that machine.ini declares counts as running. The suite can neither start nor stop one.
bool IsCTRLServiceStarted();
bool DoStartCTRLService(TLSOwner* owner);
bool DoStopCTRLService(TLSOwner* owner);

bool IsCryptOleActive();
bool IsOAIActive();
bool IsDDriveActive();
bool IsPDriveActive();

/// Whether the manager starts with the desktop.
bool IsManagerStatusActive();
/// Whether the data-drive program starts with the desktop.
bool IsSharedDriveAutostart();
bool SetSharedDriveAutostartMode(TLSOwner* owner, bool autostart);
} // namespace TKorvexReg

/// "<name>X64.exe", or "<name>.exe" on a 32-bit system and in a portable installation.
std::string ModuleProgram(std::string_view name);
inline constexpr char kDataDriveProgram[] = "SharedDrive";
inline constexpr char kManagerProgram[] = "QEXPMgr";
/// Sends mails with encrypted attachments through the mail program.
inline constexpr char kMailSenderProgram[] = "QEXPEMail";
/// The program of the root folder that mounts and unmounts partition drives.
std::string DriveHelperProgram(TLSOwner* owner);

/// Has a program of the root folder start with the desktop. Fails where it is not installed.
bool AddAutostart(TLSOwner* owner, std::string_view name, std::string_view program);

} // namespace suite
