#include "suite/passwords.h"

#include "suite/registry.h"
#include "suite/texts/keys.h"

#include <zxcvbn.h>

#include <algorithm>

namespace suite {
namespace {

constexpr NumberSetting kSymmSystem{Hive::User, "CRYPT", "SYMM_PASSWORD_SYSTEM", 1};
constexpr Option kHybridSystem{Hive::Machine, "CRYPT", "HYBRID_SYSTEM", false};

constexpr std::string_view kGenerator = "SETTINGS\\PASSWORDGENERATOR";
constexpr NumberSetting kGeneratorLength{Hive::User, kGenerator, "LENGTH", GeneratorSettings().length};
constexpr std::pair<Option, bool CharacterClasses::*> kGeneratorClasses[] = {
    {{Hive::User, kGenerator, "UPPERCASE", true}, &CharacterClasses::upperCase},
    {{Hive::User, kGenerator, "LOWERCASE", true}, &CharacterClasses::lowerCase},
    {{Hive::User, kGenerator, "DIGITS", true}, &CharacterClasses::digits},
    {{Hive::User, kGenerator, "SPECIAL", true}, &CharacterClasses::special},
};

} // namespace

std::size_t CharacterCount(std::string_view text)
{
    return std::ranges::count_if(text, [](char byte) { return (byte & 0xC0) != 0x80; });
}

PasswordQuality TKeyMgmt::IsPasswordQualiOK(const Secret& password, DWORD minQuality, DWORD minLength)
{
    const double bits = password.Empty() ? 0 : ZxcvbnMatch(password.CStr(), nullptr, nullptr);
    const auto percent = static_cast<DWORD>(std::clamp(bits, 0.0, 100.0));
    if (CharacterCount(password.View()) < minLength)
        return {std::min(percent, std::max<DWORD>(minQuality, 1) - 1), false};
    return {percent, percent >= minQuality};
}

SymmSystem TKorvexReg::ZEZGetSymmSystem(TLSOwner* owner)
{
    const auto stored = static_cast<SymmSystem>(Read(owner, kSymmSystem));
    return stored == SymmSystem::SmartCard || stored == SymmSystem::Both ? stored : SymmSystem::Password;
}

bool TKorvexReg::ZEZSetSymmSystem(TLSOwner* owner, SymmSystem system)
{
    if (system != SymmSystem::Password && system != SymmSystem::SmartCard && system != SymmSystem::Both)
        return Fail(owner, Format(XLS_ERR_NO_SUCH_KEY_SYSTEM, system));
    return Write(owner, kSymmSystem, static_cast<int>(system));
}

bool TKorvexReg::DoGetCryptSystem(TLSOwner* owner)
{
    return Read(owner, kHybridSystem);
}

bool TKorvexReg::DoSetCryptSystem(TLSOwner* owner, bool hybrid)
{
    return Write(owner, kHybridSystem, hybrid);
}

bool TKorvexReg::DoGetDefCryptSystem(TLSOwner* owner, std::string_view section, std::string_view name)
{
    const auto algorithm = ZEZGetRegVal(owner, Hive::User, section, name);
    return algorithm ? ContainsNoCase(*algorithm, "HYBRID") : DoGetCryptSystem(owner);
}

GeneratorSettings TKorvexReg::ZEZGetPasswordGenerator(TLSOwner* owner)
{
    GeneratorSettings settings{.length = Read(owner, kGeneratorLength)};
    if (settings.length < 1 || settings.length > GeneratorSettings::kLongest)
        return {};
    for (const auto& [option, flag] : kGeneratorClasses)
        settings.classes.*flag = Read(owner, option);
    return settings;
}

bool TKorvexReg::ZEZSetPasswordGenerator(TLSOwner* owner, const GeneratorSettings& settings)
{
    return RegistryTransaction(owner, [&] {
        return Write(owner, kGeneratorLength, settings.length) &&
               std::ranges::all_of(kGeneratorClasses, [&](const auto& entry) {
                   return Write(owner, entry.first, settings.classes.*entry.second);
               });
    });
}

} // namespace suite
