#pragma once

#include "logon/card_panel.h"

namespace QEXPGUI {

/// Waits for a card, reads its password into the caller's buffer and closes by itself. The user may type the recovery
/// text instead, or switch the suite to passwords.
class GUIDlgDoSmartCard : public Form {
public:
    GUIDlgDoSmartCard(TLSOwner* pLSOwner, std::span<char> password, bool bNew, bool* pbAbort,
                      std::string_view imageName);

private:
    enum class Interruption { None, Cancel, VavuraVU, Switch };

    bool DoZEZSmartCard();
    /// The outcome when the wait has ended without a card.
    bool WithoutCard();
    void EnterVavuraVU();
    void SwitchToPasswords();

    void OnShown() override;
    void OnCancel() override;
    void OnClosed() override { SetIfGiven(m_pbAbort, m_bGlobalAbort); }
    void OnMsgApp(const Message& message) override { m_panel->OnMessage(message); }

    const std::span<char> m_password;
    const bool m_bNew;
    bool* const m_pbAbort;
    const std::string m_imageName;
    const bool m_bVavuraVU = !m_bNew && m_UserConfig.bRecoveryTextAllowed;
    Interruption m_interruption = Interruption::None;
    CardAccess m_cards;

    CardPanel* const m_panel = new CardPanel(m_pLSOwner);
    QPushButton* const btnVavuraVU = NewVavuraVUButton();
    QPushButton* const btnCancel = NewButton("btnCancel", XLS_BTN_CANCEL, "dialog-cancel");
};

} // namespace QEXPGUI
