#include "suite/algorithms.h"

#include "suite/settings/algorithms.h"

#include <algorithm>

namespace suite {
namespace {

using enum Cipher;
using enum Protection;

struct CipherInfo {
    Cipher cipher;
    const char* name;
    DWORD keySize;
};

constexpr CipherInfo kCiphers[] = {
    {Aes, "AES (256 bit)", 32},
    {AesCbc, "AES - CBC (256 bit)", 32},
    {AesCfb, "AES - CFB (256 bit)", 32},
    {BlowFish, "BlowFish (448 bit)", 56},
    {AesBlowFish, "AES (256 bit) & BlowFish (448 bit)", 32 + 56},
};

/// Every list shows its share of these, in this order.
constexpr Algorithm kAlgorithms[] = {
    {Hybrid, Aes},       {Hybrid, AesCbc},    {Hybrid, AesCfb},       {Hybrid, BlowFish},    {Symmetric, Aes},
    {Symmetric, AesCbc}, {Symmetric, AesCfb}, {Symmetric, BlowFish},  {Hybrid, AesBlowFish}, {Symmetric, AesBlowFish},
    {FourEye, BlowFish}, {FourEye, Aes},      {FourEye, AesBlowFish},
};

struct Offer {
    const TextSetting& setting;
    bool (*includes)(Algorithm);
};

constexpr Offer kOffers[] = {
    {kEncAlgFile, [](Algorithm one) { return !one.IsHybrid(); }},
    {kEncAlgMail, [](Algorithm one) { return !one.IsHybrid(); }},
    {kEncAlgLogon, [](Algorithm one) { return one.IsHybrid(); }},
    {kEncAlgKeySafe, [](Algorithm) { return true; }},
    {kEncAlgSharedDrive, [](Algorithm) { return true; }},
    {kEncAlgQuarvel, [](Algorithm) { return true; }},
    {kEncAlgSSO, [](Algorithm one) { return one.protection != FourEye; }},
    {kEncAlgCryptDrive, [](Algorithm one) { return one.cipher != AesCbc && one.cipher != AesCfb; }},
};

const CipherInfo* FindCipher(Cipher cipher)
{
    const auto* found = std::ranges::find(kCiphers, cipher, &CipherInfo::cipher);
    return found == std::end(kCiphers) ? nullptr : found;
}

} // namespace

std::optional<Cipher> CipherOf(DWORD method)
{
    const CipherInfo* info = FindCipher(Cipher{method});
    return info ? std::optional(info->cipher) : std::nullopt;
}

DWORD KeySizeOf(Cipher cipher)
{
    const CipherInfo* info = FindCipher(cipher);
    return info ? info->keySize : 0;
}

std::optional<Algorithm> Algorithm::Named(std::string_view name)
{
    for (const Algorithm algorithm : kAlgorithms)
        if (EqualsNoCase(algorithm.Name(), Trimmed(name)))
            return algorithm;
    return std::nullopt;
}

std::string Algorithm::Name() const
{
    const CipherInfo* info = FindCipher(cipher);
    return Format("%s - %s%s", IsHybrid() ? "HYBRID" : "SYMM", info ? info->name : "?",
                  protection == FourEye ? " 4Eye-System" : "");
}

std::vector<Algorithm> AlgorithmsFor(std::string_view valueName)
{
    std::vector<Algorithm> offered;
    for (const Offer& offer : kOffers)
        if (EqualsNoCase(offer.setting.name, valueName))
            std::ranges::copy_if(kAlgorithms, std::back_inserter(offered), offer.includes);
    return offered;
}

Algorithm TKorvexReg::ZEZGetEncAlgByReg(TLSOwner* owner, const TextSetting& setting)
{
    const auto stored = Algorithm::Named(Read(owner, setting));
    return stored ? *stored : Algorithm::Named(setting.fallback).value_or(Algorithm());
}

} // namespace suite
