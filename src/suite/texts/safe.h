/*
 * Gives the password safe its English wording: questions, button captions, error messages, hints
 * and labels, each a char array fixed at compile time. Nothing here runs; a caller picks a text by
 * its name and has to fill in the %s and %d marks of those that carry them. These marks are a
 * contract: number, order and kind of the arguments must follow the text, because printf-style
 * formatting reads whatever the text asks for. Being inline variables, the constants can be
 * included in many source files and still exist once in the program.
 */
#pragma once

#include "suite/texts/common.h"

namespace suite {

// Takes three strings in this order: the safe, its backup, and the place of the other copies.
// "All" and "Links" explain two answers, so the dialog has to offer them under these very words.
// Only the first one destroys data; the second just shortens the list.
inline constexpr char XLS_ASK_DELETE_SECOBJ[] =
    "Do you want to remove \"%s\"?\n\nAll: also wipes for good its file and every copy that the suite has made of it: "
    "the backup \"%s\" beside it and the copies in %s.\nLinks: only takes it off the list.";
inline constexpr char XLS_ASK_EXECUTE_AS_USER[] = "Run as ordinary user";
inline constexpr char XLS_ASK_OVERWRITE[] = "Do you want to overwrite \"%s\"?";
// Agreeing overwrites what the other program has written, so the question has to come before the
// file is replaced.
inline constexpr char XLS_ASK_SAFE_CONFLICT[] =
    "Another program has changed \"%s\" while you were editing it.\n\nReplace its version with yours?";
// The %s has a line of its own and takes the reason. Agreeing gives up the changes that could not
// be saved.
inline constexpr char XLS_ASK_SAFE_DISCARD[] = "Some changes could not be saved.\n%s\n\nGo on without them?";
// An & marks the letter after it as the access key. Here that is t, which leaves c to "&Copy"
// further down.
inline constexpr char XLS_BTN_AUSSCHNEIDEN[] = "Cu&t";
inline constexpr char XLS_BTN_BACKUP[] = "backup";
inline constexpr char XLS_BTN_BEARBEITEN[] = "&Edit";
inline constexpr char XLS_BTN_EINFUEGEN[] = "&Paste";
inline constexpr char XLS_BTN_EINTRAG_LOESCHEN[] = "Delete";
inline constexpr char XLS_BTN_EXPORTALL[] = "Export &all";
// The access key is x, since "&Export" uses e and "Export &all" uses a.
inline constexpr char XLS_BTN_EXPORTENTRY[] = "E&xport the selection";
inline constexpr char XLS_BTN_EXPORTIEREN[] = "&Export";
inline constexpr char XLS_BTN_EXT_EINSTELLUNGEN[] = "More settings";
inline constexpr char XLS_BTN_KEY_GENERATOR[] = "Password generator";
inline constexpr char XLS_BTN_KOPIEREN[] = "&Copy";
inline constexpr char XLS_BTN_LIST[] = "&List";
inline constexpr char XLS_BTN_NEUER_EINTRAG[] = "New entry";
inline constexpr char XLS_BTN_NEW_GROUP[] = "New group";
inline constexpr char XLS_BTN_PRINT[] = "&Print";
inline constexpr char XLS_BTN_PRINTALL[] = "Print &all";
inline constexpr char XLS_BTN_PRINTENTRY[] = "Print the &selection";
inline constexpr char XLS_BTN_RENAME_ENTRY[] = "Re&name";
inline constexpr char XLS_BTN_RESTORE[] = "restore";
inline constexpr char XLS_BTN_SAFE_ACCOUNTS[] = "A&ccounts";
inline constexpr char XLS_BTN_SAFE_COPY_PASSWORD[] = "Copy the password";
inline constexpr char XLS_BTN_SAFE_COPY_USER[] = "Copy the user name";
inline constexpr char XLS_BTN_SAFE_SEARCH[] = "Search";
inline constexpr char XLS_BTN_SAFE_SETTINGS[] = "&Settings";
inline constexpr char XLS_BTN_SAFE_UNLOCK[] = "&Open the safe";
inline constexpr char XLS_BTN_SSO_APPINFO[] = "Single si&gn-on";
inline constexpr char XLS_BTN_SSO_RENEWCAPTION[] = "Pick the window";
inline constexpr char XLS_BTN_TEXT[] = "&Text";
inline constexpr char XLS_CHK_FOREGROUND[] = "Keep on top";
inline constexpr char XLS_ERROR_ITEMALLREADYEXIST[] = "\"%s\" exists already.";
inline constexpr char XLS_ERR_ALGORITHM_NOT_STORED[] = "The algorithm could not be stored.";
inline constexpr char XLS_ERR_CALLER_TAKES_NO_TOKEN[] =
    "The program that asks for this password cannot work with a token.";
inline constexpr char XLS_ERR_CHANGED_ELSEWHERE[] = "\"%s\" has been changed elsewhere.";
inline constexpr char XLS_ERR_CONFLICTING_CHANGES[] =
    "Another program has made changes that conflict with the unsaved ones.";
inline constexpr char XLS_ERR_ENTRY_DAMAGED[] = "The entry \"%s\" is damaged.";
inline constexpr char XLS_ERR_ENTRY_NOT_ADDED[] = "Could not add a new entry!";
inline constexpr char XLS_ERR_ENTRY_NOT_REMOVED[] = "Could not remove entry!";
inline constexpr char XLS_ERR_ENTRY_NOT_RENAMED[] = "Could not rename your entry!";
inline constexpr char XLS_ERR_FILE_IS_THE_SAFE[] = "That file is the safe itself.";
inline constexpr char XLS_ERR_FORMER_SAFE_KEPT[] = "The former safe is kept as %s.";
inline constexpr char XLS_ERR_GROUP_KEY_LOST[] = "%s has groups, but has lost its key.";
inline constexpr char XLS_ERR_NAME_EMPTY_OR_CONTROL[] = "A name must not be empty, nor hold a control character.";
// The limit counts bytes, not letters, and %d needs an int. In UTF-8 a letter such as "ä" takes
// two bytes, so ten of them use up 20.
inline constexpr char XLS_ERR_NAME_TOO_LONG[] = "The name is longer than %d bytes.";
// The first %s takes the path that was refused, the second the ending that backups have.
inline constexpr char XLS_ERR_NOT_A_SAFE_BACKUP[] =
    "%s is not the backup of a safe. A backup is a safe file whose name ends in \"%s\".";
inline constexpr char XLS_ERR_NOT_A_SAFE_YET[] = "%s is not a safe yet.";
inline constexpr char XLS_ERR_NO_DEFAULT_SAFE[] = "No safe has been chosen as the default yet.";
inline constexpr char XLS_ERR_NO_DEFAULT_PRINTER[] = "No default printer is set up.";
inline constexpr char XLS_ERR_NO_LONGER_THERE[] = "\"%s\" is no longer there.";
inline constexpr char XLS_ERR_OUT_OF_REACH[] = "%s is out of reach.";
inline constexpr char XLS_ERR_PRINTER_REFUSED_JOB[] = "The printer has refused the job.";
inline constexpr char XLS_ERR_SAFE_ADD[] = "The safe could not be created.";
inline constexpr char XLS_ERR_SAFE_BACKUP[] = "The backup could not be made.";
inline constexpr char XLS_ERR_SAFE_CONFIGURATION_DAMAGED[] = "The configuration of \"%s\" is damaged.";
inline constexpr char XLS_ERR_SAFE_EXPORT[] = "The entries could not be exported.";
inline constexpr char XLS_ERR_SAFE_EXTENSION[] = "The name of a safe ends in \"%s\".";
inline constexpr char XLS_ERR_SAFE_FILE_EXISTS[] = "%s exists already. Import it, or choose another name.";
// Names several causes at once, so it also fits a caller that cannot tell which of them applies.
inline constexpr char XLS_ERR_SAFE_FILE_GONE[] = "%s is damaged, or has been removed or replaced.";
inline constexpr char XLS_ERR_SAFE_LISTED_ALREADY[] = "The safe \"%s\" is in the list already.";
inline constexpr char XLS_ERR_SAFE_MODIFY[] = "The safe could not be changed.";
inline constexpr char XLS_ERR_SAFE_NOT_OPEN[] = "The safe is not open.";
inline constexpr char XLS_ERR_SAFE_PASSWORD[] = "The password could not be changed.";
inline constexpr char XLS_ERR_SAFE_PATH_TOO_LONG[] = "The path %s is too long for a safe.";
// Promises that the changes are kept, so it is right only where the caller still holds them after
// the failed write.
inline constexpr char XLS_ERR_SAFE_PENDING[] =
    "The changes could not be written to the safe. They are kept for another try.";
inline constexpr char XLS_ERR_SAFE_PRINT[] = "The entries could not be printed.";
inline constexpr char XLS_ERR_SAFE_READ_ONLY[] = "The safe is read-only.";
inline constexpr char XLS_ERR_SAFE_REMOVE[] = "The safe could not be removed.";
inline constexpr char XLS_ERR_SAFE_RESTORE[] = "The backup could not be restored.";
inline constexpr char XLS_ERR_SEALED_PART_CUT[] = "The sealed part ends in the middle of an entry.";
inline constexpr char XLS_ERR_TOO_MANY_SIMILAR_NAMES[] =
    "Too many names start with \"%s\". Please rename some of them.";
inline constexpr char XLS_ERR_WINDOW_TITLE_TOO_LONG[] = "The window's title is too long.";
// The ending is spelled out here, whereas XLS_ERR_SAFE_EXTENSION receives it through %s. If the
// ending changes, this text has to be edited by hand.
inline constexpr char XLS_EXT_FILEFILTER_SAFE[] = "Password safes (*.xml)";
inline constexpr char XLS_INFO_FILENAME_EXIST[] = "This name exists already. Please choose another.";
// A line "a=b=c" is read as the name "a" with the value "b=c". A value may therefore hold "=", but
// a name with one would come back cut short.
inline constexpr char XLS_INFO_LIST_NAME_EQUALS[] =
    "A name cannot hold \"=\": the list keeps each name apart from its value by the first \"=\".";
inline constexpr char XLS_INFO_SAFE_EMPTY[] = "The safe file %s is empty, and no backup of it was found.\n\nA new "
                                              "safe is made in the file unless you cancel its new password.";
// The counterpart of XLS_INFO_SAFE_EMPTY for the case that a backup exists: it takes the safe file
// first, then the backup. Both warn that going on makes a new safe in the file.
inline constexpr char XLS_INFO_SAFE_EMPTY_BACKUP[] =
    "The safe file %s is empty. Its newest backup is %s.\n\nA new safe is made in the file unless you cancel its new "
    "password.";
// Starts with two line breaks because it is meant to be appended to another text, not shown alone.
// The number stands in parentheses so that the sentence reads well for 1 as for 12.
inline constexpr char XLS_INFO_SAFE_GROUP_NOT_EMPTY[] = "\n\nAll entries of this group (%d) are deleted with it.";
inline constexpr char XLS_INFO_SAFE_LOCKED[] = "The safe is locked.";
inline constexpr char XLS_INFO_SAFE_NOTE_FULL[] = "The note is full.";
inline constexpr char XLS_INFO_SAFE_REPLACED[] = "The safe that the backup has replaced is kept in %s.";
inline constexpr char XLS_INFO_SAFE_ROWS_DROPPED[] = "The list is too long: its last %d rows cannot be saved.";
inline constexpr char XLS_INFO_SAFE_UNSAVED[] = "Some changes are not saved yet.";
inline constexpr char XLS_TXT_EXECUTE[] = "Program or address";
// The same words as XLS_TXT_EXECUTE, with an access key and a colon for use as a field's label.
// Change the two together.
inline constexpr char XLS_TXT_EXECUTE_DP[] = "Pr&ogram or address:";
inline constexpr char XLS_TXT_NEW_ENTRY[] = "New entry";
inline constexpr char XLS_TXT_NEW_GROUP[] = "New group";
inline constexpr char XLS_TXT_SAFE_IMPORT[] = "Open an existing safe";
inline constexpr char XLS_TXT_SAFE_MINUTES[] = "minutes";
inline constexpr char XLS_TXT_SAFE_SAVE[] = "Create a new safe";

} // namespace suite
