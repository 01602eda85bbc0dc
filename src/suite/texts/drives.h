#pragma once

#include "suite/texts/common.h"

namespace suite {

// The add-drive dialog.
inline constexpr char XLS_ASK_OVERSIZE_DRIVEIMAGE[] =
    "%d MB is more than the recommended maximum of %d MB. Do you want a drive of that size all the same?";
inline constexpr char XLS_ASK_UNCOMPRESSED[] =
    "The folder \"%s\" is compressed, and a drive image must not be. Do you want to switch its compression off?";
inline constexpr char XLS_BTN_DRIVE_BROWSE[] = "&Browse…";
inline constexpr char XLS_BTN_DRIVE_MAXSIZE[] = "Ma&ximum";
inline constexpr char XLS_CHK_OPEN_OWN_EXPLORER[] = "&Open in the file manager after mounting";
inline constexpr char XLS_CHK_OPEN_READONLY[] = "&Open read-only";
inline constexpr char XLS_ERROR_MOUNT_COMPRESSED[] =
    "A drive image cannot be compressed, sparse or encrypted by the file system. Please choose another place.";
inline constexpr char XLS_ERR_CHECK_NEEDS_OPEN_DRIVE[] = "Please open the drive first.";
inline constexpr char XLS_ERR_CONNECTION_NOT_SAVED[] = "Could not save new connection!";
inline constexpr char XLS_ERR_DRIVE_DESCRIPTION_DAMAGED[] = "The description of the drive is damaged.";
inline constexpr char XLS_ERR_DRIVE_EXISTS[] = "There is a drive %s already.";
inline constexpr char XLS_ERR_DRIVE_KEY_INVALID[] = "The drive's key or its encryption method is not valid.";
inline constexpr char XLS_ERR_DRIVE_NAME_INVALID[] =
    "\"%s\" cannot be used as a name. A name holds no \"/\" and no \"\\\", does not start with \"-\", and is not \".\" "
    "or \"..\".";
inline constexpr char XLS_ERR_DRIVE_NAME_TAKEN[] = "Another drive is called \"%s\" already.";
inline constexpr char XLS_ERR_FIELD_TOO_LONG[] = "\"%s\" is too long: at most %d bytes fit.";
inline constexpr char XLS_ERR_FOLDER_HOLDS_FOREIGN[] = "The folder also holds %s, which is not part of this drive.";
inline constexpr char XLS_ERR_IMAGE_FILES_MISSING[] = "None of the files of %s can be found. Is its medium plugged in?";
inline constexpr char XLS_ERR_NO_DRIVE_FILE[] =
    "%s belongs to no partition drive: choose the drive's key file (.imk), its information file (.ini) or an image "
    "of an earlier version (.img).";
inline constexpr char XLS_ERR_NO_DRIVE_INFO_FILE[] =
    "%s cannot be imported: the information file of its drive, %s, is missing.";
inline constexpr char XLS_ERR_IMAGE_LISTED_ALREADY[] = "%s is in the list already.";
inline constexpr char XLS_ERR_LINK_NOT_FOLLOWED[] = "%s is a link, and links are not followed.";
inline constexpr char XLS_ERR_NOT_A_DATA_DRIVE_KEY_FILE[] = "%s is damaged, or is not the key file of a data drive.";
inline constexpr char XLS_ERR_NOT_A_DRIVE_DESCRIPTION[] = "%s does not describe a drive.";
inline constexpr char XLS_ERR_NOT_A_SUITE_TEMP_FOLDER[] = "%s is not one of the suite's temporary folders.";
inline constexpr char XLS_ERR_NOT_MOUNTED[] = "\"%s\" could not be mounted.";
inline constexpr char XLS_ERR_NOT_UNMOUNTED[] = "\"%s\" could not be unmounted.";
inline constexpr char XLS_ERR_NO_DATA_DRIVE_KEY_FILE[] = "%s holds no key file of a data drive.";
inline constexpr char XLS_ERR_NO_NAME_LEFT_FOR_DRIVE[] = "No name is left for another drive.";
inline constexpr char XLS_ERR_NO_NAME_LEFT_FOR_IMAGE[] = "No name is left for another drive image.";
inline constexpr char XLS_ERR_NO_SINGLE_DRIVE_KEY_FILE[] = "%s does not hold the key file of one drive.";
inline constexpr char XLS_ERR_NO_SUCH_DRIVE_LIST[] = "There is no list of drives called \"%s\".";
inline constexpr char XLS_ERR_OPTION_NOT_IN_KEY_FILE[] = "The option could not be stored in the key file.";
inline constexpr char XLS_ERR_OTHER_KEY_FILE_AT_TARGET[] = "The new place holds another key file.";
inline constexpr char XLS_ERR_PLACE_LISTED_ALREADY[] = "That place is in the list already, as \"%s\".";
inline constexpr char XLS_ERR_REMOVE_DIRECTORY_FAILED[] = "Remove Directory failed!";
inline constexpr char XLS_ERR_SAVED_COPY_INSIDE_DRIVE[] = "The saved copy and the drive must be separate folders.";
inline constexpr char XLS_ERR_SAVED_COPY_OF_OTHER_DRIVE[] = "The saved copy belongs to another drive.";
inline constexpr char XLS_ERR_SERVER_KEY_FILE_CHANGED[] =
    "The key file on the server has been changed by somebody else.";
inline constexpr char XLS_ERR_SEVERAL_DATA_DRIVE_KEY_FILES[] =
    "%s holds several key files, so the drive must keep its name.";
inline constexpr char XLS_INFO_FIELD_MISSING[] = "Please fill in \"%s\".";
inline constexpr char XLS_INFO_LOCAL_UNC_CONNECT[] =
    "A data drive keeps encrypted files in a folder: on this computer, on a network share or on an FTP server.";
inline constexpr char XLS_INFO_SEL_DRIVE_PARAM[] =
    "A partition drive is an encrypted image that is mounted under a drive letter.";
inline constexpr char XLS_INFO_SMALL_DRIVESIZE[] =
    "This file system takes no files above 4 GB. The number of parts has been raised from %d to %d.";
inline constexpr char XLS_INFO_WRONG_DRIVESIZE[] = "A drive cannot have that size. It has been set to %d MB.";
inline constexpr char XLS_TXT_A_SECOND_KEY_FILE[] = "a second key file";
inline constexpr char XLS_TXT_DRIVE_FOLDER_DP[] = "&Folder:";
inline constexpr char XLS_TXT_DRIVE_IMAGE_DP[] = "Image &file:";
inline constexpr char XLS_TXT_LOGGING_OFF[] = "Logging off";
inline constexpr char XLS_TXT_PARTIALS_DP[] = "&Parts:";

// Managing drives.
inline constexpr char XLS_ASK_DELETE_QEXDRIVEIMAGE[] =
    "What is to be removed of \"%s\"?\n\nAll: the entry and, for good, everything in %s.\n"
    "Links: only the entry. The data stays, and can be imported again.";
inline constexpr char XLS_ASK_MOUNTDRIVE[] = "Do you want to mount the drive now?";
inline constexpr char XLS_ASK_MOVE_DATA_FILES[] =
    "The drive's files will be moved to the new place. That can take a while. Do you want to go on?";
inline constexpr char XLS_ERR_DRIVE_CHANGE_PW[] = "The drive's password could not be changed.";
inline constexpr char XLS_ERR_DRIVE_HAS_NO_KEY[] = "The drive has been saved, but it has no usable key yet.";
inline constexpr char XLS_ERR_DRIVE_LEFT_BEHIND[] = "The drive has been moved, but its old files could not be removed.";
inline constexpr char XLS_INFO_CLOSE_REFERENCE[] =
    "Please make sure that nobody has this drive or one of its files open.";
inline constexpr char XLS_TXT_NEW_CONNECT[] = "New data drive";
inline constexpr char XLS_TXT_SHUTTING_DOWN[] = "Shutting the computer down";

} // namespace suite
