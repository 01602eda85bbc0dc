/*
 * Holds two blocks of plain switches and limits, with no code beyond compile-time checks.
 * TLSUserConfig is the large block shared with other programs, so the place of a field matters as
 * much as its value; TUserConfigXML is a small set that governs which settings pages are shown.
 * Both start from the defaults written here, and the static_asserts stop the build when a size or
 * a checked offset moves.
 */
#pragma once

#include "qexpgui/types.h"

/// What this user may do and see. The suite's other programs share the block, so its layout is fixed;
/// the fields called `other` are theirs.
struct TLSUserConfig {
    // These are bits for dwLinkOptions and can be combined. Being static, they take no room in the
    // block.
    static constexpr DWORD kShowWebLinks = 1;
    static constexpr DWORD kShowShredderWebLinks = 2;

    // The number in an `other` name is the field's byte offset, and an array covers the bytes up
    // to the next field: these 36 bytes end where dwOther36 begins. A resized or inserted field
    // shifts what follows it, so the names serve as a check by eye.
    char szOther0[36] = {};
    DWORD dwOther36 = 0;
    DWORD dwLengthWithoutQualityTest = 256;
    DWORD dwPartitionDriveLimit = 0;
    DWORD dwOther48 = 20;
    // One byte at offset 52, followed by three bytes of padding, because the DWORD after it must
    // start at a multiple of 4, here 56. A bool put into such a gap would not move the later
    // fields.
    bool bPartitionDriveSwitch = true;
    DWORD dwOther56 = 20;
    bool bDataDriveSwitch = true;
    bool bOther61 = false;
    DWORD dwOther64 = 0;
    DWORD dwSafeLimit = 0;
    // The default 7 is 1 + 2 + 4: both link bits above are set, and so is a third bit that has no
    // name here.
    DWORD dwLinkOptions = 7;
    DWORD dwOther76[2] = {1, 1};
    DWORD dwMinPasswordQuality = 30;
    DWORD dwMinPasswordLength = 10;
    DWORD dwPasswordEntryKind = 1;
    bool bOther96[2] = {true, true};
    bool bZipEnabled = true;
    bool bSafeEnabled = true;
    bool bShredderEnabled = true;
    bool bCryptEnabled = true;
    bool bMailViaMapi = false;
    bool bSelfCertEnabled = true;
    bool bOther104[2] = {true, true};
    bool bDataDrivesEnabled = true;
    bool bPartitionDrivesEnabled = true;
    bool bPasteEnabled = true;
    bool bFindEnabled = true;
    bool bSimpleFolderPicker = true;
    bool bOther111[2] = {true, true};
    bool bAutomationMode = false;
    bool bCardAlwaysPresent = true;
    bool bGaugeDetails = false;
    bool bOther116[6] = {true, true, false, false, false, true};
    bool bMemoryCardTerminal = true;
    bool bOther123 = false;
    bool bAllowRfidCard = true;
    bool bAllowBluetoothCard = true;
    bool bAllowCdRomCard = true;
    bool bAllowCertCard = true;
    // The only one of the bAllow fields that starts as false.
    bool bAllowMemoryCard = false;
    bool bAllowUsbStick = true;
    bool bAllowAnyCard = true;
    bool bAllowAcosCard = true;
    bool bAllowMifareCard = true;
    bool bAllowDesfireCard = true;
    bool bLogonRestricted = false; ///< No single sign-on, and only the simple kinds of token.
    bool bOther135 = false;
    bool bMayChangeEncryption = true;
    bool bMayManageSafes = true; ///< Safes and drives.
    bool bMayUseRevokedCertificates = true;
    bool bMayUseExpiredCertificates = true;
    bool bOther140[8] = {true, true, false, false, false, true, true, true};
    bool bWorkingFolderCleanUp = true;
    DWORD dwOther152 = 1;
    bool bOther156[5] = {true, true, true, false, true};
    bool bLogonSwitch1 = true;
    bool bLogonSwitch2 = true;
    char szOther163[256] = {};
    // With 257 bytes this text ends at 419 + 257 = 676, a multiple of 4, so the next DWORD follows
    // without padding. One byte more or less would change that.
    char szOther419[257] = {};
    DWORD dwOther676 = 0;
    bool bOther680[2] = {false, true};
    bool bMayCreateCertificate = true;
    bool bAdministrationPages = true;
    bool bSmallPki = true;
    bool bOther685 = true;
    bool bLogonModule = true;
    bool bPartitionDriveModule = true;
    bool bDataDriveModule = true;
    bool bMailModule = false;
    bool bKeySafeModule = true;
    bool bOther691[2] = {false, true};
    bool bZipModule = true;
    bool bWipeTracks = true;
    bool bShredderModule = true;
    bool bBackgroundCleaning = true;
    bool bWipeTemp = true;
    bool bOnlineUpdate = true;
    bool bScramblerAllowed = true;
    bool bDuplicateFinderModule = true;
    bool bExplorerMenuModule = true;
    bool bOther702 = true;
    bool bBackupCertificates = true;
    bool bOnlineCertificates = true;
    bool bRevocationCheck = true;
    bool bCryptAssistant = true;
    bool bOther707[2] = {true, true};
    bool bDestroyDrives = true;
    bool bWipeDrives = true;
    bool bScanDrives = true;
    // Worded as a ban, so true takes something away where the bMay fields below grant it. Zeroing
    // the block is therefore no neutral start: bMayEncrypt would turn false and
    // dwMinPasswordLength would drop from 10 to 0.
    bool bNoUsbInstallation = false;
    bool bMayEncrypt = true;
    bool bMaySign = true;
    bool bMaySignAndEncrypt = true;
    bool bOther716[3] = {true, true, true};
    bool bSingleSignOnModule = true;
    bool bSingleSignOnAdministration = true;
    bool bSingleSignOnCards = false;
    bool bOther722 = true;
    bool bDataDrivePlugIn = false;
    bool bAuditLogs = true;
    bool bRecoveryTextAllowed = true;
    bool bMayShowPassword = true;
    bool bMayCreateUsers = true;
    bool bOther728[2] = {false, true};
    bool bWindowsShowOwnProgress = true;
    bool bOther731[5] = {true, true, true, true, false};
};

