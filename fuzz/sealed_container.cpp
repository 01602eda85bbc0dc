// An input is a whole container, or else sealed data of one chunk that gets its right tag here.

#include "runtime/crypto/primitives.h"
#include "suite/certificates.h"
#include "support/known_key.h"

namespace fuzz {
namespace {

using namespace runtime;

constexpr std::string_view kPlain = "Plain text of more than one block";
constexpr std::size_t kDataHeaderSize = 42;

/// As docs/SEALED_CONTAINER.md describes it for a first chunk that is also the last.
std::string Tagged(std::string_view data)
{
    // The data must hold a full header, which TryInput checks before it calls this. The header
    // goes into the tag's key and the bytes behind it into the tag itself, so a change to either
    // needs a new tag.
    const std::string_view header = data.substr(0, kDataHeaderSize);
    // Nine bytes name the chunk: its number, 0, in eight bytes, and a 1 because it is the last.
    const Secret tagKey = DeriveKey(KnownKey().bytes.View(), header, BigEndian(0, 8) + BigEndian(1, 1), kTagSize);
    return std::string(data) + Authenticate(tagKey.View(), data.substr(header.size()));
}

} // namespace

std::vector<std::string> Prepare(TLSOwner* owner)
{
    const Certificate own = TLSSec::CreateCertificate(owner, {.subject = "Alice", .keyBits = 1024}).value();
    Require(AddCertToStore(owner, SystemStore("MY"), {own}), "the user has a private key");

    std::vector<std::string> seeds;
    for (const Algorithm algorithm : AlgorithmsFor("ENC_ALG_FILE")) {
        Credentials credentials = KnownCredentials(algorithm);
        // The reference points into the "MY" store, to which the certificate was added above.
        credentials.recipients = {own.Reference(SystemStore("MY"))};
        seeds.push_back(SealContainer(owner, credentials, kPlain).value());

        const std::string sealed = Seal(owner, KnownKey(algorithm.cipher), kPlain).value();
        seeds.push_back(sealed.substr(0, sealed.size() - kTagSize));
        // If Tagged differed from Seal, inputs of this kind would fail at their tag and never
        // reach the code behind it.
        Require(Tagged(seeds.back()) == sealed, "the tag is made as the code makes it");
    }
    return seeds;
}

void TryInput(TLSOwner* owner, std::string_view input)
{
    if (const auto lock = KeyLock::Read(owner, SourceOf(input))) {
        const auto plain = OpenContainer(owner, KnownCredentials(lock->GetAlgorithm()).passwords, input);
        Require(!plain || plain->View() == kPlain, "no change to a container goes unnoticed");
        Require(plain || !ErrorText(owner).empty(), "a refusal has its reason");
    } else if (input.size() >= kDataHeaderSize) {
        // The result is not checked: with a right tag, changed data may well open, and to another
        // text than kPlain.
        Unseal(owner, KnownKey(), Tagged(input));
    }
}

} // namespace fuzz
