#pragma once

#include "qexpgui/user_config.h"
#include "suite/filesystem.h"
#include "suite/owner.h"

#include <functional>

namespace suite {

/// Writes or reads the settings file at this path, and records its own failure.
using SettingsCallback = std::function<bool(const fs::path& file)>;

/// Where the settings are saved for an installation, below a root folder.
fs::path SettingsBackupFile(const fs::path& root);

/// Why this installation cannot check for updates: they are switched off, or no server is named. Empty where it can.
std::string WhyNoUpdateCheck(const TLSUserConfig& config);

/// The version as the one number that the update server's description is compared with: 102 for 1.2.
int FLS_GETJUXVER();

namespace TKorvexReg {

/// Asks which removable drive, and puts a portable suite with the user's settings into its new folder "QEXP".
/// That appears whole or not at all, and is never written over.
bool DoUSBInstall(TLSOwner* owner, const SettingsCallback& exportSettings);
/// Would give the installation's folder. On this system the package manager installs programs, so it fails.
std::optional<fs::path> DoClientInstall(TLSOwner* owner, const SettingsCallback& importSettings);
/// Whether a portable suite has left its mark on this computer.
bool IsQEXUSBVersion(TLSOwner* owner);
/// Takes that mark away. There are no program files to remove.
bool DoClientRemove(TLSOwner* owner);

/// Asks the suite's running programs to close.
void ZEZCloseAllApp(TLSOwner* owner);

} // namespace TKorvexReg

/// Writes what any window of this process holds back from a safe or from the single sign-on key file.
bool WriteAllHeldChanges(TLSOwner* owner);

/// Ends the process, with exit code 0, because a program that it has started takes over. No destructor runs.
[[noreturn]] void EndProcessAfterHandOver();

namespace TLSFile {
/// In hexadecimal. MD5 shows a damaged transfer; it is no defence against an attacker.
std::optional<std::string> GetMD5(TLSOwner* owner, const fs::path& file);
} // namespace TLSFile

} // namespace suite
