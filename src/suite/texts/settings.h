/*
 * Supplies the wording of the settings window: captions of buttons and pages, switches, error
 * messages, explanations, labels and the reasons why a switch cannot work. The constants are plain
 * char arrays without logic, and the header needs no other header. Several texts are fragments
 * that a caller joins with others, so their capitals, full stops and line breaks matter as much as
 * their words. Where a text has a %s, the caller must pass exactly one string for it. Switches
 * differ in direction: some ticks permit something and others forbid it, so read the text and not
 * just the name before tying one to a stored value.
 */
#pragma once

namespace suite {

// The %s is followed directly by the question mark, so the argument is a bare phrase without one:
// "Open the settings" yields "Open the settings?". An & in the argument would be carried into the
// question.
inline constexpr char XLS_ASK_NEEDS_ADMIN[] = "Only an administrator can change this.\n\n%s?";
// Covers the whole key file, with all accounts in it, and needs its path so that the user sees
// what goes. XLS_ASK_REMOVE_SSO_NODE is the narrower question, for a single item and its
// passwords.
inline constexpr char XLS_ASK_REMOVE_SSO_ACCOUNT[] =
    "This deletes the key file \"%s\" with all single sign-on accounts and their passwords, for good.\n\nDelete it?";
inline constexpr char XLS_ASK_REMOVE_SSO_NODE[] = "Remove \"%s\" and every password that is stored for it?";
// Captions for switching on come in pairs with those for switching off: the DEACTICATE constants
// below answer the ACTICATE ones here. A button that toggles has to swap both texts with the
// state, and a change of wording belongs in both.
inline constexpr char XLS_BTN_ACTICATE_DATA_DRIVE[] = "Activate the data drives";
inline constexpr char XLS_BTN_ACTICATE_LOGON[] = "Activate the logon";
inline constexpr char XLS_BTN_ACTICATE_OAI_PLUGIN[] = "Activate the mail add-in";
inline constexpr char XLS_BTN_ACTICATE_PROTECTIONMGR[] = "Activate the protection manager";
inline constexpr char XLS_BTN_ACTICATE_P_DRIVE[] = "Activate the partition drives";
// Names no module, so it makes sense only beside a heading or text that says what is activated.
// The same holds for XLS_BTN_DEACTIVATE_MODULE.
inline constexpr char XLS_BTN_ACTIVATE_MODULE[] = "Activate";
inline constexpr char XLS_BTN_ACTIVATE_SINGLESIGNON[] = "Activate single sign-on";
// The access key is d, not a.
inline constexpr char XLS_BTN_ADD_STORE[] = "A&dd";
inline constexpr char XLS_BTN_ADMINISTRATION[] = "Administration";
inline constexpr char XLS_BTN_ADMINISTRATION_SETTINGS[] = "Administration settings";
inline constexpr char XLS_BTN_ALLGEMEIN[] = "General";
inline constexpr char XLS_BTN_BZN_FIND[] = "Find files";
inline constexpr char XLS_BTN_BZN_PASTE[] = "Paste";
inline constexpr char XLS_BTN_CHANGECARD[] = "Change the card";
inline constexpr char XLS_BTN_CHKDSK[] = "Check";
inline constexpr char XLS_BTN_CHOOSE_FILE[] = "Choose a file";
inline constexpr char XLS_BTN_CHOOSE_FOLDER[] = "Choose a folder";
inline constexpr char XLS_BTN_COPYLOGONACCOUNT[] = "Copy the account";
inline constexpr char XLS_BTN_CREATEDESKTOPSHORTCUT[] = "Desktop shortcut";
inline constexpr char XLS_BTN_CRTMGR_AS_SYSTEM[] = "Certificates of the system";
inline constexpr char XLS_BTN_DATA_DRIVE[] = "Data drive";
inline constexpr char XLS_BTN_DEACTICATE_DATA_DRIVE[] = "Deactivate the data drives";
inline constexpr char XLS_BTN_DEACTICATE_LOGON[] = "Deactivate the logon";
inline constexpr char XLS_BTN_DEACTICATE_OAI_PLUGIN[] = "Deactivate the mail add-in";
inline constexpr char XLS_BTN_DEACTICATE_PROTECTIONMGR[] = "Deactivate the protection manager";
inline constexpr char XLS_BTN_DEACTICATE_P_DRIVE[] = "Deactivate the partition drives";
inline constexpr char XLS_BTN_DEACTIVATE_MODULE[] = "Deactivate";
inline constexpr char XLS_BTN_DEACTIVATE_SINGLESIGNON[] = "Deactivate single sign-on";
// "Instead" presumes that another administration card is set already and that a card is in the
// reader. Without both the caption makes no sense.
inline constexpr char XLS_BTN_DEFINE_NEWADMIN_CARD[] = "&Use the inserted card instead";
inline constexpr char XLS_BTN_EINSTELLUNGEN[] = "Settings";
inline constexpr char XLS_BTN_EXPLORERPLUGIN[] = "File manager menu";
inline constexpr char XLS_BTN_EXPORT_SETTINGS_XML[] = "Export settings";
inline constexpr char XLS_BTN_HYBRIDSYSTEM[] = "Hybrid system";
inline constexpr char XLS_BTN_IMPORT_ENTRY[] = "Import";
inline constexpr char XLS_BTN_IMPORT_SETTINGS_XML[] = "Import settings";
inline constexpr char XLS_BTN_INITCARD[] = "Write a key to a card";
inline constexpr char XLS_BTN_KEYMGMT[] = "Key management";
inline constexpr char XLS_BTN_KEYSAFE[] = "Password safe";
inline constexpr char XLS_BTN_LOGONACCOUNTS[] = "Logon accounts";
inline constexpr char XLS_BTN_LOGONSETTINGS[] = "Logon settings";
inline constexpr char XLS_BTN_MODIFY_ENTRY[] = "Modify";
inline constexpr char XLS_BTN_OAI[] = "Mail add-in";
inline constexpr char XLS_BTN_OAISETTINGS[] = "Mail settings";
inline constexpr char XLS_BTN_PARTITION_DRIVE[] = "Partition drive";
inline constexpr char XLS_BTN_PROTECTION_MANAGER[] = "Protection manager";
inline constexpr char XLS_BTN_REMOVEACCOUNT[] = "Remove the account";
inline constexpr char XLS_BTN_REMOVECARD[] = "Remove the card";
inline constexpr char XLS_BTN_RESET[] = "Reset";
inline constexpr char XLS_BTN_RESTART[] = "Restart";
inline constexpr char XLS_BTN_RESTORE_DRIVE[] = "Restore";
inline constexpr char XLS_BTN_ROVIZERORVIAMAPI[] = "Write an encrypted mail";
inline constexpr char XLS_BTN_SELECTLOGONCERTIFICAT[] = "Choose the logon certificate";
inline constexpr char XLS_BTN_SERVICE_RESTART[] = "Restart the service";
inline constexpr char XLS_BTN_SERVICE_START[] = "Start the service";
inline constexpr char XLS_BTN_SERVICE_STOP[] = "Stop the service";
inline constexpr char XLS_BTN_SINGLESIGNON[] = "Single sign-on";
inline constexpr char XLS_BTN_SSOACCOUNTS[] = "Sign-on accounts";
inline constexpr char XLS_BTN_SSOCARDS[] = "Sign-on cards";
inline constexpr char XLS_BTN_SSOSETTINGS[] = "Sign-on settings";
inline constexpr char XLS_BTN_SYMMSYSTEM[] = "Symmetric system";
inline constexpr char XLS_BTN_TESTHYBRID[] = "Test a certificate";
inline constexpr char XLS_BTN_TESTLOGONACCOUNT[] = "Test a token";
inline constexpr char XLS_BTN_VAVURAVU[] = "Show the recovery text";
inline constexpr char XLS_BTN_VERWALTUNG[] = "Management";
// A tick narrows access: the settings are then closed to ordinary users.
inline constexpr char XLS_CHK_ADMIN_PROP_ONLYADMINS[] = "Only &administrators may open the settings";
// In this group a tick permits one kind of token. The XLS_CHK_DEACTIVATE switches further down
// work the other way round, since there a tick blocks something. Code that handles both groups in
// one loop has to respect this.
inline constexpr char XLS_CHK_ALLOW_CARD_ACOS[] = "Allow ACOS cards";
inline constexpr char XLS_CHK_ALLOW_CARD_CDROM[] = "Allow CDs and DVDs";
inline constexpr char XLS_CHK_ALLOW_CARD_DESFIRE[] = "Allow DESFire cards";
inline constexpr char XLS_CHK_ALLOW_CARD_HYBRID[] = "Allow smart cards";
inline constexpr char XLS_CHK_ALLOW_CARD_MIFARE[] = "Allow MIFARE cards";
inline constexpr char XLS_CHK_ALLOW_CARD_RFID[] = "Allow RFID tokens";
inline constexpr char XLS_CHK_ALLOW_CARD_SYMM[] = "Allow memory cards";
// Speaks of the stick as a token. XLS_CHK_DEACTIVATE_USBDRIVE is about USB drives as storage, so
// the two are separate switches although the same stick may be meant by both.
inline constexpr char XLS_CHK_ALLOW_CARD_USBSTICK[] = "Allow USB sticks";
// From here on a tick takes something away: an empty box leaves the drives usable.
inline constexpr char XLS_CHK_DEACTIVATE_CDROM[] = "Block CD and DVD drives";
inline constexpr char XLS_CHK_DEACTIVATE_DRIVE_A_B[] = "Block the drives A: and B:";
inline constexpr char XLS_CHK_DEACTIVATE_USBDRIVE[] = "Block USB drives";
inline constexpr char XLS_CHK_DELETEFILES[] = "Delete the source files";
// This text and the two after it name a subject and no action, so they read as headings over a
// group of switches rather than as switches.
inline constexpr char XLS_CHK_LOGON_ALLOWED_DEVICE[] = "Allowed tokens";
inline constexpr char XLS_CHK_LOGON_BEHAVIOUR[] = "Behaviour";
inline constexpr char XLS_CHK_LOGON_CERT_OPTIONS[] = "Certificates";
// Worded in the negative: a tick drops the question, and an empty box keeps it.
inline constexpr char XLS_CHK_PASTE_DONTASK[] = "Do not ask before replacing";
// A changed file exists at the target already, whereas a new one does not, so this switch and
// XLS_CHK_PASTE_ONLYNEWFILE pick different files.
inline constexpr char XLS_CHK_PASTE_ONLYCHANGED[] = "Paste only changed files";
inline constexpr char XLS_CHK_PASTE_ONLYNEWFILE[] = "Paste only new files";
inline constexpr char XLS_CHK_PASTE_WITHBACKUP[] = "Keep a backup of replaced files";
// The text forbids although the name says ALLOW: a ticked box means that users cannot create
// accounts. Whoever loads or stores this switch must go by the text, or the setting ends up
// reversed.
inline constexpr char XLS_CHK_QEXLOGON_ALLOW_CREATE[] = "Keep users from creating their own accounts";
// Logging on and unlocking are two separate moments with a switch each; this one does not cover
// the lock screen, which XLS_CHK_QEXLOGON_ALLOW_ESC_LOCK does.
inline constexpr char XLS_CHK_QEXLOGON_ALLOW_ESC[] = "The logon may be cancelled";
inline constexpr char XLS_CHK_QEXLOGON_ALLOW_ESC_LOCK[] = "Unlocking may be cancelled";
// A tick lets the logon write to the token, and not just read it. The text limits this to blank
// tokens, so one that has a key already must not be given another.
inline constexpr char XLS_CHK_QEXLOGON_AUTOWRITE2CARD[] = "Give a blank token its key at the first logon";
// A certificate can be revoked before it expires. Without the lists, one that is still within its
// dates would look valid although its issuer has withdrawn it.
inline constexpr char XLS_CHK_QEXLOGON_CRLCERTS[] = "Check the revocation lists";
// Lifts the need for the key combination, whereas XLS_CHK_QEXLOGON_JMPSASDLG skips the window
// about it. Windows handles Ctrl+Alt+Del itself, so that an ordinary program cannot catch it and
// pose as the logon.
inline constexpr char XLS_CHK_QEXLOGON_DEACTSASDLG[] = "Do not require Ctrl+Alt+Del";
inline constexpr char XLS_CHK_QEXLOGON_EXT_PVK_CHK[] = "Check the private key more thoroughly";
// The password comes on top of the token and does not replace it: with a tick, neither is enough
// alone.
inline constexpr char XLS_CHK_QEXLOGON_EXT_SYMM_CHK[] = "Ask for a password in addition to the token";
inline constexpr char XLS_CHK_QEXLOGON_GINACHAIN[] = "Pass on to the previous logon module";
inline constexpr char XLS_CHK_QEXLOGON_JMPSASDLG[] = "Skip the Ctrl+Alt+Del window";
inline constexpr char XLS_CHK_QEXLOGON_NEWLOGONDESIGN[] = "Use the new design";
inline constexpr char XLS_CHK_QEXLOGON_RESETMYSTORE[] = "Reset the personal certificate store";
inline constexpr char XLS_CHK_ROVIZEROR_OTHER_INSPMEN[] = "Show the menu in a mail's own window";
inline constexpr char XLS_CHK_ROVIZEROR_OTHER_SETTING[] = "Other settings";
inline constexpr char XLS_CHK_ROVIZEROR_SHOWTOOLBAR[] = "Buttons in the mail program";
// This and the next three are separate choices of buttons. "Sign and encrypt" is one button that
// does both steps, not a shorthand for ticking the two others.
inline constexpr char XLS_CHK_ROVIZEROR_SHOW_HYBENC[] = "Encrypt with certificates";
inline constexpr char XLS_CHK_ROVIZEROR_SHOW_HYBSIG[] = "Sign";
inline constexpr char XLS_CHK_ROVIZEROR_SHOW_HYBSME[] = "Sign and encrypt";
inline constexpr char XLS_CHK_ROVIZEROR_SHOW_SYMMENC[] = "Encrypt with a password";
inline constexpr char XLS_CHK_SHOWCRYPTASSISTENT[] = "Offer the assistant";
inline constexpr char XLS_CHK_SHOW_EXPLORERMENU[] = "Show in the menu";
// A tick here and in the next switch widens what users may do, unlike
// XLS_CHK_QEXLOGON_ALLOW_CREATE, where it restricts them.
inline constexpr char XLS_CHK_SSO_ADMINMODE_CORWIN[] = "Let users correct a window's recognition";
inline constexpr char XLS_CHK_SSO_ADMINMODE_FORUSER[] = "Let users manage their own accounts";
inline constexpr char XLS_CHK_SSO_OTHER_SETTINGS[] = "Other settings";
inline constexpr char XLS_CHK_SSO_USE_LOGON_CARD[] = "Use the logon's token";
inline constexpr char XLS_CHK_SSO_WITHOUT_CARD[] = "Sign on without a token";
// Says "some", so it fits a partial failure: the user will take it that the other settings are in
// force.
inline constexpr char XLS_ERR_APPLY_SETTINGS[] = "Some of the settings could not be applied.";
inline constexpr char XLS_ERR_CERT_MANAGER[] = "The certificate manager could not be opened.";
inline constexpr char XLS_ERR_CONTROL_SERVICE[] = "The control service could not be started or stopped.";
inline constexpr char XLS_ERR_KEYFILE_NOT_REMOVED[] = "The key file could not be removed.";
// Explains why a file is refused as the key file of single sign-on. Removing the accounts deletes
// that file for good, and a drive cannot be opened again without its key file, so a mix-up would
// cost the user a drive.
inline constexpr char XLS_ERR_KEYFILE_OF_ANOTHER[] = "\"%s\" is a safe or the key of a drive.";
// Reading the password has failed. The next text is for the other case, in which the account
// itself forbids showing it, so trying again would not help.
inline constexpr char XLS_ERR_PASSWORD_NOT_READ[] = "The password cannot be shown.";
inline constexpr char XLS_ERR_PASSWORD_NOT_SHOWABLE[] = "This account does not allow it.";
inline constexpr char XLS_ERR_RUN_AS_ADMIN[] = "The settings could not be opened with administrator rights.";
inline constexpr char XLS_ERR_SETTING_NOT_STORED[] = "Your change could not be stored.";
inline constexpr char XLS_INFO_BACKUP_KEYFILES[] = "Copies the key files of all your drives and safes into a folder of "
                                                   "your choice. Without its key file, a drive cannot be opened again.";
inline constexpr char XLS_INFO_CHECKUPDATE[] = "Asks the update server whether there is a newer version.";
// Meant to follow a description, since "it" refers to what was named before. After
// XLS_INFO_OAI_ACTIVATE, for instance, the user reads what the add-in does and then how to switch
// it on.
inline constexpr char XLS_INFO_CLICK_TO_ACTIVATE[] = "Click here to activate it.";
inline constexpr char XLS_INFO_CLICK_TO_DEACTIVATE[] = "Click here to deactivate it.";
inline constexpr char XLS_INFO_DATA_DRIVE_ACTIVATE[] =
    "Starts the program for your encrypted data drives together with the desktop.";
// Sets data drives apart from partition drives: here each file is encrypted by itself inside a
// folder, while XLS_INFO_PARTITION_DRIVE_ADD describes a single image whose size is fixed.
inline constexpr char XLS_INFO_DATA_DRIVE_ADD[] =
    "A data drive is a folder, here or on a server, in which each file is encrypted on its own.";
inline constexpr char XLS_INFO_DATA_DRIVE_PLUGIN_ACTIVATE[] = "Shows the data drives in the file manager.";
inline constexpr char XLS_INFO_EXECUTE_AS_ADMIN[] =
    "Some pages and switches change this computer's settings, and need administrator rights. Click here to open the "
    "settings with those rights.";
inline constexpr char XLS_INFO_EXPLORER_ACTIVATE[] =
    "Adds encrypting, wiping and searching to the file manager's context menu.";
// The warning about FTP passwords belongs to what the export writes. If the contents of the file
// change, this sentence has to change with them.
inline constexpr char XLS_INFO_EXPORT_SETTINGS[] = "Writes your settings and your lists of drives, safes and "
                                                   "certificates into one file. It also holds the passwords of FTP "
                                                   "drives, so keep it safe.";
// Describes the state in force and has its own "Click here", so XLS_INFO_CLICK_TO_ACTIVATE must
// not be appended. XLS_INFO_SYMM_ACTIVATE is its mirror image: a click on either one leads to the
// state that the other describes.
inline constexpr char XLS_INFO_HYBRID_ACTIVATE[] =
    "New files, drives and safes are encrypted for certificates. Click here to use passwords and tokens instead.";
// Promises an export of the present settings before the import, as XLS_ASK_OVERWRITESETTINGS does.
// The import has to keep that order, or there is nothing to go back to.
inline constexpr char XLS_INFO_IMPORT_SETTINGS[] =
    "Replaces your settings with those of a file. The present ones are exported first.";
inline constexpr char XLS_INFO_KEYSAFE_ACTIVATE[] =
    "Lets the safe fill in user names and passwords for other programs.";
inline constexpr char XLS_INFO_LOGON_ACTIVATE[] =
    "Log on to this computer with a smart card, a USB stick or another token.";
inline constexpr char XLS_INFO_LOGON_ADD[] = "Ties a user's name and password to a token.";
inline constexpr char XLS_INFO_MANAGER_ACTIVATE[] =
    "Starts with the desktop, and keeps the suite's functions at hand in the system tray.";
inline constexpr char XLS_INFO_OAI_ACTIVATE[] = "Adds encrypting and signing to the mail program.";
inline constexpr char XLS_INFO_OAI_MAPI[] = "Encrypts files and hands them to any mail program.";
inline constexpr char XLS_INFO_PARTITION_DRIVE_ACTIVATE[] = "The driver makes an encrypted image appear as a drive.";
inline constexpr char XLS_INFO_PARTITION_DRIVE_ADD[] = "A partition drive is an encrypted image of a fixed size.";
inline constexpr char XLS_INFO_SSO_ACTIVATE[] =
    "Fills in user names and passwords for the applications that you have set up.";
inline constexpr char XLS_INFO_SSO_ADD[] = "Teaches single sign-on the logon window of another program.";
// One of several reasons why accounts cannot be changed, each with its own remedy: here the user's
// rights, in XLS_INFO_SSO_NEEDS_ADMIN_CARD the token in the reader, and in
// XLS_INFO_SSO_WRITE_PROTECTED the protection of the key file. Showing the wrong one sends the
// user after the wrong cure.
inline constexpr char XLS_INFO_SSO_NEEDS_ADMIN[] = "Changing the accounts needs administrator rights.";
inline constexpr char XLS_INFO_ONLY_FOR_ADMINS[] = "Only an administrator can change this.";
inline constexpr char XLS_INFO_SSO_NEEDS_ADMIN_CARD[] =
    "The accounts can only be looked at: changing them needs the administration token of single sign-on in a reader.";
// Accounts belong to an application, so the order is fixed: first set up an application, then add
// accounts for it.
inline constexpr char XLS_INFO_SSO_NEEDS_APPLICATION[] =
    "No application is set up for single sign-on, and new accounts need one.";
inline constexpr char XLS_INFO_SSO_RESTARTED[] = "Single sign-on has been restarted.";
inline constexpr char XLS_INFO_SSO_NOT_RUNNING[] =
    "The single sign-on program is not running. It needs the suite's control service.";
inline constexpr char XLS_INFO_SSO_WRITE_PROTECTED[] =
    "The accounts can only be looked at: the key file of single sign-on is write-protected.";
// Not a failure: the settings do open, only on another page than the one asked for. The %s takes
// the name of that page.
inline constexpr char XLS_INFO_START_PAGE_NOT_OFFERED[] =
    "The page \"%s\" is not offered here, so the settings open on their first page.";
inline constexpr char XLS_INFO_SYMM_ACTIVATE[] =
    "New files, drives and safes are protected by a password or a token. Click here to use certificates instead.";
// Explains one of three choices. Their captions are XLS_TXT_SYMM_BOTH, XLS_TXT_SYMM_PASSWORDBASED
// and XLS_TXT_SYMM_SMARTCARDBASED below; a caption and its explanation have to be picked together.
inline constexpr char XLS_INFO_SYMM_BOTH[] = "You choose each time.";
inline constexpr char XLS_INFO_SYMM_CARD[] = "The key is read from a smart card, a USB stick or another token.";
inline constexpr char XLS_INFO_SYMM_PASS[] = "The key is made from a password that you type.";
inline constexpr char XLS_INFO_USB_PORTABLE[] = "A portable copy of the suite carries your settings with it.";
// Shown with a stick plugged in, and offers a click. XLS_INFO_USB_STICK_NOTAVAIBLE is for the
// other state and offers none, so the text has to be swapped when a stick comes or goes.
inline constexpr char XLS_INFO_USB_STICK_AVAIBLE[] =
    "A USB stick is plugged in. Click here to put a portable copy of the suite on it.";
inline constexpr char XLS_INFO_USB_STICK_NOTAVAIBLE[] =
    "Plug in a USB stick to put a portable copy of the suite on it.";
inline constexpr char XLS_TXT_ACCOUNTS_FOLDER[] = "Folder of the logon accounts";
// The new state is stored but not yet at work, so what the user sees until the restart is still
// the old behaviour.
inline constexpr char XLS_TXT_ACTIVATE_BOOT[] = "The change takes effect after the computer has been restarted.";
inline constexpr char XLS_TXT_ACTIVATE_SMALLPKI[] = "Use the small PKI";
inline constexpr char XLS_TXT_ADMINKEYNUMBER[] = "Administration card";
// The %s opens the label and takes an action: "Lock" gives "Lock after (minutes)". The unit is
// part of the label, so the field beside it holds minutes, and a 5 must not be used as five
// seconds.
inline constexpr char XLS_TXT_AFTER_MINUTES[] = "%s after (minutes)";
// One half of a pair of lists; XLS_TXT_SEL_CERT_STORES heads the other, which holds the stores in
// use.
inline constexpr char XLS_TXT_ALL_CERT_STORES[] = "Available stores";
inline constexpr char XLS_TXT_BACKUP_KEYFILES[] = "Back up the key files";
inline constexpr char XLS_TXT_BZN_CLIENT_SECURITY[] = "Client security";
inline constexpr char XLS_TXT_BZN_ZIP[] = "Compress";
inline constexpr char XLS_TXT_CARDSTATUS[] = "Status of the card";
// Differs from the next text only in where the key file lies. With this kind the stick does not
// carry the file, so a backup of the stick does not include it.
inline constexpr char XLS_TXT_CARDTYPE_EXTMEM_PC[] = "USB stick, with the key file on the computer";
inline constexpr char XLS_TXT_CARDTYPE_EXTMEM_USB[] = "USB stick, with the key file on the stick";
inline constexpr char XLS_TXT_CONFIGFILE[] = "Configuration file";
inline constexpr char XLS_TXT_CREATEDATE[] = "Created";
inline constexpr char XLS_TXT_CUR_PROFILE_DB[] = "Name";
inline constexpr char XLS_TXT_DATA_DRIVE_PLUGIN[] = "Data drive plug-in";
inline constexpr char XLS_TXT_DEFCARDREADER[] = "Card reader";
inline constexpr char XLS_TXT_DEFCSP[] = "Cryptographic provider";
inline constexpr char XLS_TXT_DOMAIN[] = "Domain";
inline constexpr char XLS_TXT_DONTUSE_SMALLPKI[] = "Do not use the small PKI";
// Goes to the recipient of a mail, who may not know the suite, and so gives its full name.
// XLS_INFO_MAILSUBJECT spells out the same name; change both together.
inline constexpr char XLS_TXT_EMAILTEXT6[] =
    "The attachments of this mail are encrypted. Please open them with the QEXP Security Suite.";
inline constexpr char XLS_TXT_ENC_RSAOIDS_INFO[] = "Algorithm for encrypting";
inline constexpr char XLS_TXT_EXECUTE_ON_LOGON[] = "Run at logon";
inline constexpr char XLS_TXT_FILEBASEDSTORE[] = "Store in a file";
inline constexpr char XLS_TXT_IMAGE_FILE[] = "Name";
// A fragment without a capital or a full stop, to be put after a subject: "Single sign-on" and
// this text make "Single sign-on is active". A space has to come from the caller.
inline constexpr char XLS_TXT_ISACTIVE[] = "is active";
inline constexpr char XLS_TXT_ISDEACTIVE[] = "is not active";
inline constexpr char XLS_TXT_KEYFILE[] = "Key file";
inline constexpr char XLS_TXT_KEYNUMBER[] = "Key number";
inline constexpr char XLS_TXT_KEYSAFE_SIGNON[] = "Password safe - Single sign-on";
inline constexpr char XLS_TXT_KEY_SOURCE[] = "Where keys come from";
inline constexpr char XLS_TXT_LOCAL_PATH_DP[] = "Location";
inline constexpr char XLS_TXT_LOGINALIAS[] = "Token name";
inline constexpr char XLS_TXT_LOGINNAME[] = "User name";
inline constexpr char XLS_TXT_LOGINPASS[] = "Password";
inline constexpr char XLS_TXT_LOGINRUNAPPSRV[] = "Application server";
inline constexpr char XLS_TXT_MAIL_TEXT[] = "Text of a mail with encrypted attachments";
inline constexpr char XLS_TXT_MISCELLANEOUS[] = "Note";
// Also a fragment, to be added to another text. It tells the user that a change does not last as
// long as the control service is missing.
inline constexpr char XLS_TXT_NEEDS_CONTROL_SERVICE[] = "not stored without the control service";
inline constexpr char XLS_TXT_NEW_DATA_DRIVE[] = "Create a data drive";
inline constexpr char XLS_TXT_NEW_PARTITION_DRIVE[] = "Create a partition drive";
inline constexpr char XLS_TXT_OPEN_KEYSAFE[] = "Open the password safe";
inline constexpr char XLS_TXT_PRIVATE_ACCOUNTS_FOLDER[] = "Folder of your private accounts";
inline constexpr char XLS_TXT_RESET_MESSAGES[] = "Show hidden messages again";
inline constexpr char XLS_TXT_SEL_CERT_STORES[] = "Stores in use";
inline constexpr char XLS_TXT_SETTINGS[] = "Settings";
inline constexpr char XLS_TXT_SIG_RSAOIDS_INFO[] = "Algorithm for signing";
inline constexpr char XLS_TXT_SMALLPKI[] = "Small PKI";
inline constexpr char XLS_TXT_SMALLPKI_SERVER[] = "Server";
inline constexpr char XLS_TXT_SOURCE_WIPELEVEL[] = "Deleting source files after encryption";
// The three captions use b, p and t as access keys, so they can stand side by side without a
// clash.
inline constexpr char XLS_TXT_SYMM_BOTH[] = "&Both";
inline constexpr char XLS_TXT_SYMM_PASSWORDBASED[] = "&Password";
inline constexpr char XLS_TXT_SYMM_SMARTCARDBASED[] = "&Token";
inline constexpr char XLS_TXT_USERSTATUS[] = "Status of the user";

// Why a switch of the settings cannot do its work here. They follow "Not available on this system: ".
inline constexpr char XLS_WHY_NO_EXPLORER_PLUGIN[] = "the suite has no plug-in for this system's file manager.";
// Each of these reasons starts in lower case and ends with a full stop because it completes a
// sentence. This one reads "Not available on this system: the suite has no add-in for this
// system's mail program."
inline constexpr char XLS_WHY_NO_MAIL_ADDIN[] = "the suite has no add-in for this system's mail program.";
inline constexpr char XLS_WHY_NO_DATA_DRIVE_DRIVER[] =
    "the suite has no driver that shows data drives in this system's file manager.";
inline constexpr char XLS_WHY_NO_PARTITION_DRIVER[] = "the suite has no driver for partition drives on this system.";
// Unlike the missing drivers above, this can be mended by installing the program. The same goes
// for XLS_WHY_NOT_INSTALLED and XLS_WHY_NO_CONTROL_SERVICE, so it matters which reason is shown.
inline constexpr char XLS_WHY_NO_DRIVE_HELPER[] =
    "the program that opens and closes partition drives is not installed in the suite's folder.";
// "Its" refers to the function that the switch controls, so the text fits any switch whose program
// is absent.
inline constexpr char XLS_WHY_NOT_INSTALLED[] = "its program is not installed in the suite's folder.";
inline constexpr char XLS_WHY_TOKEN_KIND_UNREADABLE[] = "this system has no reader for tokens of this kind.";
inline constexpr char XLS_WHY_NO_WINDOW_PICKING[] = "single sign-on cannot pick another program's window here.";
inline constexpr char XLS_WHY_NO_LEARNING[] = "single sign-on cannot watch other programs' windows here.";
inline constexpr char XLS_WHY_NO_SERVICE_CONTROL[] = "the suite cannot start or stop its control service here.";
inline constexpr char XLS_WHY_NO_CONTROL_SERVICE[] =
    "taking over the system's logon needs the suite's control service, which is not installed.";

} // namespace suite
