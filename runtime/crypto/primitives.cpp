/*
 * Puts OpenSSL's key derivation, authentication, key wrapping and encryption behind plain calls on
 * views and secrets. Check throws when a step should have worked, while an empty result from
 * UnwrapKey or CipherChain::Decrypt means that the key or the data did not fit. A chain comes from
 * CipherChain::For; its caller then supplies MaterialSize() bytes of keys and vectors, and a
 * buffer with Padding() bytes to spare.
 */
#include "runtime/crypto/primitives.h"

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <openssl/provider.h>

#include <ranges>
#include <utility>

using namespace suite;

namespace runtime {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

constexpr std::size_t kWrapOverhead = 8;

void Check(bool ok)
{
    if (ok)
        return;
    ERR_clear_error();
    throw std::runtime_error("A cryptographic operation failed.");
}

const unsigned char* In(std::string_view bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

unsigned char* Out(char* bytes)
{
    return reinterpret_cast<unsigned char*>(bytes);
}

// The parameter only points at the bytes, so they must outlive the derivation that reads them.
OSSL_PARAM Bytes(const char* name, std::string_view bytes)
{
    return OSSL_PARAM_construct_octet_string(name, const_cast<char*>(bytes.data()), bytes.size());
}

// Null when the legacy provider did not load; CipherChain::For turns that into a refusal.
const EVP_CIPHER* BlowFishCfb()
{
    static const EVP_CIPHER* const cipher = EVP_CIPHER_fetch(ContextWithOldCiphers(), "BF-CFB", nullptr);
    return cipher;
}

// The output is sized for wrapping, which adds 8 bytes: a 32-byte key becomes 40. Unwrapping those
// 40 fills 32 of 48, and the last Resize cuts the rest. `wrappingKey` must hold 32 bytes, since
// OpenSSL gets a bare pointer. A failed update is not thrown, because in unwrapping it is the
// ordinary sign of a wrong key.
std::optional<Secret> RunKeyWrap(const Secret& wrappingKey, std::string_view input, bool wrap)
{
    const CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    Check(context &&
          EVP_CipherInit_ex2(context.get(), EVP_aes_256_wrap(), In(wrappingKey.View()), nullptr, wrap, nullptr) == 1);
    Secret output;
    output.Resize(input.size() + kWrapOverhead);
    int size = 0;
    if (EVP_CipherUpdate(context.get(), Out(output.Data()), &size, In(input), static_cast<int>(input.size())) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    output.Resize(size);
    return output;
}

} // namespace

OSSL_LIB_CTX* ContextWithOldCiphers()
{
    static OSSL_LIB_CTX* const context = [] {
        OSSL_LIB_CTX* made = OSSL_LIB_CTX_new();
        // Loading any provider explicitly switches off OpenSSL's automatic loading of the default
        // one, so it is named here.
        Check(made && OSSL_PROVIDER_load(made, "default"));
        if (!OSSL_PROVIDER_load(made, "legacy"))
            ERR_clear_error(); // Its ciphers are then refused one by one.
        return made;
    }();
    return context;
}

Secret DeriveKey(std::string_view key, std::string_view salt, std::string_view purpose, std::size_t size)
{
    static EVP_KDF* const hkdf = EVP_KDF_fetch(nullptr, OSSL_KDF_NAME_HKDF, nullptr);
    const std::unique_ptr<EVP_KDF_CTX, decltype(&EVP_KDF_CTX_free)> context(EVP_KDF_CTX_new(hkdf), EVP_KDF_CTX_free);
    const OSSL_PARAM parameters[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, const_cast<char*>("SHA256"), 0),
        Bytes(OSSL_KDF_PARAM_KEY, key), Bytes(OSSL_KDF_PARAM_SALT, salt), Bytes(OSSL_KDF_PARAM_INFO, purpose),
        OSSL_PARAM_construct_end()};
    Secret derived;
    derived.Resize(size);
    Check(context && EVP_KDF_derive(context.get(), Out(derived.Data()), size, parameters) == 1);
    return derived;
}

std::string Authenticate(std::string_view key, std::string_view bytes)
{
    std::string tag(kTagSize, '\0');
    Check(HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), In(bytes), bytes.size(), Out(tag.data()),
               nullptr));
    return tag;
}

// The length is tested first because CRYPTO_memcmp reads kTagSize bytes from both sides.
bool IsAuthentic(std::string_view key, std::string_view bytes, std::string_view tag)
{
    return tag.size() == kTagSize && CRYPTO_memcmp(Authenticate(key, bytes).data(), tag.data(), kTagSize) == 0;
}

Secret Scrypt(std::string_view password, std::string_view salt, ScryptCost cost)
{
    const std::uint64_t n = std::uint64_t{1} << cost.logN;
    // What scrypt needs for its tables, passed as the limit because OpenSSL's default one is too
    // low for the usual cost. With logN 17, r 8 and p 1 this is 1024 * 131075 = 134220800 bytes,
    // about 128 MiB.
    const std::uint64_t memory = 128 * cost.r * (n + cost.p + 2);
    Secret key;
    key.Resize(32);
    Check(EVP_PBE_scrypt(password.data(), password.size(), In(salt), salt.size(), n, cost.r, cost.p, memory,
                         Out(key.Data()), key.Size()) == 1);
    return key;
}

