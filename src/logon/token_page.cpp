#include "logon/token_page.h"

#include "suite/messages.h"
#include "suite/settings/logon.h"
#include "suite/texts/cards.h"

namespace QEXPGUI {

using Stage = CardDisplay::Stage;

TokenPage::TokenPage(Form& form, Guard whileBusy, const PasswordRequest& request, bool bNew)
    : m_form(form), m_whileBusy(std::move(whileBusy)), m_request(request), m_bNew(bNew)
{
    if (!m_bVavuraVU)
        btnVavuraVU->hide();
    OnClick(btnVavuraVU, [this] { EnterVavuraVU(); });
}

void TokenPage::Start()
{
    if (!m_cards)
        m_cards.emplace(m_owner, CardKinds::ForKeys(m_owner), m_form.Read(kSymmCardReader), kReadPatience);
    m_password.Clear();
    m_active = true;
    m_countdownEnd = Clock::Now() + (m_bNew ? 5s : 0s);
    m_panel->SetStart(InsertPromptFor(m_request.imageName), Stage::Waiting);
    m_panel->SetInfo(m_cards->Prompt());
    tmrStartSymmToken.Start();
}

void TokenPage::Stop()
{
    m_active = false;
    tmrStartSymmToken.Stop();
}

void TokenPage::Poll()
{
    if (m_form.IsBusy())
        return;
    m_whileBusy("Poll", [this] {
        const CardAccess::Found found = m_cards->FindCard();
        if (!m_active) // The probe pumps, and the user has moved on or closed meanwhile.
            return;
        if (found == CardAccess::Found::Declined)
            return Decline();
        if (found == CardAccess::Found::Card) {
            if (IsCountdownOver())
                ReadCard();
            return;
        }
        m_countdownEnd = {};
        m_panel->SetStart(InsertPromptFor(m_request.imageName), Stage::Waiting);
        m_panel->SetInfo(m_cards->Prompt());
        if (!m_owner->sUnattendedJob.empty())
            m_form.Close();
    });
}

void TokenPage::Decline()
{
    Stop();
    m_panel->SetStart(XLS_INFO_NO_READER_CHOSEN, Stage::Idle);
    m_panel->SetInfo(Format(XLS_INFO_CHOOSE_READER_AGAIN, XLS_TXT_BZN_PROV_TOKEN));
    onDeclined();
}

bool TokenPage::IsCountdownOver()
{
    const auto left = std::chrono::ceil<std::chrono::seconds>(m_countdownEnd - Clock::Now());
    if (left > 0s)
        m_panel->SetInfo(Format("Ready for access card in %d seconds!", left.count()));
    return left <= 0s;
}

void TokenPage::ReadCard()
{
    m_panel->SetStart(XLS_TXT_READINGSMARTCARD, Stage::Working);
    auto read = m_cards->GetSCardPassword(m_bNew);
    if (!m_active) // The read pumps, and the user has moved on meanwhile.
        return;
    if (!read && !m_cards->Reader().IsStillPresent()) {
        // Whoever pulls the token in mid-read has changed their mind, which is no error: it waits for one again.
        ClearLSError(m_owner);
        m_panel->SetStart(InsertPromptFor(m_request.imageName), Stage::Waiting);
        return m_panel->SetInfo(m_cards->Prompt());
    }
    if (!read) {
        m_panel->SetStart(XLS_ERR_WRONGCARD, Stage::Waiting);
        return m_panel->SetInfo(ErrorText(m_owner));
    }

    Stop();
    m_password = std::move(read->password);
    m_panel->SetStart(XLS_INFO_CARD_READ, Stage::Idle);
    m_panel->SetInfo(XLS_INFO_READY);
    if (m_bNew &&
        TLSError::StdAskMsg(
            m_owner, {.title = XLS_TXT_BZN_PASSWORD, .text = XLS_ASK_VAVURAVU, .remember = {"CRYPT", "ASK_VAVURAVU"}}))
        ShowVavuraVU(m_owner, m_password);
    onPassword(m_bVavuraVU);
}

void TokenPage::EnterVavuraVU()
{
    m_whileBusy("EnterVavuraVU", [this] {
        Secret text({m_request.password.data(), strnlen(m_request.password.data(), m_request.password.size())});
        if (!AskForVavuraVU(m_owner, m_request.imageName, m_request.password.size(), text))
            return;
        Stop();
        m_password = std::move(text);
        onPassword(false);
    });
}

} // namespace QEXPGUI
