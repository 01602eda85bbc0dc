/*
 * Gives single sign-on its messages, tips and labels as constant arrays that several source files
 * can include. Patterns take their values in the order of their places, and the two tips are
 * clauses that need a sentence around them.
 */
#pragma once

namespace suite {

inline constexpr char XLS_ERR_APPLICATION_EXISTS[] = "The application '%s' allready exist";
inline constexpr char XLS_ERR_APPLICATION_ID_TOO_LONG[] = "The application's id is too long.";
inline constexpr char XLS_ERR_ENTRY_WITHOUT_TARGET[] = "The entry names no program and no address.";
inline constexpr char XLS_ERR_FILE_READ_ONLY[] = "%s is read-only.";
inline constexpr char XLS_ERR_INSERT_CARD_FIRST[] = "Please insert the card first.";
inline constexpr char XLS_ERR_INSERT_NEW_CARD_FIRST[] = "Please insert the new card first.";
inline constexpr char XLS_ERR_LINE_NOT_UNDERSTOOD[] = "Line %d of %s cannot be understood.";
inline constexpr char XLS_ERR_NO_SSO_APPLICATIONS[] = "Could not find SSO-Applications!";
inline constexpr char XLS_ERR_SSO_CONFIG_IN_USE[] = "Another program is changing the single sign-on configuration.";
inline constexpr char XLS_ERR_SSO_NEEDS_ADMIN[] =
    "Single sign-on is switched for the whole computer, and so only with administrator rights.";
// Names the password safe, while XLS_ERR_SSO_PROGRAM_NOT_STARTED speaks of single sign-on as such.
// Mixing them up would tell the user that the wrong feature is off.
inline constexpr char XLS_ERR_SAFE_SSO_PROGRAM_NOT_STARTED[] =
    "The password safe's single sign-on stays off: its program could not be started.";
inline constexpr char XLS_ERR_SSO_PROGRAM_NOT_STARTED[] = "Single sign-on stays off: its program could not be started.";
inline constexpr char XLS_ERR_SSO_SETTINGS_IN_USE[] = "Another window is changing the single sign-on settings.";
// The section goes into the brackets and the file follows. Both are texts, so swapped arguments
// would go unnoticed by the formatting.
inline constexpr char XLS_ERR_VALUE_DOES_NOT_FIT[] = "A value of [%s] in %s does not fit its field.";
inline constexpr char XLS_TIP_NO_AUTOLEARNING[] =
    "learning new windows takes the suite's control service, which is not installed";
inline constexpr char XLS_TIP_NO_WINDOW_PICKING[] = "the desktop lets no program pick another program's window";
inline constexpr char XLS_TXT_CHK_DONT_SEARCHWINDOW[] = "Do not search";
inline constexpr char XLS_TXT_PICKING_FOREIGN_WINDOW[] = "Picking another program's window";
inline constexpr char XLS_TXT_SSO_INPUT_APPLICATION[] = "Please choose an application.";
inline constexpr char XLS_TXT_SSO_INPUT_CRED[] = "Please enter the logon data for the application";
inline constexpr char XLS_TXT_SSO_INPUT_USER[] = "Please enter the name of the user.";
inline constexpr char XLS_TXT_SSO_KEYFILE[] = "Single sign-on accounts";
inline constexpr char XLS_TXT_STORE_UNKNOWN[] = "Not defined";
inline constexpr char XLS_TXT_TYPING_INTO_FOREIGN_WINDOW[] = "Typing into another program's window";

} // namespace suite
