#pragma once

#include "suite/key_files.h"
#include "suite/locks.h"

#include <pugixml.hpp>

namespace runtime {

/// An XML file with open parameters, a lock and a sealed part. Safes, drives' keys and logon keys are such files;
/// what else they keep in the open goes into elements of their own below `Root`, which every change preserves.
class KeyFile {
public:
    /// A missing or empty file gives a new, empty document. Any other file that is no key file is refused.
    static std::optional<KeyFile> Load(TLSOwner* owner, const suite::fs::path& path);
    /// Loads, changes and saves, while the suite's other writers wait. `change` must not ask the user.
    static bool Change(TLSOwner* owner, const suite::fs::path& path, const std::function<bool(KeyFile&)>& change);

    /// Keeps the suite's other writers of key files waiting while it lives, so that a file read meanwhile stays as it
    /// was read. Not for a thread that holds it already.
    static suite::GlobalLock LockWriters(TLSOwner* owner, const suite::fs::path& path);

    /// Wipes the drafts that a write killed before its end has left beside the file. Every save does so too.
    static void RemoveDrafts(const suite::fs::path& path);

    /// Atomic. Fails rather than overwrite a file that is read-only, or that has changed since it was read.
    bool Save();
    /// As `Save`, for a caller that holds the writers' lock.
    bool Save(const suite::GlobalLock& held);
    /// Saves what an earlier reading of the same file held.
    bool RevertTo(KeyFile former);

    const suite::fs::path& Path() const { return m_path; }
    /// Nothing was read, and nothing has been saved yet.
    bool IsNew() const { return m_stamp.size == 0; }
    /// The file is no longer the one that was read or last saved.
    bool IsStale() const { return Stamp::Of(m_path) != m_stamp; }

    pugi::xml_node Root() const { return m_document->document_element(); }

    std::optional<std::string> Parameter(std::string_view name) const;
    /// One that is there keeps its place, so that changing it back leaves the file as it was.
    void SetParameter(std::string_view name, std::string_view value);
    void RemoveParameter(std::string_view name);

    bool HasLock() const;
    /// Fails when there is none, or it is damaged.
    std::optional<suite::KeyLock> Lock() const;
    /// Locks `key`, which must be the file's key if it has one, with other credentials. The sealed part follows a
    /// change of the cipher.
    bool SetLock(const suite::SessionKey& key, const suite::Credentials& credentials);
    /// Seals the data under a new random key, so that an old copy of the lock opens nothing that is written later.
    bool ReplaceKey(const suite::SessionKey& key, const suite::Credentials& credentials);
    /// Asks the user. A file without a lock gets a new key, and must then be saved.
    std::optional<suite::SessionKey> AskForKey(const suite::KeyPurpose& purpose);

    // Both refuse a key that the lock does not hold.

    /// An empty secret when nothing has been sealed yet.
    std::optional<suite::Secret> ReadSealed(const suite::SessionKey& key) const;
    /// With the cipher that the lock names.
    bool WriteSealed(const suite::SessionKey& key, std::string_view plain);

private:
    struct Stamp {
        std::uint64_t inode = 0, size = 0;
        std::int64_t seconds = 0, nanoseconds = 0;

        /// All zero for a missing or empty file.
        static Stamp Of(const suite::fs::path& path);
        bool operator==(const Stamp&) const = default;
    };

    KeyFile(TLSOwner* owner, suite::fs::path path);
    bool Write();
    bool LockAndSeal(const suite::SessionKey& key, const suite::Credentials& credentials, std::string_view plain);
    std::optional<suite::KeyLock> LockOf(const suite::SessionKey& key) const;

    TLSOwner* m_owner; ///< Must outlive this object.
    suite::fs::path m_path;
    Stamp m_stamp;
    std::unique_ptr<pugi::xml_document> m_document = std::make_unique<pugi::xml_document>();
};

/// Binary data as the text of an XML element.
std::string ToBase64(std::string_view bytes);
std::optional<std::string> FromBase64(std::string_view text);

} // namespace runtime
