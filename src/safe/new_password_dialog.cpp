#include "safe/new_password_dialog.h"

#include "suite/messages.h"
#include "suite/passwords.h"
#include "suite/tags.h"
#include "suite/texts/common.h"
#include "suite/texts/passwords.h"
#include "suite/texts/safe.h"

namespace QEXPGUI {

GUIDlgPasswordChange::GUIDlgPasswordChange(TLSOwner* pLSOwner, const PasswordRequest& request,
                                           std::optional<RefusedPassword>& refused)
    : PasswordForm(pLSOwner, "GUIDlgPasswordChange", request), m_refused(refused),
      btnChangeSymmSystem(NewButton("btnChangeSymmSystem", XLS_BTN_KEYBASED_PASSWORD, "auth-sim"))
{
    QLabel* stQuality = NewLabel("stQuality", Format("%s:", XLS_TXT_PASSWORD_QUALITY));
    QLabel* stAlgorithm = NewLabel("stAlgorithm", Format("&%s:", XLS_TXT_ENC_ALG), toolStripComboBoxPass);
    Introduce(XLS_TXT_BZN_PASSWORD_NEW, XLS_TXT_BZN_PASSWORD_NEW);
    SetContent(m_input.Layout({{stQuality, m_quality}, {stAlgorithm, toolStripComboBoxPass}}),
               Row({btnChangeSymmSystem, Stretch, btnOk, btnCancel}));
    btnOk->setDefault(true); // Enter on the scrambler's box or the algorithm list confirms too.
    SetStartSize(68);
    const bool singleSignOn = ContainsNoCase(request.caption, kSingleSignOnTag);
    WishColour(pnlText, singleSignOn ? QColorConstants::Svg::mistyrose : palette().color(QPalette::Base));

    btnChangeSymmSystem->setVisible(request.bAltSymm);
    btnChangeSymmSystem->setEnabled(request.bAltSymm);
    OnClick(btnChangeSymmSystem, [this] { SwitchToKeySystem(); });

    const std::string_view given(request.password.data(),
                                 strnlen(request.password.data(), request.password.size() - 1));
    if (refused)
        m_input.Prefill(refused->password.View(),
                        refused->confirmed ? ProtectedInput::Boxes::All : ProtectedInput::Boxes::First);
    else
        m_input.Prefill(given, ProtectedInput::Boxes::All);
    refused.reset();
    Connect(m_input);
    m_input.onChange = [this] { m_quality->Rate(m_input.Password()); };
    m_input.onChange();
    m_input.Focus();
    OfferAlgorithms(stAlgorithm);
}

void GUIDlgPasswordChange::OfferAlgorithms(QWidget* label)
{
    const bool b4EyeSystem = AlgorithmChoice::Is4EyeSystem(toolStripComboBoxPass->Stored());
    const bool offered = toolStripComboBoxPass->DoListEncAlg(AlgorithmChoice::System::Symmetric);
    toolStripComboBoxPass->setVisible(offered);
    label->setVisible(offered);

    // The caller is collecting two people's passwords, and must start over when one is enough after all.
    toolStripComboBoxPass->onChoose = [this, b4EyeSystem] {
        if (b4EyeSystem && !AlgorithmChoice::Is4EyeSystem(toolStripComboBoxPass->Chosen()))
            Close();
    };
    toolStripComboBoxPass->onChoose();
}

void GUIDlgPasswordChange::SwitchToKeySystem()
{
    btnChangeSymmSystem->setEnabled(false);
    // The size comes first: a caller that cannot be told of the switch must not find the system switched.
    const bool fits =
        m_request.password.size() >= sizeof kKeySystemSwitchTag || Fail(m_pLSOwner, XLS_ERR_CALLER_TAKES_NO_TOKEN);
    if (!TLSError::StdErrorMsg(m_pLSOwner, fits && TKorvexReg::ZEZSetSymmSystem(m_pLSOwner, SymmSystem::SmartCard),
                               XLS_ERR_KEYSYSTEM_SWITCH))
        return ClearLSError(m_pLSOwner);
    CopyText(m_request.password, kKeySystemSwitchTag);
    Close();
}

bool GUIDlgPasswordChange::OnClosing()
{
    if (!m_bRetVal)
        return true;
    Secret password = m_input.Password();
    if (const char* refusal = RefusalOfNewPassword(m_UserConfig, password, m_input.Repeated())) {
        m_bRetVal = false;
        m_bLoopAgain = true;
        m_refused = {std::move(password), refusal != XLS_INFO_PW_WRONG_REPEATED};
        TLSError::StdHinweisMsg(m_pLSOwner, refusal);
    } else if (!CopyWhole(m_request.password, password.View())) {
        m_bRetVal = Fail(m_pLSOwner, XLS_ERR_PASSWORD_TOO_LONG);
    }
    return true;
}

} // namespace QEXPGUI
