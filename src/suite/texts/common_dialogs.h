#pragma once

namespace suite {

inline constexpr char XLS_ABOUT_ANBIETER[] = "Published by Korvex";
inline constexpr char XLS_ABOUT_ANBIETER_INFO[] = "Encryption, password safes, secure logon and secure deletion.";
inline constexpr char XLS_ABOUT_EDITION_SUFFIX[] = " Automation";
inline constexpr char XLS_ABOUT_Korvex[] = "%s %s";
inline constexpr char XLS_ASK_OPEN_OR_SAVE_FILE[] = "Do you want to open this file, or save it elsewhere?\n\n%s";
inline constexpr char XLS_BTN_JAALLE[] = "Yes to &all";
inline constexpr char XLS_BTN_NEINALLE[] = "N&o to all";
inline constexpr char XLS_ERROR_EMAILSUPPORT_SUBJECT[] = "Error report - %s";
inline constexpr char XLS_ERR_DROPPED_NAME_TOO_LONG[] = "These paths are too long and have been left out:\n\n%s";
inline constexpr char XLS_ERR_OPEN_LINK[] = "The link could not be opened.";
inline constexpr char XLS_ERR_PICKED_NAME[] = "This name cannot be used.";
inline constexpr char XLS_ERR_SAVE_MESSAGE[] = "The message could not be saved.";
inline constexpr char XLS_INFO_DONATE[] =
    "If this program is useful to you, please consider supporting its development.";
inline constexpr char XLS_INFO_PLEASE_WAIT[] = "Please wait…";
inline constexpr char XLS_TXT_COMPRESSED[] = "Compressed";
inline constexpr char XLS_TXT_ERROR[] = "Error";
inline constexpr char XLS_TXT_FRAGE[] = "Question";
inline constexpr char XLS_TXT_HINWEIS[] = "Notice";
inline constexpr char XLS_TXT_MESSAGE_ADMIN[] = "A message from the QEXP Security Suite";
inline constexpr char XLS_TXT_PICK_FILES[] = "Choose files";
inline constexpr char XLS_TXT_PICK_FOLDER[] = "Choose a folder";
inline constexpr char XLS_TXT_PICK_SAVE_AS[] = "Save as";
inline constexpr char XLS_TXT_SUITE_MENU[] = "Help and links";
inline constexpr char XLS_TXT_WRITE_EMAIL[] = "Write an e-mail";

} // namespace suite
