#pragma once

#include "qexpgui/certificate_records.h"
#include "suite/algorithms.h"
#include "suite/files.h"

// The sealed container (docs/SEALED_CONTAINER.md) has two pieces. Sealed data is encrypted and authenticated with a
// random session key. A lock keeps that key for those who have the credentials. A key file stores the two apart;
// an encrypted file is a lock with the sealed data right behind it.

namespace suite {

class Certificate;

struct SessionKey {
    static constexpr std::size_t kSize = 32;

    static SessionKey Random(Cipher cipher) { return {cipher, RandomBytes(kSize)}; }

    Cipher cipher = Cipher::AesCbc; ///< For sealing. Sealed data names its own.
    Secret bytes;                   ///< Random, of any length. A password belongs in a lock instead.
};

/// Fills the buffer. Fewer bytes mean the end; nothing means a failure or a cancel, which it has recorded.
using ByteSource = std::function<std::optional<std::size_t>(std::span<char> buffer)>;
/// False means a failure or a cancel, which it has recorded.
using ByteSink = std::function<bool(std::string_view bytes)>;

/// Reads `bytes`, which must outlive it.
ByteSource SourceOf(std::string_view bytes);
/// Reads on from where `file` stands, which must outlive it. `progress` may cancel.
ByteSource SourceOf(TLSOwner* owner, const FileDescriptor& file, ByteProgress progress = {});

// The streams use a few megabytes and several cores. They call `source` and `sink` on the caller's thread only.

bool Seal(TLSOwner* owner, const SessionKey& key, const ByteSource& source, const ByteSink& sink);
/// `sink` gets authenticated bytes only, but they are the whole only if the result is true: write to an AtomicFile.
bool Unseal(TLSOwner* owner, const SessionKey& key, const ByteSource& source, const ByteSink& sink);

// From file to file, each lane reads its chunk and writes the result at their own offsets: every chunk but the last
// has the same size on either side. Both start where the files stand, and leave their offsets alone; writeback of
// each chunk starts as it is done. `progress` is told the reading file's offset and size.

bool Seal(TLSOwner* owner, const SessionKey& key, const FileDescriptor& plain, const FileDescriptor& sealed,
          const ByteProgress& progress = {});
bool Unseal(TLSOwner* owner, const SessionKey& key, const FileDescriptor& sealed, const FileDescriptor& plain,
            const ByteProgress& progress = {});

std::optional<std::string> Seal(TLSOwner* owner, const SessionKey& key, std::string_view plain);
std::optional<Secret> Unseal(TLSOwner* owner, const SessionKey& key, std::string_view sealed);

/// Where a password comes from, and the credential chooser's kinds.
enum class CredentialKind : DWORD { Password = 1, Token = 2, Certificate = 3 };

/// What a new lock will open to.
struct Credentials {
    Algorithm algorithm;
    std::vector<Secret> passwords;        ///< One; two for four eyes; none for a hybrid algorithm.
    std::vector<TLSCryptCert> recipients; ///< For a hybrid algorithm.
    bool fromToken = false;               ///< So that opening asks for the token rather than for typing.
};

/// A session key, wrapped. It holds no secret. Locking the same key anew changes a password without touching the data.
class KeyLock {
public:
    /// Slow for passwords, on purpose. Fails when OpenSSL lacks the algorithm's cipher.
    static std::optional<KeyLock> Make(TLSOwner* owner, const SessionKey& key, const Credentials& credentials);
    /// Takes exactly the lock's bytes from `source`.
    static std::optional<KeyLock> Read(TLSOwner* owner, const ByteSource& source);
    /// How many of a file's first bytes tell whether it starts with a lock.
    static constexpr std::size_t kMarkSize = 8;
    /// Whether a file with these first bytes (`kMarkSize` or more) starts with a lock.
    static bool StartsWithLock(std::string_view bytes);

    const std::string& Bytes() const { return m_bytes; }
    Algorithm GetAlgorithm() const { return m_algorithm; }
    CredentialKind Kind() const { return m_kind; }
    std::size_t PasswordCount() const;

    /// With its passwords or, for a hybrid lock, with none: then one of the user's private keys must fit.
    std::optional<SessionKey> Open(TLSOwner* owner, std::span<const Secret> passwords = {}) const;
    /// A hybrid lock, with the private key of this very certificate.
    std::optional<SessionKey> Open(TLSOwner* owner, const Certificate& certificate) const;
    /// Whether this is the key inside. Quick.
    bool Holds(const SessionKey& key) const;

private:
    KeyLock() = default;
    std::string_view Wrapping() const;
    std::optional<SessionKey> Verified(TLSOwner* owner, std::optional<Secret> bytes) const;

    std::string m_bytes;
    Algorithm m_algorithm;
    CredentialKind m_kind = CredentialKind::Password;
};

/// A new session key with its lock. Many files may share one, so that a password is stretched only once.
struct LockedKey {
    static std::optional<LockedKey> Make(TLSOwner* owner, const Credentials& credentials);

    SessionKey key;
    KeyLock lock;
};

/// A whole container in memory: a new lock, and `plain` sealed with its key.
std::optional<std::string> SealContainer(TLSOwner* owner, const Credentials& credentials, std::string_view plain);
std::optional<Secret> OpenContainer(TLSOwner* owner, std::span<const Secret> passwords, std::string_view container);

} // namespace suite
