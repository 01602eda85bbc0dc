#pragma once

#include <cstdint>

class QEvent;
class QKeyEvent;
class QString;
class QWidget;

namespace QEXPGUI {

/// Names a key of the keyboard. Digits and capital letters are their own codes.
using VirtualKey = std::uint8_t;

namespace VK {
inline constexpr VirtualKey kNone = 0;
inline constexpr VirtualKey kBack = 8;
inline constexpr VirtualKey kSpace = 32;
inline constexpr VirtualKey kNumpad0 = 96;
inline constexpr VirtualKey kNumpad9 = 105;
inline constexpr VirtualKey kDivide = 111;
} // namespace VK

/// The characters that a text box takes from this key: those of the keyboard's layout, with Shift, Caps Lock and AltGr
/// as the desktop applies them. Empty for a key that types nothing (Tab, arrows, Backspace) and for a shortcut.
QString TypedText(const QKeyEvent& event);

// These two know the digits, the letters, the keypad and Backspace. Their events never leave this process.

/// Types a key at once, just as the user would.
void TypeKey(QWidget* control, VirtualKey down, VirtualKey up);
/// Queues a key stroke that `IsSyntheticKey` recognises.
void LSSendKeyStroke(QWidget* control, VirtualKey key);

bool IsSyntheticKey(const QEvent& event);

} // namespace QEXPGUI
