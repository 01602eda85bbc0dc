/*
 * Holds a key file as an XML tree in memory and writes it back as a whole. Loading takes a stamp
 * of the file, the setters change only the tree, and saving compares the stamp with the disk
 * before it replaces the file. Key changes first unseal the data with the present key, then store
 * the new lock, then seal again, because sealing reads the lock back from the tree to check the
 * key and to find the cipher. Writers take one common lock; a caller that reads and writes as one
 * step must hold it throughout, as `Change` does.
 */
#include "runtime/key_files/key_file.h"

#include "runtime/files/xml_depth.h"
#include "suite/locks.h"
#include "suite/removal.h"
#include "suite/texts/keys.h"

#include <openssl/evp.h>
#include <sys/stat.h>

using namespace suite;

namespace runtime {
namespace {

constexpr char kRoot[] = "zezKeyFile";
// Compared for equality on loading, so raising it makes files with the present number be refused.
constexpr int kVersion = 200;
constexpr char kParameter[] = "parameter";
constexpr char kLock[] = "lock";
constexpr char kSealed[] = "sealed";

void SetBinary(pugi::xml_node parent, const char* name, std::string_view bytes)
{
    // Reusing the element keeps a single one of that name; a second would go unread, as lookups
    // take the first.
    const pugi::xml_node node = parent.child(name);
    (node ? node : parent.append_child(name)).text().set(ToBase64(bytes).c_str());
}

/// Text that is no base 64 reads as no bytes, which no lock and no sealed data is.
std::string GetBinary(pugi::xml_node parent, const char* name)
{
    // A missing element gives no bytes either, so callers cannot tell it from a damaged one here.
    return FromBase64(parent.child_value(name)).value_or("");
}

// Names match whatever their case, and the first match wins. The empty node returned otherwise
// tests as false.
pugi::xml_node FindParameter(pugi::xml_node root, std::string_view name)
{
    for (const pugi::xml_node parameter : root.children(kParameter))
        if (EqualsNoCase(parameter.attribute("name").value(), name))
            return parameter;
    return {};
}

/// Drafts that a kill has left are whole copies, which would still open with a former password.
void WipeDrafts(const fs::path& target)
{
    constexpr int kDraftWipeLevel = 3;
    TLSOwner scratch; // Whatever fails here, the file itself is fine; the next save tries again.
    // The writers' lock must be held here, or the draft of another program's running write could
    // be wiped.
    for (const fs::path& draft : LeftoverDraftsOf(target))
        TLSFile::RmvFile(&scratch, draft, kDraftWipeLevel);
}

fs::path RealTarget(const fs::path& path)
{
    // Renaming onto a link would cut the link off from the file that its user backs up or shares.
    std::error_code error;
    // The weak form also works for a file that does not exist yet: it resolves the part of the
    // path that does and keeps the rest.
    const fs::path target = fs::weakly_canonical(fs::absolute(path), error);
    return error ? fs::absolute(path) : target;
}

// The XML library hands its output over in pieces, so each call appends.
struct TextWriter : pugi::xml_writer {
    void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }

    std::string text;
};

} // namespace

GlobalLock KeyFile::LockWriters(TLSOwner* owner, const fs::path& path)
{
    // One lock for key files of any path, so writers of different files wait for each other too.
    // The path only serves the message. After 60 seconds without success the returned lock tests
    // as false, which callers must check.
    GlobalLock lock = TLSSystem::SetGlobalSemaLock("~$KEYFILES.LCK", 60s);
    if (!lock)
        FailSystem(owner, path.native(), EBUSY);
    return lock;
}

