#pragma once

#include "record_fields.h"
#include "runtime/key_files/key_file.h"

#include <map>
#include <mutex>
#include <ranges>

namespace runtime {

/// What a safe, or the single sign-on key file, holds. Its changes check first, so one that fails has done nothing.
struct Accounts {
    /// The user's name in lower case, and the application id.
    using EntryKey = std::pair<std::string, std::string>;
    static EntryKey KeyOf(const suite::TLSSingleSignOnStatus& status);

    bool HasUser(std::string_view name) const;
    bool AddUser(TLSOwner* owner, std::string_view name);
    bool RenameUser(TLSOwner* owner, std::string_view name, std::string_view newName);
    /// With the user's entries.
    bool RemoveUser(TLSOwner* owner, std::string_view name);

    auto EntriesOf(std::string_view user) const
    {
        const std::string name = suite::ToLower(user);
        return std::ranges::subrange(entries.lower_bound({name, {}}), entries.lower_bound({name + '\0', {}}));
    }

    std::optional<std::vector<suite::TLSSingleSignOnStatus>> StatusesOf(TLSOwner* owner, std::string_view user) const;
    std::optional<suite::SafeEntry> Entry(TLSOwner* owner, const suite::TLSSingleSignOnStatus& status) const;
    /// Adds its user too where that is missing.
    bool Put(TLSOwner* owner, const suite::TQEXLogonSAFE& entry, suite::Existing existing);
    bool Remove(TLSOwner* owner, const suite::TLSSingleSignOnStatus& status);

    // In the open.
    std::vector<std::string> users;
    std::map<std::string, PackedRecord> applications; ///< By name in lower case.
    // Sealed: empty while the store has no key.
    std::map<EntryKey, PackedRecord> entries;
    std::string adminCard;
};

/// The one copy that this process keeps of a file of accounts.
///
/// Changes are kept as a journal until they are written. When another process has changed the file meanwhile, it is
/// read anew and the journal is played over it, so neither side's work is lost. A change that no longer applies makes
/// the write fail.
class AccountStore {
public:
    enum class Kind { Safe, SingleSignOn };
    /// Owns all that it needs, since it may run again later. It records its failure on the owner that it is given.
    using Change = std::function<bool(TLSOwner*, Accounts&)>;

    /// Keeps other threads out while it lives.
    class Access {
    public:
        Access(Kind kind, const suite::fs::path& file);
        AccountStore* operator->() const { return m_store.get(); }

    private:
        std::shared_ptr<AccountStore> m_store;
        std::unique_lock<std::recursive_mutex> m_lock;
    };

    /// Drops the keys and contents of all stores of a kind that have nothing pending.
    static void ForgetAll(Kind kind);
    /// Writes the pending changes of every store, whoever holds them back.
    static bool WriteAll(TLSOwner* owner);

    explicit AccountStore(suite::fs::path path) : m_path(std::move(path)) {}

    /// As the file has them now, or had them before it went out of reach, with the pending changes. Null after a
    /// failure.
    const Accounts* Read(TLSOwner* owner);
    /// Writes at once, or takes the change back, unless a hold is open.
    bool Apply(TLSOwner* owner, Change change);
    /// Closing the hold writes. What cannot be written stays pending.
    bool SetHold(TLSOwner* owner, bool hold);
    void DiscardChanges();
    /// The next call parses the file again.
    void Invalidate() { m_file.reset(); }

    /// Tries `passwords`, then asks the user. A missing or empty file gets a new key, and is written.
    bool Unlock(TLSOwner* owner, const suite::KeyPurpose& purpose, std::span<const suite::Secret> passwords = {});
    /// Whether this is the store's key. One that has forgotten its key takes any that the file's lock holds.
    bool Accepts(const suite::SessionKey& key);
    const std::optional<suite::SessionKey>& Key() const { return m_key; }
    /// The file has a key; without one it has nothing to hide.
    bool HasLock() const { return m_file && m_file->HasLock(); }
    bool IsMarkedReadOnly() const { return m_file && m_file->Parameter(suite::kOpenReadOnlyParameter) == "1"; }

private:
    /// The file was open and is gone, as when its stick has been pulled.
    bool IsOutOfReach() const { return m_file && m_key && !suite::TLSFile::FileExists(m_path); }
    bool FailOutOfReach(TLSOwner* owner) const;
    bool Load(TLSOwner* owner);
    bool Create(TLSOwner* owner, const suite::KeyPurpose& purpose);
    bool ReadSealedPart(TLSOwner* owner);
    bool Write(TLSOwner* owner);
    /// Hands on what the key file has recorded.
    bool FileFailed(TLSOwner* owner) const;

    const suite::fs::path m_path;
    std::recursive_mutex m_mutex;
    TLSOwner m_fileOwner; ///< The key file outlives the callers' owners.
    std::optional<KeyFile> m_file;
    std::optional<suite::SessionKey> m_key;
    Accounts m_accounts;
    std::vector<Change> m_pending;
    bool m_held = false;
};

inline constexpr char kSafeVersionParameter[] = "SAFE_VERSION";
inline constexpr int kSafeVersion = 11;

/// Refuses a name that is empty, longer than `maxBytes` or has a control character.
bool CheckName(TLSOwner* owner, std::string_view name, std::size_t maxBytes);

} // namespace runtime
