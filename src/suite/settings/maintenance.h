#pragma once

#include "suite/registry.h"

namespace suite {

// The algorithms of certificate encryption and of signatures, by their object identifiers.
inline constexpr char kOidAes256[] = "2.16.840.1.101.3.4.1.42";
inline constexpr char kOidRc4[] = "1.2.840.113549.3.4";
inline constexpr char kOidTripleDes[] = "1.2.840.113549.3.7";
inline constexpr char kOidSha256[] = "2.16.840.1.101.3.4.2.1";
inline constexpr char kOidMd5[] = "1.2.840.113549.2.5";
inline constexpr char kOidSha1WithRsa[] = "1.2.840.113549.1.1.5";
/// A stored choice of an older algorithm is kept: what was made with it must still open.
inline constexpr TextSetting kEncryptionOid{Hive::User, "CRYPT", "ENC_RSA_OID", kOidAes256};
/// Also signs the check files of access lists.
inline constexpr TextSetting kSignatureOid{Hive::User, "CRYPT", "SIG_RSA_OID", kOidSha256};

/// An algorithm of certificate encryption or signatures, shown by its name.
struct AlgorithmName {
    const char* name;
    const char* oid; ///< What a choice stores.
    /// What older versions stored for the same algorithm, such as the digest alone for a signature.
    const char* sameAs = nullptr;
};

/// What a user may choose for certificate encryption, the default first.
inline constexpr AlgorithmName kEncryptionAlgorithms[] = {
    {"AES-256 (CBC)", kOidAes256},       {"Triple DES (CBC)", kOidTripleDes}, {"RC4", kOidRc4},
    {"RC2 (CBC)", "1.2.840.113549.3.2"}, {"DES (CBC)", "1.3.14.3.2.7"},       {"RC5 (CBC)", "1.2.840.113549.3.9"},
};

/// What a user may choose for signatures, the default first. The old ones stay for the checks of old files.
inline constexpr AlgorithmName kSignatureAlgorithms[] = {
    {"SHA-256 with RSA", kOidSha256, "1.2.840.113549.1.1.11"},
    {"SHA-1 with RSA", kOidSha1WithRsa, "1.3.14.3.2.26"},
    {"MD5 with RSA", "1.2.840.113549.1.1.4", kOidMd5},
    {"MD2", "1.2.840.113549.2.2"},
    {"MD4", "1.2.840.113549.2.4"},
};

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
