#pragma once

#include "suite/owner.h"
#include "suite/secret.h"

namespace suite {

/// Where the key of symmetric encryption comes from.
enum class SymmSystem { Password = 1, SmartCard = 2, Both = 4 };

struct PasswordQuality {
    DWORD percent = 0; ///< At most 100, and below the minimum for a password that is too short.
    bool ok = false;
};

struct CharacterClasses {
    bool upperCase = true;
    bool lowerCase = true;
    bool digits = true;
    bool special = true;

    bool operator==(const CharacterClasses&) const = default;
};

struct GeneratorSettings {
    static constexpr int kLongest = 16;

    int length = 8;
    CharacterClasses classes;
};

/// The characters, not the bytes, of a UTF-8 text.
std::size_t CharacterCount(std::string_view text);

namespace TKeyMgmt {
/// One percent stands for one bit of guessing work.
PasswordQuality IsPasswordQualiOK(const Secret& password, DWORD minQuality, DWORD minLength);
} // namespace TKeyMgmt

namespace TKorvexReg {

SymmSystem ZEZGetSymmSystem(TLSOwner* owner);
bool ZEZSetSymmSystem(TLSOwner* owner, SymmSystem system);

/// True when the suite encrypts for certificates (hybrid) rather than with a password.
bool DoGetCryptSystem(TLSOwner* owner);
bool DoSetCryptSystem(TLSOwner* owner, bool hybrid);
/// The same for one kind of object: the user's algorithm for it decides, and without one the suite's system.
bool DoGetDefCryptSystem(TLSOwner* owner, std::string_view section, std::string_view name);

/// The defaults when nothing usable is stored.
GeneratorSettings ZEZGetPasswordGenerator(TLSOwner* owner);
bool ZEZSetPasswordGenerator(TLSOwner* owner, const GeneratorSettings& settings);

} // namespace TKorvexReg

} // namespace suite
