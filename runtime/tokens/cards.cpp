#include "suite/cards.h"

#include "runtime/tokens/token_file.h"
#include "suite/loader.h"
#include "suite/locks.h"
#include "suite/machine.h"
#include "suite/settings/logon.h"
#include "suite/texts/cards.h"

using runtime::TokenFile;

namespace suite {
namespace {

constexpr std::size_t kATRBytes = 24;
constexpr std::size_t kResponseLength = 256;

struct Reader {
    std::string name;
    fs::path folder;
    bool isDrive = false;
};

std::vector<Reader> ReadersFor(const CardKinds& kinds)
{
    std::vector<Reader> readers;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(SuiteFolder("readers"), ignored))
        if (entry.is_directory(ignored))
            readers.push_back({entry.path().filename(), entry.path()});
    std::ranges::sort(readers, {}, &Reader::name);

    for (const Drive& drive : Machine::Current().drives)
        if ((drive.kind == DriveKind::Removable && kinds.usbStick) || (drive.kind == DriveKind::CdRom && kinds.cdRom))
            readers.push_back({Format("%s (%s:)", kDriveReaderMark, std::string(1, drive.letter)), drive.folder, true});
    return readers;
}

std::optional<Card> CardIn(const Reader& reader)
{
    if (!TLSFile::FileExists(reader.folder / kTokenFileName))
        return std::nullopt;
    TLSOwner prober; // A probe leaves no error behind; reading the card does.
    const TokenFile token = TokenFile::Read(&prober, reader.folder).value_or(TokenFile());
    return Card{token.type, token.atr, reader.name, reader.folder, reader.isDrive, token.customData};
}

/// Stable for a card, and no secret.
std::string ResponseOf(const Card& card)
{
    const std::string hex = ToHex(card.atr);
    std::string response = hex;
    for (std::size_t copies = kResponseLength / hex.size(); copies > 0; --copies)
        response += hex;
    return response;
}

} // namespace

std::vector<std::string> TLSSCard::GetAllReader() const
{
    std::vector<std::string> names;
    for (Reader& reader : ReadersFor(m_allowed))
        names.push_back(std::move(reader.name));
    return names;
}

bool TLSSCard::Accepts(const Card& card) const
{
    return !card.atr.empty() && m_allowed.Allows(card.type);
}

bool TLSSCard::IsListed(const Card& card) const
{
    return m_allowedATRs.empty() ||
           std::ranges::any_of(m_allowedATRs, [&](auto& atr) { return EqualsNoCase(atr, ToHex(card.atr)); });
}

bool TLSSCard::IsSCardPresent(std::string_view reader)
{
    const bool anyReader = reader.empty() || EqualsNoCase(reader, kAnyCardReader);
    m_current.reset();
    for (const Reader& candidate : ReadersFor(m_allowed)) {
        auto card = anyReader || EqualsNoCase(reader, candidate.name) ? CardIn(candidate) : std::nullopt;
        if (card && IsListed(*card) && (!m_current || (!Accepts(*m_current) && Accepts(*card))))
            m_current = std::move(card);
    }
    return m_current.has_value();
}

std::vector<std::string> TLSSCard::GetReadersWithCard() const
{
    std::vector<std::string> names;
    for (Reader& candidate : ReadersFor(m_allowed))
        if (const auto card = CardIn(candidate); card && IsListed(*card))
            names.push_back(std::move(candidate.name));
    return names;
}

bool TLSSCard::IsStillPresent() const
{
    const auto card = m_current ? CardIn({m_current->reader, m_current->folder}) : std::nullopt;
    return card && card->atr == m_current->atr;
}

std::optional<CardPassword> TLSSCard::GetSCardPassword(bool bNew, const Secret& prePassword) const
{
    const auto refuse = [this](std::string_view reason) { return Fail(m_owner, reason), std::nullopt; };
    if (!IsStillPresent())
        return refuse("The card or token has been removed.");
    auto token = TokenFile::Read(m_owner, m_current->folder);
    if (!token)
        return std::nullopt;
    if (token->atr != m_current->atr)
        return refuse("The card or token has been exchanged.");
    if (!m_allowed.Allows(token->type))
        return refuse(InfoOf(token->type).refusal);

    if (token->secret.Empty()) {
        if (!bNew)
            return refuse("The card or token is blank.");
        token->MakeSecret();
        if (!token->Write(m_owner, m_current->folder, Existing::Replace))
            return std::nullopt;
    }
    std::string response = ResponseOf(*m_current);
    return CardPassword{token->Password(prePassword), std::move(response)};
}

bool TKeyMgmt::CheckAndAskForOtherReader(TLSOwner* owner, std::string& reader, const TLSSCard& card, bool& abort)
{
    abort = false;
    if (!reader.empty() && !EqualsNoCase(reader, kAnyCardReader))
        return true;
    std::vector<std::string> readers = card.GetReadersWithCard();
    if (readers.size() < 2)
        return true;

    std::string question = XLS_ASK_CHOOSE_CARDREADER;
    for (;;) {
        std::vector<tag_TLSLngFil> entries(readers.size());
        for (std::size_t index = 0; index < readers.size(); ++index)
            if (!CopyWhole(entries[index].szText, readers[index]))
                return FailSystem(owner, readers[index], ENAMETOOLONG);
        tag_TLSLngFil chosen;
        const bool answered = TKorvexDyn::DYN_DoInputDlgListView(
            owner, entries.data(), static_cast<DWORD>(entries.size()), chosen.szText, &abort, nullptr,
            entries.front().szText, question.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
        // The answer must be one of the readers offered: a reader of another name would never hold the card.
        const std::string_view answer = chosen.szText;
        if (!answered || abort || std::ranges::find(readers, answer) == readers.end())
            return abort = true, FailCancelled(owner);

        // The question may have stood open while the token was pulled. Whatever else is left in must not take its
        // place unasked: the user chose a reader, not any token.
        readers = card.GetReadersWithCard();
        if (std::ranges::find(readers, answer) != readers.end())
            return reader = answer, true;
        if (readers.empty())
            return true;
        question = Format(XLS_ASK_CHOOSE_CARDREADER_AGAIN, answer);
    }
}

fs::path ReaderFolder(std::string_view reader)
{
    return SuiteFolder("readers") / reader;
}

bool CreateToken(TLSOwner* owner, const fs::path& folder, CardType type)
{
    if (InfoOf(type).keyword.empty())
        return FailNotAvailable(owner, InfoOf(type).text);
    TokenFile token{type, std::string(RandomBytes(kATRBytes).View())};
    token.MakeSecret();
    return TLSFile::CreateDir(owner, folder) && token.Write(owner, folder, Existing::Keep);
}

bool TKeyMgmt::ResetAndCreateSmartCardKeyFile(TLSOwner* owner)
{
    const GlobalLock lock = TLSSystem::SetGlobalSemaLock(kCardLock, 2s);
    if (!lock)
        return FailSystem(owner, XLS_TXT_THE_CARD_READER, EBUSY);
    TLSSCard card(owner, {.acos = true, .desfire = true});
    if (!card.IsSCardPresent(TKorvexReg::GetDefaultCardReader(owner)) || !card.Allowed().Allows(card.Current()->type))
        return Fail(owner, XLS_ERR_NO_KEY_CARD);
    if (card.GetSCardPassword())
        return Fail(owner, XLS_ERR_CARD_HAS_KEY);
    return card.GetSCardPassword(true).has_value();
}

} // namespace suite
