#pragma once

#include "suite/sealed.h"

namespace suite {

/// The things that have a key file, each known by its display name.
enum class SecurityObject : DWORD { Safe = 1, DataDrive = 2, PartitionDrive = 3, Quarvel = 4 };

inline constexpr char kKeyFileExtension[] = ".imk";

// Open parameters of a key file.
inline constexpr char kOpenExplorerParameter[] = "K_OPENEXPLORER";
inline constexpr char kOpenReadOnlyParameter[] = "K_OPENREADONLY";

/// What a new key is for.
struct KeyPurpose {
    std::string name;            ///< Shown to the user.
    TextSetting algorithm;       ///< One of settings/algorithms.h. The dialogs let the user change it.
    std::string certificateList; ///< The section with further recipients of a hybrid key; may be empty.

    static KeyPurpose Of(SecurityObject kind, std::string_view name);
};

// Whatever asks the user records a cancel with `FailCancelled`. A wrong password is a failure, and is not shown.
namespace TKeyMgmt {

/// Asks for a new password, two passwords or a token, or collects the recipients: as the algorithm setting and the
/// key system say.
std::optional<Credentials> DoGetNewCredentials(TLSOwner* owner, const KeyPurpose& purpose);
/// The same, but never hybrid, whatever the setting says.
std::optional<Credentials> DoGetSymmPassword(TLSOwner* owner, const KeyPurpose& purpose);
/// The user's own certificate (`withOwn`), those of `certificateList`, and the backup certificates.
std::optional<std::vector<TLSCryptCert>> DoGetRecipients(TLSOwner* owner, std::string_view certificateList,
                                                         bool withOwn = true);

/// Asks for a token, and shows the recovery text that stands in for it.
bool DoShowVavuraVU(TLSOwner* owner);

/// Asks for what `lock.Open` needs, which for a hybrid lock is nothing.
std::optional<std::vector<Secret>> DoGetPasswordsFor(TLSOwner* owner, const KeyLock& lock, std::string_view name);
/// Asks, and opens the lock.
std::optional<SessionKey> DoGetSessionKey(TLSOwner* owner, const KeyLock& lock, std::string_view name);
/// The same for the lock of a key file.
std::optional<SessionKey> DoGetSessionKey(TLSOwner* owner, const fs::path& keyFile, std::string_view name);

/// Where the object's key file is or will be. An empty name means the default safe. Empty for an unknown object,
/// and for a data drive on an FTP server.
std::optional<fs::path> ZEZGetKeyFile(TLSOwner* owner, SecurityObject kind, std::string_view name);
/// The ".imk" files of a folder, by name.
std::vector<fs::path> GetKeyFilesIn(const fs::path& folder);
/// Of all safes and of the drives that are on no server: those that exist, or are out of reach.
std::vector<fs::path> DoGetAllKeyFiles(TLSOwner* owner);

// These three record no error: a missing or unreadable file simply has no such value.

/// -1 when it is missing.
int GetParaFromXML(const fs::path& keyFile, std::string_view name);
std::optional<Algorithm> ZEZGetEncAlgFromKeyFile(const fs::path& keyFile);
/// The key file's algorithm; for a file that has no key yet, the setting's. Empty when its folder is out of reach.
std::optional<Algorithm> GetSymmMethodeFromXML(TLSOwner* owner, const fs::path& keyFile, const TextSetting& setting);

/// Creates the file when it is missing.
bool SetParaToXML(TLSOwner* owner, const fs::path& keyFile, std::string_view name, int value);
bool RmvParaFromXML(TLSOwner* owner, const fs::path& keyFile, std::string_view name);

/// Gives the object a key, asking for its credentials. One that has a key keeps it.
bool ZEZOnCreateNewSecurityObject(TLSOwner* owner, SecurityObject kind, std::string_view name);

/// Asks for the present credentials, then for new ones as the object's algorithm setting says. The session key stays.
bool DoChangePassObject(TLSOwner* owner, SecurityObject kind, std::string_view name);

/// What `DoChangePassObject` would amount to.
enum class KeyChange { None, SymmPassword, Hybrid2Symm, Symm2Hybrid };
KeyChange GetPossibleKeyChange(TLSOwner* owner, SecurityObject kind, std::string_view name);

} // namespace TKeyMgmt

} // namespace suite
