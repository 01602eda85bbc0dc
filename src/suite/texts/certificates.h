#pragma once

namespace suite {

inline constexpr char XLS_ASK_CHECKACCESSLIST[] =
    "Your own certificate is not on this access list.\n\nDo you want to check the list all the same?";
inline constexpr char XLS_ASK_DEL_CERTS[] = "Do you really want to remove the selected certificates?";
inline constexpr char XLS_ASK_DEL_PRIVATE_KEYS[] =
    "Private keys are deleted with their certificates. What was encrypted for them alone can then no longer be opened.";
inline constexpr char XLS_ASK_IMPORT_CERT[] =
    "The certificate has been saved.\n\nDo you want to import it into your certificate store now?";
inline constexpr char XLS_ASK_RECREATE_VERIFY_FILE[] =
    "This access list has not been confirmed yet.\n\nDo you want to confirm it as it is shown?";
inline constexpr char XLS_BTN_AUTOMATISCH[] = "&Automatic";
inline constexpr char XLS_BTN_CERTCRLINFO[] = "Stat&us report";
inline constexpr char XLS_BTN_CERT_COPY[] = "Copy";
inline constexpr char XLS_BTN_CERT_CUT[] = "Cut";
inline constexpr char XLS_BTN_CERT_EXPORT[] = "E&xport";
inline constexpr char XLS_BTN_CERT_IMPORT[] = "I&mport";
inline constexpr char XLS_BTN_CERT_PASTE[] = "Paste";
inline constexpr char XLS_BTN_CERT_SEND[] = "Se&nd";
inline constexpr char XLS_BTN_OWN_ENC_CERT[] = "Use for &encryption";
inline constexpr char XLS_BTN_OWN_SIG_CERT[] = "Use for si&gnatures";
inline constexpr char XLS_BTN_SAVE_EXIT[] = "&Save and close";
inline constexpr char XLS_BTN_SELECT[] = "&Select";
inline constexpr char XLS_CHK_CHECK_REVOCATION[] = "Check re&vocation";
inline constexpr char XLS_CHK_SHOW_ALL_DATABASES[] = "Show a&ll stores";
inline constexpr char XLS_CREATECERTIFICATE_WARNING[] =
    "Nobody vouches for a self-signed certificate but you. Keep its file and its password safe: without them, what is "
    "encrypted for it cannot be opened again.\n\nDo you want to create it?";
inline constexpr char XLS_ERR_ACTIVE_CERT[] = "The certificate could not be selected.";
inline constexpr char XLS_ERR_ARCHIVE_NAME[] = "The archive needs a name, and one without \"/\".";
inline constexpr char XLS_ERR_ASSISTANT_NOT_RESTARTED[] = "The assistant could not be restarted.";
inline constexpr char XLS_ERR_CALLER_TAKES_NO_CHANGES[] = "The calling program takes no changes.";
inline constexpr char XLS_ERR_CERTIFICATE_NOT_ADDED[] = "The certificate could not be added.";
inline constexpr char XLS_ERR_CERTIFICATE_NOT_BUILT[] = "The certificate could not be put together.";
inline constexpr char XLS_ERR_CERTIFICATE_NOT_FOUND_IN_STORE[] = "The certificate was not found in \"%s\".";
inline constexpr char XLS_ERR_CERTIFICATE_NOT_IN_STORE[] = "The certificate \"%s\" was not found in \"%s\".";
inline constexpr char XLS_ERR_CERTIFICATE_NOT_PROTECTED[] = "The certificate could not be protected with the password.";
inline constexpr char XLS_ERR_CERTIFICATE_OWNER_AND_VALIDITY[] =
    "A certificate needs an owner and a validity of at least one day.";
inline constexpr char XLS_ERR_CHANGES_NOT_APPLIED[] = "The changes could not be applied.";
inline constexpr char XLS_ERR_CREATE_CERT[] = "The certificate could not be created or imported.";
inline constexpr char XLS_ERR_DATA_NOT_SIGNED[] = "The data could not be signed.";
inline constexpr char XLS_ERR_DECRYPTION_FAILED[] = "Decryption failed";
inline constexpr char XLS_ERR_DEL_CERT[] = "Not all certificates could be removed.";
inline constexpr char XLS_ERR_DIGEST_NOT_AVAILABLE[] = "The digest algorithm %s is not available.";
inline constexpr char XLS_ERR_DRIVE_KEY_FILE_OUT_OF_REACH[] = "The drive's key file cannot be reached.";
inline constexpr char XLS_ERR_ENCRYPTION_WITH_FAILED[] = "Encryption with %s failed";
inline constexpr char XLS_ERR_FILE_PASSWORD_WRONG[] = "The password for %s is wrong.";
inline constexpr char XLS_ERR_FOLDERS_UNREADABLE[] = "These folders could not be read:\n%s";
inline constexpr char XLS_ERR_GET_CERT_DB[] = "The certificate database could not be read or changed.";
inline constexpr char XLS_ERR_IMPORT_CERT[] = "The certificate could not be imported.";
inline constexpr char XLS_ERR_INVALID_NAME[] = "\"%s\" cannot be the name of a file or a folder.";
inline constexpr char XLS_ERR_ISSUER_NOT_SET[] = "The issuer could not be set.";
inline constexpr char XLS_ERR_KEY_FILES_NEED_CERTIFICATE[] = "These key files still need the former certificate:\n%s";
inline constexpr char XLS_ERR_KEY_NOT_MADE[] = "No key of %d bits could be made.";
inline constexpr char XLS_ERR_KEY_TOO_SHORT_FOR_DIGEST[] = "A key of %d bits cannot sign with this digest.";
inline constexpr char XLS_ERR_LAST_LIST_CERTIFICATE[] = "The last certificate of an access list cannot be removed.";
inline constexpr char XLS_ERR_LIST_NOT_SAVED[] = "The list could not be saved.";
inline constexpr char XLS_ERR_MAPI[] = "The mail program could not be started.";
inline constexpr char XLS_ERR_NOT_A_CERTIFICATE_DATABASE[] = "%s is damaged, or is not a certificate database.";
inline constexpr char XLS_ERR_NOT_A_CERTIFICATE_FILE[] = "%s is damaged, or is not a certificate file.";
inline constexpr char XLS_ERR_NOT_A_CERTIFICATE_PART[] = "\"%s\" cannot be a certificate's %s.";
inline constexpr char XLS_ERR_NO_ACCESS_LIST_KEY[] = "\"%s\" is not the key of an access list.";
inline constexpr char XLS_ERR_NO_CERTIFICATE_DATABASE[] = "\"%s\" is no certificate database.";
inline constexpr char XLS_ERR_NO_CERTIFICATE_IN_FILE[] = "No certificate could be read from %s.";
inline constexpr char XLS_ERR_NO_RESULT_FILE[] = "\"%s\" is no result file.";
inline constexpr char XLS_ERR_NO_SIGNATURE_CERTIFICATE[] = "No certificate is registered for your signatures.";
inline constexpr char XLS_ERR_NO_SUCH_STORE[] = "\"%s\" is not the name of a certificate store.";
inline constexpr char XLS_ERR_OWN_CERTIFICATE_NOT_FOUND[] = "Didn't found your own certificate!";
inline constexpr char XLS_ERR_PRIVATE_KEY_NOT_AVAILABLE[] = "The private key of \"%s\" is not available.";
inline constexpr char XLS_ERR_RESULT_FILE_LACKS[] = "The result file lacks %s.%s.";
inline constexpr char XLS_ERR_SAME_STORE[] = "The source and the target are the same store.";
inline constexpr char XLS_ERR_SAVE_TO_REGISTRY_FAILED[] = "DoSaveToReg failed!";
inline constexpr char XLS_ERR_SHOW_CERT[] = "The certificate could not be shown.";
inline constexpr char XLS_ERR_SIGNATURE_MISMATCH[] = "The signature is damaged or does not match the data.";
inline constexpr char XLS_ERR_SIGNER_UNREADABLE[] = "The signer's certificate cannot be read.";
inline constexpr char XLS_ERR_STORES_IN_USE[] = "The certificate stores are in use by another program.";
inline constexpr char XLS_ERR_STORES_OUT_OF_REACH[] = "The certificate stores of \"%s\" cannot be reached.";
inline constexpr char XLS_ERR_STORE_NOT_ENCODED[] = "The certificate store could not be encoded.";
inline constexpr char XLS_ERR_STORE_READ_ONLY[] = "You may not change the certificate store \"%s\".";
inline constexpr char XLS_ERR_UNKNOWN_COMMAND[] = "EXECUTE (EXE) UNKNOWN COMMAND: %d";
inline constexpr char XLS_EXT_CERTIMPORT[] =
    "Certificates and revocation lists (*.pfx *.p12 *.cer *.crt *.der *.pem *.p7b *.crl);;All files (*)";
inline constexpr char XLS_GLOBAL_CERTMGR[] = "Certificate manager";
inline constexpr char XLS_GLOBAL_CRLINFO[] = "Certificate status";
inline constexpr char XLS_INFO_CERATE_CERT[] =
    "Create a certificate of your own for encryption and signatures. Only its owner must be named.";
inline constexpr char XLS_INFO_CERTS_NEW_ACCOUNT[] =
    "This access list is new or has changed. Continue only if everybody on it is to have access.";
inline constexpr char XLS_INFO_CERTS_NOT_FOUND[] =
    "Some certificates of this access list were not found. Import them in the certificate manager, or remove them.";
inline constexpr char XLS_INFO_CERTTIME[] = "It is within its validity period.";
inline constexpr char XLS_INFO_CERT_FOUND[] = "The certificate is in the database \"%s\".";
inline constexpr char XLS_INFO_CERT_NOT_FOUND[] = "The certificate was not found in the database \"%s\".";
inline constexpr char XLS_INFO_CERT_NO_VALID[] = "This certificate is outside its validity period.";
inline constexpr char XLS_INFO_CRL[] = "Revocation status: %s";
inline constexpr char XLS_INFO_DEL_FROM_GROUP[] = "To delete a certificate, first select its store.";
inline constexpr char XLS_INFO_DEL_OWNCERT[] =
    "\"%s\" is your own encryption certificate. Without it you may lose access to your encrypted data.\n\n"
    "Remove it anyway?";
inline constexpr char XLS_INFO_ENC_OK[] = "It can be used for encryption.";
inline constexpr char XLS_INFO_FILEFOLDER_EXISTS[] = "A file or a folder named \"%s\" exists already.";
inline constexpr char XLS_INFO_HEAD_CRL_INFO[] = "Whether this certificate is valid, and what it can be used for.";
inline constexpr char XLS_INFO_LDAP_CERT[] = "This certificate was fetched online.";
inline constexpr char XLS_INFO_NOT_CERTTIME[] = "It is outside its validity period.";
inline constexpr char XLS_INFO_NO_CERT_AVAILABLE[] = "No certificate available";
inline constexpr char XLS_INFO_NO_ENC[] = "It cannot be used for encryption.";
inline constexpr char XLS_INFO_NO_PVK[] = "Its private key is not available.";
inline constexpr char XLS_INFO_NO_SEL_CERT[] = "No certificate is selected.";
inline constexpr char XLS_INFO_ONLY_PUB_CERT[] = "A public certificate.";
inline constexpr char XLS_INFO_OWN_CERT[] = "Your own certificate.";
inline constexpr char XLS_INFO_PKCS12_AVAILABLE[] = "A certificate with its private key.";
inline constexpr char XLS_INFO_PVK[] = "Its private key is available.";
inline constexpr char XLS_INFO_RECIPIENT_WAITS[] =
    "The certificate is on the list, but a password protects the key. It gets access once you switch to protection "
    "with certificates.";
inline constexpr char XLS_INFO_ROOTANDSOURCE[] = "The source and the target are the same certificate database.";
inline constexpr char XLS_INFO_SIG_OK[] = "It can be used for signatures.";
inline constexpr char XLS_INFO_UPDATE_CERT_FAILED[] = "The access list could not be confirmed.";
inline constexpr char XLS_TXT_ACTING_AS_SYSTEM_USER[] = "Acting as the system user";
inline constexpr char XLS_TXT_BETREFF[] = "Certificate of %s";
inline constexpr char XLS_TXT_BZN_BACKUP_CERT[] = "Backup certificates";
inline constexpr char XLS_TXT_BZN_FILEDB_PKI[] = "File databases";
inline constexpr char XLS_TXT_BZN_QUARVEL[] = "QUARVEL";
inline constexpr char XLS_TXT_BZN_SELF[] = "Self-signed certificate";
inline constexpr char XLS_TXT_BZN_SMALL_PKI[] = "Small PKI";
inline constexpr char XLS_TXT_CERT_FILE[] = "Certificate file";
inline constexpr char XLS_TXT_CERT_OWNER_DP[] = "Certificate &owner:";
inline constexpr char XLS_TXT_CERT_SOURCES[] = "Certificate sources";
inline constexpr char XLS_TXT_CERT_USAGE[] = "Usage";
inline constexpr char XLS_TXT_CHECK_CERT[] = "Check the access list";
inline constexpr char XLS_TXT_CITY[] = "&Town:";
inline constexpr char XLS_TXT_COUNTRY[] = "Cou&ntry:";
inline constexpr char XLS_TXT_CRLINFO[] = "Status report";
inline constexpr char XLS_TXT_CURRENT_USER[] = "Current user";
inline constexpr char XLS_TXT_DEPARTMENT[] = "&Department:";
inline constexpr char XLS_TXT_DIGEST_DP[] = "Digest &algorithm:";
inline constexpr char XLS_TXT_EMAIL_ADRESS_DP[] = "&E-mail address:";
inline constexpr char XLS_TXT_ENCRYPTION[] = "Encryption";
inline constexpr char XLS_TXT_FP_ATTRIBUTE[] = "Attributes";
inline constexpr char XLS_TXT_FP_ERSTELLT[] = "Created";
inline constexpr char XLS_TXT_FP_ORDNER[] = "Folder";
inline constexpr char XLS_TXT_FP_SCHREIBG[] = "&Read-only";
inline constexpr char XLS_TXT_FP_VERSTECKT[] = "&Hidden";
inline constexpr char XLS_TXT_FP_ZULGEOEF[] = "Last opened";
inline constexpr char XLS_TXT_LDAP[] = "LDAP";
inline constexpr char XLS_TXT_ONLINEZERTIFIKATE[] = "Online certificates";
inline constexpr char XLS_TXT_ORGANISATION[] = "Or&ganisation:";
inline constexpr char XLS_TXT_PUPCERT[] = "Public certificates";
inline constexpr char XLS_TXT_RSA_KEYSTRONG_DP[] = "RSA &key size (bits):";
inline constexpr char XLS_TXT_SERIAL_NUMBER_DP[] = "Serial number:";
inline constexpr char XLS_TXT_SIGNATURE[] = "Signature";
inline constexpr char XLS_TXT_STATE[] = "&State:";
inline constexpr char XLS_TXT_STORE_ACRS[] = "Certificate requests";
inline constexpr char XLS_TXT_STORE_CA[] = "Intermediate authorities";
inline constexpr char XLS_TXT_STORE_MY[] = "Personal";
inline constexpr char XLS_TXT_STORE_ROOT[] = "Root authorities";
inline constexpr char XLS_TXT_STORE_TRUST[] = "Trust lists";
inline constexpr char XLS_TXT_VALID_DAYS_DP[] = "&Valid for (days):";
inline constexpr char XLS_TXT_VALID_TO[] = "Valid to";

} // namespace suite
