#include "suite/cards.h"
#include "suite/settings/logon.h"
#include "suite/texts/cards.h"
#include "suite/texts/common.h"

namespace suite {
namespace {

constexpr char kChipIcon[] = "auth-sim";

constexpr CardTypeInfo kCardTypes[] = {
    {CardType::Certificate, "certificate", XLS_TXT_CARDTYPE_CERT, "view-certificate",
     "Certificate - CardType ist not allowed!"},
    {CardType::AnyChip, "chip", XLS_TXT_CARDTYPE_ANY, kChipIcon, "EC - CardType ist not allowed!"},
    {CardType::MemoryChip, "memory", XLS_TXT_CARDTYPE_MEMORY, "media-flash", "MEMORYCHIP - CardType ist not allowed!"},
    {CardType::UsbStick, "usb", XLS_TXT_CARDTYPE_EXTMEM, "drive-removable-media-usb",
     "MEMORYCARD - CardType ist not allowed!"},
    {CardType::CdRom, "cd", XLS_TXT_CARDTYPE_EXTCDROM, "media-optical", "CDROM - CardType ist not allowed!"},
    {CardType::Rfid, "", XLS_TXT_CARDTYPE_RFID, "network-wireless", "RFID - CardType ist not allowed!"},
    {CardType::Bluetooth, "", XLS_TXT_CARDTYPE_BLUETOOTH, "network-bluetooth", "BLUETOOTH - CardType ist not allowed!"},
    {CardType::Acos, "acos", XLS_TXT_CARDTYPE_ACOS, kChipIcon, "ACOS - CardType ist not allowed!"},
    {CardType::Mifare, "mifare", XLS_TXT_CARDTYPE_MIFARE, kChipIcon, "Mifare - CardType ist not allowed!"},
    {CardType::Desfire, "desfire", XLS_TXT_CARDTYPE_DESFIRE, kChipIcon, XLS_ERR_DESFIRE_NOT_ALLOWED},
    {CardType::Nto1, "nto1", XLS_TXT_CARDTYPE_NT1, kChipIcon, XLS_ERR_DESFIRE_NOT_ALLOWED},
    {CardType::Nto2, "nto2", XLS_TXT_CARDTYPE_NT2, kChipIcon, XLS_ERR_DESFIRE_NOT_ALLOWED},
};

constexpr TextSetting kDefaultCardReader{Hive::Machine, kLogonSection, "DEFAULT_CARDREADER", kAnyCardReader};

const CardTypeInfo* FindCardType(std::int64_t code)
{
    const auto found = std::ranges::find(kCardTypes, static_cast<CardType>(code), &CardTypeInfo::type);
    return found == std::end(kCardTypes) ? nullptr : found;
}

} // namespace

std::span<const CardTypeInfo> CardTypes()
{
    return kCardTypes;
}

const CardTypeInfo& InfoOf(CardType type)
{
    return *FindCardType(static_cast<int>(type));
}

const CardTypeInfo* CardTypeOfFileID(std::string_view fileID)
{
    return FindCardType(ParseNumber(fileID.substr(0, 2)).value_or(-1));
}

CardKinds CardKinds::ForLogon(TLSOwner* owner)
{
    const TLSUserConfig& config = owner->userConfig;
    return {.certificate = config.bAllowCertCard && Read(owner, kLogonAllowCertCard),
            .anyChip = config.bAllowAnyCard && Read(owner, kLogonAllowAnyCard),
            .memoryChip = config.bAllowMemoryCard && Read(owner, kLogonAllowMemoryChip),
            .usbStick = config.bAllowUsbStick && Read(owner, kLogonAllowUsbStick),
            .cdRom = config.bAllowCdRomCard && Read(owner, kLogonAllowCdRom),
            .rfid = config.bAllowRfidCard && Read(owner, kLogonAllowRfid),
            .bluetooth = config.bAllowBluetoothCard && Read(owner, kLogonAllowBluetooth),
            .acos = config.bAllowAcosCard && Read(owner, kLogonAllowAcos),
            .mifare = config.bAllowMifareCard && Read(owner, kLogonAllowMifare),
            .desfire = config.bAllowDesfireCard && Read(owner, kLogonAllowDesfire)};
}

CardKinds CardKinds::ForKeys(TLSOwner* owner)
{
    const bool chip = Read(owner, kCryptAllowChipCard);
    return {.certificate = chip,
            .anyChip = chip,
            .memoryChip = Read(owner, kCryptAllowMemoryChip),
            .usbStick = Read(owner, kCryptAllowUsbStick),
            .cdRom = Read(owner, kCryptAllowCdRom),
            .rfid = Read(owner, kCryptAllowRfid),
            .bluetooth = Read(owner, kCryptAllowBluetooth),
            .acos = Read(owner, kCryptAllowAcos),
            .mifare = Read(owner, kCryptAllowMifare),
            .desfire = Read(owner, kCryptAllowDesfire)};
}

bool CardKinds::Allows(CardType type) const
{
    switch (type) {
    case CardType::Certificate:
        return certificate;
    case CardType::AnyChip:
        return anyChip;
    case CardType::MemoryChip:
        return memoryChip;
    case CardType::UsbStick:
        return usbStick;
    case CardType::CdRom:
        return cdRom;
    case CardType::Rfid:
        return rfid;
    case CardType::Bluetooth:
        return bluetooth;
    case CardType::Acos:
        return acos;
    case CardType::Mifare:
        return mifare;
    case CardType::Desfire:
    case CardType::Nto1:
    case CardType::Nto2:
        return desfire;
    }
    return false;
}

bool CardKinds::AnySymmetric() const
{
    return anyChip || memoryChip || usbStick || cdRom || rfid || bluetooth || acos || mifare || desfire;
}

bool IsReadable(CardType type)
{
    return !InfoOf(type).keyword.empty();
}

std::string CardKinds::Describe() const
{
    // Every window asks with this one list, and names only what this system can read: a kind that no token file can
    // be is never asked for, whatever the settings allow.
    const std::pair<bool, const char*> devices[] = {
        {certificate, XLS_TXT_INSERTCERTCARD},
        {anyChip || acos || mifare || desfire, XLS_TXT_INSERTECCHIPCARD},
        {memoryChip, XLS_TXT_INSERTKVCHIPCARD},
        {usbStick, XLS_TXT_INSERTMEMCARD},
        {cdRom, XLS_TXT_INSERTCDROM},
        {rfid && IsReadable(CardType::Rfid), XLS_TXT_INSERTRFID},
        {bluetooth && IsReadable(CardType::Bluetooth), XLS_TXT_INSERTBLUETOOTH}};
    std::vector<std::string> texts;
    for (const auto& [allowed, text] : devices)
        if (allowed)
            texts.emplace_back(text);
    return Join(texts, ", ");
}

std::string TKorvexReg::GetDefaultCardReader(TLSOwner* owner)
{
    const std::string reader = Read(owner, kDefaultCardReader);
    return EqualsNoCase(reader, kAnyCardReader) ? "" : reader;
}

bool TKorvexReg::SetDefaultCardReader(TLSOwner* owner, std::string_view reader)
{
    return Write(owner, kDefaultCardReader, reader);
}

} // namespace suite
