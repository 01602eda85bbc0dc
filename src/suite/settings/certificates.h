#pragma once

#include "suite/registry.h"

namespace suite {

inline constexpr Option kShowAllDatabases{Hive::User, "CRYPT", "SHOW_ALL_DATABASES", false};
inline constexpr Option kCheckRevocation{Hive::User, "CERTIFICATES\\LDAP", "REVOCATION", false};
/// Certificates that were fetched online are listed.
inline constexpr Option kOnlineLdapCertificates{Hive::User, "CERTIFICATES\\LDAP", "ONLINE_CERT", false};
/// The signature window checks revocation.
inline constexpr Option kCheckSignersOnline{Hive::User, "CERTIFICATES\\CERTSIG", "ONLINE_CERT", false};

/// Its item list pairs a server with a store to show.
inline constexpr char kSmallPkiSection[] = "CERTIFICATES\\CERTSMALLPKI";
inline constexpr Option kShowSmallPki{Hive::User, kSmallPkiSection, "SMALL_PKI", false};
inline constexpr TextSetting kSmallPkiServer{Hive::User, kSmallPkiSection, "SMALL_PKI_SERVER", "localhost"};
inline constexpr TextSetting kSmallPkiFile{Hive::User, kSmallPkiSection, "SMALL_PKI_FILE", ""};

} // namespace suite
