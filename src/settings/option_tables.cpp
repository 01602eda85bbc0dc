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

// Every tree numbers its groups and options by bits of their own. The attributes are what the records of the trees
// carry to their readers, so a bit once given keeps its meaning.

/// The kinds of token, in the group that the logon and the single sign-on trees share.
namespace Token {
using LogonNode::kAllowedTokens;
inline constexpr std::uint64_t kCertificate = OptionIn(kAllowedTokens, Bit(4));
inline constexpr std::uint64_t kAny = OptionIn(kAllowedTokens, Bit(5));
inline constexpr std::uint64_t kMemoryChip = OptionIn(kAllowedTokens, Bit(6));
inline constexpr std::uint64_t kUsbStick = OptionIn(kAllowedTokens, Bit(7));
inline constexpr std::uint64_t kCdRom = OptionIn(kAllowedTokens, Bit(8));
inline constexpr std::uint64_t kRfid = OptionIn(kAllowedTokens, Bit(19));
inline constexpr std::uint64_t kBluetooth = OptionIn(kAllowedTokens, Bit(26));
inline constexpr std::uint64_t kAcos = OptionIn(kAllowedTokens, Bit(32));
inline constexpr std::uint64_t kMifare = OptionIn(kAllowedTokens, Bit(33));
inline constexpr std::uint64_t kDesfire = OptionIn(kAllowedTokens, Bit(34));
} // namespace Token

/// Why a kind of token cannot be allowed here: empty where this system reads it.
std::string_view Unreadable(CardType type)
{
    return IsReadable(type) ? std::string_view() : XLS_WHY_TOKEN_KIND_UNREADABLE;
}

/// Logon and single sign-on have the same kinds of token under the same value names, each in its own section.
/// They differ in how they offer USB sticks.
OptionGroup AllowedTokens(const TLSUserConfig& config, std::string_view section, std::vector<OptionNode> sticks)
{
    const auto in = [&](Option option) { return Option{option.hive, section, option.name, option.fallback}; };
    const bool unrestricted = !config.bLogonRestricted;
    std::vector<OptionNode> nodes{
        {XLS_TXT_CARDTYPE_CERT, Token::kCertificate, in(kLogonAllowCertCard), config.bAllowCertCard},
        {XLS_TXT_CARDTYPE_ANY, Token::kAny, in(kLogonAllowAnyCard), config.bAllowAnyCard && unrestricted},
        {XLS_TXT_CARDTYPE_MEMORY, Token::kMemoryChip, in(kLogonAllowMemoryChip),
         config.bAllowMemoryCard && config.bMemoryCardTerminal && unrestricted},
    };
    if (config.bAllowUsbStick)
        nodes.insert(nodes.end(), sticks.begin(), sticks.end());
    nodes.insert(nodes.end(),
                 {
                     {XLS_TXT_CARDTYPE_EXTCDROM, Token::kCdRom, in(kLogonAllowCdRom), config.bAllowCdRomCard},
                     {XLS_TXT_CARDTYPE_RFID, Token::kRfid,
                      in(kLogonAllowRfid).WithDefault(TKorvexReg::IsRFIDCardReaderInstalled()), config.bAllowRfidCard,
                      Unreadable(CardType::Rfid)},
                     {XLS_TXT_CARDTYPE_BLUETOOTH, Token::kBluetooth, in(kLogonAllowBluetooth),
                      config.bAllowBluetoothCard, Unreadable(CardType::Bluetooth)},
                     {XLS_TXT_CARDTYPE_ACOS, Token::kAcos, in(kLogonAllowAcos), config.bAllowAcosCard},
                     {XLS_TXT_CARDTYPE_MIFARE, Token::kMifare, in(kLogonAllowMifare), config.bAllowMifareCard},
                     {XLS_TXT_CARDTYPE_DESFIRE, Token::kDesfire, in(kLogonAllowDesfire), config.bAllowDesfireCard},
                 });
    return {XLS_CHK_LOGON_ALLOWED_DEVICE, Token::kAllowedTokens, "auth-sim", true, std::move(nodes)};
}

/// The bits of the file manager menu's options within their groups.
namespace Explorer {
inline constexpr std::uint64_t kSymmetric = Bit(1), kHybrid = Bit(2), kShredder = Bit(3), kZip = Bit(4),
                               kPaste = Bit(5), kFind = Bit(7), kDuplicates = Bit(22);
inline constexpr std::uint64_t kMenu = Bit(8), kAssistant = Bit(9), kRemoveSource = Bit(10);
} // namespace Explorer

} // namespace

// clang-format off

