#pragma once

#include "suite/passwords.h"

namespace QEXPGUI {

/// The printable characters of these classes, in the order of their codes.
std::string AlphabetOf(const CharacterClasses& classes);

/// One step of a generation: adds at most one character. The point (x, y), a position of the mouse, is mixed with a
/// random number, so every character of the classes is equally likely however predictably the mouse moves.
void DoCreatPasswort(Secret& password, const CharacterClasses& classes, int iXWert, int iYWert);

} // namespace QEXPGUI
