/*
 * Turns a mouse position and a random number into at most one character of a generated password,
 * picked from an alphabet that is built afresh from the chosen classes at each step.
 */
#include "safe/password_alphabet.h"

namespace QEXPGUI {
namespace {

constexpr char kFirstPrintable = 33;
constexpr char kLastPrintable = 126;

bool IsOfClasses(char character, const CharacterClasses& classes)
{
    if (character >= '0' && character <= '9')
        return classes.digits;
    if (character >= 'A' && character <= 'Z')
        return classes.upperCase;
    if (character >= 'a' && character <= 'z')
        return classes.lowerCase;
    return classes.special;
}

} // namespace

std::string AlphabetOf(const CharacterClasses& classes)
{
    std::string alphabet;
    for (char character = kFirstPrintable; character <= kLastPrintable; ++character)
        if (IsOfClasses(character, classes))
            alphabet += character;
    return alphabet;
}

void DoCreatPasswort(Secret& password, const CharacterClasses& classes, int iXWert, int iYWert)
{
    const std::string alphabet = AlphabetOf(classes);
    // The 33 values below kFirstPrintable append nothing. With digits alone the range is 43: a
    // value of 35 appends '2' and one of 20 nothing. With no class chosen, no value gets past 32.
    const auto range = static_cast<DWORD>(alphabet.size() + kFirstPrintable);
    // A uniform number stays uniform, whatever is added to it within its own range.
    const auto value = (std::abs(std::int64_t{iXWert} * iYWert) + FLS_GetRandom(range - 1, 0)) % range;
    if (value >= kFirstPrintable)
        password.Append({&alphabet[value - kFirstPrintable], 1});
}

} // namespace QEXPGUI
