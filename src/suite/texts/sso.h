#pragma once

namespace suite {

inline constexpr char XLS_ERR_APPLICATION_EXISTS[] = "The application '%s' allready exist";
inline constexpr char XLS_ERR_NO_SSO_APPLICATIONS[] = "Could not find SSO-Applications!";
inline constexpr char XLS_ERR_SSO_NEEDS_ADMIN[] =
    "Single sign-on is switched for the whole computer, and so only with administrator rights.";
inline constexpr char XLS_ERR_SSO_PROGRAM_NOT_STARTED[] = "Single sign-on stays off: its program could not be started.";
inline constexpr char XLS_ERR_SSO_SETTINGS_IN_USE[] = "Another window is changing the single sign-on settings.";
inline constexpr char XLS_TIP_NO_AUTOLEARNING[] =
    "learning new windows takes the suite's control service, which is not installed";
inline constexpr char XLS_TIP_NO_WINDOW_PICKING[] = "the desktop lets no program pick another program's window";
inline constexpr char XLS_TXT_CHK_DONT_SEARCHWINDOW[] = "Do not search";
inline constexpr char XLS_TXT_SSO_INPUT_APPLICATION[] = "Please choose an application.";
inline constexpr char XLS_TXT_SSO_INPUT_CRED[] = "Please enter the logon data for the application";
inline constexpr char XLS_TXT_SSO_INPUT_USER[] = "Please enter the name of the user.";
inline constexpr char XLS_TXT_SSO_KEYFILE[] = "Single sign-on accounts";
inline constexpr char XLS_TXT_STORE_UNKNOWN[] = "Not defined";

} // namespace suite
