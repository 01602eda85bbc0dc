#pragma once

namespace suite {

inline constexpr char XLS_BTN_KEYBASED_PASSWORD[] = "Use a &token instead";
inline constexpr char XLS_ERR_KEYSYSTEM_SWITCH[] = "The key system could not be switched.";
inline constexpr char XLS_TXT_PASSWORD_REPEAT_DP[] = "&Repeat:";
inline constexpr char XLS_TXT_PASSWORD_QUALITY[] = "Quality";
inline constexpr char XLS_TXT_PICTURE_KEY[] = "Picture key %d: types three characters of its own";

inline constexpr char XLS_ASK_TAKE_PASSWORD[] = "The new password is:\n\n%s\n\nDo you want to use it?";
inline constexpr char XLS_BTN_ALLE[] = "&All";
inline constexpr char XLS_BTN_CREATPWD[] = "C&reate password";
inline constexpr char XLS_BTN_GROSSBUCHSTABEN[] = "&Upper case (A–Z)";
inline constexpr char XLS_BTN_KEY_GENERATOR2[] = "&Password generator";
inline constexpr char XLS_BTN_KLEINBUCHSTABEN[] = "&Lower case (a–z)";
inline constexpr char XLS_BTN_SONDERZEICHEN[] = "&Special characters";
inline constexpr char XLS_BTN_ZAHLEN[] = "&Digits (0–9)";
inline constexpr char XLS_TXT_EXTREM[] = "Extreme";
inline constexpr char XLS_TXT_MOUSE_MOVE[] =
    "Move the mouse over the picture, or hold an arrow key, until the bar is full.";
inline constexpr char XLS_TXT_NORMAL[] = "Normal";
inline constexpr char XLS_TXT_NUMBERS_SIGNS_DP[] = "&Number of characters:";
inline constexpr char XLS_TXT_SEHRHOCH[] = "Very high";
inline constexpr char XLS_TXT_SEHRNIEDRIG[] = "Very low";
inline constexpr char XLS_TXT_SICHERHEIT[] = "Strength";
inline constexpr char XLS_TXT_ZEICHEN[] = "Characters to use:";

} // namespace suite