// The checks cover the size and selected offsets only. Two bools exchanged between checked offsets
// still compile, although the other programs would then read each in place of the other.
static_assert(sizeof(TLSUserConfig) == 736);
static_assert(offsetof(TLSUserConfig, dwLinkOptions) == 72 && offsetof(TLSUserConfig, bSafeEnabled) == 99);
static_assert(offsetof(TLSUserConfig, bAutomationMode) == 113 && offsetof(TLSUserConfig, bAllowRfidCard) == 124);
static_assert(offsetof(TLSUserConfig, bMayManageSafes) == 137 && offsetof(TLSUserConfig, bLogonSwitch1) == 161);
static_assert(offsetof(TLSUserConfig, bMailModule) == 689 && offsetof(TLSUserConfig, bOnlineUpdate) == 698);
static_assert(offsetof(TLSUserConfig, bNoUsbInstallation) == 712 && offsetof(TLSUserConfig, bMayCreateUsers) == 727);

/// The switches of "UserConfig.XML": each hides a group of settings pages when it is false.
struct TUserConfigXML {
    // Starting as true, an untouched object hides none of the named groups.
    bool bExplorerMenu = true;
    bool bManager = true;
    bool bZip = true;
    bool bDataDrives = true;
    bool bPartitionDrives = true;
    bool bLogon = true;
    bool bSingleSignOn = true;
    bool bMail = true;
    bool bKeyManagement = true;
    bool bAdministration = true;
    bool bGeneral = true;
    bool bOther11 = true;
    bool bMemoryCardTerminal = true;
    bool bShredder = true;
    bool bKeySafe = true;
    bool bOther15 = false;
};

// Sixteen bools of one byte leave no padding, so a field's position is its offset: bOther11 is at
// 11. An added or removed field fails here, a changed order does not.
static_assert(sizeof(TUserConfigXML) == 16);
