#pragma once

#include "suite/registry.h"

// The algorithm for new objects of each kind, by its name.

namespace suite {

inline constexpr char kUsualAlgorithm[] = "SYMM - AES - CBC (256 bit)";

inline constexpr TextSetting kEncAlgFile{Hive::User, "CRYPT", "ENC_ALG_FILE", kUsualAlgorithm};
inline constexpr TextSetting kEncAlgMail{Hive::User, "ROVIZEROR", "ENC_ALG_ROVIZEROR", kUsualAlgorithm};
inline constexpr TextSetting kEncAlgKeySafe{Hive::User, "KEYSAFE", "ENC_ALG_KEYSAFE", kUsualAlgorithm};
inline constexpr TextSetting kEncAlgSSO{Hive::User, "SSO", "ENC_ALG_SSO", kUsualAlgorithm};
inline constexpr TextSetting kEncAlgQuarvel{Hive::User, "SETTINGS\\QUARVEL", "ENC_ALG_QUARVEL", kUsualAlgorithm};
inline constexpr TextSetting kEncAlgSharedDrive{Hive::User, "SETTINGS\\DRIVES", "ENC_ALG_SHAREDDRIVE", kUsualAlgorithm};
inline constexpr TextSetting kEncAlgCryptDrive{Hive::User, "SETTINGS\\DRIVES", "ENC_ALG_CRYPTDRIVE",
                                               "SYMM - AES (256 bit)"};
inline constexpr TextSetting kEncAlgLogon{Hive::User, "LOGON", "ENC_ALG_LOGON", "HYBRID - AES (256 bit)"};

} // namespace suite
