#pragma once

#include "look/form.h"

namespace QEXPGUI {

/// Asks for user, password, domain and token name, and can create that user on the spot. It checks nothing itself.
class GUIDlgLogon : public Form {
public:
    /// A caller's buffer: it holds the first text and takes the last. Size 0 means the field's usual size.
    struct Field {
        char* pText = nullptr;
        DWORD dwSize = 0;
        bool bVisible = true;
    };

    struct Request {
        Field user, password, domain, tokenAlias;
        std::span<char> group;
        bool bLockFields = false;
        const char* pAltInfo = nullptr;
        const char* pCaption = nullptr;
        bool* pbAbort = nullptr;
        bool* pbAddNewUser = nullptr;
    };

    GUIDlgLogon(TLSOwner* pLSOwner, const Request& request);

private:
    void LSInitializeComponent();
    void Bind(QLineEdit* edit, std::initializer_list<QWidget*> companions, Field& field, DWORD usualSize);
    void OfferAccountCreation();
    /// Focuses the first usable box; without one it does `otherwise`.
    void FocusFirst(std::initializer_list<QLineEdit*> boxes, const Handler& otherwise);
    void Accept();
    bool CreateAccount();

    void OnShown() override;
    void OnClosed() override;

    Request m_request;
    tag_TLSEvent m_LSEvent = tag_TLSEvent::Cancel;
    std::optional<std::string> m_createdInGroup;

    QLineEdit* const edtUsername = NewEdit("edtUsername");
    QLineEdit* const edtPassword = NewPasswordEdit("edtPassword");
    QLineEdit* const edtDomain = NewEdit("edtDomain");
    QLineEdit* const edtTokenAlias = NewEdit("edtTokenAlias");
    QCheckBox* const chkCreateRemoteUser = NewCheckBox("chkCreateRemoteUser", XLS_CHK_CREATEREMOTEUSER);
    QComboBox* const cmbCreateRemoteUserGroup = New<QComboBox>("cmbCreateRemoteUserGroup");
    QPushButton* const btnOk = NewButton("btnOk", XLS_BTN_OK, "dialog-ok");
    QFrame* pnlCreateRemoteUser = nullptr;
    /// On the logon screen nothing else may cover the form.
    Timer tmrTopMost{1s, [this] { KeepInFront(); }};
};

} // namespace QEXPGUI
