#pragma once

#include "suite/texts/cards.h"
#include "suite/texts/common.h"

namespace suite {

inline constexpr char DLS_TXT_HINWEIS_CHGPWFAILED[] = "The new password could not be set.";
inline constexpr char DLS_TXT_HINWEIS_CHGPWINPROGRESS[] = "Setting the new password from the server…";
inline constexpr char DLS_TXT_HINWEIS_CHGPWREADY[] = "The new password has been set.";
inline constexpr char XLS_ASK_AUTOCHANGE_PASS[] =
    "The option \"%s\" is on. From then on only your token will know the password.\n\nChange it now?";
inline constexpr char XLS_ASK_CREATE_PASSOBJECT[] =
    "Do you want to protect this account with a PIN as well?\n\nThe token alone will then not be enough to log on.";
inline constexpr char XLS_ASK_NEW_LOGON_ACCOUNT[] = "This token has no logon account yet:%sDo you want to create one?";
inline constexpr char XLS_ASK_REMOVEUSER_REMOTE[] = "Do you also want to delete the user \"%s\" on \"%s\"?";
inline constexpr char XLS_ASK_REMOVE_LOGON_ACCOUNT[] =
    "The password that this token holds is no longer accepted. It may have been changed elsewhere.\n\n"
    "Do you want to remove the account from the token, so that you can create it anew?";
inline constexpr char XLS_ASK_RENNAME_ACCOUNTFILE[] =
    "This card's accounts are stored under an older name:\n%s\n\nDo you want to move them to\n%s?";
inline constexpr char XLS_CHK_QEXLOGON_AUTOCHANGE_PASS[] = "Change the password every day";
inline constexpr char XLS_ERR_ACCOUNT_NOT_REMOVED[] = "Could not remove logon account!";
inline constexpr char XLS_ERR_ACCOUNT_OF_OTHER_TOKEN[] = "The account belongs to another token.";
inline constexpr char XLS_ERR_ADMINISTRATOR_RIGHTS_NEEDED[] = "You need Administrator-Rights to Execute this Object!";
inline constexpr char XLS_ERR_CALLER_TAKES_NO_PASSWORD[] =
    "The program that asks for this token cannot work with a password.";
inline constexpr char XLS_ERR_CARD_ONLY_SIGNS[] = "The certificates of this card serve only for signatures.";
inline constexpr char XLS_ERR_CERTIFICATE_MANAGER_FAILED[] = "DoCertificateMgr failed!";
inline constexpr char XLS_ERR_CERTIFICATE_REVOKED[] = "The certificate \"%s\" has been revoked.";
inline constexpr char XLS_ERR_DOMAIN_NOT_CHECKED_HERE[] = "Accounts of \"%s\" cannot be checked from here.";
inline constexpr char XLS_ERR_GINALOGON[] = "The logon has failed.";
inline constexpr char XLS_ERR_GINAWRONGPASSWORD[] = "The user name or the password is wrong.";
inline constexpr char XLS_ERR_INSERT_ACCOUNT_TOKEN[] = "Please insert the card or token of this account.";
inline constexpr char XLS_ERR_KEY_FILE_ACCOUNT_DAMAGED[] = "The account in the key file is damaged.";
inline constexpr char XLS_ERR_LOGONUSER_FAILED[] = "The system has refused the logon with this account.";
inline constexpr char XLS_ERR_LOGON_ACCOUNTS_NOT_LISTED[] = "Could not list logon accounts!";
inline constexpr char XLS_ERR_LOGON_DATA_TOO_LONG[] = "The name, the password or the domain is too long.";
inline constexpr char XLS_ERR_LOGON_FAILED[] = "Logon failed!";
inline constexpr char XLS_ERR_NOBODY_TO_UNLOCK[] = "Nobody is logged on who could unlock this computer.";
inline constexpr char XLS_ERR_NOT_A_LOGON_ACCOUNT[] = "What was decrypted is no logon account.";
inline constexpr char XLS_ERR_NO_CERTIFICATE_CHOSEN[] = "No certificate could be chosen.";
inline constexpr char XLS_ERR_NO_FILEID_FROM_CARD[] = "Could not create a FileID from your card!";
inline constexpr char XLS_ERR_NO_KEY_FILE_ACCOUNT[] = "The key file has no account %s/%s.";
inline constexpr char XLS_ERR_NO_PASSWORD_DEFINED[] =
    "No password defined! Please create a password for your account and try again!";
inline constexpr char XLS_ERR_NO_SUCH_ACCOUNT_NUMBER[] = "%s has no account number %d.";
inline constexpr char XLS_ERR_NO_SUCH_LOGON_OPTION[] = "There is no logon option %d.";
inline constexpr char XLS_ERR_PASSWORD_NOT_CHANGED[] = "Could not change password!";
inline constexpr char XLS_ERR_SELECT_CERTIFICATE_FAILED[] = "TfrmLogon::DoSelectCertificate failed!";
inline constexpr char XLS_ERR_SYSTEM_PASSWORD_NOT_CHANGED[] = "Could not change system password!";
inline constexpr char XLS_ERR_TOKEN_PASSWORD_TOO_LONG[] = "The token's password is too long.";
inline constexpr char XLS_ERR_USER_EXISTS[] = "The user \"%s\" exists already.";
inline constexpr char XLS_ERR_USER_FILE_LINE[] = "%s is damaged: line %d cannot be read";
inline constexpr char XLS_ERR_USER_NAME_INVALID[] = "A user needs a name, and names must not hold \\, /, [ or ].";
inline constexpr char XLS_ERR_USER_NOT_DELETED[] = "The user could not be deleted.";
inline constexpr char XLS_ERR_VAVURAVU_NOT_VALID[] = "VavuraVU is not valid!";
inline constexpr char XLS_INFO_ACCOUNT_NOT_EXIST[] = "There is no logon account for this token.\n\nID: %s";
inline constexpr char XLS_INFO_ACCOUNT_TEST_RESULT[] = "The account \"%s\" in \"%s\" is valid.";
inline constexpr char XLS_INFO_CHANGE_PASSWORD[] = "Your password has expired. Please choose a new one.";
inline constexpr char XLS_INFO_INITLOGON_WAIT[] = "Preparing the logon…";
inline constexpr char XLS_INFO_KEYFILE_ON_TOKEN[] =
    "This token carries its own accounts. For the text to work without it, copy\n%s\nto\n%s";
inline constexpr char XLS_INFO_NO_LOGON_CERTIFICATE[] =
    "You have no certificate with a private key. The certificate manager can create or import one.";
inline constexpr char XLS_INFO_SEARCHING_CERT[] = "Looking for a certificate…";
inline constexpr char XLS_INFO_SSO_ACCOUNT_LOCKED[] = "This token is locked. Please contact your administrator.";
inline constexpr char XLS_INFO_TOKEN_OUTDATED[] =
    "Your token still holds the old password. At your next logon with it, please create its account anew.";
inline constexpr char XLS_INFO_UNLOCKSTATION_FAILED[] = "This computer is locked by %s. %s cannot unlock it.";
inline constexpr char XLS_INFO_WELCOME[] = "Welcome,";
inline constexpr char XLS_INFO_WRONG_PW[] = "The token, its PIN or the recovery text does not open this account.";
inline constexpr char XLS_TXT_CREATING_A_USER[] = "Creating a user";
inline constexpr char XLS_TXT_LOGONMODE_BOOT[] = "Log on after the start";
inline constexpr char XLS_TXT_LOGONMODE_BOOT_INFO[] = "The computer has started. Present your card or token to log on.";
inline constexpr char XLS_TXT_LOGONMODE_CREATE_INFO[] =
    "Present the card or token that is to log you on. You then enter the account that it is to hold.";
inline constexpr char XLS_TXT_LOGONMODE_STATION[] = "Log on to this computer";
inline constexpr char XLS_TXT_LOGONMODE_STATION_INFO[] = "Present your card or token to log on.";
inline constexpr char XLS_TXT_LOGONMODE_TEST_INFO[] =
    "Present a card or token to check that its logon account is still valid. Nobody is logged on by this.";
inline constexpr char XLS_TXT_LOGONMODE_UNLOCK[] = "Unlock this computer";
inline constexpr char XLS_TXT_LOGONMODE_UNLOCK_INFO[] =
    "This computer is locked. Present your card or token to unlock it.";
inline constexpr char XLS_TXT_LOGONMODE_VAVURAVU_INFO[] =
    "Present the card or token whose VavuraVU recovery text you want to see. Nobody is logged on by this.";
inline constexpr char XLS_TXT_ADD_SYSCERT_LOGON[] = "Please choose the certificate for the logon.";
inline constexpr char XLS_TXT_ENTERCLASS2PIN[] = "Please enter the PIN on your card reader";
inline constexpr char XLS_TXT_EXECUTELOGONJOBS[] = "Starting the logon jobs…";
inline constexpr char XLS_TXT_INSTALLED[] = "Installed";
inline constexpr char XLS_TXT_LOGON_TIMEOUT_DP[] = "Log on &automatically after (seconds):";
inline constexpr char XLS_TXT_MSG_JUSTONSERVER[] = "This is only possible on the server.";
inline constexpr char XLS_TXT_REMOVELOGONTOKEN[] = "Please remove the card or token";
inline constexpr char XLS_TXT_REMOVING_A_USER[] = "Removing a user";
inline constexpr char XLS_TXT_REPLACING_SYSTEM_LOGON[] = "Replacing the system's logon";
inline constexpr char XLS_TXT_SHOWLOGONACCOUNTS[] = "&Show this window at every logon";
inline constexpr char XLS_TXT_SHUTDOWNSYSTEM[] = "Shut the computer down";
inline constexpr char XLS_TXT_WIEDERHOLEN[] = "Try again";

} // namespace suite
