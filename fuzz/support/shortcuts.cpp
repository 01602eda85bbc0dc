// The linker puts these in the place of two functions that would take nearly all of the time.

#include "target.h"

#include <openssl/evp.h>

namespace fuzz {

extern "C" decltype(EVP_PBE_scrypt) __real_EVP_PBE_scrypt;

/// OpenSSL still judges the cost that an input names, which is all it does when given no key to fill. The work is then
/// done at the lowest cost.
extern "C" int __wrap_EVP_PBE_scrypt(const char* password, std::size_t passwordSize, const unsigned char* salt,
                                     std::size_t saltSize, std::uint64_t n, std::uint64_t r, std::uint64_t p,
                                     std::uint64_t memory, unsigned char* key, std::size_t keySize)
{
    Require(memory <= (1 << 30) + (1 << 20), "no input makes scrypt take more than a gigabyte");
    return __real_EVP_PBE_scrypt(password, passwordSize, salt, saltSize, n, r, p, memory, nullptr, 0) &&
           __real_EVP_PBE_scrypt(password, passwordSize, salt, saltSize, 2, 1, 1, 0, key, keySize);
}

/// The buffer of a chunk is half a megabyte, however small the input.
extern "C" void __wrap_explicit_bzero(void* block, std::size_t size)
{
    std::memset(block, 0, std::min<std::size_t>(size, 16 << 10));
}

} // namespace fuzz
