/*
 * Stores a session key in a lock: a header, the key wrapped by passwords or certificates, and a
 * tag over both. KeyLock::Make builds these bytes and KeyLock::Read parses them back, but Read
 * cannot check the tag, because the tag's key is derived from the session key itself. That check
 * comes in Verified, which both ways of opening pass through. A container is a lock followed
 * directly by the data sealed with its key.
 */
#include "runtime/crypto/primitives.h"
#include "suite/certificates.h"
#include "suite/machine.h"
#include "suite/sealed.h"
#include "suite/texts/encryption.h"

using namespace runtime;

namespace suite {
namespace {

constexpr std::string_view kMagic = "QEXPLOCK";
static_assert(kMagic.size() == KeyLock::kMarkSize);
constexpr char kVersion = 1;

// The header: magic, version, protection, cipher, kind, and the wrapping's size in four bytes.
enum Offset : std::size_t { kVersionAt = kMagic.size(), kProtectionAt, kCipherAt, kKindAt, kSizeAt };
// 8 bytes of magic, 4 single bytes and the 4 of the size: 16 in all.
constexpr std::size_t kHeaderSize = kSizeAt + 4;
// Read allocates the size that the header claims before anything can be authenticated, so this
// bounds it to 4 MiB.
constexpr std::size_t kLargestWrapping = 4 << 20;

// The wrapping by passwords: cost, salt, wrapped key.
constexpr std::size_t kCostSize = 3;
constexpr std::size_t kSaltSize = 32;
// The last 8 bytes are what key wrap adds. UnwrapByPasswords accepts exactly this size, so
// changing a part makes existing locks unreadable.
constexpr std::size_t kPasswordWrappingSize = kCostSize + kSaltSize + SessionKey::kSize + 8;

// Lets a function that returns any kind of optional report an error and leave in one statement.
std::nullopt_t Refuse(TLSOwner* owner, std::string_view why)
{
    Fail(owner, why);
    return std::nullopt;
}

std::size_t PasswordsNeeded(Algorithm algorithm)
{
    return algorithm.IsHybrid() ? 0 : algorithm.protection == Protection::FourEye ? 2 : 1;
}

/// Two people may type in either order. The lengths keep "ab" + "c" apart from "a" + "bc".
Secret Combined(std::span<const Secret> passwords)
{
    std::vector<std::string_view> sorted;
    for (const Secret& password : passwords)
        sorted.push_back(password.View());
    std::ranges::sort(sorted);
    Secret all;
    for (const std::string_view password : sorted) {
        // "c" and "ab", in either order, give 00 00 00 02 "ab" 00 00 00 01 "c".
        all.Append(BigEndian(password.size(), 4));
        all.Append(password);
    }
    return all;
}

// The cost is stored with the salt, so the lock opens on a machine whose own cost differs. logN
// must stay within what IsBearable accepts, or UnwrapByPasswords refuses the lock.
std::string WrapByPasswords(const Secret& key, std::span<const Secret> passwords)
{
    const ScryptCost cost{.logN = static_cast<std::uint8_t>(Machine::Current().scryptCost)};
    const std::string salt(RandomBytes(kSaltSize).View());
    return BigEndian(cost.logN, 1) + BigEndian(cost.r, 1) + BigEndian(cost.p, 1) + salt +
           WrapKey(Scrypt(Combined(passwords).View(), salt, cost), key);
}

std::optional<Secret> UnwrapByPasswords(TLSOwner* owner, std::string_view wrapping, std::span<const Secret> passwords)
{
    // The exact size makes every index and substr below valid.
    if (wrapping.size() != kPasswordWrappingSize)
        return Refuse(owner, XLS_ERR_KEY_DAMAGED);
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(wrapping[at]); };
    const ScryptCost cost{byte(0), byte(1), byte(2)};
    // The cost is still unauthenticated here, and it decides the shift, memory and time in Scrypt,
    // so it must be checked before that call.
    if (!cost.IsBearable())
        return Refuse(owner, XLS_ERR_KEY_DAMAGED);
    auto key = UnwrapKey(Scrypt(Combined(passwords).View(), wrapping.substr(kCostSize, kSaltSize), cost),
                         wrapping.substr(kCostSize + kSaltSize));
    // Key wrap has an integrity check of its own, which fails for a wrong password. An altered
    // salt or wrapped key cannot be told apart from that.
    return key ? std::move(key) : Refuse(owner, XLS_ERR_PASSWORD_WRONG);
}

std::optional<std::string> WrapByCertificates(TLSOwner* owner, const Secret& key, const CertReferences& references)
{
    constexpr char aes256Cbc[] = "2.16.840.1.101.3.4.1.42";
    if (references.empty())
        return Refuse(owner, "No certificate was chosen.");
    const auto recipients = FindCertificates(owner, references);
    return recipients ? CertEncryptData(owner, *recipients, key.View(), aes256Cbc) : std::nullopt;
}

// The salt and purpose keep this key distinct from the chunk keys, which are derived from the same
// session key.
Secret TagKey(const SessionKey& key)
{
    return DeriveKey(key.bytes.View(), kMagic, "lock", kTagSize);
}

} // namespace

