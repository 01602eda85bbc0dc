#pragma once

#include "suite/algorithms.h"
#include "suite/secret.h"

#include <openssl/types.h>

// The few steps that locks and sealed data are made of, all of them OpenSSL's. They throw when OpenSSL itself fails.

namespace runtime {

inline constexpr std::size_t kTagSize = 32;

/// Also has OpenSSL's legacy provider, for Blowfish and RC4. It is a context of our own, so that the rest of the
/// process does not get those ciphers.
OSSL_LIB_CTX* ContextWithOldCiphers();

/// HKDF-SHA-256.
suite::Secret DeriveKey(std::string_view key, std::string_view salt, std::string_view purpose, std::size_t size);
/// HMAC-SHA-256.
std::string Authenticate(std::string_view key, std::string_view bytes);
/// In constant time.
bool IsAuthentic(std::string_view key, std::string_view bytes, std::string_view tag);

struct ScryptCost {
    std::uint8_t logN = 17, r = 8, p = 1;

    /// A file from outside must not be able to demand more than a gigabyte, or minutes.
    /// Scrypt is defined only for N below 2^(16 r).
    bool IsBearable() const { return logN >= 1 && logN <= 20 && r >= 1 && r <= 8 && p >= 1 && p <= 4 && logN < 16 * r; }
};

/// 32 bytes.
suite::Secret Scrypt(std::string_view password, std::string_view salt, ScryptCost cost);

/// AES-256 key wrap, RFC 3394.
std::string WrapKey(const suite::Secret& wrappingKey, const suite::Secret& key);
std::optional<suite::Secret> UnwrapKey(const suite::Secret& wrappingKey, std::string_view wrapped);

/// One cipher, or two in a row.
class CipherChain {
public:
    /// Fails when OpenSSL lacks a stage.
    static std::optional<CipherChain> For(TLSOwner* owner, suite::Cipher cipher);

    /// The bytes that the keys and the initialisation vectors take.
    std::size_t MaterialSize() const;
    /// What encryption adds to whole blocks, and at most to anything.
    std::size_t Padding() const;

    // Both work in place on the first `size` bytes of `buffer`, and return the new size.
    std::size_t Encrypt(std::string_view material, char* buffer, std::size_t size) const;
    /// Empty when the padding is wrong. Whoever has the key can give such data a good tag.
    std::optional<std::size_t> Decrypt(std::string_view material, char* buffer, std::size_t size) const;

private:
    struct Stage {
        const EVP_CIPHER* cipher;
        std::size_t keySize;

        std::size_t MaterialSize() const;
        std::optional<std::size_t> Run(std::string_view material, char* buffer, std::size_t size, bool encrypt) const;
    };

    std::vector<Stage> m_stages;
};

/// Most significant byte first.
std::string BigEndian(std::uint64_t number, std::size_t size);

} // namespace runtime
