#include "controller/settings_keys.h"

#include "controller/track_options.h"
#include "suite/background.h"
#include "suite/certificates.h"
#include "suite/logon.h"
#include "suite/modules.h"
#include "suite/passwords.h"
#include "suite/safes.h"
#include "suite/settings/algorithms.h"
#include "suite/settings/certificates.h"
#include "suite/settings/encryption.h"
#include "suite/settings/logon.h"
#include "suite/settings/maintenance.h"
#include "suite/settings/options.h"
#include "suite/settings/passwords.h"
#include "suite/settings/safe.h"
#include "suite/settings/shredder.h"
#include "suite/settings/shredder_drives.h"
#include "suite/settings/wipe_levels.h"

namespace QEXPGUI {
namespace {

using enum SettingsKey::Rule;
using Keys = std::vector<SettingsKey>;
using Acceptable = bool (*)(std::string_view);

/// Most paths lie below this element.
std::string Set(std::string_view path)
{
    return Format("LS_ADMIN_SET.%s", path);
}

/// A registry value. It is left out of the file when it is not set, and left alone when the file lacks it.
template <class Default>
SettingsKey Value(std::string path, Setting<Default> setting, unsigned rules = kAlways, Acceptable acceptable = nullptr)
{
    const auto asText = [](std::string_view text) {
        // A text keeps its blanks: " /store.sto" and "/store.sto" are two files.
        return std::string(std::is_same_v<Default, bool> ? YesNo(ParseYes(Trimmed(text))) : text);
    };
    const auto stored = [=](TLSOwner* owner) {
        return TKorvexReg::ZEZGetRegVal(owner, setting.hive, setting.section, setting.name);
    };
    return {
        .rules = rules | (setting.hive == Hive::Machine ? kNeedsAdmin : kAlways),
        .put =
            [=](SettingsTransfer& transfer) {
                const auto text = stored(transfer.owner);
                if (!text)
                    return;
                const std::string whole = asText(*text);
                if (whole.size() > SettingsFile::kLongestValue)
                    transfer.cut.emplace_back(setting.name);
                if (!transfer.file.Put(path, Truncated(whole, SettingsFile::kLongestValue)))
                    transfer.Skip(setting.name);
            },
        .take =
            [=](SettingsTransfer& transfer) {
                const auto text = transfer.file.Get(path);
                if (!text)
                    return transfer.Forget(setting.hive, setting.section, setting.name);
                if (acceptable && !acceptable(*text))
                    return text->empty() || transfer.Skip(setting.name);
                if (transfer.file.IsCut(path))
                    transfer.cut.emplace_back(setting.name);
                return TKorvexReg::ZEZSetRegVal(transfer.owner, setting.hive, setting.section, setting.name,
                                                asText(*text));
            },
        .differs =
            [=](const SettingsTransfer& transfer) {
                const auto text = transfer.file.Get(path);
                return text && !EqualsNoCase(asText(*text), asText(stored(transfer.owner).value_or("")));
            },
    };
}

/// An option that the manager program keeps a copy of. The one that the settings window changes goes into the file.
SettingsKey ManagerOption(const std::string& path, Option option)
{
    const SettingsKey own = Value(path, option), copy = Value(path, Option{option.hive, "MANAGER", option.name});
    return {kPersonal,
            [=](SettingsTransfer& transfer) {
                copy.put(transfer);
                own.put(transfer);
            },
            [=](SettingsTransfer& transfer) { return copy.take(transfer) && own.take(transfer); }};
}

/// `stored` is where the number lives, for an import that replaces the user's settings. Null for one that every
/// export writes.
SettingsKey Number(std::string path, unsigned rules, std::function<int(TLSOwner*)> get,
                   std::function<bool(int)> acceptable, std::function<bool(TLSOwner*, int)> set,
                   std::optional<NumberSetting> stored = std::nullopt)
{
    return {rules, [=](SettingsTransfer& transfer) { transfer.file.Put(path, std::to_string(get(transfer.owner))); },
            [=](SettingsTransfer& transfer) {
                if (!transfer.file.Get(path))
                    return !stored || transfer.Forget(stored->hive, stored->section, stored->name);
                const auto number = transfer.file.GetNumber(path);
                return number && acceptable(*number) ? set(transfer.owner, *number) : transfer.Skip(path);
            }};
}

SettingsKey WipeLevel(std::string_view group, NumberSetting level, unsigned rules = kAlways)
{
    return Number(
        Set(Format("%s.K_REMOVE_LEVEL_FILE", group)), rules,
        [=](TLSOwner* owner) { return ReadWipeLevel(owner, level); },
        [](int number) { return number >= 0 && number <= kMaxWipeLevel; },
        [=](TLSOwner* owner, int number) { return Write(owner, level, number); }, level);
}

SettingsKey KeySystem()
{
    using enum SymmSystem;
    return Number(
        Set("LS_CRYPT.K_SYMM_PASSWORD_SYSTEM"), kNeedsAdmin,
        [](TLSOwner* owner) { return static_cast<int>(TKorvexReg::ZEZGetSymmSystem(owner)); },
        [](int number) {
            return std::ranges::count(std::array{Password, SmartCard, Both}, SymmSystem(number)) > 0;
        },
        [](TLSOwner* owner, int number) { return TKorvexReg::ZEZSetSymmSystem(owner, SymmSystem(number)); });
}

SettingsKey DefaultSafe()
{
    const std::string path = Set("LS_MGR.K_SAFE_FILE");
    return {kPersonal,
            [=](SettingsTransfer& transfer) {
                if (const fs::path safe = TKorvexReg::ZEZGetKorvexSafe(transfer.owner); !safe.empty())
                    transfer.file.Put(path, safe.native());
            },
            [=](SettingsTransfer& transfer) {
                const auto safe = transfer.file.Get(path);
                if (safe && !safe->empty() && (!safe->starts_with('/') || safe->size() >= sizeof TQEXSafeCred::szFile))
                    return transfer.Skip(*safe);
                if (!safe)
                    return transfer.Forget(kDefaultSafe.hive, kDefaultSafe.section, kDefaultSafe.name);
                return TKorvexReg::ZEZSetKorvexSafe(transfer.owner, *safe);
            }};
}

/// In the file only while it is on.
SettingsKey ModuleSwitch(const char* path, bool (*isActive)())
{
    return {.put = [=](SettingsTransfer& transfer) {
        if (isActive())
            transfer.file.Put(path, YesNo(true));
    }};
}

/// Always in the file, since an import takes its absence for "off" and then writes that.
SettingsKey AlwaysWritten(SettingsKey key, const char* path, bool (*otherwise)(TLSOwner*))
{
    key.put = [=, put = key.put](SettingsTransfer& transfer) {
        transfer.file.Put(path, YesNo(otherwise(transfer.owner)));
        put(transfer);
    };
    return key;
}

// clang-format off

Keys AdministrationKeys()
{
    return {
        // The import never clears this flag, and so looks after it itself.
        AlwaysWritten({.put = Value(SettingsPath::kPortable, kPortableVersion).put}, SettingsPath::kPortable,
                      [](TLSOwner* owner) { return owner->bPortable.load(); }),
        Value(Set("LS_CRYPT.K_REMOTEADMIN"), kAdministrationMode, kAdministration),
        Value(SettingsPath::kAdministrationServer, kAdministrationServer, kAdministration),
        Value(Set("LS_CRYPT.K_ADMIN_STATUS"), kAdministrationMode, kAdministration),
        Value(Set("LS_CRYPT.K_ADMIN_MODE"), kAdministrationKind, kAdministration),
        Value(Set("LS_CRYPT.K_ADMIN_SERVER_LAN"), kAdministrationLanServer, kAdministration),
        Value(Set("LS_CRYPT.K_ADMIN_SERVER_WEB"), kAdministrationWebServer, kAdministration),
        Value(Set("LS_SMALL_PKI.K_SMALLPKI"), kShowSmallPki, kNeedsAdmin),
        Value(Set("LS_SMALL_PKI.K_SMALLPKISERVER"), kSmallPkiServer, kNeedsAdmin),
        Value(Set("LS_SMALL_PKI.K_SMALLPKIFILE"), kSmallPkiFile, kNeedsAdmin),
        SmallPkiListKey(),
    };
}

Keys ModuleKeys()
{
    return {
        ModuleSwitch(SettingsPath::kExplorerPlugIn, TKorvexReg::IsCryptOleActive),
        DefaultSafe(),
        SafeListKey(),
        CertificateListKey(CertList::kKeySafe, false, kAlways),
        WipeLevel("LS_CRYPT", kSourceWipeLevel, kPersonal),
        WipeLevel("LS_DDRIVE", kCryptDriveWipeLevel, kPersonal),
        WipeLevel("LS_WIPE", kFileWipeLevel),
        WipeLevel("LS_INTERNETWIPE", kInternetWipeLevel),
        WipeLevel("LS_PDRIVE", kCryptDriveWipeLevel),
        CertificateListKey(CertList::kOwn, true, kPersonal),
        CertificateListKey(CertList::kSignature, true, kPersonal),
        Value(Set("LS_LDAPCERT.K_LDAP_ONLINE_CERT"), kOnlineLdapCertificates),
        ModuleSwitch(SettingsPath::kMailAddIn, TKorvexReg::IsOAIActive),
        PartitionDriveListKey(),
        // Without the rights to switch the driver, the value would claim a state that the computer is not in.
        Value(SettingsPath::kDataDrives, kRunDataDrives, kNeedsAdmin),
        DataDriveListKey(),
        Value(SettingsPath::kPartitionDrives, kRunPartitionDrives, kNeedsAdmin),
        Value(Set("LS_PDRIVE.K_DDRIVE_ENCALG"), kEncAlgSharedDrive, kNeedsAdmin),
    };
}

Keys MenuKeys()
{
    return {
        ManagerOption(Set("LS_MGR.K_EXPLORER_SHOWCRYPT"), kShowHybridCrypt),
        ManagerOption(Set("LS_MGR.K_EXPLORER_SHOWCRYPT_ASSISTENT"), kShowHybridCryptAssistant),
        Value(Set("LS_WIPE.K_EXPLORER_SHOWWIPE"), kShowShredder, kPersonal),
        Value(Set("LS_CRYPT.K_EXPLORER_SHOWSYMMCRYPT"), kShowSymmCrypt, kPersonal),
        Value(Set("LS_CRYPT.K_EXPLORER_SHOWSYMMCRYPT_ASSISTENT"), kShowSymmCryptAssistant, kPersonal),
        Value(Set("LS_CRYPT.K_EXPLORER_SHOWFIND"), kShowFind, kPersonal),
        Value(Set("LS_WIPE.K_EXPLORER_SHOWDUPEFINDER"), kShowDuplicateFinder, kPersonal),
        Value(Set("LS_CLIENTSECURITY.K_CLIENT_SEC_ALLOW_A_B"), kBlockFloppyDrives),
        Value(Set("LS_CLIENTSECURITY.K_CLIENT_SEC_ALLOW_CDROM"), kBlockCdRomDrives),
        Value(Set("LS_CLIENTSECURITY.K_CLIENT_SEC_ALLOW_MEMSTICK"), kBlockUsbDrives),
        ManagerOption(Set("LS_MGR.K_EXPLORER_SHOWZIP"), kShowZip),
        Value(Set("LS_ZIP.K_OPENZIPMGR_AFTERZIP"), kOpenZipManager, kPersonal),
        Value(Set("LS_EXPLORER_PLUG_IN.K_EXPLORER_SHOWPASTE"), kShowPaste, kPersonal),
        Value(Set("LS_EXPLORER_PLUG_IN.K_PASTE_ONLYCHANGED"), kPasteOnlyChanged, kPersonal),
        Value(Set("LS_EXPLORER_PLUG_IN.K_PASTE_ONLYNEWFILES"), kPasteOnlyNew, kPersonal),
        Value(Set("LS_EXPLORER_PLUG_IN.K_PASTE_DONTASK"), kPasteWithoutAsking, kPersonal),
        Value(Set("LS_EXPLORER_PLUG_IN.K_PASTE_WITHBACKUP"), kPasteWithBackup, kPersonal),
        Value(Set("LS_CRYPT.K_REMOVE_SOURCEFILE_HYBRID"), kRemoveSourceHybrid, kPersonal),
        Value(Set("LS_CRYPT.K_REMOVE_SOURCEFILE_SYMM"), kRemoveSourceSymm, kPersonal),
        Value(Set("LS_CRYPT.K_ENC_RSA_ALG"), kEncryptionOid, kNeedsAdmin),
        Value(Set("LS_CRYPT.K_SIG_RSA_ALG"), kSignatureOid, kNeedsAdmin),
        KeySystem(),
        ModuleSwitch(SettingsPath::kManager, TKorvexReg::IsManagerStatusActive),
        Value(Set("LS_MGR.K_SHOW_ONTOP"), kManagerOnTop, kPersonal),
        Value(Set("LS_ZIP.K_SHOW_DLG_AGAIN"), kShowZipShortcutDialog, kPersonal),
    };
}

/// These lie directly below the root element.
Keys LogonKeys()
{
    return {
        Value(SettingsPath::kLogonSpeedLevel, kLogonSpeedLevel),
        AlwaysWritten(Value(SettingsPath::kLogon, Option{Hive::User, kLogonSection, "ACTIVE"}), SettingsPath::kLogon,
                      TKorvexReg::ZEZGetLogonStatus),
        Value("LS_LOGON.K_GINA_CERT_CARD", kLogonAllowCertCard),
        Value("LS_LOGON.K_GINA_ANY_CARD", kLogonAllowAnyCard),
        Value("LS_LOGON.K_GINA_MEM_CARD", kLogonAllowUsbStick),
        Value("LS_LOGON.K_GINA_CDROM_CARD", kLogonAllowCdRom),
        Value("LS_LOGON.K_GINA_RFID_CARD", kLogonAllowRfid),
        Value("LS_LOGON.K_GINA_BLUETOOTH_CARD", kLogonAllowBluetooth),
        Value("LS_LOGON.K_GINA_KV_CARD", kLogonAllowMemoryChip),
        Value("LS_LOGON.K_GINA_ALLOW_CANCEL", kAllowLogonCancel),
        Value("LS_LOGON.K_GINA_ALLOW_CANCEL_LOCK", kAllowLockCancel),
        Value("LS_LOGON.K_GINA_ALLOW_CREATE", kDontAllowCreate), // As it is stored, whatever the name says.
        Value("LS_LOGON.K_GINA_CHK_REVOCATION", kLogonCheckRevocation),
        Value("LS_LOGON.K_GINA_IFREMOVECARD", TextSetting{Hive::User, kLogonSection, kIfCardRemoved.name}),
        Value("LS_LOGON.K_GINA_EXTCHECKPVK", kExtCheckPvk),
        Value("LS_LOGON.K_GINA_GINACHAIN", kLogonChaining),
        Value("LS_LOGON.K_GINA_AUTOCHANGE_PASS", kAutoChangePass),
        Value("LS_LOGON.K_GINA_RESETMYSTORE", kResetMyStore),
        Value("LS_LOGON.K_GINA_JMPSASCTRLALTDEL", kSkipSecureAttention),
        Value("LS_LOGON.K_GINA_DEACTSASCTRLALTDEL", kDisableSecureAttention),
        Value("LS_LOGON.K_GINA_EXTCHECKSYMM", kExtCheckSymm),
        Value("LS_LOGON.K_GINA_DEFAULTCSP", kDefaultCsp),
        ProviderListKey(),
    };
}

Keys AlgorithmKeys()
{
    return {
        Value(Set("LS_PDRIVE.K_PDRIVE_ENCALG"), kEncAlgCryptDrive, kNeedsAdmin),
        Value(Set("LS_LOGON.K_LOGON_ENCALG"), kEncAlgLogon, kNeedsAdmin),
        Value(Set("LS_SSO.K_SSO_ENCALG"), kEncAlgSSO, kNeedsAdmin),
        Value(Set("LS_KEYSAFE.K_KEYSAFE_ENCALG"), kEncAlgKeySafe, kNeedsAdmin),
        Value(Set("LS_CRYPT.K_FILE_ENCALG"), kEncAlgFile, kNeedsAdmin),
        Value(Set("LS_CRYPT.K_CT32_DLL"), kCardTerminalDriver, kAlways,
              [](std::string_view file) { return TKorvexTools::IsCT32DLL(file); }),
        Value(Set("LS_CRYPT.K_CT32_PORT"), kCardTerminalPort),
    };
}

Keys ShredderKeys()
{
    const auto track = [](const char* key, const char* name) {
        return Value(Set(Format("LS_WIPE.%s", key)), Option{Hive::User, "SHREDDER\\INTERNET\\IEXPLORER", name}, kNeedsAdmin);
    };
    return {
        Value(Set("LS_WIPE.K_CLOSE"), kCloseShredder),
        Value(Set("LS_WIPE.K_MENU"), kShredderMenu),
        track("K_REMOVE_HISTORY", "REMOVE_HISTORY"),
        track("K_REMOVE_COKKIES", "REMOVE_COOKIES"),
        track("K_REMOVE_CACHE", "REMOVE_ICACHE"),
        track("K_REMOVE_START_HISTORY", "runmru"),
        track("K_REMOVE_SEARCH_HISTORY", "WordWheelQuery"),
        track("K_REMOVE_START_HISTORY_DOCS", "recentdocs"),
        track("K_REMOVE_APPLICATION_MRUS", "AppMRUs"),
        TempFolderListKey(),
        ShredderListKey(kTempExtensionList, "Schredder\\TMPEXTENSIONS"),
        Value(Set("LS_WIPE.K_WIPE_IGNOREOPENBROWSER"), kBackgroundClosesBrowser),
        Value(Set("LS_WIPE.K_WIPE_DEF_TIMEOUT_RBIN"), kBackgroundRecycleBin),
        Value(Set("LS_WIPE.K_WIPE_DEF_TIMEOUT_TEMPFILES"), kBackgroundTemp),
        Value(Set("LS_WIPE.K_WIPE_DEF_TIMEOUT_INTERNET"), kBackgroundInternet),
        Value(Set("LS_WIPE.K_WIPE_DEF_TIMEOUT_WINDOWSTRACKS"), kBackgroundDesktop),
        Value(Set("LS_WIPE.K_WIPE_DEF_TIMEOUT_DRIVES"), kBackgroundDrives),
        Value(Set("LS_WIPE.K_WIPE_DUPEFILES_FASTMODE"), kDupeFastMode),
        Value(Set("LS_WIPE.K_WIPE_BACKGROUND"), Option{Hive::Machine, kWipeBackground.section, kWipeBackground.stateValue}),
    };
}

// clang-format on

/// Most of these default to "wipe it". An import that dropped them would cost the cookies that a user chose to keep.
Keys TrackKeys()
{
    Keys keys;
    for (const TrackSource& source : kTrackSources)
        for (const TQEXInternetSettings& track : source.Options())
            keys.push_back(Value(
                Set(Format("LS_WIPE.%s.K_%s", SettingsFile::ListName(source.section), ToUpper(track.option.name))),
                track.option, kPersonal));
    return keys;
}

} // namespace

std::vector<SettingsKey> SettingsKeys()
{
    Keys keys;
    for (const auto group :
         {AdministrationKeys, ModuleKeys, MenuKeys, LogonKeys, AlgorithmKeys, ShredderKeys, TrackKeys})
        std::ranges::move(group(), std::back_inserter(keys));
    keys.push_back(Value(Set("LS_CRYPT.K_PASSWORDSCRAMBLER"), kUseScrambler));
    return keys;
}

} // namespace QEXPGUI
