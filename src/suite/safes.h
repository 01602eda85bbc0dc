#pragma once

#include "suite/files.h"
#include "suite/sso_records.h"

// A safe is one key file. Its groups (the "accounts") and its configuration lie in the open; its entries (the
// "applications") are sealed. Each change below is atomic: it reaches the file whole, or fails and changes nothing.

namespace suite {

inline constexpr char kSafeExtension[] = ".xml";
inline constexpr std::size_t kMaxGroupName = 65;
inline constexpr std::size_t kMaxEntryName = sizeof TLSSingleSignOnStatus::szDisplayName - 1;

/// What opens a safe's entries. Keep it in a `Wiped`.
struct TQEXSafeCred {
    char szFile[256] = {};
    DWORD dwOther256 = 0;
    char byOther260[257] = {};
    DWORD dwKeyLength = 0;
    char byKey[257] = {};
    DWORD dwSymmMethode = 0;
    DWORD dwSymmKeySize = 0;
    DWORD dwUsers = 0;
    bool bReadOnly = false;
    bool bWriteProtected = false;
    bool bOpen = false;

    fs::path File() const { return FieldText(szFile); }
    bool IsWritable() const { return bOpen && !bReadOnly; }
};

/// One entry of a safe. Its status names it: by group and application id, since the id is the same in every group.
struct TQEXLogonSAFE {
    enum class Kind : DWORD { Group = 1, Entry = 2, None = 8 };

