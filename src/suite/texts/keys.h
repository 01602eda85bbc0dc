#pragma once

namespace suite {

inline constexpr char XLS_ERR_CHANGED_BY_OTHER_PROGRAM[] = "%s has been changed by another program.";
inline constexpr char XLS_ERR_FOREIGN_KEY[] = "The key does not belong to %s.";
inline constexpr char XLS_ERR_NOT_A_KEY_FILE[] = "%s is damaged, or is not a key file.";
inline constexpr char XLS_ERR_NO_KEY_FILE_IN_REACH[] = "\"%s\" has no key file within reach.";
inline constexpr char XLS_ERR_NO_PASSWORD_GIVEN[] = "No password was given.";
inline constexpr char XLS_ERR_NO_SUCH_KEY_SYSTEM[] = "There is no key system %d.";
inline constexpr char XLS_ERR_NO_USABLE_KEY[] = "%s holds no usable key.";
inline constexpr char XLS_ERR_OWN_PRIVATE_KEY_MISSING[] = "The private key of your own certificate is missing.";
inline constexpr char XLS_TXT_FIRST_OF_TWO[] = "Four eyes: the first person's password for %s";
inline constexpr char XLS_TXT_SECOND_OF_TWO[] = "Four eyes: the second person's password for %s";
inline constexpr char XLS_INFO_4EYE_SAME_PASSWORD[] = "The two people must have different passwords.";

} // namespace suite