std::optional<KeyLock> KeyLock::Make(TLSOwner* owner, const SessionKey& key, const Credentials& credentials)
{
    const Algorithm algorithm = credentials.algorithm;
    const auto& passwords = credentials.passwords;
    if (key.bytes.Size() != SessionKey::kSize)
        return Refuse(owner, "There is no key.");
    if (passwords.size() != PasswordsNeeded(algorithm) || std::ranges::any_of(passwords, &Secret::Empty))
        return Refuse(owner, "A password is missing.");
    // The chain is discarded; this only makes sure that the cipher is available before a key is
    // locked for it.
    if (!CipherChain::For(owner, algorithm.cipher))
        return std::nullopt;
    const auto wrapping = algorithm.IsHybrid() ? WrapByCertificates(owner, key.bytes, credentials.recipients)
                                               : WrapByPasswords(key.bytes, passwords);
    if (!wrapping)
        return std::nullopt;

    KeyLock lock;
    lock.m_algorithm = algorithm;
    lock.m_kind = algorithm.IsHybrid()    ? CredentialKind::Certificate
                  : credentials.fromToken ? CredentialKind::Token
                                          : CredentialKind::Password;
    lock.m_bytes = kMagic;
    // The order must match the Offset enum, which Read uses to find these bytes.
    lock.m_bytes += {kVersion, static_cast<char>(algorithm.protection), static_cast<char>(algorithm.cipher),
                     static_cast<char>(lock.m_kind)};
    lock.m_bytes += BigEndian(wrapping->size(), 4) + *wrapping;
    // The tag covers the header too, so a changed cipher or protection byte is noticed on opening.
    lock.m_bytes += Authenticate(TagKey(key).View(), lock.m_bytes);
    return lock;
}

// Takes exactly the lock's bytes from `source`, which is left at whatever follows. The algorithm
// and kind are only claims until Verified has checked the tag.
std::optional<KeyLock> KeyLock::Read(TLSOwner* owner, const ByteSource& source)
{
    KeyLock lock;
    // The span is taken after the append, which may move the buffer. A short read counts as
    // damage, while a failed one passes through without a second message.
    const auto readMore = [&](std::size_t size) {
        lock.m_bytes.append(size, '\0');
        const auto count = source(std::span(lock.m_bytes).last(size));
        return count && (*count == size || Fail(owner, XLS_ERR_KEY_DAMAGED));
    };
    const auto byte = [&](std::size_t at) -> DWORD { return static_cast<std::uint8_t>(lock.m_bytes[at]); };

    if (!readMore(kHeaderSize))
        return std::nullopt;
    if (!StartsWithLock(lock.m_bytes))
        return Refuse(owner, XLS_ERR_KEY_DAMAGED);
    if (byte(kVersionAt) != kVersion)
        return Refuse(owner, "The key was written by another version of this program.");

    const auto cipher = CipherOf(byte(kCipherAt));
    // Bytes 00 00 01 2C give 300. `byte` returns an unsigned 32-bit value, so a first byte of 80
    // or more does not turn negative in the shift.
    const std::size_t size = byte(kSizeAt) << 24 | byte(kSizeAt + 1) << 16 | byte(kSizeAt + 2) << 8 | byte(kSizeAt + 3);
    const auto isOneToThree = [&](std::size_t at) { return byte(at) >= 1 && byte(at) <= 3; };
    if (!cipher || !isOneToThree(kProtectionAt) || !isOneToThree(kKindAt) || size > kLargestWrapping)
        return Refuse(owner, XLS_ERR_KEY_DAMAGED);
    lock.m_algorithm = {static_cast<Protection>(byte(kProtectionAt)), *cipher};
    lock.m_kind = CredentialKind{byte(kKindAt)};
    return readMore(size + kTagSize) ? std::optional(std::move(lock)) : std::nullopt;
}

