#include "controller/operation.h"
#include "suite/notify.h"

#include "controller/settings_keys.h"
#include "look/pickers.h"
#include "progress/gauge.h"
#include "suite/loader.h"
#include "suite/logon.h"
#include "suite/messages.h"
#include "suite/modules.h"
#include "suite/scope.h"
#include "suite/settings/logon.h"
#include "suite/settings/options.h"
#include "suite/texts/common.h"
#include "suite/texts/settings_file.h"

namespace QEXPGUI {
namespace {

constexpr int kBackups = 10;
constexpr int kAnyProduct = 10000005;
constexpr char kAnyUser[] = "ANYUSER";
/// A backup that would replace an older one waits under this name until the import goes ahead. The older one may be
/// the very file that the user is about to choose.
constexpr char kWaitingBackup[] = "BACKUP.new";

/// The earliest of all times for a file that is missing.
fs::file_time_type WrittenAt(const fs::path& file)
{
    std::error_code missing;
    return fs::last_write_time(file, missing);
}

/// The first free number. Once all are taken they are used in turn, so the oldest is where the times step back.
fs::path NextBackup(const fs::path& folder)
{
    fs::path oldest = folder / "BACKUP01.xml";
    auto previous = fs::file_time_type::min();
    for (int number = 1; number <= kBackups; ++number) {
        const fs::path backup = folder / Format("BACKUP%02d.xml", number);
        const auto written = WrittenAt(backup);
        if (written == fs::file_time_type::min())
            return backup;
        if (std::exchange(previous, written) > written)
            oldest = backup;
    }
    return oldest;
}

bool PutWaitingBackupInPlace(TLSOwner* owner, const fs::path& waiting)
{
    if (!TLSFile::FileExists(waiting))
        return true;
    const fs::path backup = NextBackup(waiting.parent_path());
    if (RenameFile(waiting, backup, Existing::Replace))
        return true;
    FailSystem(owner, backup.native());
    return AddDefError(owner, XLS_ERR_SETTINGS_BACKUP), false;
}

/// One settings file on its way into the registry.
class Import {
public:
    Import(TGUIProp& prop, fs::path path, std::string userName)
        : m_prop(prop), m_owner(prop.Owner()), m_path(std::move(path)), m_transfer{m_owner, m_file, std::move(userName)}
    {
    }

    /// Loads the file, and asks when it was meant for another product or user.
    bool Open()
    {
        m_loadedAt = WrittenAt(m_path);
        if (!m_file.Load(m_path))
            return false;
        for (const char* required : {SettingsPath::kVersion, SettingsPath::kProductNumber, SettingsPath::kUserName})
            if (!m_file.Get(required))
                return Fail(m_owner, Format(XLS_ERR_SETTINGS_NO_HEADER, m_path.native(), required));
        if (m_system)
            return true;

        const int product = m_file.GetNumber(SettingsPath::kProductNumber).value_or(0);
        const std::string user(Trimmed(*m_file.Get(SettingsPath::kUserName)));
        return (product == FLS_PRODUCT_NUM() || product == kAnyProduct || Confirm(XLS_ASK_IMPORT_PROP_OTHER_PID)) &&
               (EqualsNoCase(user, m_transfer.userName) || EqualsNoCase(user, kAnyUser) ||
                Confirm(Format(XLS_ASK_IMPORT_PROP_OTHER_USER, user, m_transfer.userName)));
    }

    /// All of the file or none of it.
    bool Store(bool replace)
    {
        const bool serverKept = !m_system && DoSyncronizedAdminSettingsInXML();
        bool changed = false;
        // Replacing removes only what the file has a place for: what no file can carry would be lost for good.
        m_transfer.replace = replace && !m_system;
        const bool stored = RegistryTransaction(m_owner, [&] {
            return Write(m_owner, kSettingsVersion, FLS_GETBUILDVER()) && Write(m_owner, kAskThisUser, false) &&
                   StoreKeys(changed) && StorePortableFlag();
        });
        // The new backup may have taken the file's place. One that is read-only is corrected anew at each import.
        if (stored && serverKept && WrittenAt(m_path) == m_loadedAt)
            m_file.Save(m_path);
        m_administrationChanged = stored && !m_system && (changed || serverKept);
        return stored;
    }