KeyFile::Stamp KeyFile::Stamp::Of(const fs::path& path)
{
    struct stat status {};
    // An empty file counts as a missing one, in line with `Load`, which starts a new document for
    // both.
    if (stat(path.c_str(), &status) != 0 || status.st_size == 0)
        return {};
    // The inode gives away a file that was replaced, size and time one that was written in place.
    return {status.st_ino, static_cast<std::uint64_t>(status.st_size), status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

// The stamp is taken before reading: a change in between then counts as a conflict, rather than going unnoticed.
KeyFile::KeyFile(TLSOwner* owner, fs::path path) : m_owner(owner), m_path(std::move(path)), m_stamp(Stamp::Of(m_path))
{
}

std::optional<KeyFile> KeyFile::Load(TLSOwner* owner, const fs::path& path)
{
    KeyFile file(owner, path);
    std::error_code ignored;
    // Only a file that is surely absent counts as new. One that cannot be looked at goes on to the
    // reading, whose failure ends the load.
    const bool missing = fs::status(path, ignored).type() == fs::file_type::not_found;
    const auto content = missing ? Secret() : TLSFile::ReadFile(owner, path);
    if (!content)
        return std::nullopt;
    if (content->Empty())
        file.m_document->append_child(kRoot).append_attribute("version") = kVersion;
    else if (!file.m_document->load_buffer(content->CStr(), content->Size()) || IsNestedTooDeeply(*file.m_document))
        file.m_document->reset();

    // A reset document has no root, so its name is empty and its version 0; damaged, too deeply
    // nested and foreign files thus share this one refusal. A document made new above passes.
    if (std::string_view(file.Root().name()) == kRoot && file.Root().attribute("version").as_int() == kVersion)
        return file;
    Fail(owner, Format(XLS_ERR_NOT_A_KEY_FILE, path.native()));
    return std::nullopt;
}

bool KeyFile::Change(TLSOwner* owner, const fs::path& path, const std::function<bool(KeyFile&)>& change)
{
    // Held from before the reading until after the writing, so no other writer of the suite comes
    // in between. That is why `Write` is called below and not `Save`, which would take the lock a
    // second time.
    const GlobalLock lock = LockWriters(owner, path);
    auto file = lock ? Load(owner, path) : std::nullopt;
    return file && change(*file) && file->Write();
}

bool KeyFile::Save()
{
    const GlobalLock lock = LockWriters(m_owner, m_path);
    return lock && Write();
}

bool KeyFile::Save(const GlobalLock& held)
{
    // Checks only that the lock was obtained; it does not take it.
    return held && Write();
}

bool KeyFile::RevertTo(KeyFile former)
{
    // Only the tree is taken over. The stamp stays this object's own, since that of `former` may
    // be older than the last save and would make the file look changed.
    m_document = std::move(former.m_document);
    return Save();
}

bool KeyFile::Write()
{
    // Must run under the writers' lock, or another writer could still slip in between this check
    // and the replacement.
    if (IsStale())
        return Fail(m_owner, Format(XLS_ERR_CHANGED_BY_OTHER_PROGRAM, m_path.native()));
    // Replacing a file by renaming needs rights to the directory alone, so the flag has to be
    // asked for here.
    if (TLSFile::IsReadOnlyFlag(m_path))
        return FailSystem(m_owner, m_path.native(), EACCES);
    TextWriter writer;
    m_document->save(writer, "  ");
    const fs::path target = RealTarget(m_path);
    if (!TLSFile::WriteFile(m_owner, target, writer.text))
        return false;
    // Without the new stamp, the next save of this object would take its own write for another
    // program's.
    m_stamp = Stamp::Of(m_path);
    WipeDrafts(target);
    return true;
}

void KeyFile::RemoveDrafts(const fs::path& path)
{
    const fs::path target = RealTarget(path);
    // Spares the usual case the wait for the lock. The drafts are listed again once it is held, as
    // those of running writes may be gone by then.
    if (LeftoverDraftsOf(target).empty())
        return;
    // A draft of a write that runs now is about to become the file.
    TLSOwner scratch;
    if (const GlobalLock lock = LockWriters(&scratch, path))
        WipeDrafts(target);
}

std::optional<std::string> KeyFile::Parameter(std::string_view name) const
{
    const pugi::xml_node parameter = FindParameter(Root(), name);
    // A parameter without a value attribute gives an empty string; only a missing parameter gives
    // nothing.
    return parameter ? std::optional<std::string>(parameter.attribute("value").value()) : std::nullopt;
}

void KeyFile::SetParameter(std::string_view name, std::string_view value)
{
    pugi::xml_node parameter = FindParameter(Root(), name);
    if (!parameter) {
        // New parameters go in front, ahead of the lock and the sealed part.
        parameter = Root().prepend_child(kParameter);
        parameter.append_attribute("name") = std::string(name).c_str();
        parameter.append_attribute("value");
    }
    parameter.attribute("value") = std::string(value).c_str();
}

void KeyFile::RemoveParameter(std::string_view name)
{
    // If there is no such parameter, the empty node makes this do nothing.
    Root().remove_child(FindParameter(Root(), name));
}

bool KeyFile::HasLock() const
{
    // Sealed data that has lost its lock is damage. It must not pass for a file that may get a new key.
    return Root().child(kLock) || Root().child(kSealed);
}

std::optional<KeyLock> KeyFile::Lock() const
{
    auto lock = KeyLock::Read(m_owner, SourceOf(GetBinary(Root(), kLock)));
    if (!lock)
        Fail(m_owner, Format(XLS_ERR_NO_USABLE_KEY, m_path.native()));
    return lock;
}

std::optional<KeyLock> KeyFile::LockOf(const SessionKey& key) const
{
    auto lock = Lock();
    // Returns early when the lock is unusable, with its error recorded, or when it holds the key.
    // Otherwise `Fail` records the foreign key and yields false, which leads to the empty result
    // below.
    if (!lock || lock->Holds(key) || Fail(m_owner, Format(XLS_ERR_FOREIGN_KEY, m_path.native())))
        return lock;
    return std::nullopt;
}

bool KeyFile::SetLock(const SessionKey& key, const Credentials& credentials)
{
    // Has to come before the new lock is stored, since unsealing checks the key against the old
    // one. A new file seals an empty secret, so that its lock has a sealed part from the start.
    const auto plain = HasLock() ? ReadSealed(key) : Secret();
    return plain && LockAndSeal(key, credentials, plain->View());
}

bool KeyFile::ReplaceKey(const SessionKey& key, const Credentials& credentials)
{
    // `key` is the present key and only opens the old data. A file without a lock fails here.
    const auto plain = ReadSealed(key);
    return plain && LockAndSeal(SessionKey::Random(credentials.algorithm.cipher), credentials, plain->View());
}

bool KeyFile::LockAndSeal(const SessionKey& key, const Credentials& credentials, std::string_view plain)
{
    const auto lock = KeyLock::Make(m_owner, key, credentials);
    if (!lock)
        return false;
    // `WriteSealed` finds the lock in the tree, so it must be there first. If sealing then fails,
    // the tree already holds the new lock, so a caller must not save after false.
    SetBinary(Root(), kLock, lock->Bytes());
    return WriteSealed(key, plain);
}

std::optional<SessionKey> KeyFile::AskForKey(const KeyPurpose& purpose)
{
    if (HasLock()) {
        // A file with a lock is only opened, and its tree stays as it is. One that has sealed data
        // but no lock fails here rather than getting a new key.
        const auto lock = Lock();
        return lock ? TKeyMgmt::DoGetSessionKey(m_owner, *lock, purpose.name) : std::nullopt;
    }
    const auto credentials = TKeyMgmt::DoGetNewCredentials(m_owner, purpose);
    if (!credentials)
        return std::nullopt;
    SessionKey key = SessionKey::Random(credentials->algorithm.cipher);
    return SetLock(key, *credentials) ? std::optional(std::move(key)) : std::nullopt;
}

std::optional<Secret> KeyFile::ReadSealed(const SessionKey& key) const
{
    // A lock always comes with a sealed part, so a missing one is damage and not an empty safe.
    return LockOf(key) ? Unseal(m_owner, key, GetBinary(Root(), kSealed)) : std::nullopt;
}

bool KeyFile::WriteSealed(const SessionKey& key, std::string_view plain)
{
    const auto lock = LockOf(key);
    // The cipher comes from the stored lock, not from the caller, so lock and sealed part agree.
    // If sealing fails, the former sealed part stays.
    const auto sealed = lock ? Seal(m_owner, {lock->GetAlgorithm().cipher, key.bytes}, plain) : std::nullopt;
    if (sealed)
        SetBinary(Root(), kSealed, *sealed);
    return sealed.has_value();
}

std::string ToBase64(std::string_view bytes)
{
    // Each three bytes, or the rest of them, take four characters: 4 bytes give (4 + 2) / 3 * 4 =
    // 8.
    std::string text((bytes.size() + 2) / 3 * 4, '\0'); // OpenSSL's terminator lands on the string's own.
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
    return text;
}

std::optional<std::string> FromBase64(std::string_view text)
{
    // Blanks around the text would upset the test for a multiple of four.
    text = Trimmed(text);
    std::string bytes(text.size() / 4 * 3, '\0');
    if (text.size() % 4 != 0 || EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                                reinterpret_cast<const unsigned char*>(text.data()),
                                                static_cast<int>(text.size())) != std::ssize(bytes))
        return std::nullopt;
    // The decoder counts padding as zero bytes. "TQ==" decodes to 3 bytes; one goes for the last
    // "=" and one more for "==", which leaves the single byte "M".
    bytes.resize(bytes.size() - text.ends_with('=') - text.ends_with("=="));
    return bytes;
}

} // namespace runtime
