#pragma once

#include "safe/algorithm_choice.h"
#include "safe/password_form.h"
#include "safe/password_quality.h"

namespace QEXPGUI {

/// A new password that was refused, for the next form of a launcher's loop.
struct RefusedPassword {
    Secret password;
    /// Both entries were the same. One that was not confirmed must be typed again, so that a typo cannot pass.
    bool confirmed = false;
};

/// Asks twice for a new password, and for the algorithm that goes with it. The caller's buffer gets a password that
/// was accepted or the tag of the key-system switch, and nothing else.
class GUIDlgPasswordChange : public PasswordForm {
public:
    /// `refused` carries a refused password from one form of a launcher's loop into the boxes of the next.
    GUIDlgPasswordChange(TLSOwner* pLSOwner, const PasswordRequest& request, std::optional<RefusedPassword>& refused);

private:
    void OfferAlgorithms(QWidget* label);
    void SwitchToKeySystem();

    void OnMsgApp(const Message& message) override { m_input.OnMessage(message); }
    bool OnClosing() override;
    void OnClosed() override { m_input.Wipe(); }

    std::optional<RefusedPassword>& m_refused;
    ProtectedInput m_input{*this, {"edtPassword1", "edtPassword2", m_request.password.size(), m_request.imageName}};
    QualityMeter* const m_quality = new QualityMeter(m_UserConfig);
    AlgorithmChoice* const toolStripComboBoxPass =
        new AlgorithmChoice(*this, "toolStripComboBoxPass", m_request.pEncAlgRegKey, m_request.pEncAlgRegNam);
    QPushButton* const btnChangeSymmSystem;
};

} // namespace QEXPGUI
