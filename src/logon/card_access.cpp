#include "logon/card_access.h"

#include "platform/widget_thread.h"
#include "suite/loader.h"
#include "suite/locks.h"
#include "suite/messages.h"
#include "suite/scope.h"
#include "suite/settings/logon.h"
#include "suite/texts/cards.h"
#include "suite/texts/logon.h"

namespace QEXPGUI {
namespace {

constexpr Milliseconds kBetweenProbes = 250ms;
constexpr Milliseconds kBeforeSecondRead = 500ms;

} // namespace

CardAccess::CardAccess(TLSOwner* owner, CardKinds allowed, std::string reader, Milliseconds probePatience)
    : m_owner(owner), m_card(owner, allowed), m_reader(std::move(reader)), m_probePatience(probePatience)
{
}

std::string CardAccess::Prompt(std::string_view withoutDevices) const
{
    const std::string devices = m_card.Allowed().Describe();
    return devices.empty() ? std::string(withoutDevices) : devices + "...";
}

bool CardAccess::Exclusively(const std::function<bool()>& use, Milliseconds patience)
{
    // Before the lock is taken: pumping can open a dialog, and the lock is never held across one.
    PumpUntil([end = Clock::Now() + patience] {
        return !TLSSystem::IsGlobalSemaLock(kSsoReaderLock) || Clock::Now() >= end;
    });
    const GlobalLock lock = TLSSystem::SetGlobalSemaLock(kCardLock, 50ms);
    return lock ? use() : FailSystem(m_owner, XLS_TXT_THE_CARD_READER, EBUSY);
}

bool CardAccess::IsCardPresent()
{
    const bool present = Exclusively([this] { return m_card.IsSCardPresent(ReaderInUse()); }, m_probePatience);
    ClearLSError(m_owner);
    return present;
}

CardAccess::Found CardAccess::FindCard()
{
    if (!m_chosenReader.empty() && IsCardPresent())
        return Found::Card;
    m_chosenReader.clear();
    if (!IsCardPresent())
        return Found::Nothing;
    if (!m_reader.empty() && !EqualsNoCase(m_reader, kAnyCardReader))
        return Found::Card;

    // Which card a probe of all readers takes is no choice for the user to guess. The question comes without the
    // reader's lock, which is never held across a dialog.
    bool abort = false;
    if (!TKeyMgmt::CheckAndAskForOtherReader(m_owner, m_chosenReader, m_card, abort)) {
        ClearLSError(m_owner);
        return Found::Declined;
    }
    return IsCardPresent() ? Found::Card : Found::Nothing;
}

bool CardAccess::DoWaitForSmartCard(const std::function<bool()>& stopped)
{
    while (!stopped()) {
        if (const Found found = FindCard(); found != Found::Nothing)
            return found == Found::Card;
        if (!m_owner->sUnattendedJob.empty())
            break;
        PumpUntil([&, end = Clock::Now() + kBetweenProbes] { return stopped() || Clock::Now() >= end; });
    }
    return false;
}

std::optional<CardPassword> CardAccess::GetSCardPassword(bool bNew, const Secret& prePassword)
{
    std::optional<CardPassword> read;
    const auto attempt = [&] { return (read = m_card.GetSCardPassword(bNew, prePassword)).has_value(); };
    if (Exclusively(attempt))
        return read;
    PumpFor(kBeforeSecondRead);
    if (Exclusively(attempt))
        ClearLSError(m_owner);
    else
        AddDefError(m_owner, XLS_INFO_BAD_SMARTCARD);
    return read;
}

std::string InsertPromptFor(std::string_view imageName)
{
    return imageName.empty() ? XLS_TXT_INSERTSMARTCARD : Format(XLS_TXT_INSERTSMARTCARD2, imageName);
}

bool AskForVavuraVU(TLSOwner* owner, std::string_view imageName, std::size_t bufferSize, Secret& text)
{
    if (bufferSize == 0)
        return false;
    // A recovery text has no O and no I; whoever typed one has misread a digit.
    Secret buffer(text.View());
    buffer.Resize(bufferSize - 1);
    for (char& letter : std::span(buffer.Data(), buffer.Size()))
        letter = letter == 'o' || letter == 'O' ? '0' : letter == 'i' || letter == 'I' ? '1' : letter;

    bool abort = false;
    const bool entered = TKorvexDyn::DYN_DoInputPassword(owner, buffer.Data(), static_cast<DWORD>(bufferSize), &abort,
                                                         std::string(imageName).c_str(), nullptr, nullptr, false) &&
                         !abort && *buffer.CStr();
    if (entered)
        text = Secret(buffer.CStr());
    ClearLSError(owner);
    return entered;
}

void ShowVavuraVU(TLSOwner* owner, const Secret& text, std::string_view remark)
{
    const ScopedValue copied(owner->bMessageToClipboard, true);
    std::string notice = Format(XLS_INFO_VAVURAVU, text.View());
    const Finally wipe([&] { explicit_bzero(notice.data(), notice.size()); });
    if (!remark.empty())
        notice += Format("\n\n%s", remark);
    TLSError::StdHinweisMsg(owner, notice);
}

} // namespace QEXPGUI
