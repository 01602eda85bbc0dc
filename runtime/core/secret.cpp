#include "suite/secret.h"

#include <openssl/rand.h>

#include <limits>
#include <random>
#include <stdexcept>

namespace suite {
namespace {

void Fill(void* bytes, std::size_t count)
{
    if (RAND_bytes_ex(nullptr, static_cast<unsigned char*>(bytes), count, 0) != 1)
        throw std::runtime_error("The random number generator has failed.");
}

struct Generator {
    using result_type = DWORD;
    static constexpr DWORD min() { return 0; }
    static constexpr DWORD max() { return std::numeric_limits<DWORD>::max(); }

    DWORD operator()() const
    {
        DWORD word = 0;
        Fill(&word, sizeof word);
        return word;
    }
};

} // namespace

Secret RandomBytes(std::size_t count)
{
    Secret bytes;
    bytes.Resize(count);
    Fill(bytes.Data(), count);
    return bytes;
}

DWORD FLS_GetRandom(DWORD highest, DWORD lowest)
{
    Generator generator;
    return std::uniform_int_distribution<DWORD>(lowest, highest)(generator);
}

} // namespace suite