    /// What may ask or take long, and so has no place in the transaction.
    void Finish()
    {
        for (const auto& [key, certificate] : m_transfer.certificates)
            m_prop.DoCheckForOwnCertToImportFromPFXFile(key, certificate);
        if (!m_system && m_file.Get(SettingsPath::kManager))
            m_prop.DoSetManagerStatus(m_file.IsYes(SettingsPath::kManager), true, false);
        if (m_prop.m_bHKLMWrite) {
            SwitchPlugIns();
            SwitchDriver(DriveDriver::Data, "DataDrive", SettingsPath::kDataDrives, Config().bDataDriveModule);
            SwitchDriver(DriveDriver::Partition, "PartitionDrive", SettingsPath::kPartitionDrives,
                         Config().bPartitionDriveModule);
            SwitchLogon();
        }
        if (!m_transfer.skipped.empty())
            TLSError::StdHinweisMsg(m_owner, Format(XLS_INFO_SETTINGS_NOT_IMPORTED, Join(m_transfer.skipped, "\n")));
        if (!m_transfer.cut.empty())
            TLSError::StdHinweisMsg(
                m_owner, Format(XLS_INFO_SETTINGS_CUT, SettingsFile::kLongestValue, Join(m_transfer.cut, "\n")));
        if (!m_transfer.unmarked.empty())
            TLSError::StdHinweisMsg(m_owner,
                                    Format(XLS_INFO_SETTINGS_TEMP_FOLDERS_UNMARKED, Join(m_transfer.unmarked, "\n")));
        ClearLSError(m_owner);
    }

    bool AdministrationChanged() const { return m_administrationChanged; }

private:
    const TLSUserConfig& Config() const { return m_prop.m_UserConfig; }

    bool Confirm(std::string question) const
    {
        return TLSError::StdAskMsg(m_owner, {XLS_TXT_BZN_EINSTELLUNGEN, std::move(question)}) || FailCancelled(m_owner);
    }

    /// A file never moves a computer to another administration server. True when it had to be corrected.
    bool DoSyncronizedAdminSettingsInXML()
    {
        const auto ours = ReadIfSet(m_owner, kAdministrationServer);
        const auto theirs = m_file.Get(SettingsPath::kAdministrationServer);
        return ours && theirs && !EqualsNoCase(Trimmed(*ours), Trimmed(*theirs)) &&
               m_file.Put(SettingsPath::kAdministrationServer, Trimmed(*ours));
    }

    bool StoreKeys(bool& administrationChanged)
    {
        const unsigned barred = (m_system ? SettingsKey::kPersonal : SettingsKey::kAlways) |
                                (m_prop.m_bHKLMWrite ? SettingsKey::kAlways : SettingsKey::kNeedsAdmin);
        return std::ranges::all_of(SettingsKeys(), [&](const SettingsKey& key) {
            if (!key.take || (key.rules & barred))
                return true;
            administrationChanged |= (key.rules & SettingsKey::kAdministration) && key.differs(m_transfer);
            return key.take(m_transfer);
        });
    }

    /// An import can set the flag, but never clears it.
    bool StorePortableFlag()
    {
        m_portable = m_prop.m_bPortable || ReadIfSet(m_owner, kPortableVersion).value_or(false) ||
                     (m_prop.m_bHKLMWrite && m_file.IsYes(SettingsPath::kPortable));
        return !m_prop.m_bHKLMWrite || Write(m_owner, kPortableVersion, m_portable);
    }

    /// A module that cannot be switched does not stop the import.
    void Report(std::string_view module, bool activate, bool switched) const
    {
        if (TKorvexDyn::DYN_IsAdminUser())
            TLSError::StdErrorMsg(m_owner, switched,
                                  activate ? Format("%s (%s)", XLS_ERR_AKTIVIEREN_FAILED, module)
                                           : XLS_ERR_DEAKTIVIEREN_FAILED);
        ClearLSError(m_owner);
    }

    void SwitchPlugIns() const
    {
        if (m_file.Get(SettingsPath::kExplorerPlugIn)) {
            const bool on = m_file.IsYes(SettingsPath::kExplorerPlugIn);
            Report("ExplorerPlugIn", on,
                   on ? TKorvexReg::ZEZSetRegOleCrypt(m_owner)
                      : !TKorvexReg::IsCryptOleActive() || TKorvexReg::ZEZRmvRegOleCrypt(m_owner));
        }
        if (m_file.Get(SettingsPath::kMailAddIn)) {
            const bool on =
                m_file.IsYes(SettingsPath::kMailAddIn) && TLSReg::RegKeyExists(m_owner, Hive::User, kMailProgramKey);
            Report("OutlookAddIn", on, (on ? TKorvexTools::CheckAndAddOAI : TKorvexTools::CheckAndRmvOAI)(m_owner));
        }
    }

