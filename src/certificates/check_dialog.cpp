/*
 * Decides whether a recipient list is still the one that the user last confirmed, and lets them
 * confirm it anew if it is not. DoStartUp runs Check, which fills the list and compares it with
 * the signed record of CheckFile, so a caller learns from the verdict whether the window is
 * needed. Once shown, the window runs the same check again, now with the user there to answer.
 * Only Accept, after it has written a new record, clears the abort flag. Removing a certificate
 * changes the stored list first and then starts the check over.
 */
#include "certificates/check_dialog.h"

#include "certificates/questions.h"
#include "suite/recipients.h"
#include "suite/texts/certificates.h"

namespace QEXPGUI {

GUIDlgCheckCert::GUIDlgCheckCert(TLSOwner* pLSOwner, std::string_view regKey,
                                 std::span<const TLSCryptCert> certificates)
    : Form(pLSOwner, {.className = "GUIDlgCheckCert",
                      .icon = "view-certificate",
                      .mainWindow = true,
                      .rectSection = "CERTIFICATES\\CERTCHK"}),
      m_regKey(regKey), m_certificates(certificates.begin(), certificates.end())
{
    m_bGlobalAbort = true; // Until the list has passed.
    QPushButton* btnCertMgr = NewButton("btnCertMgr", XLS_BTN_ZERTMGR, "preferences-desktop-cryptography");
    QPushButton* btnCancel = NewButton("btnCancel", XLS_BTN_CANCEL, "dialog-cancel");
    SetTitle(TitleWithRights(XLS_TXT_CHECK_CERT));
    SetContent(Column({lvCert}), Row({btnCertMgr, btnRemove, btnInfo, Stretch, btnWeiter, btnCancel}));
    SetStartSize(118, 22);

    OnClick(btnWeiter, [this] { Accept(); });
    OnClick(btnCancel, [this] { Close(); });
    OnClick(btnRemove, [this] { RemoveSelected(); });
    OnClick(btnInfo, [this] { ShowSelected(); });
    // A true result leads to a new check, since the lookups by reference may then find other
    // certificates than before.
    OnClick(btnCertMgr, [this] {
        if (TKeyMgmt::DoCertMgr(m_pLSOwner))
            DoStartUp();
    });
    lvCert->onSelect = [this] { UpdateButtons(); };
    lvCert->onActivate = [this](Item&) { btnInfo->click(); };
    // A click on a disabled button does nothing, so the key obeys the same conditions as the
    // mouse, and RemoveSelected can rely on a selected row.
    OnKey(lvCert, Qt::Key_Delete, [this] { btnRemove->click(); });
    lvCert->setFocus();
    UpdateButtons();
}

// Operation takes only a yes or no, so the verdict leaves the lambda through the capture. It
// begins as Failed, and NeedsUser makes the operation unsuccessful although nothing broke; that is
// why the error is cleared for it.
GUIDlgCheckCert::Verdict GUIDlgCheckCert::DoStartUp()
{
    Verdict verdict = Verdict::Failed;
    Operation("DoStartUp", [&] { return (verdict = Check()) == Verdict::Passed; });
    if (verdict != Verdict::Failed)
        ClearLSError(m_pLSOwner); // Whatever went wrong only means that the list counts as changed.
    UpdateButtons();
    return verdict;
}

GUIDlgCheckCert::Verdict GUIDlgCheckCert::Check()
{
    if (m_regKey.empty() || m_certificates.empty())
        return Verdict::Passed;
    m_checkFile = CheckFile::Of(m_pLSOwner, m_regKey);
    if (!m_checkFile)
        return Verdict::Failed;
    if (!TKeyMgmt::DoGetOwnCert(m_pLSOwner)) {
        TLSError::StdErrorMsg(m_pLSOwner, false, XLS_ERR_OWN_CERTIFICATE_NOT_FOUND);
        return Verdict::Failed;
    }
    // Placed after the record's path and the own certificate, so a fault in either still fails for
    // users who may not change the list. For them nothing is compared.
    if (!TKorvexReg::GetRegAccess(Hive::Machine) && !m_UserConfig.bMayChangeEncryption)
        return Verdict::Passed;

    const bool complete = lvCert->Fill(m_pLSOwner, m_certificates);
    pnlInfoHeader->SetInfo(complete ? XLS_INFO_CERTS_NEW_ACCOUNT : XLS_INFO_CERTS_NOT_FOUND);
    // The record holds the encoded certificates themselves, so a list with a missing one cannot be
    // confirmed. It ends as NeedsUser, without any question from IsToBeChecked.
    btnWeiter->setEnabled(complete);
    const auto list = complete ? FindCertificates(m_pLSOwner, m_certificates) : std::nullopt;
    return list && (!IsToBeChecked() || Compare(*list)) ? Verdict::Passed : Verdict::NeedsUser;
}

bool GUIDlgCheckCert::IsToBeChecked()
{
    const auto isOwn = [this](const TLSCryptCert& any) { return TKorvexReg::ZEZIsOwnCert(m_pLSOwner, any); };
    // With the record gone, a second recipient added later finds nothing to match and goes before
    // the user.
    if (m_certificates.size() == 1 && isOwn(m_certificates.front())) {
        m_checkFile->Remove();
        return false;
    }
    // A list with an own certificate in it and the backup list are checked without asking. For
    // others a yes is kept in the member, so the check that follows a removal does not ask again.
    if (m_agreedToCheck || std::ranges::any_of(m_certificates, isOwn) || EqualsNoCase(m_regKey, CertList::kBackup))
        return true;
    m_agreedToCheck = TLSError::StdAskMsg(
        m_pLSOwner,
        {.title = XLS_GLOBAL_CERTMGR, .text = XLS_ASK_CHECKACCESSLIST, .remember = {"CRYPT", "ASK_CHECK_ACCESS_LIST"}});
    return m_agreedToCheck;
}

bool GUIDlgCheckCert::Compare(const Certificates& list)
{
    // The first run comes before the window is visible and does not ask: the missing record simply
    // fails to match, the verdict is NeedsUser, and the question waits until the window is up. The
    // result still comes from reading the record back, so a failed write counts as a mismatch.
    if (!m_checkFile->Exists() && isVisible() &&
        TLSError::StdAskMsg(m_pLSOwner, {.text = XLS_ASK_RECREATE_VERIFY_FILE}))
        TLSError::StdErrorMsg(m_pLSOwner, m_checkFile->Write(list), XLS_INFO_UPDATE_CERT_FAILED);
    return m_checkFile->Matches(list);
}

void GUIDlgCheckCert::Accept()
{
    const bool written = Operation("btnWeiter_Click", [this] {
        // Looked up again instead of taken from the rows, so the signature covers what the stores
        // hold at this moment. If that or the writing fails, the window stays open and the list
        // stays barred.
        const auto list = FindCertificates(m_pLSOwner, m_certificates);
        return list && m_checkFile->Write(*list);
    });
    if (!TLSError::StdErrorMsg(m_pLSOwner, written, XLS_INFO_UPDATE_CERT_FAILED))
        return;
    m_bGlobalAbort = false;
    Close();
}

void GUIDlgCheckCert::RemoveSelected()
{
    // A copy, because DoStartUp refills the list and the row would be gone while its reference is
    // still in use.
    const TLSCryptCert doomed = lvCert->Selected<TLSCheckCertItem>()->reference;
    const bool handled = Operation("DoRemoveCertificate", [&] {
        CertReferences rest = m_certificates;
        std::erase_if(rest, [&](const TLSCryptCert& any) { return TKorvexReg::ZEZIsSameCert(any, doomed); });
        if (rest.empty())
            return Fail(m_pLSOwner, XLS_ERR_LAST_LIST_CERTIFICATE);
        // A refusal by the user returns true, since false would bring up the error message below.
        if (!ConfirmRemoval(m_pLSOwner, {&doomed, 1}))
            return true;
        if (!TKeyMgmt::RemoveRecipients(m_pLSOwner, m_regKey, {&doomed, 1}))
            return false;
        // Taken over only after the stored list has changed, so a failure leaves both as they
        // were. The old record still contains the removed certificate, so it no longer matches
        // until the user accepts the shorter list.
        m_certificates = std::move(rest);
        DoStartUp();
        return true;
    });
    TLSError::StdErrorMsg(m_pLSOwner, handled, XLS_ERR_DEL_CERT);
}

void GUIDlgCheckCert::ShowSelected()
{
    const auto certificate = FindCertificate(m_pLSOwner, lvCert->Selected<TLSCheckCertItem>()->reference);
    TLSError::StdErrorMsg(m_pLSOwner, certificate && m_temporaryFiles.Open(*certificate), XLS_ERR_SHOW_CERT);
}

// Sets only what depends on the selected row; whether the list may be accepted is settled in
// Check.
void GUIDlgCheckCert::UpdateButtons()
{
    const TLSCheckCertItem* row = lvCert->Selected<TLSCheckCertItem>();
    // A list keeps at least one certificate, and one that its store does not have cannot be shown.
    const bool othersStay = row && std::ranges::any_of(m_certificates, [&](const TLSCryptCert& any) {
                                return !TKorvexReg::ZEZIsSameCert(any, row->reference);
                            });
    btnRemove->setEnabled(othersStay && m_UserConfig.bMayChangeEncryption);
    EnableWithDesktop(btnInfo, DesktopHelper::Opener, row && row->certificate);
}

} // namespace QEXPGUI
