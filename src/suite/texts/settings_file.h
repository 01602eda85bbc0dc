/*
 * Words the export and import of a settings file: questions before an import, errors that stop it,
 * and lists of what was left out or altered. Each is a constant with marks that the caller fills
 * in.
 */
#pragma once

namespace suite {

inline constexpr char XLS_ASK_IMPORT_PROP_OTHER_PID[] =
    "This file was written by another product. Some of its settings may not fit.\n\nImport it all the same?";
// The order counts: first the user named in the file, then the present one.
inline constexpr char XLS_ASK_IMPORT_PROP_OTHER_USER[] =
    "This file holds the settings of the user \"%s\", and you are \"%s\".\n\nImport it all the same?";
inline constexpr char XLS_ASK_OVERWRITESETTINGS[] =
    "The import replaces your settings with those of the file, including your lists of drives and safes. Settings "
    "that a settings file cannot hold stay as they are, and so do the drives and safes themselves.\n\nFirst the "
    "present settings are exported to \"%s\".\n\nContinue?";
// Says that nothing was imported, so the backup must succeed before the first setting is changed.
inline constexpr char XLS_ERR_SETTINGS_BACKUP[] = "The present settings could not be saved, so nothing was imported.";
// The count is passed as a string, not a number, so that even an unreadable one such as "12x" can
// be quoted.
inline constexpr char XLS_ERR_SETTINGS_BAD_COUNT[] =
    "The settings file is damaged: a list claims to have \"%s\" entries.";
inline constexpr char XLS_ERR_SETTINGS_NO_HEADER[] = "\"%s\" is not a settings file: it has no %s.";
inline constexpr char XLS_INFO_MAILSUBJECT[] = "Encrypted with the QEXP Security Suite";
inline constexpr char XLS_INFO_SETTINGS_NOT_EXPORTED[] =
    "These settings are too long for the settings file, and were left out:\n\n%s";
// Takes the limit in bytes first, then the list of settings.
inline constexpr char XLS_INFO_SETTINGS_CUT[] =
    "These settings are longer than the settings file allows, and were cut to their first %d bytes:\n\n%s";
inline constexpr char XLS_INFO_SETTINGS_TEMP_FOLDERS_UNMARKED[] =
    "These folders of the file are not temporary folders. The temp cleaning does not search them until you mark them "
    "in the shredder's settings:\n\n%s";
inline constexpr char XLS_INFO_SETTINGS_NOT_IMPORTED[] =
    "These settings could not be read from the file, and were left out:\n\n%s";
inline constexpr char XLS_TXT_EXPORT_SETTINGS[] = "Export settings";
inline constexpr char XLS_TXT_FTP_ACCESS_OF[] = "The FTP access of \"%s\"";
inline constexpr char XLS_TXT_IMPORT_SETTINGS[] = "Import settings";

} // namespace suite