std::string WrapKey(const Secret& wrappingKey, const Secret& key)
{
    const auto wrapped = RunKeyWrap(wrappingKey, key.View(), true);
    Check(wrapped.has_value());
    return std::string(wrapped->View());
}

std::optional<Secret> UnwrapKey(const Secret& wrappingKey, std::string_view wrapped)
{
    return RunKeyWrap(wrappingKey, wrapped, false);
}

// The key's size is the stage's own, since Blowfish takes keys of varying length.
std::size_t CipherChain::Stage::MaterialSize() const
{
    return keySize + EVP_CIPHER_get_iv_length(cipher);
}

// `material` holds the key and, right after it, the vector. The output overwrites the input, and
// CBC encryption writes up to a block beyond `size`, so the buffer needs that room: 32 bytes
// become 48, and so do 33.
std::optional<std::size_t> CipherChain::Stage::Run(std::string_view material, char* buffer, std::size_t size,
                                                   bool encrypt) const
{
    const CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int most = 0;
    int rest = 0;
    // The key's length can only be set between choosing the cipher and giving the key.
    Check(context && EVP_CipherInit_ex2(context.get(), cipher, nullptr, nullptr, encrypt, nullptr) == 1 &&
          EVP_CIPHER_CTX_set_key_length(context.get(), static_cast<int>(keySize)) == 1 &&
          EVP_CipherInit_ex2(context.get(), nullptr, In(material), In(material) + keySize, encrypt, nullptr) == 1 &&
          EVP_CipherUpdate(context.get(), Out(buffer), &most, Out(buffer), static_cast<int>(size)) == 1);
    if (EVP_CipherFinal_ex(context.get(), Out(buffer) + most, &rest) == 1)
        return most + rest;
    // Only decryption may fail here, from wrong padding or a size that is not whole blocks; a
    // failed encryption throws.
    Check(!encrypt);
    ERR_clear_error();
    return std::nullopt;
}

std::optional<CipherChain> CipherChain::For(TLSOwner* owner, Cipher cipher)
{
    const auto aes = [](const EVP_CIPHER* mode) { return Stage{mode, KeySizeOf(Cipher::Aes)}; };
    const auto blowFish = [] { return Stage{BlowFishCfb(), KeySizeOf(Cipher::BlowFish)}; };
    CipherChain chain;
    switch (cipher) {
    case Cipher::Aes:
        chain.m_stages = {aes(EVP_aes_256_ctr())};
        break;
    case Cipher::AesCbc:
        chain.m_stages = {aes(EVP_aes_256_cbc())};
        break;
    case Cipher::AesCfb:
        chain.m_stages = {aes(EVP_aes_256_cfb128())};
        break;
    case Cipher::BlowFish:
        chain.m_stages = {blowFish()};
        break;
    case Cipher::AesBlowFish:
        chain.m_stages = {aes(EVP_aes_256_ctr()), blowFish()};
        break;
    }
    // all_of is true for an empty list, so a cipher that no case matched needs the first test.
    if (!chain.m_stages.empty() && std::ranges::all_of(chain.m_stages, &Stage::cipher))
        return chain;
    FailNotAvailable(owner, Algorithm{.cipher = cipher}.Name());
    return std::nullopt;
}

std::size_t CipherChain::MaterialSize() const
{
    std::size_t size = 0;
    for (const Stage& stage : m_stages)
        size += stage.MaterialSize();
    return size;
}

// CTR and CFB report a block size of 1 and add nothing; of the chains above, only AES-CBC pads, by
// up to 16 bytes.
std::size_t CipherChain::Padding() const
{
    std::size_t padding = 0;
    for (const Stage& stage : m_stages)
        if (const int block = EVP_CIPHER_get_block_size(stage.cipher); block > 1)
            padding += block;
    return padding;
}

std::size_t CipherChain::Encrypt(std::string_view material, char* buffer, std::size_t size) const
{
    for (const Stage& stage : m_stages) {
        size = *stage.Run(material, buffer, size, true);
        material.remove_prefix(stage.MaterialSize());
    }
    return size;
}

// Undoes the stages last to first, while the material stays in encryption order. For stages of 48
// and 24 bytes the offset goes from 72 to 48, then to 0.
std::optional<std::size_t> CipherChain::Decrypt(std::string_view material, char* buffer, std::size_t size) const
{
    std::size_t offset = MaterialSize();
    for (const Stage& stage : std::views::reverse(m_stages)) {
        offset -= stage.MaterialSize();
        const auto plainSize = stage.Run(material.substr(offset), buffer, size, false);
        if (!plainSize)
            return std::nullopt;
        size = *plainSize;
    }
    return size;
}

// Fills from the last byte backwards: 258 in 4 bytes gives 00 00 01 02. Higher bytes that do not
// fit in `size` are dropped without an error.
std::string BigEndian(std::uint64_t number, std::size_t size)
{
    std::string bytes(size, '\0');
    for (char& byte : std::views::reverse(bytes))
        byte = static_cast<char>(std::exchange(number, number >> 8));
    return bytes;
}

} // namespace runtime
