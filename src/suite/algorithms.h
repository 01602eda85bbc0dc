#pragma once

#include "suite/registry.h"

namespace suite {

/// The "symmetric method". The numbers are stored in sealed data, so they never change.
enum class Cipher : DWORD { BlowFish = 5, Aes = 107, AesBlowFish = 108, AesCbc = 114, AesCfb = 115 };

/// Empty for a number that names no cipher.
std::optional<Cipher> CipherOf(DWORD method);
/// In bytes, of all its stages together.
DWORD KeySizeOf(Cipher cipher);

/// What it takes to get at the key.
enum class Protection : std::uint8_t {
    Symmetric = 1, ///< A password, typed or read from a token.
    FourEye = 2,   ///< Two people's passwords.
    Hybrid = 3,    ///< The private key of one of the recipients' certificates.
};

struct Algorithm {
    Protection protection = Protection::Symmetric;
    Cipher cipher = Cipher::AesCbc;

    /// The algorithm with this name, in any case.
    static std::optional<Algorithm> Named(std::string_view name);
    /// As the ENC_ALG_* settings hold it: "SYMM - AES - CBC (256 bit)".
    std::string Name() const;
    bool IsHybrid() const { return protection == Protection::Hybrid; }

    bool operator==(const Algorithm&) const = default;
};

/// The algorithms that the user may choose for the setting with this value name ("ENC_ALG_FILE"), in display order.
/// None for any other name.
std::vector<Algorithm> AlgorithmsFor(std::string_view valueName);

namespace TKorvexReg {
/// The algorithm that one of the settings of settings/algorithms.h names. An unknown name reads as its default.
Algorithm ZEZGetEncAlgByReg(TLSOwner* owner, const TextSetting& setting);
} // namespace TKorvexReg

} // namespace suite
