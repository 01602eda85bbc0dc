#pragma once

namespace suite {

// The crypt engine

inline constexpr char XLS_ASK_REPLACE_TARGET[] = "The file \"%s\" exists already.\n\nDo you want to replace it?";
inline constexpr char XLS_ERR_ARCHIVE_ENTRY_DAMAGED[] = "The archive's entry \"%s\" is damaged.";
inline constexpr char XLS_ERR_ARCHIVE_ENTRY_OUTSIDE[] =
    "The archive's entry \"%s\" would lie outside the target folder.";
inline constexpr char XLS_ERR_ARCHIVE_ENTRY_SPECIAL[] = "The archive's entry \"%s\" is a link or a device.";
inline constexpr char XLS_ERR_CERTIFICATE_SIZE_LIMIT[] =
    "Certificates can protect at most 1 GB in one file. A password has no such limit.";
inline constexpr char XLS_ERR_CHANGED_AFTER_ENCRYPTION[] =
    "The file is damaged, or was changed after it had been encrypted.";
inline constexpr char XLS_ERR_CHANGED_AFTER_SIGNING[] =
    "The signature does not match: the file was changed after it had been signed.";
inline constexpr char XLS_ERR_CRYPT_FILE[] = "The file \"%s\" could not be processed.";
inline constexpr char XLS_ERR_CRYPT_OPERATION[] = "The operation has failed.";
inline constexpr char XLS_ERR_ENCRYPTED_WITHOUT_INTEGRITY[] =
    "The file is encrypted in a way that would not show a change to it.";
inline constexpr char XLS_ERR_ENCRYPTING_FAILED[] = "The file could not be encrypted.";
inline constexpr char XLS_ERR_FILE_NOT_ENCRYPTED[] = "The file is not encrypted.";
inline constexpr char XLS_ERR_FILE_NOT_SIGNED[] = "The file is not signed.";
inline constexpr char XLS_ERR_FOLDER_NEEDED[] = "%s is a link or a file, where a folder is needed.";
inline constexpr char XLS_ERR_KEY_DAMAGED[] = "The key is damaged, or was not written by this program.";
inline constexpr char XLS_ERR_NOT_A_FILE_PATH[] = "%s is not the full path of a file.";
inline constexpr char XLS_ERR_NOT_A_RECIPIENT[] = "You have the private key of none of the file's recipients.";
inline constexpr char XLS_ERR_NOT_A_ZIP_ARCHIVE[] = "The file holds no zip archive, or a damaged one.";
inline constexpr char XLS_ERR_NOT_SIGNED_NOR_ENCRYPTED[] =
    "The file is damaged or incomplete, or it is neither signed nor encrypted.";
inline constexpr char XLS_ERR_NO_FILES_NAMED[] = "No files were named.";
inline constexpr char XLS_ERR_NO_KEY[] = "There is no key.";
inline constexpr char XLS_ERR_NO_SIGNER_CERTIFICATE[] = "The file does not hold its signer's certificate.";
inline constexpr char XLS_ERR_NO_SUCH_CRYPT_OPERATION[] = "There is no crypt operation %d.";
inline constexpr char XLS_ERR_NO_TARGET_FOLDER[] = "The target folder \"%s\" does not exist.";
inline constexpr char XLS_ERR_PASSWORD_WRONG[] = "The password is wrong.";
inline constexpr char XLS_ERR_RECIPIENT_UNUSABLE[] = "Nothing can be encrypted for \"%s\".";
inline constexpr char XLS_ERR_SEALED_DATA_DAMAGED[] =
    "The encrypted data is damaged or incomplete, or belongs to another key.";
inline constexpr char XLS_ERR_SIGNING_FAILED[] = "The file could not be signed.";
inline constexpr char XLS_ERR_SOURCES_KEPT_WITHOUT_KEY[] =
    "You have no private key that would open the encrypted files, so their sources must not be deleted.";
inline constexpr char XLS_ERR_SOURCE_CHANGED_KEPT[] = "It has changed in the meantime, so it was not deleted.";
inline constexpr char XLS_INFO_LINKED_SOURCES_STAY[] =
    "Only the links to these files were deleted. The files are still there:\n%s";
inline constexpr char XLS_INFO_OPENED_COPY[] =
    "A temporary copy of \"%s\" has been opened.\n\nClose this message when you are done with it. The copy is then "
    "wiped, with any changes that you have made.";
inline constexpr char XLS_TXT_ARCHIVE_DAMAGED[] = "The archive is damaged";
inline constexpr char XLS_TXT_ARCHIVE_NOT_WRITTEN[] = "The archive could not be written";
inline constexpr char XLS_TXT_FILE_COUNT[] = "%d files";

// The assistant

inline constexpr char XLS_TXT_BZN_CRYPT_ASSISTENT[] = "Encryption assistant";
inline constexpr char XLS_TXT_FILELIST[] = "Files";
inline constexpr char XLS_INFO_FILELIST[] = "Add the files to work on, or drop files and folders on this window.";
inline constexpr char XLS_TXT_CRYPT_OPERATION[] = "Operation";
inline constexpr char XLS_INFO_CRYPT_OPERATION[] = "Choose what is to be done with the files.";
inline constexpr char XLS_TXT_CERTIFICATES[] = "Recipients";
inline constexpr char XLS_INFO_CERTIFICATE[] = "Only you and the owners of these certificates can decrypt the files.";
inline constexpr char XLS_TXT_READING_THE_FILE[] = "Reading the file";
inline constexpr char XLS_TXT_WRITING_THE_FILE[] = "Writing the file";
inline constexpr char XLS_TXT_TARGET_FOLDER[] = "Target";
inline constexpr char XLS_INFO_TARGET_FOLDER[] = "Choose where the new files go.";
inline constexpr char XLS_TXT_DEL_SOURCE_FILES[] = "Source files";
inline constexpr char XLS_INFO_SCHREDDER_LEVEL[] = "The source files can be deleted once all the work has succeeded.";
inline constexpr char XLS_INFO_ADDITEM_FAILED[] = "The entry could not be added.";
inline constexpr char XLS_INFO_RMVITEM_FAILED[] = "The entry could not be removed.";

inline constexpr char XLS_BTN_STEP_BACK[] = "&Back";
inline constexpr char XLS_BTN_STEP_FORWARD[] = "&Next";
inline constexpr char XLS_BTN_CRYPT_EXECUTE[] = "E&xecute";
inline constexpr char XLS_BTN_CRYPT_ADD[] = "&Add…";
inline constexpr char XLS_BTN_CRYPT_SELECT[] = "&Select…";
inline constexpr char XLS_TXT_SOURCES_WILL_GO[] = "The source files will be deleted.";

inline constexpr char XLS_TXT_SIGN[] = "&Sign";
inline constexpr char XLS_INFO_SIGN[] = "Anybody can read the files, and check that they come from you unchanged.";
inline constexpr char XLS_TXT_ENCRYPT[] = "Encrypt";
inline constexpr char XLS_TXT_WITH_CERTIFICATES[] = "with c&ertificates";
inline constexpr char XLS_TXT_WITH_PASSWORD[] = "with a &password";
inline constexpr char XLS_INFO_ENCRYPT_HYBRID[] = "You choose the recipients, who open the files with their own keys.";
inline constexpr char XLS_INFO_ENCRYPT_SYMM[] = "Whoever knows the password can open the files.";
inline constexpr char XLS_TXT_SIGN_ENCRYPT[] = "Sign &and encrypt";
inline constexpr char XLS_INFO_SIGN_ENCRYPT[] = "Only the recipients can open the files, and they see who sent them.";
inline constexpr char XLS_INFO_NO_SIGNATURE_CERT[] =
    "To sign, register your own certificate in the certificate manager.";
inline constexpr char XLS_INFO_ZIP_FILES[] = "Put the files into one &zip archive";
inline constexpr char XLS_INFO_ZIP_CRYPT_FILES[] = "Put the file into a &zip archive";
inline constexpr char XLS_TXT_ARCHIVE_NAME[] = "Name of the archive";

inline constexpr char XLS_INFO_OPEN_SIG_FILES[] = "Checks the signature and opens a temporary copy.";
inline constexpr char XLS_BTN_VER[] = "&Verify";
inline constexpr char XLS_INFO_VER_FILES[] = "Checks the signatures and saves the signed files.";
inline constexpr char XLS_BTN_ZIP_VER[] = "Verify and &unzip";
inline constexpr char XLS_INFO_VER_UNZIP_FILES[] = "Checks the signatures and extracts the archives.";
inline constexpr char XLS_INFO_OPEN_ENC_FILES[] = "Decrypts the file and opens a temporary copy.";
inline constexpr char XLS_BTN_DEC[] = "&Decrypt";
inline constexpr char XLS_INFO_DEC_FILES[] = "Saves the decrypted files.";
inline constexpr char XLS_BTN_ZIP_DEC[] = "Decrypt and &unzip";
inline constexpr char XLS_INFO_DEC_UNZIP_FILES[] = "Decrypts the archives and extracts them.";
inline constexpr char XLS_INFO_OPEN_SME_FILES[] = "Decrypts the file, checks its signature and opens a temporary copy.";
inline constexpr char XLS_BTN_SME[] = "&Decrypt and verify";
inline constexpr char XLS_INFO_SME_FILES[] = "Decrypts the files, checks their signatures and saves them.";
inline constexpr char XLS_BTN_ZIP_SME[] = "Decrypt, verify and &unzip";
inline constexpr char XLS_INFO_SME_UNZIP_FILES[] = "Decrypts the archives, checks their signatures and extracts them.";

inline constexpr char XLS_TXT_RECIPIENT_OWNER[] = "Owner";
inline constexpr char XLS_TXT_TARGET_OWN[] = "My &documents";
inline constexpr char XLS_TXT_TARGET_SOURCE[] = "The folder of the &source files";
inline constexpr char XLS_TXT_TARGET_INDIVIDUAL[] = "&Another folder";
inline constexpr char XLS_BTN_TARGET_CHOOSE[] = "Ch&oose…";
inline constexpr char XLS_TXT_SEND_FILE_VIA_EMAIL[] = "Send by &e-mail";
inline constexpr char XLS_INFO_SEND_FILE_VIA_EMAIL[] =
    "The new file is saved beside its source and attached to a message.";
inline constexpr char XLS_CHK_DEL_SOURCE_FILES[] = "&Delete the source files";

// The signature window

inline constexpr char XLS_GLOBAL_SIGINFO[] = "Signature information";
inline constexpr char XLS_TXT_SIG_FROM[] = "Signed by";
inline constexpr char XLS_TXT_SIGINFO_OK[] = "OK";
inline constexpr char XLS_TXT_SIGINFO_EXPIRED[] = "Expired";
inline constexpr char XLS_TXT_SIGINFO_UNKNOWN[] = "Unknown signer";
inline constexpr char XLS_TXT_SIGINFO_DIFFERS[] = "Other certificate";
inline constexpr char XLS_TXT_SIGINFO_BROKEN[] = "File was changed";
inline constexpr char XLS_TXT_SIGINFO_REVOKED[] = "Revoked";
inline constexpr char XLS_TXT_SIGINFO_ADDED[] = "OK, new signer";
inline constexpr char XLS_INFO_SIGINFO_DOUBTS[] = "Signatures in doubt: %d of %d.";
inline constexpr char XLS_INFO_SIGINFO_REFUSED[] = "The list ends before \"%s\": its signer's certificate was refused.";
inline constexpr char XLS_TXT_CHECKONLINE[] = "Check the &revocation lists";
inline constexpr char XLS_INFO_CRL_CHECK[] = "The signers' certificates are checked against the revocation lists.";
inline constexpr char XLS_INFO_NO_CRL_CHECK[] = "It is not checked whether a signer's certificate has been revoked.";
inline constexpr char XLS_BTN_LISTE_SPEICHERN[] = "&Save list";
inline constexpr char XLS_BTN_DATEI_OEFFNEN[] = "&Open file";
inline constexpr char XLS_ERR_CERT_COMPARE[] =
    "You have a certificate of \"%s\", but the file \"%s\" was signed with another one of that name. Somebody may be "
    "posing as its owner.\n\nGo on anyway?";
inline constexpr char XLS_ASK_ADD_NEW_CERT[] =
    "You have no certificate of \"%s\", who signed the file \"%s\". Anybody can make a certificate with any name.\n\n"
    "Add this one to your certificates, and trust it from now on?";
inline constexpr char XLS_INFO_ADD_NEW_CERT[] = "The certificate has been added.";
inline constexpr char XLS_ERR_SIGINFO_LIST[] = "Not all results of the verification can be shown.";

} // namespace suite