OptionTable ExplorerOptions(const TLSUserConfig& config, bool admin)
{
    using namespace Explorer;
    const char* menu = XLS_CHK_SHOW_EXPLORERMENU;
    return {
        {XLS_BTN_BZN_SYMMCRYPT, kSymmetric, "document-encrypt", true, {
            {menu, OptionIn(kSymmetric, kMenu), kShowSymmCrypt},
            {XLS_CHK_SHOWCRYPTASSISTENT, OptionIn(kSymmetric, kAssistant), kShowSymmCryptAssistant, config.bCryptAssistant},
            {XLS_CHK_DELETEFILES, OptionIn(kSymmetric, kRemoveSource), kRemoveSourceSymm.WithDefault(true)}}},
        {XLS_BTN_BZN_HYBRIDCRYPT, kHybrid, "view-certificate", true, {
            {menu, OptionIn(kHybrid, kMenu), kShowHybridCrypt},
            {XLS_CHK_SHOWCRYPTASSISTENT, OptionIn(kHybrid, kAssistant), kShowHybridCryptAssistant, config.bCryptAssistant},
            {Format("%s (%s)", XLS_CHK_DELETEFILES, XLS_TXT_OWNCERT), OptionIn(kHybrid, kRemoveSource),
             kRemoveSourceHybrid.WithDefault(true)}}},
        {XLS_TXT_BZN_WIPE, kShredder, "edit-delete-shred", config.bShredderEnabled, {
            {menu, OptionIn(kShredder, kMenu), kShowShredder}}},
        // The heading of this group has always carried the hybrid group's bit; its option carries the ZIP bit.
        {XLS_TXT_BZN_ZIP, kHybrid, "archive-insert", config.bZipEnabled, {
            {menu, OptionIn(kZip, kMenu), kShowZip}}},
        {XLS_BTN_BZN_PASTE, kPaste, "edit-paste", config.bPasteEnabled, {
            {menu, OptionIn(kPaste, kMenu), kShowPaste},
            {XLS_CHK_PASTE_ONLYCHANGED, OptionIn(kPaste, Bit(12)), kPasteOnlyChanged},
            {XLS_CHK_PASTE_ONLYNEWFILE, OptionIn(kPaste, Bit(13)), kPasteOnlyNew},
            {XLS_CHK_PASTE_DONTASK, OptionIn(kPaste, Bit(14)), kPasteWithoutAsking},
            {XLS_CHK_PASTE_WITHBACKUP, OptionIn(kPaste, Bit(15)), kPasteWithBackup}}},
        {XLS_BTN_BZN_FIND, kFind, "edit-find", config.bFindEnabled, {
            {menu, OptionIn(kFind, kMenu), kShowFind}}},
        {XLS_BTN_BZN_DUPLIKATFINDER, kDuplicates, "edit-copy", config.bDuplicateFinderModule, {
            {menu, OptionIn(kDuplicates, kMenu), kShowDuplicateFinder}}},
        {XLS_TXT_BZN_CLIENT_SECURITY, kClientSecurityGroup, "drive-removable-media", admin, {
            {XLS_CHK_DEACTIVATE_DRIVE_A_B, OptionIn(kClientSecurityGroup, Bit(19)), kBlockFloppyDrives},
            {XLS_CHK_DEACTIVATE_CDROM, OptionIn(kClientSecurityGroup, Bit(20)), kBlockCdRomDrives},
            {XLS_CHK_DEACTIVATE_USBDRIVE, OptionIn(kClientSecurityGroup, Bit(21)), kBlockUsbDrives}}},
    };
}

OptionTable LogonOptions(const TLSUserConfig& config)
{
    using namespace LogonNode;
    constexpr std::uint64_t kCertificates = Bit(3);
    const bool vista = TLSSystem::IsVistaBased();
    return {
        AllowedTokens(config, kLogonSection, {
            {XLS_TXT_CARDTYPE_EXTMEM_USB, kKeyFileOnStick, std::nullopt},
            {XLS_TXT_CARDTYPE_EXTMEM_PC, kKeyFileOnPc, std::nullopt}}),
        {XLS_CHK_LOGON_BEHAVIOUR, kBehaviour, "system-lock-screen", true, {
            {XLS_CHK_QEXLOGON_ALLOW_ESC, kLogonCancel, kAllowLogonCancel},
            {XLS_CHK_QEXLOGON_ALLOW_ESC_LOCK, kLockCancel, kAllowLockCancel},
            {XLS_CHK_QEXLOGON_ALLOW_CREATE, OptionIn(kBehaviour, Bit(11)), kDontAllowCreate},
            {XLS_CHK_QEXLOGON_EXT_SYMM_CHK, OptionIn(kBehaviour, Bit(18)), kExtCheckSymm, config.bAllowUsbStick},
            // This system's logon has no secure attention keys to require or skip.
            {XLS_CHK_QEXLOGON_JMPSASDLG, OptionIn(kBehaviour, Bit(12)),
             kSkipSecureAttention.WithDefault(TLSTools::GetWindowsOS() == 1), false},
            {XLS_CHK_QEXLOGON_DEACTSASDLG, OptionIn(kBehaviour, Bit(13)), kDisableSecureAttention, false},
            {XLS_CHK_QEXLOGON_GINACHAIN, OptionIn(kBehaviour, Bit(14)), kLogonChaining, !vista},
            {XLS_CHK_QEXLOGON_AUTOWRITE2CARD, OptionIn(kBehaviour, Bit(29)), kAutoWriteToCard},
            {XLS_CHK_QEXLOGON_NEWLOGONDESIGN, OptionIn(kBehaviour, Bit(35)), kNewLogonDesign.WithDefault(vista)}}},
        {XLS_CHK_LOGON_CERT_OPTIONS, kCertificates, "view-certificate", !config.bLogonRestricted && config.bAllowCertCard, {
            {XLS_CHK_QEXLOGON_CRLCERTS, OptionIn(kCertificates, Bit(15)), kLogonCheckRevocation},
            {XLS_CHK_QEXLOGON_EXT_PVK_CHK, OptionIn(kCertificates, Bit(16)), kExtCheckPvk},
            {XLS_CHK_QEXLOGON_RESETMYSTORE, OptionIn(kCertificates, Bit(17)), kResetMyStore.WithDefault(false)}}},
    };
}

