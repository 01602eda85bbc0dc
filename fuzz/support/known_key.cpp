/*
 * Builds fixed secrets: a key of repeated 'k' bytes, and no password for a hybrid algorithm, two
 * for FourEye, otherwise one.
 */
#include "known_key.h"

namespace fuzz {

SessionKey KnownKey(Cipher cipher)
{
    return {cipher, Secret(std::string(SessionKey::kSize, 'k'))};
}

Credentials KnownCredentials(Algorithm algorithm)
{
    const std::size_t count = algorithm.IsHybrid() ? 0 : algorithm.protection == Protection::FourEye ? 2 : 1;
    return {algorithm, std::vector(count, Secret(kPassword))};
}

} // namespace fuzz
