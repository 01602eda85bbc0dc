#pragma once

#include "suite/filesystem.h"
#include "suite/owner.h"

namespace suite {

enum class DriveKind { Fixed, Removable, Network, CdRom, Ssd };

struct Drive {
    char letter = 0; ///< Upper case.
    fs::path folder;
    DriveKind kind = DriveKind::Fixed;
    std::string label;
    fs::path device; ///< A device or an image file; may be empty.
};

/// What machine.ini says about this computer.
struct Machine {
    bool administrator = true;
    bool systemUser = false;
    bool portable = false;
    bool controlService = false;
    int systemVersion = 10;
    int scryptCost = 17; ///< The binary logarithm of scrypt's N for new secrets.
    std::string updateAddress;
    std::vector<Drive> drives; ///< Only these exist.

    /// Why the file could not be read. The machine then grants no rights and has no drives.
    std::string error;

    /// Reads the file anew.
    static Machine Current();
};

/// $QEXP_HOME, else $XDG_DATA_HOME/qexp. It and the folders below are private, and made at first use.
fs::path SuiteHome();
fs::path SuiteFolder(std::string_view name);
/// $HOME.
fs::path UserHome();

/// False when the suite's home, its registry, machine.ini or the administrator's UserConfig.XML is damaged or out of
/// reach.
bool CheckSuiteState(TLSOwner* owner);

namespace TKorvexReg {
/// Where the suite's programs and documents are installed.
fs::path ZEZGetKorvexRootPath();
/// Where the user's safes, key files and backups lie by default.
fs::path ZEZGetKorvexUserPath();
fs::path ZEZGetKorvexCTRLPath();
bool IsCTRLServiceInstalled();
} // namespace TKorvexReg

namespace TLSTools {
/// "DefUsr" when the user has no name.
std::string GetUsrNam();
/// "localhost" when the computer has no name.
std::string GetOwnNam();
bool IsSystemUser();
int GetWindowsOS();
/// The name that the system gives itself ("Debian GNU/Linux 12 (bookworm)"), else its kernel's name and release.
std::string GetSystemName();
} // namespace TLSTools

namespace TLSSystem {
bool IsAdminElevated();
bool IsVistaBased();
bool IsUSBVersion();
std::uint64_t GetHeapSize();
std::uint64_t GetStackSize();

constexpr bool Is64()
{
    return sizeof(void*) == 8;
}
} // namespace TLSSystem

} // namespace suite
