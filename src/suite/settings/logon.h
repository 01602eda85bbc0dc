#pragma once

#include "suite/registry.h"

namespace suite {

inline constexpr char kLogonSection[] = "SETTINGS\\GINALOGON";

// The kinds of token that may log on. Each also needs its switch in the user's configuration.
inline constexpr Option kLogonAllowCertCard{Hive::Machine, kLogonSection, "ALLOW_CERT_CARD", false};
inline constexpr Option kLogonAllowAnyCard{Hive::Machine, kLogonSection, "ALLOW_ANY_CARD", true};
inline constexpr Option kLogonAllowMemoryChip{Hive::Machine, kLogonSection, "ALLOW_KV_CARD", false};
inline constexpr Option kLogonAllowUsbStick{Hive::Machine, kLogonSection, "ALLOW_MEM_CARD", true};
inline constexpr Option kLogonAllowCdRom{Hive::Machine, kLogonSection, "ALLOW_CDROM_CARD", false};
/// Its default is `TKorvexReg::IsRFIDCardReaderInstalled()`.
inline constexpr Option kLogonAllowRfid{Hive::Machine, kLogonSection, "ALLOW_RFID_CARD", false};
inline constexpr Option kLogonAllowBluetooth{Hive::Machine, kLogonSection, "ALLOW_BLUETOOTH_CARD", true};
inline constexpr Option kLogonAllowAcos{Hive::Machine, kLogonSection, "ALLOW_ACOS_CARD", true};
inline constexpr Option kLogonAllowMifare{Hive::Machine, kLogonSection, "ALLOW_MIFARE_CARD", true};
inline constexpr Option kLogonAllowDesfire{Hive::Machine, kLogonSection, "ALLOW_DESFIRE_CARD", true};
/// Off: a USB stick carries its own key file.
inline constexpr Option kUsbKeyFileOnPc{Hive::Machine, kLogonSection, "USB_KEYFILE_ON_PC", false};
/// A blank token gets its key at the first logon.
inline constexpr Option kAutoWriteToCard{Hive::Machine, kLogonSection, "GINA_AUTOWRITE_TO_CARD", true};

inline constexpr Option kAllowLogonCancel{Hive::Machine, kLogonSection, "ALLOW_LOGON_CANCEL", true};
inline constexpr Option kAllowLockCancel{Hive::Machine, kLogonSection, "ALLOW_LOCK_CANCEL", true};
inline constexpr Option kDontAllowCreate{Hive::Machine, kLogonSection, "DONT_ALLOW_CREATE", false};
inline constexpr Option kExtCheckSymm{Hive::Machine, kLogonSection, "EXT_CHECK_SYMM", false};
inline constexpr Option kExtCheckPvk{Hive::Machine, kLogonSection, "EXT_CHECK_PVK", false};
inline constexpr Option kLogonCheckRevocation{Hive::Machine, kLogonSection, "CHECK_REVOCATION", false};
inline constexpr Option kResetMyStore{Hive::Machine, kLogonSection, "GINA_RESET_MY_STORE", true};
inline constexpr Option kShowSelectCert{Hive::Machine, kLogonSection, "GINA_SHOWSELECT_CERT", true};
inline constexpr Option kClass2Reader{Hive::Machine, kLogonSection, "CLASS2READER", false};
inline constexpr Option kAutoChangePass{Hive::Machine, kLogonSection, "GINA_AUTOCHANGE_PASS", false};
/// Its default is the configuration's `bAutomationMode`.
inline constexpr Option kChangeUserPass{Hive::Machine, kLogonSection, "GINA_CHGUSERPASS", false};
inline constexpr Option kAddNewUser{Hive::Machine, kLogonSection, "GINA_ADDNEWUSER", false};
inline constexpr Option kLogonFastMode{Hive::Machine, kLogonSection, "FWLogonUseFastMode", true};
inline constexpr Option kShowLogonAccounts{Hive::Machine, kLogonSection, "SHOWLOGONACCOUNTS", true};
/// Removing a card then locks it, and a locked card stays locked.
inline constexpr Option kSyncClientToServer{Hive::Machine, kLogonSection, "SYNCCLIENT2SERVER", false};
inline constexpr TextSetting kDefaultCsp{Hive::Machine, kLogonSection, "DEFAULT_CSP", ""};
inline constexpr TextSetting kLogonDomain{Hive::Machine, kLogonSection, "LOGON_DOMAIN", ""};
inline constexpr NumberSetting kLogonSpeedLevel{Hive::Machine, kLogonSection, "SPEEDLEVEL", 3};
inline constexpr TextSetting kIfCardRemoved{Hive::Machine, kLogonSection, "IFREMOVEDCARD", "NOT DEFINED BY ADMIN"};
inline constexpr TextSetting kLogonAccountServer{Hive::Machine, kLogonSection, "ADMINISTRATIONS_SERVER_WEB", ""};
/// In tenths of a second.
inline constexpr NumberSetting kInitTimeOut{Hive::Machine, kLogonSection, "INIT_TIMEOUT", 20};
inline constexpr NumberSetting kReadCertTimeOut{Hive::Machine, kLogonSection, "READ_CERT_TIMEOUT", 5};
inline constexpr NumberSetting kSearchCertTimeOut{Hive::Machine, kLogonSection, "SEARCH_CERT_TIMEOUT", 2};
/// In rounds.
inline constexpr NumberSetting kGetCertTimeOut{Hive::Machine, kLogonSection, "GET_CERT_TIMEOUT", 10};
inline constexpr NumberSetting kLogonWipeLevel{Hive::Machine, "", "DEL_SECURE", 3};
inline constexpr TextSetting kExecuteOnUnlock{Hive::Machine, "FLAGS\\FWEVENT", "EXECUTE_ON_UNLOCK", ""};
inline constexpr TextSetting kOfflineDomain{Hive::Machine, "CRYPT", "USERDOMSER", ""};
inline constexpr TextSetting kLogonCallOption{Hive::Machine, "", "FWLOGONCALLOPT", "SHOWDIALOG"};
inline constexpr TextSetting kCurrentLogonReader{Hive::Machine, "FLAGS", "GINA_CURRENT_LOGONREADER", ""};

// The kinds of token that may hold the key of a file, a drive or a safe.
inline constexpr Option kCryptAllowChipCard{Hive::Machine, "CRYPT", "ALLOW_SCARD_CARD", true};
inline constexpr Option kCryptAllowMemoryChip{Hive::Machine, "CRYPT", "ALLOW_MEMORY_CARD", true};
inline constexpr Option kCryptAllowUsbStick{Hive::Machine, "CRYPT", "ALLOW_USB_STICK", true};
inline constexpr Option kCryptAllowCdRom{Hive::Machine, "CRYPT", "ALLOW_CDROM_CARD", false};
/// Its default is `TKorvexReg::IsRFIDCardReaderInstalled()`.
inline constexpr Option kCryptAllowRfid{Hive::Machine, "CRYPT", "ALLOW_RFID_CARD", false};
inline constexpr Option kCryptAllowBluetooth{Hive::Machine, "CRYPT", "ALLOW_BLUETOOTH_CARD", true};
inline constexpr Option kCryptAllowAcos{Hive::Machine, "CRYPT", "ALLOW_ACOS_CARD", true};
inline constexpr Option kCryptAllowMifare{Hive::Machine, "CRYPT", "ALLOW_MIFARE_CARD", true};
inline constexpr Option kCryptAllowDesfire{Hive::Machine, "CRYPT", "ALLOW_DESFIRE_CARD", true};

/// As a default reader it means none.
inline constexpr char kAnyCardReader[] = "ANY CARD READER";
inline constexpr TextSetting kSymmCardReader{Hive::User, "CRYPT", "DEF_SYMM_CARDREADER", kAnyCardReader};

} // namespace suite
