#pragma once

#include "controller/settings_file.h"
#include "suite/registry.h"

#include <functional>

namespace QEXPGUI {

// The paths that export and import use besides the table.
namespace SettingsPath {
inline constexpr char kVersion[] = "LS_VERSION";
inline constexpr char kProductNumber[] = "LS_PRODUCT_NUMBER";
inline constexpr char kUserName[] = "LS_ADMIN_SET.K_USERNAME";
inline constexpr char kPortable[] = "LS_ADMIN_SET.LS_CRYPT.K_USB_VERSION";
inline constexpr char kAdministrationServer[] = "LS_ADMIN_SET.LS_CRYPT.K_REMOTEADMINSERVER";
inline constexpr char kExplorerPlugIn[] = "LS_ADMIN_SET.LS_EXPLORER_PLUG_IN";
inline constexpr char kMailAddIn[] = "LS_ADMIN_SET.LS_OAI_PLUG_IN";
inline constexpr char kManager[] = "LS_ADMIN_SET.LS_MGR.K_SHOW_TRAYICON";
inline constexpr char kDataDrives[] = "LS_ADMIN_SET.LS_PDRIVE.K_DDRIVE_ACTIVE";
inline constexpr char kPartitionDrives[] = "LS_ADMIN_SET.LS_PDRIVE.K_PDRIVE_ACTIVE";
inline constexpr char kLogon[] = "LS_LOGON.K_ACTIVE";
inline constexpr char kLogonSpeedLevel[] = "LS_LOGON.K_SPEEDLEVEL";
} // namespace SettingsPath

/// One export or import under way.
struct SettingsTransfer {
    TLSOwner* owner;
    SettingsFile& file;
    /// Whose own certificates are meant.
    std::string userName;

    /// An import that replaces the user's settings: what the file lacks is removed from the user's registry too. Only
    /// what the file has a place for, so that the rest survives the import of one's own export.
    bool replace = false;

    /// What could not be carried over, for the user's eyes.
    std::vector<std::string> skipped;
    /// What was longer than a value of the file may be, and so was cut to that length.
    std::vector<std::string> cut;
    /// Folders of the file that the temp cleaning does not search until the user marks them.
    std::vector<std::string> unmarked;
    /// The imported certificates, with the key of their list.
    std::vector<std::pair<std::string, TLSCryptCert>> certificates;

    /// Returns true: the transfer goes on.
    bool Skip(std::string_view what)
    {
        skipped.emplace_back(what);
        return true;
    }

    /// Removes a value of the user's that the file lacks, where the import replaces the user's settings.
    bool Forget(Hive hive, std::string_view section, std::string_view name) const
    {
        return !replace || hive != Hive::User || TKorvexReg::ZEZRmvRegVal(owner, hive, section, name);
    }

    /// The same for a list.
    bool ForgetList(Hive hive, std::string_view key) const
    {
        return !replace || hive != Hive::User || TKorvexReg::ZEZSetItem(owner, hive, key, {});
    }
};

/// One value or list of the settings file, and where it lives in the registry.
struct SettingsKey {
    enum Rule : unsigned {
        kAlways = 0,
        kPersonal = 1,       ///< Not imported for the system user.
        kNeedsAdmin = 2,     ///< Imported only with the rights to change this computer's settings.
        kAdministration = 4, ///< A new value is a change of the administration.
    };

    unsigned rules = kAlways;
    std::function<void(SettingsTransfer&)> put;
    /// Only stores, and never asks: it runs inside the import's transaction. False when the registry has failed.
    /// Empty for a module switch, which is applied afterwards.
    std::function<bool(SettingsTransfer&)> take;
    /// Whether `take` would change the stored value. Only for `kAdministration`.
    std::function<bool(const SettingsTransfer&)> differs;
};

/// In the order of the file.
std::vector<SettingsKey> SettingsKeys();

// The lists: settings_lists.cpp. The import also finds them under the names that earlier versions gave them.

/// With `ofUser` the list is the one below `key` that has the user's name.
SettingsKey CertificateListKey(std::string key, bool ofUser, unsigned rules);
SettingsKey SmallPkiListKey();
SettingsKey SafeListKey();
SettingsKey ProviderListKey();
SettingsKey ShredderListKey(std::string key, std::string legacyKey);
/// A folder that lies outside the temporary places arrives unmarked, unless the user has marked it already.
SettingsKey TempFolderListKey();
/// With each drive's certificates.
SettingsKey PartitionDriveListKey();
/// With each drive's certificates and FTP access.
SettingsKey DataDriveListKey();

class TGUIProp;

/// Writes the settings file for `userName`. It records a cancel with `FailCancelled`, and shows no failure.
bool WriteSettingsFile(const TGUIProp& prop, const fs::path& target, std::string_view userName, bool bShowGauge);

} // namespace QEXPGUI
