#pragma once

#include "suite/files.h"

// A token is the file "qexp.token". It is plugged in while it lies in a folder of readers/, or at the top of a
// removable drive or a CD. Hardware readers, memory-card terminals, RFID and Bluetooth are absent on this system.

namespace suite {

/// The value is the card code, with which a key file's name starts.
enum class CardType {
    Certificate = 0,
    AnyChip = 1,
    MemoryChip = 3,
    UsbStick = 4,
    CdRom = 5,
    Rfid = 6,
    Bluetooth = 7,
    Acos = 11,
    Mifare = 12,
    Desfire = 13,
    Nto1 = 14,
    Nto2 = 15,
};

struct CardTypeInfo {
    CardType type;
    std::string_view keyword; ///< In a token file.
    std::string_view text;
    std::string_view icon;
    std::string_view refusal; ///< For a card of a kind that is switched off.
};

std::span<const CardTypeInfo> CardTypes();
/// Whether a token of this kind can exist here. RFID and Bluetooth tokens cannot.
bool IsReadable(CardType type);
const CardTypeInfo& InfoOf(CardType type);
/// By the first two characters of a key file's name; null for an unknown code.
const CardTypeInfo* CardTypeOfFileID(std::string_view fileID);

/// The kinds of token that a purpose accepts.
struct CardKinds {
    bool certificate = false;
    bool anyChip = false;
    bool memoryChip = false;
    bool usbStick = false;
    bool cdRom = false;
    bool rfid = false;
    bool bluetooth = false;
    bool acos = false;
    bool mifare = false;
    bool desfire = false;

    static constexpr CardKinds All() { return {true, true, true, true, true, true, true, true, true, true}; }
    /// By the configuration and the logon settings.
    static CardKinds ForLogon(TLSOwner* owner);
    /// For the keys of files, drives and safes.
    static CardKinds ForKeys(TLSOwner* owner);

    bool Allows(CardType type) const;
    /// Some kind that holds a password rather than a certificate.
    bool AnySymmetric() const;
    /// "Smart card, Chip card, USB stick": what to present, of the kinds that this system reads.
    std::string Describe() const;
};

struct Card {
    CardType type = CardType::AnyChip;
    std::string atr; ///< Raw bytes, unique to the token. Empty for a token that is damaged.
    std::string reader;
    fs::path folder;
    bool onDrive = false;
    std::string customData; ///< An NTO card may bring the name of its own key file.
};

/// What is read from a token.
struct CardPassword {
    Secret password;
    std::string response; ///< The card's public data.
};

/// Held around one probe or one read, never across a dialog.
inline constexpr char kCardLock[] = "~$SCARD.LCK";
/// Held by single sign-on while it reads a card.
inline constexpr char kSsoReaderLock[] = "~$SSOCR.LCK";

class TLSSCard {
public:
    explicit TLSSCard(TLSOwner* owner, CardKinds allowed = CardKinds::All()) : m_owner(owner), m_allowed(allowed) {}

    void SetAllowedCardType(CardKinds allowed) { m_allowed = allowed; }
    const CardKinds& Allowed() const { return m_allowed; }
    /// In hex. Without any, every card is allowed.
    void SetAllowedCardATR(std::vector<std::string> atrs) { m_allowedATRs = std::move(atrs); }

    /// The readers and drives that can take one of the allowed kinds.
    std::vector<std::string> GetAllReader() const;

    /// Looks into that reader, or into all for none, and makes what it finds the current card. A good card of an
    /// allowed kind goes before others, which are found too: reading them then says what is wrong.
    bool IsSCardPresent(std::string_view reader = {});
    /// The readers and drives that hold a card which a probe of all would find, in the order of the probe.
    std::vector<std::string> GetReadersWithCard() const;
    /// The current card has not been pulled or swapped.
    bool IsStillPresent() const;
    const std::optional<Card>& Current() const { return m_current; }
    /// Empty without a current card.
    std::string GetCurrentReaderName() const { return m_current ? m_current->reader : ""; }
    std::string GetCurrentATRString() const { return m_current ? ToHex(m_current->atr) : ""; }

    /// The current card's password: upper-case hex. A pre-password gives another password for each of its values.
    /// `bNew` gives a blank card its secret; an existing one is always kept.
    std::optional<CardPassword> GetSCardPassword(bool bNew = false, const Secret& prePassword = {}) const;

private:
    bool Accepts(const Card& card) const;
    bool IsListed(const Card& card) const;

    TLSOwner* m_owner;
    CardKinds m_allowed;
    std::vector<std::string> m_allowedATRs;
    std::optional<Card> m_current;
};

inline constexpr char kTokenFileName[] = "qexp.token";
/// In the reader name of every drive.
inline constexpr char kDriveReaderMark[] = "TOKENSECOBJ";

/// The folder of the reader with this name.
fs::path ReaderFolder(std::string_view reader);
/// Puts a new token with a random ATR and secret into a folder. It never replaces one.
bool CreateToken(TLSOwner* owner, const fs::path& folder, CardType type);

namespace TKeyMgmt {
/// Gives the blank ACOS or DESFire card in a reader its key. A card that has one keeps it, which is a failure.
bool ResetAndCreateSmartCardKeyFile(TLSOwner* owner);
/// Where `reader` names none and cards lie in several readers, lets the user choose one of them, which `reader` then
/// names. Without a choice to make it does nothing; a cancel sets `abort` and is a failure. A reader whose card has
/// been pulled while the question stood open is not taken: the question comes again, for the readers that still
/// hold one, and with none left `reader` stays empty.
bool CheckAndAskForOtherReader(TLSOwner* owner, std::string& reader, const TLSSCard& card, bool& abort);
} // namespace TKeyMgmt

namespace TKorvexReg {
/// For logon and single sign-on. Empty when any reader will do.
std::string GetDefaultCardReader(TLSOwner* owner);
bool SetDefaultCardReader(TLSOwner* owner, std::string_view reader);

constexpr bool IsRFIDCardReaderInstalled()
{
    return false;
}
} // namespace TKorvexReg

} // namespace suite
