#pragma once

#include "look/certificate_list.h"
#include "look/form.h"

namespace QEXPGUI {

/// The credential chooser's page for the user's own encryption certificate.
class CertificatePage {
public:
    /// The list or its selection has changed.
    Handler onChange;

    explicit CertificatePage(Form& form);

    QLayout* Layout() { return Column({{lvCert, 1}, Row({btnCertMgr, btnInfo, Stretch})}); }
    void Read();
    /// Lets the user make or choose an own certificate.
    void Create();

    bool CertificateExists() const { return m_exists; }
    bool HasSelection() const { return lvCert->SelectedItem(); }

private:
    void ShowInfo();
    void Manage();

    TLSOwner* const m_owner;
    TemporaryCertificates m_shown{m_owner};
    bool m_exists = false;

    CertificateList* const lvCert = new CertificateList("lvCert");
    QPushButton* const btnCertMgr = NewButton("btnCertMgr", XLS_BTN_ZERTMGR, "view-certificate");
    QPushButton* const btnInfo = NewButton("btnInfo", XLS_BTN_INFO, "documentinfo");
};

} // namespace QEXPGUI
