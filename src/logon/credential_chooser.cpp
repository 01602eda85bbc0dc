#include "logon/credential_chooser.h"

#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/tags.h"
#include "suite/texts/cards.h"
#include "suite/texts/common.h"
#include "suite/texts/passwords.h"

namespace QEXPGUI {
namespace {

struct PageLook {
    const char* text;
    const char* icon;
    const char* pageName;
    const char* algorithmsName;
};

/// In the order of the kinds.
constexpr PageLook kLooks[] = {
    {XLS_TXT_BZN_PROV_PASS, "dialog-password", "tsSymmPassword", "toolStripComboBoxPass"},
    {XLS_TXT_BZN_PROV_TOKEN, "auth-sim", "tsSymmToken", "toolStripComboBoxToken"},
    {XLS_TXT_BZN_PROV_CERT, "view-certificate", "tsHybridCert", "toolStripComboBoxHybrid"},
};

/// A new credential starts on the kind that the stored algorithm belongs to: the one chosen last for such objects.
CredentialType KindOfAlgorithm(std::string_view algorithm, CredentialType kind)
{
    if (ContainsNoCase(algorithm, "HYBRID") && kind != kCredentialCertificate)
        return kCredentialCertificate;
    if (ContainsNoCase(algorithm, "SYMM") && kind == kCredentialCertificate)
        return kCredentialPassword;
    return kind;
}

} // namespace

GUIDlgCredProvider::GUIDlgCredProvider(TLSOwner* pLSOwner, const PasswordRequest& request, bool bNew, Answer& answer)
    : PasswordForm(pLSOwner, "GUIDlgCredProvider", request, true), m_bNew(bNew), m_answer(answer)
{
    m_pLSOwner->bSystemUser = TLSTools::IsSystemUser();
    if (bNew) {
        m_input.emplace(*this, ProtectedInput::Options{"edtSymmPasswordChange1", "edtSymmPasswordChange2",
                                                       request.password.size(), request.imageName});
        auto* quality = new QualityMeter(m_UserConfig);
        AddPage(kCredentialPassword,
                m_input->Layout({{NewLabel("stQuality", Format("%s:", XLS_TXT_PASSWORD_QUALITY)), quality}}));
        // The refused entry may be the mistyped one, so it is never taken as its own confirmation.
        if (const auto refused = std::exchange(answer.refused, std::nullopt))
            m_input->Prefill(refused->View(), ProtectedInput::Boxes::First);
        m_input->onChange = [this, quality] { quality->Rate(m_input->Password()); };
        m_input->onChange();
    } else if (answer.kind == kCredentialPassword) {
        m_input.emplace(
            *this, ProtectedInput::Options{"edtSymmPassword", nullptr, request.password.size(), request.imageName});
        AddPage(kCredentialPassword, m_input->Layout());
    }
    if (m_input)
        Connect(*m_input);
    if (bNew || answer.kind == kCredentialToken) {
        const auto whileBusy = [this](std::string_view name, const Handler& work) { return Busy(name, work); };
        AddPage(kCredentialToken, m_token.emplace(*this, whileBusy, m_request, bNew).Layout());
        m_token->onPassword = [this](bool needsConfirmation) {
            UpdateOk();
            needsConfirmation ? btnOk->setFocus() : Accept();
        };
        // Where the token is all that is asked for, not choosing one is a cancel. Otherwise the user may choose
        // another kind, or the token's row again, which starts a new wait.
        m_token->onDeclined = [this] { lvCred->Count() == 1 ? reject() : lvCred->Select(nullptr); };
    }
    if (bNew || answer.kind == kCredentialCertificate) {
        AddPage(kCredentialCertificate, m_certificate.emplace(*this).Layout());
        m_certificate->onChange = [this] { UpdateOk(); };
    }

    const char* title = bNew ? XLS_TXT_BZN_PASSWORD_NEW : XLS_TXT_BZN_PASSWORD;
    Introduce(title, title);
    lvCred->setHeaderHidden(true);
    lvCred->setIconSize({22, 22});
    lvCred->setSelectionMode(QAbstractItemView::SingleSelection);
    lvCred->setFixedWidth(24 * fontMetrics().averageCharWidth());
    SetContent(Row({lvCred, {m_pages, 1}}), Row({Stretch, btnOk, btnCancel}));
    SetStartSize(m_certificate ? 140 : 92);
    const bool singleSignOn = ContainsNoCase(request.caption, kSingleSignOnTag);
    WishColour(pnlText, singleSignOn ? QColorConstants::Svg::mistyrose : palette().color(QPalette::Base));
    btnOk->setDefault(true); // Enter also confirms from the algorithms and the other controls of a page.

    if (bNew && request.pEncAlgRegKey && request.pEncAlgRegNam)
        answer.kind = KindOfAlgorithm(
            TKorvexReg::ZEZGetRegVal(m_pLSOwner, Hive::User, request.pEncAlgRegKey, request.pEncAlgRegNam).value_or(""),
            answer.kind);
    lvCred->onSelect = [this] { DoReadTabFromReg(); };
    lvCred->Select(lvCred->Find([&](const Item& row) { return row.Tag<Page>()->kind == answer.kind; }));
}

void GUIDlgCredProvider::AddPage(CredentialType kind, QLayout* content)
{
    const PageLook& look = kLooks[kind - kCredentialPassword];
    auto* algorithms =
        new AlgorithmChoice(*this, look.algorithmsName, m_request.pEncAlgRegKey, m_request.pEncAlgRegNam);
    QLabel* label = NewLabel("stAlgorithm", Format("&%s:", XLS_TXT_ENC_ALG), algorithms);
    QWidget* algorithmRow = NewPanel("pnlAlgorithm", Row({label, {algorithms, 1}}), Margins::None);
    algorithmRow->hide();
    // Two people's passwords are collected by the caller, one after the other.
    algorithms->onChoose = [this, algorithms] {
        if (AlgorithmChoice::Is4EyeSystem(algorithms->Chosen()))
            Close();
    };

    const char* name = m_bNew && kind == kCredentialPassword ? "tsSymmPasswordChange" : look.pageName;
    QBoxLayout* column = kind == kCredentialCertificate ? Column({{content, 1}, algorithmRow})
                                                        : Column({content, Stretch, algorithmRow});
    QWidget* page = NewPanel(name, column, Margins::None);
    m_pages->addWidget(page);
    lvCred->Add({look.text}, look.icon).SetTag(Page{kind, page, algorithms, algorithmRow});
}

void GUIDlgCredProvider::DoReadTabFromReg()
{
    const Page* page = lvCred->Selected<Page>();
    if (!page)
        return;
    m_answer.kind = page->kind;
    m_pages->setCurrentWidget(page->widget);
    if (m_token)
        page->kind == kCredentialToken ? m_token->Start() : m_token->Stop();
    if (page->kind == kCredentialCertificate)
        m_certificate->Read();
    UpdateOk();
    if (m_bNew)
        DoListEncAlg(*page);
    // Whoever walks through the list with the keyboard stays in it.
    if (page->kind == kCredentialPassword && !(m_shown && lvCred->hasFocus() && !lvCred->underMouse()))
        m_input->Focus();
}

void GUIDlgCredProvider::DoListEncAlg(const Page& page)
{
    using System = AlgorithmChoice::System;
    m_answer.algorithmsListed = true;
    page.algorithmRow->setVisible(
        page.algorithms->DoListEncAlg(page.kind == kCredentialCertificate ? System::Hybrid : System::Symmetric));
    if (m_shown)
        page.algorithms->onChoose();
}

std::string GUIDlgCredProvider::Prompt() const
{
    const std::string_view name = m_request.imageName;
    if (m_answer.kind == kCredentialCertificate) {
        const char* state = m_certificate->CertificateExists() ? XLS_TXT_OWNCERT : XLS_INFO_NO_CERT_SELECT;
        return name.empty() ? state : Format("%s : '%s'", state, name);
    }
    if (m_request.altInfo.empty())
        return Format("%s - %s", XLS_PROGRAM_NAME,
                      name.empty() ? XLS_ASK_INSERT_PW : Format(XLS_ASK_INSERT_PW_FOR, name));
    return Format("%s - %s%s", XLS_PROGRAM_NAME, m_request.altInfo, name.empty() ? "" : Format(" (%s)", name));
}

void GUIDlgCredProvider::UpdateOk()
{
    const bool certificate = m_answer.kind == kCredentialCertificate;
    const bool creates = certificate && !m_certificate->CertificateExists();
    btnOk->setText(creates ? XLS_BTN_ERSTELLEN : XLS_BTN_OK);
    btnOk->setVisible(certificate ? creates || m_certificate->HasSelection()
                                  : m_answer.kind == kCredentialPassword || !m_token->Password().Empty());
    pnlInfoHeader->SetInfo(Prompt());
}

void GUIDlgCredProvider::OnShown()
{
    PasswordForm::OnShown();
    m_shown = true;
    if (const Page* page = lvCred->Selected<Page>(); page && m_bNew)
        page->algorithms->onChoose();
}

bool GUIDlgCredProvider::OnClosing()
{
    if (!m_bRetVal)
        return true;
    if (m_answer.kind == kCredentialCertificate && !m_certificate->CertificateExists()) {
        m_bRetVal = false;
        m_bGlobalAbort = true;
        PostToWidgetThread([form = QPointer(this)] {
            if (form && !form->IsClosed())
                form->m_certificate->Create();
        });
        return false;
    }
    m_bRetVal = TakePassword();
    return true;
}

bool GUIDlgCredProvider::TakePassword()
{
    const auto tooLong = [this] { return Fail(m_pLSOwner, XLS_ERR_PASSWORD_TOO_LONG); };
    if (m_answer.kind == kCredentialCertificate)
        return !m_bNew || CopyWhole(m_request.password, "");
    // Only a card that has been read, or a typed recovery text, is a token's answer.
    if (m_answer.kind == kCredentialToken && m_token->Password().Empty())
        return Fail(m_pLSOwner, XLS_INFO_BAD_SMARTCARD);
    if (m_answer.kind == kCredentialToken)
        return CopyWhole(m_request.password, m_token->Password().View()) || tooLong();
    if (!m_bNew)
        return m_input->CopyTo(m_request.password) || tooLong();

    Secret password = m_input->Password();
    const char* refusal = RefusalOfNewPassword(m_UserConfig, password, m_input->Repeated());
    if (!refusal)
        return CopyWhole(m_request.password, password.View()) || tooLong();
    m_bLoopAgain = true;
    m_answer.refused = std::move(password);
    TLSError::StdHinweisMsg(m_pLSOwner, refusal);
    return false;
}

void GUIDlgCredProvider::OnClosed()
{
    if (m_input)
        m_input->Wipe();
    if (m_token)
        m_token->Stop();
}

// A read that ends after a cancel must not answer for the user.
void GUIDlgCredProvider::OnCloseWhileBusy()
{
    if (m_token)
        m_token->Stop();
}

void GUIDlgCredProvider::OnMsgApp(const Message& message)
{
    if (m_input)
        m_input->OnMessage(message);
    if (m_token)
        m_token->OnMessage(message);
}

} // namespace QEXPGUI
