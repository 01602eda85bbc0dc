#pragma once

#include "look/form.h"
#include "platform/item_view.h"
#include "suite/certificates.h"

namespace QEXPGUI {

/// Step 3: for whom signed files are encrypted. The list lives in the registry, and every change goes there at once.
class RecipientPage : public QFrame {
public:
    Handler onChange;

    explicit RecipientPage(Form& form);

    void List();
    /// Those that the user sees.
    CertReferences Recipients() const;
    bool IsEmpty() const { return lvCert->Count() == 0; }

private:
    void Choose(bool replace);
    void RemoveSelected();
    void ShowSelected();
    void EnableButtons();

    TLSOwner* const m_owner;
    const bool m_mayRemove;
    TemporaryCertificates m_shown{m_owner};
    ListView* const lvCert;
    QPushButton* const btnCertRemove = NewButton("btnCertRemove", XLS_BTN_REMOVE, "list-remove");
    QPushButton* const btnCertInfo = NewButton("btnCertInfo", XLS_BTN_INFO, "view-certificate");
};

} // namespace QEXPGUI
