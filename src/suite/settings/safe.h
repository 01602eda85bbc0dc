#pragma once

#include "suite/registry.h"

namespace suite {

/// The list of the user's safes: display names and files.
inline constexpr char kKeySafeList[] = "CONNECTIONS\\KEYSAFE";
inline constexpr char kKeySafeSection[] = "KEYSAFE";

inline constexpr Option kKeySafeActive{Hive::Machine, kKeySafeSection, "KEYSAFE_ACTIVE", false};
inline constexpr TextSetting kDefaultSafe{Hive::User, kKeySafeSection, "DEFAULT_SAFE", ""};
inline constexpr Option kSafeOnTop{Hive::User, kKeySafeSection, "SHOW_ONTOP", false};
/// The idle seconds after which the safe locks; 0 for never.
inline constexpr NumberSetting kSafeTimeOut{Hive::User, kKeySafeSection, "TIMEOUT", 0};
inline constexpr Option kSafeAutoLearning{Hive::Machine, "SAFE", "SINGLESIGNONFINDNEWWND", true};
/// The name of the entry that was started last.
inline constexpr TextSetting kSafeCurrentItem{Hive::User, "SAFE", "SSOCURITEM_ID", ""};

/// The settings window's default is `TLSUserConfig::bSingleSignOnModule`.
inline constexpr Option kSSOActive{Hive::Machine, "SSO", "EXECUTESINGLESIGNON", false};
inline constexpr Option kSSOAutoLearning{Hive::Machine, "SSO", "SINGLESIGNONFINDNEWWND", true};
inline constexpr NumberSetting kSSOMode{Hive::Machine, "SSO", "SINGLESIGNONMODE", 1};
// The defaults of these two lie in the accounts folder: read them with `TKorvexReg::GetSSO...File`.
inline constexpr TextSetting kSSOConfigFile{Hive::Machine, "SSO", "SINGLESIGNONCONFIG", ""};
inline constexpr TextSetting kSSOKeyFile{Hive::Machine, "SSO", "SINGLESIGNONKEYFILE", ""};

/// Held by whoever changes the single sign-on settings.
inline constexpr char kSSOSettingsLock[] = "~$LSSSOSETT.LCK";

} // namespace suite
