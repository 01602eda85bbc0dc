// An input is sealed data of several chunks. Its seeds have them in their order, swapped, without the last, and with
// bytes behind it, in the two kinds of cipher: those that keep the size and those that pad.

#include "runtime/crypto/primitives.h"
#include "support/known_key.h"

namespace fuzz {
namespace {

using namespace runtime;

constexpr std::size_t kHeaderSize = 42;
constexpr std::size_t kChunkSize = 512 << 10;
constexpr std::size_t kCipherAt = 9;
constexpr Cipher kCiphers[] = {Cipher::Aes, Cipher::AesCbc};

std::string Plain()
{
    std::string plain(2 * kChunkSize + 1000, '\0');
    for (std::size_t index = 0; index < plain.size(); ++index)
        plain[index] = static_cast<char>(index * 7 / 3);
    return plain;
}

const std::string& ThePlain()
{
    static const std::string plain = Plain();
    return plain;
}

} // namespace

std::vector<std::string> Prepare(TLSOwner* owner)
{
    std::vector<std::string> seeds;
    for (const Cipher cipher : kCiphers) {
        const std::string sealed = Seal(owner, KnownKey(cipher), ThePlain()).value();
        // One chunk less tells the size of a full one.
        const std::size_t full = sealed.size() - Seal(owner, KnownKey(cipher), ThePlain().substr(kChunkSize))->size();
        Require(full > kChunkSize + kTagSize - 1 && full <= kChunkSize + 16 + kTagSize,
                "the chunks are where the format has them");
        const std::string header = sealed.substr(0, kHeaderSize), first = sealed.substr(kHeaderSize, full),
                          second = sealed.substr(kHeaderSize + full, full),
                          tail = sealed.substr(kHeaderSize + 2 * full);
        seeds.push_back(sealed);
        seeds.push_back(header + second + first + tail);
        seeds.push_back(header + first + second);
        seeds.push_back(sealed + "more");
    }
    return seeds;
}

void TryInput(TLSOwner* owner, std::string_view input)
{
    const auto cipher =
        input.size() > kCipherAt ? CipherOf(static_cast<unsigned char>(input[kCipherAt])) : std::nullopt;
    const auto plain = Unseal(owner, KnownKey(cipher.value_or(Cipher::Aes)), input);
    Require(!plain || plain->View() == ThePlain(), "no change to sealed data goes unnoticed");
    Require(plain || !ErrorText(owner).empty(), "a refusal has its reason");
}

} // namespace fuzz
