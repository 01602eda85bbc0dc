#pragma once

#include "suite/registry.h"

// What the settings window keeps for the suite's plug-ins, services and other programs.

namespace suite {

// The file manager's menu.
inline constexpr Option kShowSymmCrypt{Hive::User, "CRYPT", "SHOW_SYMMCRYPT", true};
inline constexpr Option kShowSymmCryptAssistant{Hive::User, "CRYPT", "SHOW_SYMMCRYPT_ASSISTENT", true};
inline constexpr Option kShowHybridCrypt{Hive::User, "CRYPT", "SHOW_CRYPT", true};
inline constexpr Option kShowHybridCryptAssistant{Hive::User, "CRYPT", "SHOW_CRYPT_ASSISTENT", true};
inline constexpr Option kShowZip{Hive::User, "ZIP", "SHOW_ZIP", true};
inline constexpr Option kOpenZipManager{Hive::User, "ZIP", "OPEN_ZIPMANAGER", false};
inline constexpr Option kShowZipShortcutDialog{Hive::User, "ZIP", "SHOW_SHORTCUT_DIALOG", false};
inline constexpr Option kShowPaste{Hive::User, "SETTINGS\\PASTE", "SHOW_PASTE", true};
inline constexpr Option kPasteOnlyChanged{Hive::User, "SETTINGS\\PASTE", "ONLY_CHANGED", true};
inline constexpr Option kPasteOnlyNew{Hive::User, "SETTINGS\\PASTE", "ONLY_NEWFILES", false};
inline constexpr Option kPasteWithoutAsking{Hive::User, "SETTINGS\\PASTE", "DONT_ASK", false};
inline constexpr Option kPasteWithBackup{Hive::User, "SETTINGS\\PASTE", "PASTE_WITHBACKUP", false};
inline constexpr Option kShowFind{Hive::User, "SETTINGS\\COMMON", "SHOW_FIND", true};
inline constexpr Option kShowDuplicateFinder{Hive::User, "SHREDDER", "SHOW_DUPLIKATFINDER", true};
inline constexpr Option kShredderMenu{Hive::User, "SHREDDER", "MENU", false};
inline constexpr Option kManagerOnTop{Hive::User, "MANAGER", "SHOW_ONTOP", false};

// Drives that the control service takes away.
inline constexpr Option kBlockFloppyDrives{Hive::Machine, "SETTINGS\\SECURITY", "REMOVE_EXTERNAL_DRIVE_AANDB", false};
inline constexpr Option kBlockCdRomDrives{Hive::Machine, "SETTINGS\\SECURITY", "REMOVE_EXTERNAL_DRIVE_CDROM", false};
inline constexpr Option kBlockUsbDrives{Hive::Machine, "SETTINGS\\SECURITY", "REMOVE_EXTERNAL_DRIVE_STICK", false};

/// The idle seconds after which data drives close; 0 for never.
inline constexpr NumberSetting kDataDriveTimeOut{Hive::Machine, "SHAREDDRIVE", "TIMEOUT", 0};
inline constexpr Option kRunDataDrives{Hive::User, "SETTINGS\\DRIVES", "RUN_SHAREDDRIVE", false};
inline constexpr Option kRunPartitionDrives{Hive::User, "SETTINGS\\DRIVES", "RUN_CRYPTDRIVE", false};

// The system's own logon screen.
inline constexpr Option kSkipSecureAttention{Hive::Machine, "SETTINGS\\GINALOGON", "GINA_JUMP_SAS_CTRL_ALT_DEL", false};
inline constexpr Option kDisableSecureAttention{Hive::Machine, "SETTINGS\\GINALOGON",
                                                "GINA_DEACTIVATE_SAS_CTRL_ALT_DEL", true};
inline constexpr Option kLogonChaining{Hive::Machine, "SETTINGS\\GINALOGON", "GINA_CHAINING", false};

// Single sign-on. Its other kinds of token have the logon's value names, in this section.
inline constexpr Option kSSOAllowUsbStick{Hive::Machine, "SSO", "ALLOW_MEM_CARD", true};
inline constexpr Option kSSOUserAdminMode{Hive::Machine, "SSO", "SINGLESIGNONUSERADMINMODE", false};
inline constexpr Option kSSOCorrectWindow{Hive::Machine, "SSO", "SINGLESIGNONCORRECTWINDOW", false};
inline constexpr Option kSSOWithoutCard{Hive::Machine, "SSO", "SINGLESIGNONWITHOUTCARD", false};
inline constexpr Option kSSOUseLogonCard{Hive::Machine, "SSO", "SINGLESIGNONUSELOGONCARD", false};

// The mail add-in.
inline constexpr Option kMailActiveForUser{Hive::User, "ROVIZEROR", "ACTIVE", true};
inline constexpr Option kMailActive{Hive::Machine, "ROVIZEROR", "ACTIVE", true};
inline constexpr Option kMailShowSymmEncrypt{Hive::User, "ROVIZEROR", "SHOW_SYMM_ENC", true};
inline constexpr Option kMailShowHybridEncrypt{Hive::User, "ROVIZEROR", "SHOW_HYBRID_ENC", true};
inline constexpr Option kMailShowSign{Hive::User, "ROVIZEROR", "SHOW_HYBRID_SIG", true};
inline constexpr Option kMailShowSignAndEncrypt{Hive::User, "ROVIZEROR", "SHOW_HYBRID_SME", true};
inline constexpr Option kMailShowInspectorMenu{Hive::User, "ROVIZEROR", "SHOW_INSPECTOR_MENU", true};
/// The body of a mail with encrypted attachments. Its default is `XLS_TXT_EMAILTEXT6`.
inline constexpr TextSetting kMailText{Hive::User, "ROVIZEROR", "MAIL_TEXT", ""};
/// The user key by which the suite knows that the mail program is installed.
inline constexpr char kMailProgramKey[] = "Software\\Microsoft\\Office\\OutLook";

// Administration.
inline constexpr Option kAdministrationMode{Hive::Machine, "CRYPT", "ADMINISTRATION", false};
inline constexpr Option kSettingsForAdminsOnly{Hive::Machine, "CRYPT", "ADMINPROP_DIALOG_FORADMINS_ONLY", false};
/// Its default is this computer's name.
inline constexpr TextSetting kAdministrationServer{Hive::Machine, "CRYPT", "ADMINISTRATIONS_SERVER", "localhost"};
inline constexpr TextSetting kAdministrationKind{Hive::Machine, "CRYPT", "ADMINISTRATIONS_MODE", ""};
inline constexpr TextSetting kAdministrationLanServer{Hive::Machine, "CRYPT", "ADMINISTRATIONS_SERVER_NET", ""};
inline constexpr TextSetting kAdministrationWebServer{Hive::Machine, "CRYPT", "ADMINISTRATIONS_SERVER_WEB", ""};
inline constexpr TextSetting kPrivateAccountPath{Hive::User, "PRIVATEACCOUNT", "PATH", ""};
inline constexpr TextSetting kCardTerminalPort{Hive::Machine, "CRYPT", "CT32PORT", "AUTO"};

// The state of the installation.
inline constexpr Option kPortableVersion{Hive::Machine, "SETTINGS\\COMMON", "USBVERSION", false};
/// Each user is to be asked to set the suite up; `kAskThisUser` says that this one has done so.
inline constexpr Option kAskEveryUser{Hive::Machine, "", "ASKUSER", false};
inline constexpr Option kAskThisUser{Hive::User, "", "ASKUSER", true};
inline constexpr TextSetting kSettingsVersion{Hive::User, "", "VERSION", ""};
/// The version that an update has replaced.
inline constexpr TextSetting kUpdatedFrom{Hive::Machine, "", "UPDLANG", ""};
inline constexpr Option kSpecialGuiOption{Hive::User, "COMMON", "SPECIALGUIOPTION", false};

/// What is stored, without the default taking the place of a missing value.
inline std::optional<bool> ReadIfSet(TLSOwner* owner, const Option& option)
{
    return TKorvexReg::ZEZGetRegOpt(owner, option.hive, option.section, option.name);
}

template <class Default>
std::optional<std::string> ReadIfSet(TLSOwner* owner, const Setting<Default>& setting)
{
    return TKorvexReg::ZEZGetRegVal(owner, setting.hive, setting.section, setting.name);
}

} // namespace suite
