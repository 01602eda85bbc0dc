#pragma once

#include <cstdint>

class QEvent;
class QKeyEvent;
class QWidget;

namespace QEXPGUI {

/// Names a key of the keyboard, whatever character Shift makes of it. Digits and capital letters are their own codes.
using VirtualKey = std::uint8_t;

namespace VK {
inline constexpr VirtualKey kNone = 0;
inline constexpr VirtualKey kBack = 8;
inline constexpr VirtualKey kSpace = 32;
inline constexpr VirtualKey kNumpad0 = 96;
inline constexpr VirtualKey kNumpad9 = 105;
inline constexpr VirtualKey kDivide = 111;
} // namespace VK

/// VK::kNone for the keys below the space bar's code, such as Tab and Shift, except for Backspace.
VirtualKey VirtualKeyOf(const QKeyEvent& event);

// These two know the digits, the letters, the keypad and Backspace. Their events never leave this process.

/// Types a key at once, just as the user would.
void TypeKey(QWidget* control, VirtualKey down, VirtualKey up);
/// Queues a key stroke that `IsSyntheticKey` recognises.
void LSSendKeyStroke(QWidget* control, VirtualKey key);

bool IsSyntheticKey(const QEvent& event);

} // namespace QEXPGUI
