#pragma once

namespace suite {

inline constexpr char XLS_TXT_FIRST_OF_TWO[] = "Four eyes: the first person's password for %s";
inline constexpr char XLS_TXT_SECOND_OF_TWO[] = "Four eyes: the second person's password for %s";
inline constexpr char XLS_INFO_4EYE_SAME_PASSWORD[] = "The two people must have different passwords.";

} // namespace suite
