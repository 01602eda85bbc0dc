#pragma once

namespace suite {

inline constexpr char XLS_ASK_FILEALLREADYOPENBYUSR[] =
    "\"%s\" has this file open. Changes that you make as \"%s\" may overwrite theirs.\n\nOpen it anyway?";
inline constexpr char XLS_BTN_SUCHEN[] = "&Search";
inline constexpr char XLS_ERR_NOT_ALL_DELETED[] = "Not all files could be deleted.";
inline constexpr char XLS_ERR_NO_SEARCH_FOLDER[] = "No folder was named for the search.";
inline constexpr char XLS_ERR_SEARCH_FAILED[] = "Search files and folders failed!";
inline constexpr char XLS_ERR_WRONGKEYFILE[] =
    "The key of \"%s\" does not fit %s, or one of the drive's information files is damaged. Some names are shown as "
    "they are stored.";
inline constexpr char XLS_TXT_BZN_EXPLORERPLUGIN[] = "File manager menu";
inline constexpr char XLS_TXT_DATEIINT[] = "Internal file";
inline constexpr char XLS_TXT_DEL_SEL_FILES[] =
    "Do you really want to delete the selected files, and the selected folders with all that is in them?\n\n"
    "This cannot be undone.";
inline constexpr char XLS_TXT_FP_CONTENTTEXT[] = "Containing the &text:";
inline constexpr char XLS_TXT_FP_NAMEPATTERN[] = "&Name:";
inline constexpr char XLS_TXT_FP_SEARCHFORFILESANDFOLDER[] = "Search for files and folders";
inline constexpr char XLS_TXT_SEARCHRESULT[] = "Search results";

} // namespace suite
