/*
 * Reports on one certificate, a line for each finding, with the failed ones in the bad colour. The
 * constructor only keeps the reference; the search and the checks run once the window is shown. A
 * missing reference or certificate ends the report early, while a failed check does not stop the
 * ones after it.
 */
#include "certificates/status_dialog.h"

#include "look/certificate_list.h"
#include "look/column_sorter.h"
#include "suite/texts/certificates.h"

namespace QEXPGUI {

GUIDlgCrlInfo::GUIDlgCrlInfo(TLSOwner* pLSOwner, std::span<const TLSCryptCert> certificates)
    : Form(pLSOwner, {.className = "GUIDlgCrlInfo",
                      .icon = "view-certificate",
                      .mainWindow = true,
                      .rectSection = "CERTIFICATES\\CERTCRL"}),
      lvCrlInfo(new ListView("lvCrlInfo", XLS_TXT_CRLINFO, {{XLS_TXT_CRLINFO}}))
{
    // The reference is copied, so the caller's span need not outlive the constructor. An empty
    // span leaves m_reference unset.
    if (!certificates.empty())
        m_reference = certificates.front();
    QPushButton* btnWeiter = NewButton("btnWeiter", XLS_BTN_WEITER, "dialog-ok");
    SetTitle(TitleWithRights(XLS_GLOBAL_CRLINFO));
    pnlInfoHeader->SetInfo(XLS_INFO_HEAD_CRL_INFO);
    SetContent(Column({lvCrlInfo}), Row({Stretch, btnWeiter}));
    SetStartSize(80, 22);
    SortOnColumnClick(*lvCrlInfo);
    OnClick(btnWeiter, [this] { Close(); });
    OnKey(btnWeiter, Qt::Key_Return, [this] { Close(); });
    btnWeiter->setFocus();
}

void GUIDlgCrlInfo::OnShown()
{
    Operation("DoListCRLInfo", [this] { return DoListCRLInfo(); });
    ClearLSError(m_pLSOwner); // The report says it all.
}

bool GUIDlgCrlInfo::DoListCRLInfo()
{
    // Without a reference the report has one line, with a certificate that is not found two, and
    // with one that is found seven.
    DoAddEntry(m_reference ? FieldText(m_reference->szSubject) : "?", m_reference.has_value());
    if (!m_reference)
        return false;
    const std::string_view store = FieldText(m_reference->store.szName);
    const auto certificate = FindCertificate(m_pLSOwner, *m_reference);
    if (!certificate) {
        DoAddEntry(Format(XLS_INFO_CERT_NOT_FOUND, store), false);
        return false;
    }

    const auto either = [this](bool good, const char* ifGood, const char* ifBad) {
        DoAddEntry(good ? ifGood : ifBad, good);
    };
    const Revocation status = RevocationLists().VerifyRevocationCert(*certificate);
    DoAddEntry(Format(XLS_INFO_CERT_FOUND, store), true);
    either(certificate->CheckCertTime(), XLS_INFO_CERTTIME, XLS_INFO_NOT_CERTTIME);
    // Every status but Good is shown as bad, an unknown one too.
    DoAddEntry(Format(XLS_INFO_CRL, GetCertStatus(status)), status == Revocation::Good);
    either(certificate->IsPVKCert(), XLS_INFO_PVK, XLS_INFO_NO_PVK);
    DoAddEntry(XLS_INFO_SIG_OK, true);
    // The test is turned round: a certificate for which IsSigCert is true gets the line that
    // denies encryption.
    either(!certificate->IsSigCert(), XLS_INFO_ENC_OK, XLS_INFO_NO_ENC);
    return true;
}

void GUIDlgCrlInfo::DoAddEntry(std::string_view text, bool good)
{
    SetRowColour(lvCrlInfo->Add({text}, good ? "dialog-positive" : "dialog-error"), good ? QColor() : m_skin.bad);
}

} // namespace QEXPGUI