    void SwitchDriver(DriveDriver driver, std::string_view name, const char* path, bool allowed) const
    {
        const bool on = allowed && m_file.IsYes(path);
        if (on && driver == DriveDriver::Data && !m_portable)
            TKorvexTools::CheckAndAddCtrlSer(m_owner);
        Report(name, on, (on ? TKorvexTools::CheckAndAddLSDrive : TKorvexTools::CheckAndRmvLSDrive)(m_owner, driver));
    }

    void SwitchLogon() const
    {
        if (m_portable)
            return;
        const bool on = Config().bLogonModule && m_file.IsYes(SettingsPath::kLogon);
        const int speed = m_file.GetNumber(SettingsPath::kLogonSpeedLevel).value_or(kLogonSpeedLevel.fallback);
        Report("Logon", on,
               on ? TKorvexReg::ZEZSetGinaLogon(m_owner, speed) && TKorvexTools::CheckAndAddCtrlSer(m_owner)
                  : TKorvexReg::ZEZRmvGinaLogon(m_owner));
    }

    TGUIProp& m_prop;
    TLSOwner* const m_owner;
    const fs::path m_path;
    const bool m_system = TLSTools::IsSystemUser();
    fs::file_time_type m_loadedAt;
    SettingsFile m_file{m_owner};
    SettingsTransfer m_transfer;
    bool m_portable = false;
    bool m_administrationChanged = false;
};

/// Records a cancel with `FailCancelled`, and shows no failure.
std::optional<fs::path> BackUpAndAskForSettingsFile(const TGUIProp& prop, std::string_view userName)
{
    const fs::path folder = prop.SettingsFolder(userName);
    const fs::path backup = NextBackup(folder);
    std::optional<fs::path> chosen;
    if (TLSError::StdAskMsg(prop.Owner(),
                            {XLS_TXT_BZN_EINSTELLUNGEN, Format(XLS_ASK_OVERWRITESETTINGS, backup.native())})) {
        std::error_code unknown;
        if (!WriteSettingsFile(prop, fs::exists(backup, unknown) ? folder / kWaitingBackup : backup, prop.m_szUsrNam,
                               false))
            return AddDefError(prop.Owner(), XLS_ERR_SETTINGS_BACKUP), std::nullopt;
        chosen = PickFileToOpen(prop.Owner(), XLS_TXT_IMPORT_SETTINGS, folder, {"XML - Files (*.xml *.XML)"});
    }
    if (!chosen)
        FailCancelled(prop.Owner());
    return chosen;
}

} // namespace

bool TGUIProp::DoImportSettingsXML(const fs::path& file, bool bRmvRegKey, std::string_view userName, bool bShowGauge,
                                   bool* pbAdmChanged)
{
    SetIfGiven(pbAdmChanged, false);
    const std::string user(userName.empty() ? m_szUsrNam : userName);
    const auto run = [&] {
        const fs::path waiting = file.empty() ? SettingsFolder(user) / kWaitingBackup : fs::path();
        const Finally discard([&] {
            std::error_code none;
            fs::remove(waiting, none);
        });
        const auto source = file.empty() ? BackUpAndAskForSettingsFile(*this, user) : file;
        if (!source)
            return false;
        Import import(*this, *source, user);
        if (!import.Open() || !PutWaitingBackupInPlace(m_pLSOwner, waiting))
            return false;
        std::optional<Gauge> gauge;
        if (bShowGauge && !gauge.emplace(m_pLSOwner, kGaugeSave).Say(XLS_INFO_INIT))
            return FailCancelled(m_pLSOwner);
        if (!import.Store(bRmvRegKey))
            return false;
        gauge.reset();
        import.Finish();
        SetIfGiven(pbAdmChanged, import.AdministrationChanged());
        return true;
    };
    return Operation("DoImportSettingsXML", "DoImportSettingsXML failed!", [&] {
        const Finally announce([] { DoSetLSNotifyEvent(NotifyEvent::kSettingsSaved, true); });
        if (m_bPortable && m_bHKLMWrite)
            Write(kPortableVersion, true);
        return run() || WasCancelled(m_pLSOwner);
    });
}

} // namespace QEXPGUI
