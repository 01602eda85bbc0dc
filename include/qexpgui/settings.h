#pragma once

#include "qexpgui/types.h"

// The options of `LSDoInputCryptProp`.

/// `dwShowOptions` takes any of these together; `dwExpandOption` takes the one to start on.
namespace SettingsGroup {
inline constexpr DWORD kExplorerMenu = 0x1;
inline constexpr DWORD kManager = 0x2;
inline constexpr DWORD kDataDrives = 0x8;
inline constexpr DWORD kLogon = 0x10;
inline constexpr DWORD kMail = 0x20;
inline constexpr DWORD kKeyManagement = 0x40;
inline constexpr DWORD kAdministration = 0x80;
inline constexpr DWORD kGeneral = 0x100;
inline constexpr DWORD kKeySystems = 0x200; ///< As a start page it stands for the administration.
inline constexpr DWORD kPartitionDrives = 0x400;
inline constexpr DWORD kGeneralSettings = 0x800; ///< A start page only.
inline constexpr DWORD kKeySafe = 0x2000;
inline constexpr DWORD kSingleSignOn = 0x4000;
inline constexpr DWORD kAll = 0x7FFF;
} // namespace SettingsGroup

/// `dwExecOption`: what is done before the window appears.
namespace SettingsAction {
inline constexpr DWORD kNone = 0;
inline constexpr DWORD kAddLogonAccount = 1;
inline constexpr DWORD kAddPartitionDrive = 2;
inline constexpr DWORD kAddDataDrive = 4; ///< The window closes afterwards.
inline constexpr DWORD kOpenKeySafe = 8;
} // namespace SettingsAction
