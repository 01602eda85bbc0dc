/*
 * Gives the pages and messages their wording as constant, null-terminated arrays; inline lets
 * several source files include them without defining them twice. Many are patterns whose %s and %d
 * are filled in from left to right, so a reworded pattern has to keep the number, kind and order
 * of its places. Others are mere clauses, without a capital or a full stop, which read well only
 * inside a pattern and have to be reworded together with it. In button and check box labels an &
 * marks the next letter as the keyboard shortcut, as Qt reads it.
 */
#pragma once

// The shredder's drive, tracks and background pages, and its complete wipe.

namespace suite {

inline constexpr char XLS_ASK_DESTROY_DRIVES[] = "All files and folders on these drives will be destroyed for good: %s";
inline constexpr char XLS_INFO_CHOOSE_DRIVES_TO_DESTROY[] =
    "Tick the drives whose files and folders are to be destroyed for good.";
// Takes two texts: first the drive, then whatever is to stand in a paragraph of its own between
// the blank lines. Swapped arguments would still format, since both places are %s.
inline constexpr char XLS_ASK_WIPE_DESTROY_DRIVE[] =
    "This is the last question. Nothing on %s can be restored afterwards.\n\n%s\n\nDestroy it now?";
// Start and stop both claim the letter S. Qt clicks a button by its shortcut only while no other
// enabled, visible one in the window claims the same letter.
inline constexpr char XLS_BTN_WIPEBACKGROUND_START[] = "&Start background cleaning";
inline constexpr char XLS_BTN_WIPEBACKGROUND_STOP[] = "&Stop background cleaning";
inline constexpr char XLS_BTN_WIPE_COMPLETE[] = "Start the complete &wipe";
inline constexpr char XLS_BTN_WIPE_FREESPACE[] = "&Wipe free space";
inline constexpr char XLS_CHK_DEL_CACHE[] = "Cache";
inline constexpr char XLS_CHK_DEL_COOKIES[] = "Cookies";
inline constexpr char XLS_CHK_DEL_DOWNLOADS[] = "List of downloads";
inline constexpr char XLS_CHK_DEL_FORMULARDATA[] = "Form data";
inline constexpr char XLS_CHK_DEL_PASSWORDS[] = "Saved passwords";
inline constexpr char XLS_CHK_IGNOREOPENBROWSER[] = "Leave &open browsers alone";
inline constexpr char XLS_CHK_RESET_HISTORY[] = "History and open tabs";
inline constexpr char XLS_CHK_WINDOWS_RECENTDOCS[] = "Recently used files";
inline constexpr char XLS_CHK_WIPE_DRIVES[] = "What to overwrite";
inline constexpr char XLS_CHK_WIPE_OVERVIEW[] = "What the complete wipe removes";
inline constexpr char XLS_ERR_CHOICES_NOT_STORED[] = "Your choices could not be stored, so nothing has been started.";
inline constexpr char XLS_ERR_DESTROY_DRIVES[] = "Could not destroy all drives!";
// The quoted place takes the refused argument. The example shows the expected form: a letter and a
// colon for each drive, separated by spaces.
inline constexpr char XLS_ERR_DRIVE_ARGUMENT[] =
    "\"%s\" is not a list of drives such as \"C: E: \". No drive has been chosen.";
inline constexpr char XLS_ERR_FOLDER_NOT_RESTORABLE[] =
    "A folder has no content of its own. Please restore its files one by one.";
// Filled with an amount, a drive and a reason, in that order. With "2 MB", "E:" and
// XLS_TXT_KEPT_BY_FILE_SYSTEM it starts "2 MB of the free space of E: could not be overwritten"
// and ends with the reason and the pattern's own full stop.
inline constexpr char XLS_ERR_FREESPACE_UNREACHED[] =
    "%s of the free space of %s could not be overwritten, so what deleted files have left there may still be read: %s.";
inline constexpr char XLS_ERR_HOLDS_UNCHOSEN_DRIVE[] = "%s holds the drive %s, which has not been chosen.";
inline constexpr char XLS_ERR_NOT_NTFS[] = "%s cannot be read as an NTFS file system: %s";
inline constexpr char XLS_ERR_NO_SUCH_DRIVE[] = "There is no drive %s.";
inline constexpr char XLS_ERR_OVERWRITTEN_SINCE_SCAN[] = "The file has been overwritten since the scan.";
inline constexpr char XLS_ERR_RESTORE_FILE[] = "Could not restore file!";
inline constexpr char XLS_ERR_SCAN_DRIVES[] = "Could not scan all drives!";
inline constexpr char XLS_ERR_SYSTEM_FOLDER_KEPT[] = "%s belongs to the system, and is never destroyed.";
inline constexpr char XLS_ERR_WIPE_COMPLETE[] = "Could not wipe everything!";
inline constexpr char XLS_ERR_WIPE_DRIVES[] = "Could not clean up all drives!";
inline constexpr char XLS_ERR_WIPE_TRACKS[] = "Could not remove all tracks!";
// Covers two cases with one text, since level 0 only deletes and overwrites nothing, as
// XLS_TXT_SCHREDDERLEVEL0 tells the user.
inline constexpr char XLS_INFO_FREESPACE_LEFT[] = "Free space (%s) skipped: it is not chosen, or the wipe level is 0.";
inline constexpr char XLS_INFO_PHASE_SKIPPED[] = "%s (%s) skipped: not available on this system.";
// The ellipsis is one character but three bytes in UTF-8, so the array's size is no measure of the
// text's width.
inline constexpr char XLS_INFO_SHUTDOWN_COMPUTER[] = "The computer is about to be shut down…";
inline constexpr char XLS_INFO_WIPE_FREESPACE[] = "Overwriting the free space of %s…";
inline constexpr char XLS_INFO_WIPE_ORIGINAL[] = "Wiping the drive's files…";
// Reads "Every" despite its name, and so fits before an interval, as in "Every 5 minutes:", but
// not where all of something is meant.
inline constexpr char XLS_TXT_ALL[] = "Every";
inline constexpr char XLS_TXT_BRAVEBROWSER[] = "Brave";
inline constexpr char XLS_TXT_COMPLETE_HINT[] =
    "Runs all that is checked, as set on the other pages and without any question.";
inline constexpr char XLS_TXT_CONTINUE[] = "Go on";
inline constexpr char XLS_TXT_DAYS[] = "days:";
inline constexpr char XLS_TXT_DESKTOP_TRACKS[] = "Desktop tracks";
inline constexpr char XLS_TXT_DESTROY_HINT[] =
    "Wipes all files and folders of the checked drives, and then their free space.";
inline constexpr char XLS_TXT_DRIVES[] = "Drive";
inline constexpr char XLS_TXT_FIREFOX[] = "Firefox";
inline constexpr char XLS_TXT_FREESPACE_HINT[] =
    "Overwrites what deleted files have left behind. Your files stay, but the drive is full for a while.";
inline constexpr char XLS_TXT_FREESPACE_WIPED[] = "The free space has been overwritten.";
inline constexpr char XLS_TXT_GOOGLECHROME[] = "Google Chrome and Chromium";
inline constexpr char XLS_TXT_KEPT_BY_FILE_SYSTEM[] =
    "the file system keeps it for its own records, and lets nobody write there";
inline constexpr char XLS_TXT_KEPT_FOR_ADMINISTRATOR[] =
    "the file system keeps it for the administrator and for its own records; as the administrator, you could reach "
    "more of it";
inline constexpr char XLS_TXT_MICROSOFT_EDGE[] = "Microsoft Edge";
inline constexpr char XLS_TXT_MINUTES[] = "minutes:";
inline constexpr char XLS_TXT_NOTHING_OVERWRITTEN[] = "Nothing has been overwritten.";
// Wants a heading and a clause that can follow "since". "Trash" and XLS_TXT_NO_LIST_ENTRIES give
// "Trash: nothing was done, since the list is empty." The pattern brings the full stop, so the
// clause must not have one.
inline constexpr char XLS_TXT_NOTHING_TO_DO[] = "%s: nothing was done, since %s.";
inline constexpr char XLS_TXT_NO_BACKGROUND_PROGRAM[] =
    "the suite's background cleaning program is not installed in its folder";
inline constexpr char XLS_TXT_NO_CONTROL_SERVICE[] = "the suite's control service is not installed";
inline constexpr char XLS_TXT_NO_DRIVE_CHOSEN[] = "no drive is chosen";
inline constexpr char XLS_TXT_NO_FOLDER_CHOSEN[] = "no folder is chosen";
inline constexpr char XLS_TXT_NO_DRIVES[] =
    "There are no such drives. The suite knows only those that are listed in its file machine.ini.";
inline constexpr char XLS_TXT_NO_LIST_ENTRIES[] = "the list is empty";
inline constexpr char XLS_TXT_NO_NTFS_DRIVES[] = "There are no such drives. Only those can be scanned for which the "
                                                 "suite's file machine.ini names an NTFS device or image.";
inline constexpr char XLS_TXT_OPERA[] = "Opera";
inline constexpr char XLS_TXT_PHASE_NOT_AVAILABLE[] = "Not available on this system";
// The word "these" points back to whatever the surrounding message has named, so the clause cannot
// be shown alone.
inline constexpr char XLS_TXT_PHASE_UNAVAILABLE[] =
    "the drive is reached through its mounted file system, which does not show these";
inline constexpr char XLS_TXT_SCAN_HINT[] =
    "Shows which deleted files can still be restored. Save them on another drive than the one they were on.";
inline constexpr char XLS_TXT_SCAN_RESULT[] = "Deleted files and folders found: %d";
inline constexpr char XLS_TXT_SELECT_DRIVES_DP[] = "Drive";
inline constexpr char XLS_TXT_TRACKS_HINT[] =
    "What is checked is removed for good. Bookmarks always stay. Please close the browsers first.";
// The name says Windows but the text says desktop, just as TrackTarget::Windows stands for the
// desktop.
inline constexpr char XLS_TXT_WINDOWS[] = "Desktop";
inline constexpr char XLS_TXT_WIPEBACKGROUND_INFO[] =
    "The suite's background program cleans at these intervals, as set on the other pages.";
inline constexpr char XLS_TXT_WIPE_CLUSTERTIPS[] = "Cluster tips";
inline constexpr char XLS_TXT_WIPE_COMPLETE_DONE[] = "The complete wipe has finished.";
inline constexpr char XLS_TXT_WIPE_DIRS_LONG[] = "Directory entries and file records";
inline constexpr char XLS_TXT_WIPE_DRIVES_LONG[] = "Free space of the chosen drives";
inline constexpr char XLS_TXT_WIPE_FREEBAT_LONG[] = "Files and folders of the personal list";
inline constexpr char XLS_TXT_WIPE_INTERNET_LONG[] = "Tracks of web browsers";
inline constexpr char XLS_TXT_WIPE_PAGEFILE[] = "Wipe the swap space at shutdown (not available on this system)";
inline constexpr char XLS_TXT_WIPE_RECYCLEBIN[] = "Trash";
inline constexpr char XLS_TXT_WIPE_RESTOREFILES[] = "Deleted files";
inline constexpr char XLS_TXT_WIPE_WINDOWS_LONG[] = "Tracks of the desktop";

} // namespace suite
