#pragma once

#include "suite/cards.h"
#include "suite/clock.h"

namespace QEXPGUI {

/// Where a window tells what it is doing with a card.
class CardDisplay {
public:
    enum class Stage { Idle, Waiting, Working };

    virtual void SetStart(std::string_view text, Stage stage) = 0;
    virtual void SetInfo(std::string_view text) = 0;

protected:
    ~CardDisplay() = default;
};

inline constexpr char kNoDevicePrompt[] = "Waiting for access card...";

/// How long a probe or a read gives way to the single sign-on side while that holds the reader. The logon window,
/// which probes without end, waits less before each probe than the dialogs that ask for one key.
inline constexpr Milliseconds kLogonProbePatience = 1250ms;
inline constexpr Milliseconds kReadPatience = 2s;

/// Finds and reads a card while the windows stay alive, taking turns with the suite's other programs.
class CardAccess {
public:
    /// An empty `reader` means any.
    CardAccess(TLSOwner* owner, CardKinds allowed, std::string reader,
               Milliseconds probePatience = kLogonProbePatience);

    TLSSCard& Reader() { return m_card; }
    const std::optional<Card>& Current() const { return m_card.Current(); }
    /// What to present: "Chip card, USB stick...". `withoutDevices` stands when the settings allow none.
    std::string Prompt(std::string_view withoutDevices = kNoDevicePrompt) const;

    /// One probe, of the reader that was set or chosen. A reader that another program holds counts as empty.
    bool IsCardPresent();
    enum class Found { Nothing, Card, Declined };
    /// A probe that makes the card found the current one. Without a reader set, cards in several readers let the user
    /// choose one, which is probed from then on while it holds its card. Whoever declines to choose wants none of them.
    Found FindCard();
    /// Finds a card, until there is one, the user declines to choose a reader, or `stopped` says so. For an unattended
    /// owner it probes only once.
    bool DoWaitForSmartCard(const std::function<bool()>& stopped);
    /// Reads the card that was found, and tries once more after a failure.
    std::optional<CardPassword> GetSCardPassword(bool bNew, const Secret& prePassword = {});
    /// Runs `use` as the reader's only user.
    bool Exclusively(const std::function<bool()>& use, Milliseconds patience = kReadPatience);

private:
    const std::string& ReaderInUse() const { return m_chosenReader.empty() ? m_reader : m_chosenReader; }

    TLSOwner* m_owner;
    TLSSCard m_card;
    std::string m_reader;
    std::string m_chosenReader;
    Milliseconds m_probePatience;
};

/// "Please insert…", with the object's name when it has one.
std::string InsertPromptFor(std::string_view imageName);

/// Asks for a recovery text. `text` is the last one, and changes only when the user has entered another.
bool AskForVavuraVU(TLSOwner* owner, std::string_view imageName, std::size_t bufferSize, Secret& text);
/// Shows a recovery text; the notice also puts it on the clipboard.
void ShowVavuraVU(TLSOwner* owner, const Secret& text, std::string_view remark = {});

} // namespace QEXPGUI
