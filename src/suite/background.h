#pragma once

#include "suite/filesystem.h"
#include "suite/owner.h"

#include <array>

namespace suite {

/// A program of the suite that works without a window of ours. While it runs it keeps its process id in a machine
/// value and holds a global lock with one of its titles.
struct BackgroundProgram {
    std::string_view section;
    std::string_view idValue;
    std::string_view stateValue;
    std::string_view baseName;
    std::array<std::string_view, 2> titles;
    std::string_view argument; ///< What the service starts it with.
    std::string_view failureText;

    /// With "X64" on a 64-bit system, unless the installation is the portable one.
    std::string FileName() const;
};

inline constexpr BackgroundProgram kSSOBackground{"SSO",
                                                  "SSOBACKGROUND_ID",
                                                  "SSOBACKGROUND",
                                                  "QEXPCaller",
                                                  {"BACKGROUND SSO SERVICE", "BACKGROUND SSO (NOCARD)"},
                                                  "/SSOBACKGROUND",
                                                  "Could not start / stop sso service!"};
inline constexpr BackgroundProgram kSafeBackground{"SAFE",
                                                   "SSOBACKGROUND_ID",
                                                   "SSOBACKGROUND",
                                                   "QEXPSafe",
                                                   {"BACKGROUND SAFE-SSO SERVICE", "BACKGROUND SAFE-SSO (NOCARD)"},
                                                   "/SSOBACKGROUND",
                                                   "Could not start / stop service!"};
inline constexpr BackgroundProgram kWipeBackground{"SHREDDER",
                                                   "WIPEBACKGROUND_ID",
                                                   "WIPEBACKGROUND",
                                                   "QEXPWipe",
                                                   {"BACKGROUND AUTOCLEAN SERVICE"},
                                                   "/WIPEBACKGROUND",
                                                   "Could not start / stop service!"};

/// The safe window's program, as the name of its lock and as the receiver of messages.
inline constexpr char kSafeProgram[] = "QEXPSafe.exe";

/// What one of the suite's programs asks of another.
enum class ProgramMessage : DWORD { None = 0, Close = 0x7F2, Show = 0x7F3 };

namespace TLSTools {
/// Whether this process runs the root folder's program of that name.
bool IsProcessRunning(int processId, std::string_view program);
/// A process that runs the root folder's program of that name.
std::optional<int> GetProcessIDFromFile(std::string_view program);
/// Kills the process, but only while it runs that program. One that is gone is no failure.
bool TerminateProcess(TLSOwner* owner, int processId, std::string_view program);

/// Leaves a message for a program, or for the holder of a title. It replaces one that was not fetched.
bool DoPutWMMessageViaSemaphore(TLSOwner* owner, std::string_view receiver, ProgramMessage message);
/// Takes the message that was left.
ProgramMessage DoGetWMMessageViaSemaphore(std::string_view receiver);
} // namespace TLSTools

namespace TLSSystem {
/// Whether anybody holds one of the program's titles.
bool LSFindWindow(const BackgroundProgram& program);
} // namespace TLSSystem

namespace TKorvexTools {
/// Starts the program, which must be in the root folder, or asks the running one to close.
bool DoStartStopBackGroundAsSystem(TLSOwner* owner, const BackgroundProgram& program, bool start);
} // namespace TKorvexTools

namespace TKorvexReg {
// Both ask a sign-on program that runs to close.
bool ZEZCloseSingleSignOnApp(TLSOwner* owner);
bool ZEZCloseKeySafeSSOApp(TLSOwner* owner);
} // namespace TKorvexReg

} // namespace suite
