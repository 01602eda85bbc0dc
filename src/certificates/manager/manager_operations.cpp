/*
 * Carries out what the certificate manager can do with the selected tree node and rows. Each
 * operation does its work inside Perform, so the window stays locked while events are pumped, and
 * the lists are read again only after Perform has returned. DoCopy fills m_copyBuffer without
 * touching a store; DoPaste later carries its entries to whichever node is selected then. Moving
 * or deleting a certificate in a store also goes through m_own.Follow, so that the registered own
 * certificates do not point at a place the certificate has left.
 */
#include "certificates/manager/manager_dialog.h"

#include "certificates/questions.h"
#include "look/pickers.h"
#include "suite/loader.h"
#include "suite/mail.h"
#include "suite/messages.h"
#include "suite/recipients.h"
#include "suite/texts/certificates.h"

namespace QEXPGUI {
namespace {

constexpr char kExportExtension[] = ".cer";
// Pasting into these nodes copies the certificate itself into a store; the list nodes take only a
// reference to it.
constexpr DWORD kStoreNode = TLSCertNode::kPublicStore | TLSCertNode::kOwnStore;

CertReferences ReferencesOf(const std::vector<TLSCertItem>& rows)
{
    CertReferences references;
    std::ranges::transform(rows, std::back_inserter(references), &TLSCertItem::reference);
    return references;
}

bool ExportOne(TLSOwner* owner, const Certificate& certificate, const fs::path& folder)
{
    const fs::path proposal = folder / (CertificateFileName(certificate.Subject()) + kExportExtension);
    // The buffer serves both ways: it goes in with the proposed name and comes back with the path
    // the user chose.
    char path[kPathSize] = {};
    CopyText(path, proposal.native());
    bool abort = false;
    // Only a cancel passes through FailCancelled. A dialog that fails without one returns plain
    // false, so that Perform can tell the two apart and show the failure.
    if (!TKorvexDyn::DYN_DoSaveFileAs(owner, path, kExportExtension, &abort) || abort)
        return abort && FailCancelled(owner);
    return SaveCertContextToFile(owner, certificate, path);
}

bool ExportSeveral(TLSOwner* owner, const Certificates& certificates, const fs::path& startFolder)
{
    char folder[kPathSize] = {};
    CopyText(folder, startFolder.native());
    bool abort = false;
    if (!TKorvexDyn::DYN_LSAskSelectDir(owner, folder, &abort) || abort)
        return abort && FailCancelled(owner);
    // Stops at the first certificate that cannot be saved; files written before it stay in the
    // folder.
    return std::ranges::all_of(certificates, [&](const Certificate& certificate) {
        return SaveCertInFolder(owner, certificate, folder, kExportExtension).has_value();
    });
}

} // namespace

void GUIDlgCertmgr::DoRegister(bool (OwnSlots::*registerIt)(const TLSCryptCert&))
{
    // Needs a selected row, as at(0) throws on an empty selection. The row is read inside the
    // body, when the window is already locked.
    Perform({"DoSetOwnCert", XLS_ERR_ACTIVE_CERT, "Could not save selected certificate!"},
            [&] { return std::invoke(registerIt, m_own, SelectedRows().at(0).reference); });
    Refresh(Rebuild::IfSettingsChanged);
}

void GUIDlgCertmgr::DoCopy(bool move)
{
    Perform({"DoCopy", XLS_ERR_GET_CERT_DB, "Could not move or copy certificate!"}, [&] {
        const TLSCryptCert own = TKorvexReg::ZEZGetRegUsrEncCrt(m_pLSOwner).value_or(TLSCryptCert());
        m_copyBuffer.clear();
        // Rows without a certificate are skipped. The user's registered encryption certificate is
        // never moved, even by a cut: cutting three rows with that one among them gives two
        // entries with bMove set and one plain copy.
        for (const TLSCertItem& row : SelectedRows())
            if (row.certificate)
                m_copyBuffer.push_back({.certificate = row.reference,
                                        .bMove = move && !TKorvexReg::ZEZIsSameCert(own, row.reference),
                                        .bPVKCert = row.bPVKCert,
                                        .bOnline = FieldText(row.reference.store.szName) == XLS_TXT_LDAP});
        return true;
    });
}

void GUIDlgCertmgr::DoPaste()
{
    // A copy, because the operation pumps events and must not depend on a pointer into the tree. A
    // node has to be selected.
    const TLSCertNode target = *SelectedNode();
    bool changed = false;
    Perform({"DoPaste", XLS_ERR_GET_CERT_DB, "Could not paste certificate!"}, [&] {
        const auto comesFromTarget = [&](const TLSCertForCopy& entry) {
            return TKorvexReg::ZEZIsSameStore(entry.certificate.store, target.store);
        };
        // One entry from the target store is enough to refuse the whole paste, before anything has
        // been copied. Returning true keeps Perform from reporting a failure on top of the hint.
        if (target.Has(kStoreNode) && std::ranges::any_of(m_copyBuffer, comesFromTarget)) {
            TLSError::StdHinweisMsg(m_pLSOwner, XLS_INFO_ROOTANDSOURCE);
            return true;
        }

        Gauge gauge = OpenGauge(kGaugeReadCertificates);
        // The loop walks its own copy because the first moved entry empties m_copyBuffer, so that
        // a cut cannot be pasted twice.
        const std::vector<TLSCertForCopy> entries = m_copyBuffer;
        for (std::size_t number = 0; const TLSCertForCopy& entry : entries) {
            if (!gauge.Step(++number, entries.size(), FieldText(entry.certificate.szSubject)))
                return FailCancelled(m_pLSOwner);
            if (!PasteOne(entry, target))
                return false;
            // Set per entry, so a later failure or cancel still refreshes the list: if the second
            // of three entries fails, the first is already in the target and has to show up.
            changed = true;
            if (entry.bMove)
                m_copyBuffer.clear();
        }
        if (target.Has(TLSCertNode::kRecipientList) && TKeyMgmt::IsListWaiting(m_pLSOwner, target.listKey))
            TLSError::StdHinweisMsg(m_pLSOwner, XLS_INFO_RECIPIENT_WAITS);
        return true;
    });
    if (changed)
        ListSource();
}

bool GUIDlgCertmgr::PasteOne(const TLSCertForCopy& entry, const TLSCertNode& target)
{
    const TLSCryptCert& source = entry.certificate;
    const auto certificate = FindCertificate(m_pLSOwner, source);
    if (!certificate)
        return false;

    // The order of the branches matters. An entry that was copied from a row shown without a key
    // is rebuilt from its encoded form, which carries no private key; a cut entry, or one shown
    // with its key, passes on to the store branch. What remains are lists, and these refuse a
    // signature certificate, leaving `pasted` false.
    bool pasted = false;
    // A public listing hides a key that its store has. Whoever publishes such a row does not mean to give that away.
    if (target.Has(TLSCertNode::kSmallPki | TLSCertNode::kFileDatabase) && !entry.bMove && !entry.bPVKCert)
        pasted = AddCertToStore(m_pLSOwner, target.store, {Certificate::Decode(certificate->Encoded()).value()});
    else if (target.Has(kStoreNode))
        pasted = CopyCertContext(m_pLSOwner, source, target.store, entry.bMove) &&
                 (!entry.bMove || m_own.Follow(source, &target.store));
    else if (certificate->IsSigCert())
        Fail(m_pLSOwner, Format("%s: %s", certificate->Subject(), XLS_INFO_NO_ENC));
    else
        pasted = target.Has(TLSCertNode::kBackupList) ? TKorvexReg::ZEZAddCert(m_pLSOwner, target.listKey, {&source, 1})
                                                      : TKeyMgmt::AddRecipient(m_pLSOwner, target.listKey, source);
    // The online list loses its entry only for a cut, and only after the paste has worked, so a
    // failed paste does not drop the reference.
    return pasted &&
           (!entry.bMove || !entry.bOnline || TKorvexReg::ZEZRmvCert(m_pLSOwner, CertList::kOnline, {&source, 1}));
}

void GUIDlgCertmgr::DoDelete()
{
    // Node and rows are copied before the question is asked, so what gets deleted is what the user
    // confirmed.
    const TLSCertNode node = *SelectedNode();
    const std::vector<TLSCertItem> rows = SelectedRows();
    if (!node.Has(kStoreNode | TLSCertNode::kRegistryList))
        return TLSError::StdHinweisMsg(m_pLSOwner, XLS_INFO_DEL_FROM_GROUP);

    bool confirmed = false;
    Perform({"DoDelete", XLS_ERR_DEL_CERT, "You could not remove one or more certificate(s)!"}, [&] {
        // Only deleting from a store can lose a private key. With a listKey set, just the
        // reference goes and the certificate stays in its store.
        const bool losesKeys = node.listKey.empty() && std::ranges::any_of(rows, [](const TLSCertItem& row) {
                                   return row.certificate->IsPVKCert();
                               });
        // A declined question counts as success, so no error appears, and `confirmed` stays false,
        // which skips the new listing. After a confirmed deletion the list is read again even on
        // failure, since some certificates may be gone.
        confirmed = ConfirmRemoval(m_pLSOwner, ReferencesOf(rows), losesKeys);
        return !confirmed || DeleteFrom(node, ReferencesOf(rows));
    });
    if (confirmed)
        ListSource();
}

bool GUIDlgCertmgr::DeleteFrom(const TLSCertNode& node, const CertReferences& doomed)
{
    Gauge gauge = OpenGauge(kGaugeRemoveFiles);
    // Has to come before the listKey test, because recipient lists have a key as well and would
    // otherwise be handled as registry lists.
    if (node.Has(TLSCertNode::kRecipientList))
        return TKeyMgmt::RemoveRecipients(m_pLSOwner, node.listKey, doomed);
    if (!node.listKey.empty())
        return TKorvexReg::ZEZRmvCert(m_pLSOwner, node.listKey, doomed);

    bool all = true;
    for (std::size_t number = 0; const TLSCryptCert& certificate : doomed) {
        if (!gauge.Step(++number, doomed.size(), FieldText(certificate.szSubject)))
            return FailCancelled(m_pLSOwner);
        // A failure does not end the loop: if the second of three cannot be removed, the third is
        // still tried and the result is false. Follow runs only after a successful removal, so a
        // certificate that is still in its store keeps its registration.
        all &=
            RmvCertFromStore(m_pLSOwner, certificate.store, certificate.identity) && m_own.Follow(certificate, nullptr);
    }
    return all;
}

std::optional<fs::path> GUIDlgCertmgr::CertificatesFolder()
{
    const fs::path folder = TKorvexReg::ZEZGetKorvexUserPath() / "Certificates";
    return TLSFile::CreateDir(m_pLSOwner, folder) ? std::optional(folder) : std::nullopt;
}

void GUIDlgCertmgr::DoImport()
{
    const bool imported = Perform({"DoImport", XLS_ERR_IMPORT_CERT, "Could not import certificate"}, [this] {
        const auto folder = CertificatesFolder();
        const auto file =
            folder ? PickFileToOpen(m_pLSOwner, XLS_TXT_CERT_FILE, *folder, {XLS_EXT_CERTIMPORT}) : std::nullopt;
        // An empty `file` stands for a folder that could not be made as well as for a picker that
        // returned nothing.
        return file && TShellAPI::ShellAdd(m_pLSOwner, *file);
    });
    if (imported)
        ListSource();
}

void GUIDlgCertmgr::DoExport()
{
    Perform({"DoExport", XLS_ERR_SAVE_CERTTOFILE_FAILED, "Could not export certificate"}, [this] {
        const auto certificates = FindCertificates(m_pLSOwner, ReferencesOf(SelectedRows()));
        const auto folder = certificates ? CertificatesFolder() : std::nullopt;
        // A single certificate gets a save dialog with a proposed name; several share one folder,
        // and the user is not asked for names.
        return folder && (certificates->size() == 1 ? ExportOne(m_pLSOwner, certificates->front(), *folder)
                                                    : ExportSeveral(m_pLSOwner, *certificates, *folder));
    });
}

std::optional<Certificate> GUIDlgCertmgr::SelectedCertificate()
{
    return FindCertificate(m_pLSOwner, SelectedRows().at(0).reference);
}

void GUIDlgCertmgr::DoInfo()
{
    Perform({"DoInfo", XLS_ERR_SHOW_CERT, "Could not open certificate!"}, [this] {
        const auto certificate = SelectedCertificate();
        return certificate && m_temporaryFiles.Open(*certificate);
    });
}

void GUIDlgCertmgr::DoSend()
{
    Perform({"DoSend", XLS_ERR_MAPI, "Could not send certificate!"}, [this] {
        const auto certificate = SelectedCertificate();
        // The file belongs to m_temporaryFiles, a member of the dialog, and so is not tied to the
        // end of this method.
        const auto file = certificate ? m_temporaryFiles.Save(*certificate) : std::nullopt;
        return file && TLSTools::SendEMail(
                           m_pLSOwner, {.subject = Format(XLS_TXT_BETREFF, CertificateFileName(certificate->Subject())),
                                        .attachments = {*file}});
    });
}

void GUIDlgCertmgr::DoStatusReport()
{
    Perform({"DoStatusReport", XLS_ERR_CRLINFO, "Could not open certificate CRTL - Info!"}, [this] {
        // Held in a local so that the serial number's characters stay valid during the dialog
        // call. A row without a certificate passes an empty serial number.
        const TLSCertItem row = SelectedRows().at(0);
        TLSCryptCert certificates[] = {row.reference, {}};
        return TKorvexDyn::DYN_DoInputDlgCRLInfo(m_pLSOwner, certificates, 1,
                                                 row.certificate ? row.certificate->Serial().c_str() : "");
    });
}

bool GUIDlgCertmgr::OfferCreation()
{
    constexpr DWORD kTwoYears = 730;
    // Shorter keys are broken or about to be.
    return TKorvexDyn::DYN_DoInputCreateCertificate(m_pLSOwner, nullptr, nullptr, nullptr, 0, kRsa2048, kTwoYears);
}

void GUIDlgCertmgr::DoCreate()
{
    Perform({"DoCreate", XLS_ERR_CREATE_CERT, "Could not execute create certificate!"},
            [this] { return OfferCreation(); });
    // Runs whatever the outcome, since the result of Perform is not looked at.
    ListSource();
}

} // namespace QEXPGUI
