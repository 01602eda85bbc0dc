/*
 * Holds the wording of the shredder: its questions and warnings, captions, errors, and the hints
 * on its pages. Much of it tells the user what will be destroyed, so a change in what is wiped has
 * to be matched here. The constants have no logic; callers fill in the %s and %d marks in the
 * order in which they stand.
 */
#pragma once

namespace suite {

// Warns that the folder is wiped at each cleaning and not just once. Files changed on the day of
// the cleaning are spared, the same exception that XLS_TXT_TEMP_DIRS_HINT and
// XLS_TXT_TEMP_FILES_HINT state.
inline constexpr char XLS_ASK_ADD_TEMPDIR_TOREMOVE[] = "Each cleaning will wipe the folder \"%s\" and all in it that "
                                                       "has not been changed that day.\n\nAdd it to the list?";
inline constexpr char XLS_ASK_READONLY_SYSTEM[] = "\"%s\" is read-only or belongs to the system.\n\nWipe it anyway?";
// The first %s takes the file, the second the reason on a line of its own. Agreeing skips this
// file and goes on with the rest.
inline constexpr char XLS_ASK_WIPE_CONTINUE[] = "\"%s\" could not be wiped.\n\n%s\n\nGo on with the others?";
inline constexpr char XLS_BTN_ADD_EXTENSION[] = "&Add";
inline constexpr char XLS_BTN_ADD_WIPE_FILES[] = "Add f&iles";
inline constexpr char XLS_BTN_ADD_WIPE_FOLDER[] = "Add fol&der";
inline constexpr char XLS_BTN_BZN_WIPEFILES[] = "Wipe list";
inline constexpr char XLS_BTN_CLEARTRASH[] = "Add the tras&h";
inline constexpr char XLS_BTN_COPY_LINES[] = "&Copy";
inline constexpr char XLS_BTN_DESTROYDRIVES[] = "Destroy drives";
inline constexpr char XLS_BTN_DUPEMARK[] = "&Mark copies";
inline constexpr char XLS_BTN_EDIT_FREEBAT[] = "Edit as &text";
inline constexpr char XLS_BTN_FIND_TEMPFILES[] = "Add &temporary files";
inline constexpr char XLS_BTN_PROGRESS_BACK[] = "&Back";
inline constexpr char XLS_BTN_RESET_LIST[] = "Cl&ear list";
inline constexpr char XLS_BTN_SCANDRIVES[] = "Find deleted files";
inline constexpr char XLS_BTN_SHREDDER_SETTINGS[] = "S&ettings";
// Only takes rows off the list; the files themselves stay.
inline constexpr char XLS_BTN_SPARE_FILES[] = "Take off the li&st";
inline constexpr char XLS_BTN_TICK_ALL[] = "C&heck all";
inline constexpr char XLS_BTN_TICK_NONE[] = "Chec&k none";
// One pass of overwriting, whatever level is set, as XLS_TXT_WIPE_FAST_HINT explains.
inline constexpr char XLS_BTN_WIPE_FAST[] = "Wipe fast";
inline constexpr char XLS_BTN_WIPE_NOW[] = "&Wipe";
inline constexpr char XLS_BTN_WIPE_RUN[] = "Wipe";
inline constexpr char XLS_CHK_CLOSE_SCHREDDER[] = "C&lose when done";
inline constexpr char XLS_CHK_DUPE_DONT_CHK_EXTENSION[] = "Ignore e&xtensions";
// Two files whose beginnings differ cannot be copies, so they need not be read to the end. Only
// those with equal beginnings call for a full comparison.
inline constexpr char XLS_CHK_DUPE_FASTMODE[] = "Compare the &start of files first (faster)";
inline constexpr char XLS_CHK_SHUTDOWN_COMPUTER[] = "Shut dow&n when done";
inline constexpr char XLS_ERR_FINDTEMPFILES[] = "The temporary files could not be searched for.";
inline constexpr char XLS_ERR_FREEBAT[] = "The personal list could not be used.";
// The line number comes first and needs an int, then the name of the file.
inline constexpr char XLS_ERR_LINE_UNREADABLE[] = "Line %d of %s cannot be read.";
inline constexpr char XLS_ERR_LINK_LEFT_ALONE[] = "%s is a link, and has been left alone.";
inline constexpr char XLS_ERR_NAME_NOT_LISTABLE[] = "The list cannot hold the name \"%s\".";
// Meant for a file that matched when it was found but has changed since. Wiping it would destroy
// contents that exist nowhere else.
inline constexpr char XLS_ERR_NO_LONGER_A_COPY[] = "It is no longer a copy of %s.";
inline constexpr char XLS_ERR_OPEN_LISTED[] = "The file could not be opened.";
inline constexpr char XLS_ERR_PATH_REFUSED[] = "This cannot be put on the list.";
inline constexpr char XLS_ERR_SHREDDER_NOT_STARTED[] = "Could not execute GUI::Shredder!";
inline constexpr char XLS_ERR_SHREDDER_RESTART[] = "The shredder could not be started as an administrator.";
inline constexpr char XLS_ERR_SHUTDOWN[] = "Please shut the computer down yourself.";
// The first %s takes what was typed, the second an ending that works. For "a.tar.gz" the extension
// is "gz", so an entry "tar.gz" would match no file.
inline constexpr char XLS_ERR_TEMP_EXTENSION[] =
    "\"%s\" would never match: the extension of a file is what follows the last dot of its name, such as \"%s\".";
inline constexpr char XLS_ERR_TEMP_LIST[] = "The list could not be changed.";
inline constexpr char XLS_ERR_TOO_LONG_FOR_LIST[] = "\"%s\" is too long for the list.";
inline constexpr char XLS_ERR_WIPE_FILES[] = "Could not wipe all files!";
inline constexpr char XLS_GLOBAL_WIPE[] = "QEXP Shredder";
// The … is a single character outside ASCII. In UTF-8 it takes three bytes, so the length of the
// array is not the number of characters shown.
inline constexpr char XLS_INFO_COMPARE[] = "Comparing files…";
inline constexpr char XLS_TXT_BYCONTENT[] = "by content";
inline constexpr char XLS_TXT_BYNAME[] = "by name";
// In the search for copies the ticks decide what is wiped. The next hint is for the wipe list,
// where being listed is enough, so the two must not be exchanged.
inline constexpr char XLS_TXT_DROP_DUPE_HINT[] = "Add or drop the folders to search. Only checked rows are wiped.";
inline constexpr char XLS_TXT_DROP_WIPE_HINT[] = "Add or drop files and folders. All that is listed is wiped for good.";
inline constexpr char XLS_TXT_EXTENDEDVIEW_HINT[] =
    "Drives and background cleaning need the rights of an administrator.";
inline constexpr char XLS_TXT_FOLDER_UNREADABLE[] = "The folder %s cannot be read.";
inline constexpr char XLS_TXT_FREEBAT_HINT[] = "A lasting list of files and folders, wiped whenever you ask for it.";
inline constexpr char XLS_TXT_HOME_FOLDER[] = "Home folder";
inline constexpr char XLS_TXT_MARKED_FOLDERS_DP[] = "&Marked folders:";
inline constexpr char XLS_TXT_NO_FILE_MANAGER_PLUGIN[] = "the suite's plug-in for the file manager is not installed";
// The file is still there, but its contents are ruined, so it must not be reported as untouched.
inline constexpr char XLS_TXT_PARTLY_OVERWRITTEN[] = "%s has been partly overwritten and stays. What it held is lost.";
// This run reached its end although parts of it failed; XLS_TXT_RUN_INCOMPLETE is for one that
// stopped before the end.
inline constexpr char XLS_TXT_RUN_FAILURES[] = "The last run completed with failures.";
inline constexpr char XLS_TXT_RUN_INCOMPLETE[] = "The last run did not complete.";
inline constexpr char XLS_TXT_SELECT_FREEBAT[] = "Files and folders";
inline constexpr char XLS_TXT_START_RUN[] = "Start: %s";
inline constexpr char XLS_TXT_TEMP_DIRECTORIES[] = "Temporary folders";
inline constexpr char XLS_TXT_TEMP_DIRS_HINT[] = "Checked folders are wiped with all in them, but for today's files.";
inline constexpr char XLS_TXT_TEMP_EXTENSIONS[] = "File extensions";
// Here the extension decides, and folders below the checked ones are searched too.
// XLS_TXT_TEMP_DIRS_HINT speaks of wiping all that a checked folder holds.
inline constexpr char XLS_TXT_TEMP_FILES_HINT[] =
    "Files with these extensions are wiped in and below the checked folders, but for today's.";
// An SSD spreads its writes over its cells, so overwriting a file may leave the old cells as they
// were. The text therefore promises no more than an attempt.
inline constexpr char XLS_TXT_WIPEON_SSD[] =
    "These files lie on an SSD. It writes new data to other cells than the old, so overwriting cannot guarantee that "
    "the old data is gone.";
// The last question before data is lost, so it has to be answered before the first file is
// touched.
inline constexpr char XLS_TXT_WIPEWARNING[] =
    "Whatever is on this list will be wiped for good, and cannot be restored.\n\nGo on?";
inline constexpr char XLS_TXT_WIPE_BACKGROUND[] = "Background cleaning";
inline constexpr char XLS_TXT_WIPE_CANCELLED[] = "Cancelled.";
inline constexpr char XLS_TXT_WIPE_COMPLETE[] = "Complete wipe";
inline constexpr char XLS_TXT_WIPE_DRIVES[] = "Drives";
inline constexpr char XLS_TXT_WIPE_FAST_HINT[] = "Overwrites only once, whatever the level";
inline constexpr char XLS_TXT_WIPE_FILES[] = "Wipe files";
inline constexpr char XLS_TXT_WIPE_FREEBAT[] = "Personal list";
inline constexpr char XLS_TXT_WIPE_FREESPACE[] = "Free space";
inline constexpr char XLS_TXT_WIPE_FUNCTIONS[] = "Functions";
inline constexpr char XLS_TXT_WIPE_INTERNET[] = "Internet tracks";
inline constexpr char XLS_TXT_WIPE_OVERVIEW[] = "Overview";
inline constexpr char XLS_TXT_WIPE_TEMPFILES[] = "Temporary files";
inline constexpr char XLS_TXT_WIPE_TRACK_CHOICE[] = "Browsers and desktop";
// The longer form of XLS_TXT_WIPE_TEMPFILES, which leaves out the folders.
inline constexpr char XLS_TXT_WIPE_TEMPFILES_LONG[] = "Temporary files and folders";
inline constexpr char XLS_TXT_WIPE_THOROUGHNESS[] = "Thoroughness";

} // namespace suite