bool KeyLock::StartsWithLock(std::string_view bytes)
{
    return bytes.starts_with(kMagic);
}

std::size_t KeyLock::PasswordCount() const
{
    return PasswordsNeeded(m_algorithm);
}

// A view into m_bytes, so it must not outlive the lock. Make and Read both leave at least a header
// and a tag there, which keeps the subtraction from wrapping around.
std::string_view KeyLock::Wrapping() const
{
    return std::string_view(m_bytes).substr(kHeaderSize, m_bytes.size() - kHeaderSize - kTagSize);
}

// An empty `bytes` means that unwrapping failed, so it is passed on as it is. A key that unwraps
// but does not match the tag is reported as damage, not as a wrong password.
std::optional<SessionKey> KeyLock::Verified(TLSOwner* owner, std::optional<Secret> bytes) const
{
    if (!bytes)
        return std::nullopt;
    SessionKey key{m_algorithm.cipher, std::move(*bytes)};
    return Holds(key) ? std::optional(std::move(key)) : Refuse(owner, XLS_ERR_KEY_DAMAGED);
}

std::optional<SessionKey> KeyLock::Open(TLSOwner* owner, std::span<const Secret> passwords) const
{
    if (!m_algorithm.IsHybrid())
        return Verified(owner, UnwrapByPasswords(owner, Wrapping(), passwords));
    // Trying a certificate that does not fit is normal here, so those errors go to a throwaway
    // owner and the caller gets one message at the end.
    TLSOwner quiet;
    for (const Certificate& certificate : KeysOfTheUser(owner))
        if (auto key = Open(&quiet, certificate))
            return key;
    return Refuse(owner, "You have the private key of none of the certificates that this was encrypted for.");
}

std::optional<SessionKey> KeyLock::Open(TLSOwner* owner, const Certificate& certificate) const
{
    return Verified(owner, CertDecryptData(owner, certificate, Wrapping()));
}

// The size is tested before a tag key is derived. The tag is the last 32 bytes and covers all
// those before it.
bool KeyLock::Holds(const SessionKey& key) const
{
    const std::string_view all = m_bytes;
    const std::size_t tagAt = all.size() - kTagSize;
    return key.bytes.Size() == SessionKey::kSize &&
           IsAuthentic(TagKey(key).View(), all.substr(0, tagAt), all.substr(tagAt));
}

std::optional<LockedKey> LockedKey::Make(TLSOwner* owner, const Credentials& credentials)
{
    SessionKey key = SessionKey::Random(credentials.algorithm.cipher);
    auto lock = KeyLock::Make(owner, key, credentials);
    return lock ? std::optional(LockedKey{std::move(key), std::move(*lock)}) : std::nullopt;
}

std::optional<std::string> SealContainer(TLSOwner* owner, const Credentials& credentials, std::string_view plain)
{
    const auto locked = LockedKey::Make(owner, credentials);
    const auto sealed = locked ? Seal(owner, locked->key, plain) : std::nullopt;
    // No separator is needed, because the lock's header tells its length.
    return sealed ? std::optional(locked->lock.Bytes() + *sealed) : std::nullopt;
}

std::optional<Secret> OpenContainer(TLSOwner* owner, std::span<const Secret> passwords, std::string_view container)
{
    const auto lock = KeyLock::Read(owner, SourceOf(container));
    const auto key = lock ? lock->Open(owner, passwords) : std::nullopt;
    // The lock's size is exactly what Read consumed, so the rest is the sealed data.
    return key ? Unseal(owner, *key, container.substr(lock->Bytes().size())) : std::nullopt;
}

} // namespace suite
