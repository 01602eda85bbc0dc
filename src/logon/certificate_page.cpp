#include "logon/certificate_page.h"

#include "suite/messages.h"
#include "suite/texts/logon.h"
#include "suite/texts/settings.h"

namespace QEXPGUI {

CertificatePage::CertificatePage(Form& form) : m_owner(form.Owner())
{
    btnInfo->setEnabled(false);
    lvCert->onSelect = [this] {
        btnInfo->setEnabled(m_exists && HasSelection());
        onChange();
    };
    lvCert->onActivate = [this](Item&) { btnInfo->click(); };
    OnClick(btnInfo, [this] { ShowInfo(); });
    OnClick(btnCertMgr, [this] { Manage(); });
}

void CertificatePage::Read()
{
    CertReferences own;
    if (const auto registered = TKorvexReg::ZEZGetRegUsrEncCrt(m_owner))
        own.push_back(*registered);
    m_exists = lvCert->Fill(m_owner, own) && !own.empty();
    ClearLSError(m_owner);
    lvCert->onSelect();
}

void CertificatePage::Create()
{
    // A certificate that is registered but gone can only be replaced in the manager.
    if (lvCert->Count() > 0)
        return Manage();
    TLSError::StdErrorMsg(m_owner, TKeyMgmt::DoGetOwnCert(m_owner).has_value(), XLS_ERR_NO_CERTIFICATE_CHOSEN);
    Read();
}

void CertificatePage::Manage()
{
    TLSError::StdErrorMsg(m_owner, TKeyMgmt::DoCertMgr(m_owner), XLS_ERR_CERT_MANAGER);
    Read();
}

void CertificatePage::ShowInfo()
{
    if (const auto* row = lvCert->Selected<TLSCheckCertItem>(); row && row->certificate)
        TLSError::StdErrorMsg(m_owner, m_shown.Open(*row->certificate), XLS_ERR_SAVE_CERTTOFILE_FAILED);
}

} // namespace QEXPGUI
