#pragma once

#include "suite/files.h"
#include "suite/sso_records.h"

// Single sign-on keeps its applications in an INI file and its accounts in a key file. The first call that needs the
// accounts asks for that file's password; the key is then kept until `ResetSSOKeyCache`.

namespace suite {

namespace TKorvexReg {
// Both store their default, a file in the accounts folder, when the setting is missing or empty.
fs::path GetSSOConfigFile(TLSOwner* owner);
fs::path GetSSOKeyFile(TLSOwner* owner);
} // namespace TKorvexReg

namespace TKeyMgmt {

// The configuration.

std::optional<std::vector<TLSSingleSignOnINI>> ZEZLoadSingleSignOnConfig(TLSOwner* owner, const fs::path& config);
/// Updates those of the records that are still there, and leaves all others alone.
bool ZEZWriteSingleSignOnConfig(TLSOwner* owner, const fs::path& config,
                                std::span<const TLSSingleSignOnINI> applications);
/// Lets the user pick the application's window; see `ZEZDoGetNewSSOApplication`.
bool ZEZAddSingleSignOnApplicationToConfig(TLSOwner* owner, const fs::path& config);
bool ZEZRmvSingleSignOnApplicationFromConfig(TLSOwner* owner, const fs::path& config,
                                             const TLSSingleSignOnINI& application);

// The environment.

/// The key file's folder is there.
bool IsSSOEnvValid(TLSOwner* owner);
bool IsSSOEnvWriteProtected(TLSOwner* owner);
/// It can be read, and names an application.
bool IsSSOConfigFileValid(TLSOwner* owner);
/// Whether this user may administer the accounts: the key file opens, and its administration card, if it names one,
/// is inserted.
bool IsSSOAdminCard(TLSOwner* owner);

/// The user has cancelled the question for the key. It is not asked again until this is reset.
bool IsSSOGlobalUserAbort();
void ResetSSOGlobalUserAbort();
/// Forgets the key, unless there are changes that could not be written yet.
void ResetSSOKeyCache();
/// Without the cache, the key file is parsed for every call.
void SetSSOXMLCache(bool enabled);
/// While `hold` is on, changes stay in memory. Switching it off writes them; after a failure they are still pending.
bool SetSSOXMLCacheWriteStatus(TLSOwner* owner, bool hold, const fs::path& keyFile);
void DiscardSSOXMLCache(const fs::path& keyFile);

// Accounts. A status names one by its user and its application id. User names ignore case.

std::optional<std::vector<std::string>> GetAllUserFromSingleSignOnKeyFile(TLSOwner* owner, const fs::path& keyFile);
bool SSOAccountExists(TLSOwner* owner, const fs::path& keyFile, std::string_view user);
std::optional<std::vector<TLSSingleSignOnStatus>>
GetAllApplicationsFromSingleSignOnKeyFile(TLSOwner* owner, const fs::path& keyFile, std::string_view user);
/// Of all users, ordered by card and user.
std::optional<std::vector<TLSSingleSignOnStatus>> GetAllCardNumbersFromSingleSignOnKeyFile(TLSOwner* owner,
                                                                                           const fs::path& keyFile);
std::optional<Wiped<TLSSingleSignOnAccount>> ZEZGetLogonSingleSignOn(TLSOwner* owner, const fs::path& keyFile,
                                                                     const TLSSingleSignOnStatus& status);
bool ZEZSetLogonSingleSignOn(TLSOwner* owner, const fs::path& keyFile, const TLSSingleSignOnStatus& status,
                             const TLSSingleSignOnAccount& account);
bool ZEZSetStatusSingleSignOn(TLSOwner* owner, const fs::path& keyFile, const TLSSingleSignOnStatus& status);

/// Adds the user too where that is missing. A new user gets the card that is inserted.
bool ZEZAddSingleSignOnApplication(TLSOwner* owner, const fs::path& keyFile, std::string_view user,
                                   const TLSSingleSignOnINI& application, const TLSSingleSignOnAccount& account);
/// Adds a user with copies of all the accounts of `model`.
bool ZEZAddSingleSignOnAccount(TLSOwner* owner, const fs::path& keyFile, std::string_view user, std::string_view model);
bool ZEZRmvSingleSignOnApplication(TLSOwner* owner, const fs::path& keyFile, const TLSSingleSignOnStatus& status);
bool ZEZRmvSingleSignOnAccount(TLSOwner* owner, const fs::path& keyFile, std::string_view user);

// Cards.

/// Empty when there is none.
std::string GetSSOAdminCardID(TLSOwner* owner, const fs::path& keyFile);
/// Makes the inserted card the administration card.
bool SetSSOAdminCardID(TLSOwner* owner, const fs::path& keyFile);
/// Moves the accounts of a card, whoever's they are, to the inserted one.
bool ZEZResetSingleSignOnSessionKey(TLSOwner* owner, const fs::path& keyFile, std::string_view cardNumber);
/// With its accounts, and the users who then have none.
bool ZEZRmvSingleSignOnCard(TLSOwner* owner, const fs::path& keyFile, std::string_view cardNumber);

// Other programs. Their windows can be neither picked nor typed into on this system.

/// Opens an address or a document, or starts a program with its arguments. Double quotes group words; no shell is
/// involved.
bool StartAndManageSSOJobs(TLSOwner* owner, std::string_view programOrAddress);
/// Lets the user pick a window, and describes it. Always fails.
std::optional<TLSSingleSignOnINI> ZEZDoGetNewSSOApplication(TLSOwner* owner);
/// Types the record's account into its window. Always fails.
bool ZEZSendSingleSignOnWnd(TLSOwner* owner, const TLSSingleSignOnINI& application);

} // namespace TKeyMgmt

} // namespace suite
