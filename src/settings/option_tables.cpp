#include "settings/option_tables.h"

#include "suite/cards.h"
#include "suite/machine.h"
#include "suite/settings/common.h"
#include "suite/settings/encryption.h"
#include "suite/settings/logon.h"
#include "suite/settings/options.h"
#include "suite/settings/shredder.h"
#include "suite/texts/common.h"
#include "suite/texts/settings.h"

namespace QEXPGUI {
namespace {

/// Logon and single sign-on have the same kinds of token under the same value names, each in its own section.
/// They differ in how they offer USB sticks.
OptionGroup AllowedTokens(const TLSUserConfig& config, std::string_view section, std::vector<OptionNode> sticks)
{
    const auto in = [&](Option option) { return Option{option.hive, section, option.name, option.fallback}; };
    const bool unrestricted = !config.bLogonRestricted;
    std::vector<OptionNode> nodes{
        {XLS_TXT_CARDTYPE_CERT, 0x13, in(kLogonAllowCertCard), config.bAllowCertCard},
        {XLS_TXT_CARDTYPE_ANY, 0x23, in(kLogonAllowAnyCard), config.bAllowAnyCard && unrestricted},
        {XLS_TXT_CARDTYPE_MEMORY, 0x43, in(kLogonAllowMemoryChip),
         config.bAllowMemoryCard && config.bMemoryCardTerminal && unrestricted},
    };
    if (config.bAllowUsbStick)
        nodes.insert(nodes.end(), sticks.begin(), sticks.end());
    nodes.insert(nodes.end(),
                 {
                     {XLS_TXT_CARDTYPE_EXTCDROM, 0x103, in(kLogonAllowCdRom), config.bAllowCdRomCard},
                     {XLS_TXT_CARDTYPE_RFID, 0x80003,
                      in(kLogonAllowRfid).WithDefault(TKorvexReg::IsRFIDCardReaderInstalled()), config.bAllowRfidCard},
                     {XLS_TXT_CARDTYPE_BLUETOOTH, 0x4000003, in(kLogonAllowBluetooth), config.bAllowBluetoothCard},
                     {XLS_TXT_CARDTYPE_ACOS, 0x100000003, in(kLogonAllowAcos), config.bAllowAcosCard},
                     {XLS_TXT_CARDTYPE_MIFARE, 0x200000003, in(kLogonAllowMifare), config.bAllowMifareCard},
                     {XLS_TXT_CARDTYPE_DESFIRE, 0x400000003, in(kLogonAllowDesfire), config.bAllowDesfireCard},
                 });
    return {XLS_CHK_LOGON_ALLOWED_DEVICE, 0x2, "auth-sim", true, std::move(nodes)};
}

} // namespace

// clang-format off

OptionTable ExplorerOptions(const TLSUserConfig& config, bool admin)
{
    const char* menu = XLS_CHK_SHOW_EXPLORERMENU;
    return {
        {XLS_BTN_BZN_SYMMCRYPT, 0x2, "document-encrypt", true, {
            {menu, 0x103, kShowSymmCrypt},
            {XLS_CHK_SHOWCRYPTASSISTENT, 0x203, kShowSymmCryptAssistant, config.bCryptAssistant},
            {XLS_CHK_DELETEFILES, 0x403, kRemoveSourceSymm.WithDefault(true)}}},
        {XLS_BTN_BZN_HYBRIDCRYPT, 0x4, "view-certificate", true, {
            {menu, 0x105, kShowHybridCrypt},
            {XLS_CHK_SHOWCRYPTASSISTENT, 0x205, kShowHybridCryptAssistant, config.bCryptAssistant},
            {Format("%s (%s)", XLS_CHK_DELETEFILES, XLS_TXT_OWNCERT), 0x405, kRemoveSourceHybrid.WithDefault(true)}}},
        {XLS_TXT_BZN_WIPE, 0x8, "edit-delete-shred", config.bShredderEnabled, {
            {menu, 0x109, kShowShredder}}},
        {XLS_TXT_BZN_ZIP, 0x4, "archive-insert", config.bZipEnabled, {
            {menu, 0x111, kShowZip}}},
        {XLS_BTN_BZN_PASTE, 0x20, "edit-paste", config.bPasteEnabled, {
            {menu, 0x121, kShowPaste},
            {XLS_CHK_PASTE_ONLYCHANGED, 0x1021, kPasteOnlyChanged},
            {XLS_CHK_PASTE_ONLYNEWFILE, 0x2021, kPasteOnlyNew},
            {XLS_CHK_PASTE_DONTASK, 0x4021, kPasteWithoutAsking},
            {XLS_CHK_PASTE_WITHBACKUP, 0x8021, kPasteWithBackup}}},
        {XLS_BTN_BZN_FIND, 0x80, "edit-find", config.bFindEnabled, {
            {menu, 0x181, kShowFind}}},
        {XLS_BTN_BZN_DUPLIKATFINDER, 0x400000, "edit-copy", config.bDuplicateFinderModule, {
            {menu, 0x400101, kShowDuplicateFinder}}},
        {XLS_TXT_BZN_CLIENT_SECURITY, kClientSecurityGroup, "drive-removable-media", admin, {
            {XLS_CHK_DEACTIVATE_DRIVE_A_B, 0x80041, kBlockFloppyDrives},
            {XLS_CHK_DEACTIVATE_CDROM, 0x100041, kBlockCdRomDrives},
            {XLS_CHK_DEACTIVATE_USBDRIVE, 0x200041, kBlockUsbDrives}}},
    };
}

OptionTable LogonOptions(const TLSUserConfig& config)
{
    const bool vista = TLSSystem::IsVistaBased();
    return {
        AllowedTokens(config, kLogonSection, {
            {XLS_TXT_CARDTYPE_EXTMEM_USB, LogonNode::kKeyFileOnStick, std::nullopt},
            {XLS_TXT_CARDTYPE_EXTMEM_PC, LogonNode::kKeyFileOnPc, std::nullopt}}),
        {XLS_CHK_LOGON_BEHAVIOUR, 0x4, "system-lock-screen", true, {
            {XLS_CHK_QEXLOGON_ALLOW_ESC, LogonNode::kLogonCancel, kAllowLogonCancel},
            {XLS_CHK_QEXLOGON_ALLOW_ESC_LOCK, LogonNode::kLockCancel, kAllowLockCancel},
            {XLS_CHK_QEXLOGON_ALLOW_CREATE, 0x805, kDontAllowCreate},
            {XLS_CHK_QEXLOGON_EXT_SYMM_CHK, 0x40005, kExtCheckSymm, config.bAllowUsbStick},
            // This system's logon has no secure attention keys to require or skip.
            {XLS_CHK_QEXLOGON_JMPSASDLG, 0x1005, kSkipSecureAttention.WithDefault(TLSTools::GetWindowsOS() == 1), false},
            {XLS_CHK_QEXLOGON_DEACTSASDLG, 0x2005, kDisableSecureAttention, false},
            {XLS_CHK_QEXLOGON_GINACHAIN, 0x4005, kLogonChaining, !vista},
            {XLS_CHK_QEXLOGON_AUTOWRITE2CARD, 0x20000005, kAutoWriteToCard},
            {XLS_CHK_QEXLOGON_NEWLOGONDESIGN, 0x800000005, kNewLogonDesign.WithDefault(vista)}}},
        {XLS_CHK_LOGON_CERT_OPTIONS, 0x8, "view-certificate", !config.bLogonRestricted && config.bAllowCertCard, {
            {XLS_CHK_QEXLOGON_CRLCERTS, 0x8009, kLogonCheckRevocation},
            {XLS_CHK_QEXLOGON_EXT_PVK_CHK, 0x10009, kExtCheckPvk},
            {XLS_CHK_QEXLOGON_RESETMYSTORE, 0x20009, kResetMyStore.WithDefault(false)}}},
    };
}

OptionTable SsoOptions(const TLSUserConfig& config)
{
    return {
        AllowedTokens(config, kSSOAllowUsbStick.section, {
            {XLS_TXT_CARDTYPE_EXTMEM, 0x83, kSSOAllowUsbStick}}),
        {XLS_CHK_SSO_OTHER_SETTINGS, 0x2000000, "configure", true, {
            {XLS_CHK_SSO_ADMINMODE_FORUSER, 0x2200001, kSSOUserAdminMode},
            {XLS_CHK_SSO_ADMINMODE_CORWIN, 0x2400001, kSSOCorrectWindow},
            {XLS_CHK_SSO_WITHOUT_CARD, 0x2800001, kSSOWithoutCard},
            {XLS_CHK_SSO_USE_LOGON_CARD, 0x3000001, kSSOUseLogonCard}}},
    };
}

OptionTable MailOptions()
{
    return {
        {XLS_CHK_ROVIZEROR_SHOWTOOLBAR, 0x2, "configure-toolbars", true, {
            {XLS_CHK_ROVIZEROR_SHOW_SYMMENC, 0x23, kMailShowSymmEncrypt},
            {XLS_CHK_ROVIZEROR_SHOW_HYBENC, 0x7, kMailShowHybridEncrypt},
            {XLS_CHK_ROVIZEROR_SHOW_HYBSIG, 0xB, kMailShowSign},
            {XLS_CHK_ROVIZEROR_SHOW_HYBSME, 0x13, kMailShowSignAndEncrypt}}},
        {XLS_CHK_ROVIZEROR_OTHER_SETTING, 0x40, "configure", true, {
            {XLS_CHK_ROVIZEROR_OTHER_INSPMEN, 0xC1, kMailShowInspectorMenu}}},
    };
}

OptionTable SymmetricOptions(const TLSUserConfig& config)
{
    const bool rfidReader = TKorvexReg::IsRFIDCardReaderInstalled();
    return {
        {XLS_TXT_SETTINGS, 0x2, "auth-sim", true, {
            {XLS_CHK_ALLOW_CARD_USBSTICK, 0x83, kCryptAllowUsbStick.WithDefault(config.bAllowUsbStick)},
            {XLS_CHK_ALLOW_CARD_HYBRID, 0x13, kCryptAllowChipCard.WithDefault(config.bAllowAnyCard)},
            {XLS_CHK_ALLOW_CARD_SYMM, 0x43, kCryptAllowMemoryChip, config.bAllowMemoryCard && config.bMemoryCardTerminal},
            {XLS_CHK_ALLOW_CARD_CDROM, 0x103, kCryptAllowCdRom, config.bAllowCdRomCard},
            {XLS_CHK_ALLOW_CARD_RFID, 0xB, kCryptAllowRfid.WithDefault(rfidReader), config.bAllowRfidCard},
            {XLS_CHK_ALLOW_CARD_ACOS, 0x203, kCryptAllowAcos, config.bAllowAcosCard},
            {XLS_CHK_ALLOW_CARD_MIFARE, 0x403, kCryptAllowMifare, config.bAllowMifareCard},
            {XLS_CHK_ALLOW_CARD_DESFIRE, 0x803, kCryptAllowDesfire, config.bAllowDesfireCard}}},
    };
}

// clang-format on

} // namespace QEXPGUI