OptionTable SsoOptions(const TLSUserConfig& config)
{
    constexpr std::uint64_t kOther = Bit(25);
    return {
        AllowedTokens(config, kSSOAllowUsbStick.section, {
            {XLS_TXT_CARDTYPE_EXTMEM, Token::kUsbStick, kSSOAllowUsbStick}}),
        {XLS_CHK_SSO_OTHER_SETTINGS, kOther, "configure", true, {
            {XLS_CHK_SSO_ADMINMODE_FORUSER, OptionIn(kOther, Bit(21)), kSSOUserAdminMode},
            {XLS_CHK_SSO_ADMINMODE_CORWIN, OptionIn(kOther, Bit(22)), kSSOCorrectWindow},
            {XLS_CHK_SSO_WITHOUT_CARD, OptionIn(kOther, Bit(23)), kSSOWithoutCard},
            {XLS_CHK_SSO_USE_LOGON_CARD, OptionIn(kOther, Bit(24)), kSSOUseLogonCard}}},
    };
}

OptionTable MailOptions()
{
    constexpr std::uint64_t kToolbar = Bit(1), kOther = Bit(6);
    return {
        {XLS_CHK_ROVIZEROR_SHOWTOOLBAR, kToolbar, "configure-toolbars", true, {
            {XLS_CHK_ROVIZEROR_SHOW_SYMMENC, OptionIn(kToolbar, Bit(5)), kMailShowSymmEncrypt},
            {XLS_CHK_ROVIZEROR_SHOW_HYBENC, OptionIn(kToolbar, Bit(2)), kMailShowHybridEncrypt},
            {XLS_CHK_ROVIZEROR_SHOW_HYBSIG, OptionIn(kToolbar, Bit(3)), kMailShowSign},
            {XLS_CHK_ROVIZEROR_SHOW_HYBSME, OptionIn(kToolbar, Bit(4)), kMailShowSignAndEncrypt}}},
        {XLS_CHK_ROVIZEROR_OTHER_SETTING, kOther, "configure", true, {
            {XLS_CHK_ROVIZEROR_OTHER_INSPMEN, OptionIn(kOther, Bit(7)), kMailShowInspectorMenu}}},
    };
}

OptionTable SymmetricOptions(const TLSUserConfig& config)
{
    constexpr std::uint64_t kTokens = Bit(1);
    const auto token = [](int bit) { return OptionIn(kTokens, Bit(bit)); };
    const bool rfidReader = TKorvexReg::IsRFIDCardReaderInstalled();
    return {
        {XLS_TXT_SETTINGS, kTokens, "auth-sim", true, {
            {XLS_CHK_ALLOW_CARD_USBSTICK, token(7), kCryptAllowUsbStick.WithDefault(config.bAllowUsbStick)},
            {XLS_CHK_ALLOW_CARD_HYBRID, token(4), kCryptAllowChipCard.WithDefault(config.bAllowAnyCard)},
            {XLS_CHK_ALLOW_CARD_SYMM, token(6), kCryptAllowMemoryChip, config.bAllowMemoryCard && config.bMemoryCardTerminal},
            {XLS_CHK_ALLOW_CARD_CDROM, token(8), kCryptAllowCdRom, config.bAllowCdRomCard},
            {XLS_CHK_ALLOW_CARD_RFID, token(3), kCryptAllowRfid.WithDefault(rfidReader), config.bAllowRfidCard,
             Unreadable(CardType::Rfid)},
            {XLS_CHK_ALLOW_CARD_ACOS, token(9), kCryptAllowAcos, config.bAllowAcosCard},
            {XLS_CHK_ALLOW_CARD_MIFARE, token(10), kCryptAllowMifare, config.bAllowMifareCard},
            {XLS_CHK_ALLOW_CARD_DESFIRE, token(11), kCryptAllowDesfire, config.bAllowDesfireCard}}},
    };
}

// clang-format on

} // namespace QEXPGUI
