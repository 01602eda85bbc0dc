#pragma once

#include "logon/card_panel.h"
#include "safe/password_form.h"

namespace QEXPGUI {

/// The credential chooser's page for a card or token. It polls only between `Start` and `Stop`.
class TokenPage {
public:
    /// Runs work that pumps events as the form's busy work, which a close waits for.
    using Guard = std::function<bool(std::string_view name, const Handler& work)>;

    /// A password has come. `needsConfirmation`: the user might still prefer the recovery text.
    std::function<void(bool needsConfirmation)> onPassword;
    /// The user has declined to choose among the readers that hold a token, and the page has stopped waiting.
    Handler onDeclined;

    TokenPage(Form& form, Guard whileBusy, const PasswordRequest& request, bool bNew);

    QLayout* Layout() { return Column({m_panel, Row({Stretch, btnVavuraVU})}); }
    void Start();
    void Stop();
    void OnMessage(const Message& message) { m_panel->OnMessage(message); }

    /// Empty until a card has been read or a recovery text typed.
    const Secret& Password() const { return m_password; }

private:
    void Poll();
    void Decline();
    /// False while the time runs in which a card that was there from the start can still be swapped.
    bool IsCountdownOver();
    void ReadCard();
    void EnterVavuraVU();

    Form& m_form;
    const Guard m_whileBusy;
    TLSOwner* const m_owner = m_form.Owner();
    const PasswordRequest& m_request;
    const bool m_bNew;
    const bool m_bVavuraVU = !m_bNew && m_form.Config().bRecoveryTextAllowed;
    std::optional<CardAccess> m_cards;
    Secret m_password;
    Milliseconds m_countdownEnd{};
    bool m_active = false;

    CardPanel* const m_panel = new CardPanel(m_owner, "lblSymmTokenInfo");
    QPushButton* const btnVavuraVU = NewVavuraVUButton();
    Timer tmrStartSymmToken{500ms, [this] { Poll(); }};
};

} // namespace QEXPGUI