    bool bLoaded = false;  ///< The account and the extra data have been read.
    char szGroup[67] = {}; ///< Where it was copied from.
    TLSSingleSignOnStatus status;
    TLSSingleSignOnAccount account;
    TLSSafeExtraInfo extra;
    Kind dwAttribute = Kind::Group;
};

using SafeEntry = Wiped<TQEXLogonSAFE>;

static_assert(sizeof(TQEXSafeCred) == 800 && offsetof(TQEXSafeCred, bOpen) == 798 && sizeof(TQEXLogonSAFE) == 4624);

namespace TKorvexReg {
/// The default safe's file; empty when there is none.
fs::path ZEZGetKorvexSafe(TLSOwner* owner);
/// An empty path clears it.
bool ZEZSetKorvexSafe(TLSOwner* owner, const fs::path& file);
/// Fails when a safe of this name or file would stand beside another in the list of safes, the one listed with the
/// file `former` aside (none for a new safe). A safe's key is found by its name, so two of one name would be taken
/// for each other.
bool CheckSafeListing(TLSOwner* owner, std::string_view name, const fs::path& file, const fs::path& former);
} // namespace TKorvexReg

namespace TLSFile {
/// Copies the file to "backups/<name>.<id of its path>.<date>.xml.bak" of the suite's home, once a day.
bool CreateDayBackup(TLSOwner* owner, const fs::path& file);
/// The daily backups that `CreateDayBackup` has made of the file, the newest first.
std::vector<fs::path> DayBackupsOf(const fs::path& file);
/// Where a restore keeps the safe file that it replaces, beside the daily backups:
/// "backups/<name>.<id of its path>.before-restore-<number>.xml.bak", the first number that is free.
fs::path ReplacedSafePath(const fs::path& file);
/// What restores have kept there of the file, the newest first.
std::vector<fs::path> ReplacedSafesOf(const fs::path& file);
} // namespace TLSFile

namespace TKeyMgmt {

/// A whole key file that has a key.
bool IsSafeKeyFileValid(TLSOwner* owner, const fs::path& file);
/// The default safe is of a format that this version cannot read.
bool IsVer7xKeySafeFile(TLSOwner* owner);

/// Hands over a password for the safe that is opened next. Each is tried once, and the user is asked if none fits.
/// An empty one takes them all back.
void SetSafeKeyCache(Secret password);
/// Forgets the keys and contents of all safes, but for those with changes that could not be written yet.
void ResetSafeKeyCache();

/// Asks for the safe's password and fills in the record's file, key and method. A missing or empty file becomes a new
/// safe. The key length stays 0 when the password is wrong.
bool ZEZGetSafeSessionKey(TLSOwner* owner, const fs::path& file, TQEXSafeCred& cred);

/// While `hold` is on, changes stay in memory. Switching it off writes them; after a failure they are still pending.
bool SetSafeXMLCacheWriteStatus(TLSOwner* owner, bool hold, const fs::path& file);
void DiscardSafeXMLCache(const fs::path& file);

// Groups. Their names ignore case.

std::optional<std::vector<std::string>> GetAllUserFromSafeKeyFile(TLSOwner* owner, const fs::path& file);
bool SafeAccountExists(TLSOwner* owner, const fs::path& file, std::string_view group);
bool ZEZAddSafeAccount(TLSOwner* owner, const TQEXSafeCred& cred, std::string_view group);
bool ZEZRenameSafeAccount(TLSOwner* owner, const TQEXSafeCred& cred, std::string_view group, std::string_view newName);
/// With its entries.
bool ZEZRmvSafeAccount(TLSOwner* owner, const TQEXSafeCred& cred, std::string_view group);

// Entries.

/// The status of a new entry. Fails for a name that is empty, too long or has a control character.
std::optional<TLSSingleSignOnStatus> NewSafeStatus(TLSOwner* owner, std::string_view group, std::string_view name);
std::optional<std::vector<TLSSingleSignOnStatus>>
GetAllApplicationsFromSafeKeyFile(TLSOwner* owner, const TQEXSafeCred& cred, std::string_view group);
std::optional<SafeEntry> ZEZGetLogonSafe(TLSOwner* owner, const TQEXSafeCred& cred, const TLSSingleSignOnStatus& entry);
/// Whether both would be stored alike.
bool IsSameSafeEntry(const TQEXLogonSAFE& first, const TQEXLogonSAFE& second);
/// Stores status, account and extra data, provided that the stored entry still is `before`.
bool ZEZSetLogonSafe(TLSOwner* owner, const TQEXSafeCred& cred, const TQEXLogonSAFE& before,
                     const TQEXLogonSAFE& after);
/// Adds its group too, and to the configuration a copy of `model` or the defaults, where they are missing.
bool ZEZAddSafeApplication(TLSOwner* owner, const TQEXSafeCred& cred, const TQEXLogonSAFE& entry,
                           const TLSSingleSignOnINI* model = nullptr);
/// Gives `target` the contents of `source`, and with `move` removes that.
bool ZEZCopySafeApplication(TLSOwner* owner, const TQEXSafeCred& cred, const TLSSingleSignOnStatus& source,
                            const TLSSingleSignOnStatus& target, Existing existing, bool move);
/// Its configuration goes with the last entry of that name.
bool ZEZRmvSafeApplication(TLSOwner* owner, const TQEXSafeCred& cred, const TLSSingleSignOnStatus& entry);

// The configuration: one record for each entry name, in any case.

std::optional<std::vector<TLSSingleSignOnINI>> ZEZLoadSafeConfig(TLSOwner* owner, const fs::path& file);
std::optional<TLSSingleSignOnINI> ZEZGetSafeConfig(TLSOwner* owner, const fs::path& file, std::string_view name);
bool ZEZApplicationExistInSafeConfig(TLSOwner* owner, const fs::path& file, std::string_view name);
/// Whether an application other than `except` has this caption.
bool ZEZCaptionExistInSafeConfig(TLSOwner* owner, const fs::path& file, std::string_view caption,
                                 std::string_view except);
/// Updates those of the records that are still there, and leaves all others alone.
bool ZEZWriteSafeConfig(TLSOwner* owner, const fs::path& file, std::span<const TLSSingleSignOnINI> applications);
/// Adds the record or replaces it.
bool ZEZUpdateSafeConfig(TLSOwner* owner, const fs::path& file, const TLSSingleSignOnINI& application);
bool ZEZRmvSafeApplicationFromConfig(TLSOwner* owner, const fs::path& file, const TLSSingleSignOnINI& application);

} // namespace TKeyMgmt

} // namespace suite
