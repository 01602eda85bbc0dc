#include "logon/card_key_dialog.h"

#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/passwords.h"
#include "suite/settings/logon.h"
#include "suite/tags.h"
#include "suite/texts/cards.h"
#include "suite/texts/logon.h"
#include "suite/texts/passwords.h"

namespace QEXPGUI {

GUIDlgDoSmartCard::GUIDlgDoSmartCard(TLSOwner* pLSOwner, std::span<char> password, bool bNew, bool* pbAbort,
                                     std::string_view imageName)
    : Form(pLSOwner, {.className = "GUIDlgDoSmartCard", .icon = "dialog-password"}), m_password(password), m_bNew(bNew),
      m_pbAbort(pbAbort), m_imageName(imageName),
      m_cards(pLSOwner, CardKinds::ForKeys(pLSOwner), Read(kSymmCardReader), kReadPatience)
{
    m_pLSOwner->bSystemUser = TLSTools::IsSystemUser();
    SetIfGiven(m_pbAbort, false);
    SetTitle(bNew ? XLS_TXT_BZN_PASSWORD_NEW : XLS_TXT_BZN_PASSWORD);

    QPushButton* btnChangeSymmSystem = NewButton("btnChangeSymmSystem", XLS_BTN_MANBASED_PASSWORD, "dialog-password");
    SetContent(Column({m_panel}), Row({btnChangeSymmSystem, Stretch, btnVavuraVU, btnCancel}));
    SetStartSize(76);
    WishColour(pnlText, palette().color(QPalette::Base));
    btnCancel->setToolTip(XLS_TXT_ABBRUCH);
    btnChangeSymmSystem->setToolTip(Qs(WithoutMnemonic(XLS_BTN_MANBASED_PASSWORD)));
    btnCancel->setFocus();
    btnVavuraVU->setVisible(m_bVavuraVU);

    OnClick(btnChangeSymmSystem, [this] { SwitchToPasswords(); });
    OnClick(btnVavuraVU, [this] { EnterVavuraVU(); });
    OnClick(btnCancel, [this] { OnCancel(); });
}

void GUIDlgDoSmartCard::OnShown()
{
    BorrowOwnerWindows(true);
    m_bRetVal = Operation("DoZEZSmartCard", [this] { return DoZEZSmartCard(); });
    Close();
}

// The wait runs below this handler, and closes the form when it has seen the flag.
void GUIDlgDoSmartCard::OnCancel()
{
    btnCancel->setEnabled(false);
    if (m_interruption == Interruption::None)
        m_interruption = Interruption::Cancel;
}

bool GUIDlgDoSmartCard::DoZEZSmartCard()
{
    const auto interrupted = [this] { return m_interruption != Interruption::None; };
    m_panel->SetStart(InsertPromptFor(m_imageName), CardDisplay::Stage::Waiting);
    // This dialog has its own text for it, spelt as the suite has always shown it.
    m_panel->SetInfo(m_cards.Prompt("Waiting for aaccess card..."));
    if (!m_cards.DoWaitForSmartCard(interrupted))
        return WithoutCard();

    btnVavuraVU->hide();
    m_panel->SetStart(XLS_TXT_READINGSMARTCARD, CardDisplay::Stage::Working);
    const auto read = m_cards.GetSCardPassword(m_bNew);
    if (interrupted())
        return WithoutCard();
    if (read)
        return CopyWhole(m_password, read->password.View()) || Fail(m_pLSOwner, XLS_ERR_TOKEN_PASSWORD_TOO_LONG);
    if (m_cards.Reader().IsStillPresent())
        return false;

    // Pulling the card is a way of cancelling.
    ClearLSError(m_pLSOwner);
    m_bGlobalAbort = true;
    return true;
}

bool GUIDlgDoSmartCard::WithoutCard()
{
    Fail(m_pLSOwner, XLS_INFO_BAD_SMARTCARD);
    m_bGlobalAbort = m_interruption != Interruption::VavuraVU;
    return m_bVavuraVU || m_interruption == Interruption::Switch;
}

void GUIDlgDoSmartCard::EnterVavuraVU()
{
    Secret text({m_password.data(), strnlen(m_password.data(), m_password.size())});
    if (AskForVavuraVU(m_pLSOwner, m_imageName, m_password.size(), text) && CopyWhole(m_password, text.View()))
        m_interruption = Interruption::VavuraVU;
}

void GUIDlgDoSmartCard::SwitchToPasswords()
{
    // The size comes first: a caller that cannot be told of the switch must not find the system switched.
    const bool fits =
        m_password.size() >= sizeof kKeySystemSwitchTag || Fail(m_pLSOwner, XLS_ERR_CALLER_TAKES_NO_PASSWORD);
    if (!TLSError::StdErrorMsg(m_pLSOwner, fits && TKorvexReg::ZEZSetSymmSystem(m_pLSOwner, SymmSystem::Password),
                               XLS_ERR_KEYSYSTEM_SWITCH))
        return;
    CopyText(m_password, kKeySystemSwitchTag);
    m_interruption = Interruption::Switch;
}

} // namespace QEXPGUI
