#pragma once

#include "logon/certificate_page.h"
#include "logon/token_page.h"
#include "qexpgui/logon.h"
#include "safe/algorithm_choice.h"
#include "safe/password_quality.h"

#include <QStackedWidget>

namespace QEXPGUI {

/// Asks what protects an object: a password, a token or the user's certificate. For a new credential it offers all
/// three, with the algorithms that go with each; for an existing one, only the kind that the caller names.
class GUIDlgCredProvider : public PasswordForm {
public:
    /// What outlasts one form, when the launcher opens another.
    struct Answer {
        CredentialType kind = kCredentialPassword;
        std::optional<Secret> refused;
        /// A new credential's kind is the caller's as soon as the algorithms of its page are offered, since the two
        /// go together; otherwise the caller learns the kind only from an OK.
        bool algorithmsListed = false;
    };

    GUIDlgCredProvider(TLSOwner* pLSOwner, const PasswordRequest& request, bool bNew, Answer& answer);

private:
    struct Page {
        CredentialType kind;
        QWidget* widget;
        AlgorithmChoice* algorithms;
        QWidget* algorithmRow;
    };

    void AddPage(CredentialType kind, QLayout* content);
    void DoReadTabFromReg();
    void DoListEncAlg(const Page& page);
    std::string Prompt() const;
    void UpdateOk();
    bool TakePassword();

    void OnShown() override;
    bool OnClosing() override;
    void OnClosed() override;
    void OnCloseWhileBusy() override;
    void OnMsgApp(const Message& message) override;

    const bool m_bNew;
    Answer& m_answer;
    bool m_shown = false;
    // Each only when its kind is on offer.
    std::optional<ProtectedInput> m_input;
    std::optional<TokenPage> m_token;
    std::optional<CertificatePage> m_certificate;

    ListView* const lvCred = new ListView("lvCred", "Credentialprovider", {{"Credentialprovider"}});
    QStackedWidget* const m_pages = New<QStackedWidget>("tabControl");
};

} // namespace QEXPGUI
