#pragma once

#include "suite/registry.h"

namespace suite {

// The algorithms of certificate encryption and of signatures, by their object identifiers.
inline constexpr char kOidRc4[] = "1.2.840.113549.3.4";
inline constexpr char kOidTripleDes[] = "1.2.840.113549.3.7";
inline constexpr char kOidMd5[] = "1.2.840.113549.2.5";
inline constexpr char kOidSha1WithRsa[] = "1.2.840.113549.1.1.5";
/// Its default depends on the system's version and on the language.
inline constexpr TextSetting kEncryptionOid{Hive::User, "CRYPT", "ENC_RSA_OID", kOidTripleDes};
inline constexpr TextSetting kSignatureOid{Hive::User, "CRYPT", "SIG_RSA_OID", kOidMd5};

/// The path of the card reader's driver library.
inline constexpr TextSetting kCardTerminalDriver{Hive::Machine, "CRYPT", "CT32DLL", ""};

inline constexpr char kOnlineUpdateSection[] = "ONLINEUPDATE";
/// The day number of the last check.
inline constexpr NumberSetting kLastUpdateDay{Hive::User, kOnlineUpdateSection, "UPDATE_TIME", 0};
/// In days; 0 switches the automatic check off.
inline constexpr NumberSetting kUpdateInterval{Hive::User, kOnlineUpdateSection, "UPDATE_DEF_TIME", 30};

/// A program of the installed suite that activates it in place of the usual setup.
inline constexpr TextSetting kSetupProgram{Hive::Machine, "SETTINGS\\COMMON", "SETUP_PROGRAM", ""};

} // namespace suite
