/*
 * Lists signatures with the state of their signers, and asks about signers whom the stores do not
 * know or know differently. OnShown reads the caller's list once into m_results; Fill builds the
 * rows from there and runs again whenever the online check is switched. Fill, AddChecked and
 * AddRow share m_report, which mirrors the rows for saving, and m_doubtful, which counts the rows
 * with something against them. m_answers and m_added outlive a refill, so a signer is not asked
 * about twice and new ones stay marked as added. A refused signer ends the filling and sets the
 * caller's abort flag.
 */
#include "certificates/signature_dialog.h"

#include "look/certificate_list.h"
#include "look/column_sorter.h"
#include "platform/rtf.h"
#include "suite/folders.h"
#include "suite/loader.h"
#include "suite/messages.h"
#include "suite/programs.h"
#include "suite/settings/certificates.h"
#include "suite/texts/certificates.h"
#include "suite/texts/common.h"
#include "suite/texts/encryption.h"

namespace QEXPGUI {
namespace {

constexpr char kAlarmIcon[] = "dialog-error";

std::string NameOf(const SignatureResult& result)
{
    return fs::path(result.file).filename();
}

/// The verification's own verdict, where it is more than the checks here can tell.
std::string VerdictOf(const SignatureResult& result)
{
    if (result.broken)
        return XLS_TXT_SIGINFO_BROKEN;
    // AddChecked works out these three states itself from the certificate and the stores, so the
    // text is dropped: a result file that says unknown still gives a fine row if the signer is in
    // a store by now. Without a certificate there is nothing to work out, and the text is passed
    // on, even a plain OK.
    for (const char* checkedHere : {XLS_TXT_SIGINFO_OK, XLS_TXT_SIGINFO_EXPIRED, XLS_TXT_SIGINFO_UNKNOWN})
        if (result.certificate && EqualsNoCase(Trimmed(result.statusText), checkedHere))
            return {};
    return result.statusText;
}

} // namespace

GUIDlgSigInfo::GUIDlgSigInfo(TLSOwner* pLSOwner, const TLSList* pLSList, bool* pbAbort)
    : Form(pLSOwner, {.className = "GUIDlgSigInfo",
                      .icon = "document-edit-sign",
                      .mainWindow = true,
                      .rectSection = "CERTIFICATES\\CERTSIG"}),
      m_pLSList(pLSList), m_pbAbort(pbAbort), lvSigInfo(new ListView("lvSigInfo", XLS_GLOBAL_SIGINFO,
                                                                     {{XLS_TXT_DATEI, 170},
                                                                      {XLS_TXT_SIG_FROM, 170},
                                                                      {XLS_TXT_STATUS, 150},
                                                                      {XLS_TXT_REVOCATIONLIST, 110},
                                                                      {XLS_TXT_PRIVATEKEY_AVAILABLE, 140}})),
      chkCheckOnline(NewCheckBox("chkCheckOnline", XLS_TXT_CHECKONLINE)),
      btnOpenFile(NewButton("btnOpenFile", XLS_BTN_DATEI_OEFFNEN, "document-open")),
      btnCRLInfo(NewButton("btnCRLInfo", XLS_BTN_CERTCRLINFO, "document-properties")),
      btnSaveList(NewButton("btnSaveList", XLS_BTN_LISTE_SPEICHERN, "document-save"))
{
    LSInitializeComponent();
    SetTitle(TitleWithRights(XLS_GLOBAL_SIGINFO));
    // The caller gets a defined answer even if nothing is refused; after this only Fill touches
    // the flag, and only to set it.
    SetIfGiven(m_pbAbort, false);
    chkCheckOnline->setEnabled(m_UserConfig.bRevocationCheck);
    chkCheckOnline->setChecked(m_UserConfig.bRevocationCheck && Read(kCheckSignersOnline));
    OfferButtons();
    if (!pLSList || pLSList->empty())
        Close();
}

void GUIDlgSigInfo::LSInitializeComponent()
{
    QPushButton* btnCertMgr = NewButton("btnCertMgr", XLS_BTN_ZERTMGR, "preferences-desktop-cryptography");
    QPushButton* btnWeiter = NewButton("btnWeiter", XLS_BTN_WEITER, "go-next");
    chkCheckOnline->setMinimumHeight(btnInfo->sizeHint().height()); // The row keeps its height as buttons come and go.
    SetContent(Column({{lvSigInfo, 1}, Row({chkCheckOnline, Stretch, btnInfo, btnOpenFile, btnCRLInfo})}),
               Row({btnSaveList, btnCertMgr, {lblVerdict, 1}, btnWeiter}));
    SetTextColour(lblVerdict, m_skin.bad);
    SetStartSize(128, 24);
    lvSigInfo->setSelectionMode(QAbstractItemView::SingleSelection);
    SortOnColumnClick(*lvSigInfo);
    btnWeiter->setFocus();

    const auto withSelected = [this](auto action) -> Handler {
        // Copied because the pointer leads into a row, and a Fill while the action runs would
        // clear that row. The dereference needs a tagged selection; OfferButtons disables these
        // buttons when there is none.
        return [=, this] { action(TLSSigItem(*lvSigInfo->Selected<TLSSigItem>())); };
    };
    lvSigInfo->onSelect = [this] { OfferButtons(); };
    // click() does nothing on a disabled button, so activating a row without a certificate has no
    // effect.
    lvSigInfo->onActivate = [this](Item&) { btnInfo->click(); };
    OnClick(btnInfo, withSelected([this](const TLSSigItem& item) {
                TLSError::StdErrorMsg(m_pLSOwner, m_shown.Open(item.certificate), XLS_ERR_SAVE_CERTTOFILE_FAILED);
            }));
    OnClick(btnOpenFile, withSelected([this](const TLSSigItem& item) {
                TLSError::StdErrorMsg(m_pLSOwner, TShellAPI::ShellCmd(m_pLSOwner, item.dataFile.native()),
                                      XLS_ERR_FILE_NOT_OPENED);
            }));
    OnClick(btnCRLInfo, withSelected([this](const TLSSigItem& item) { ShowStatusReport(item); }));
    OnClick(chkCheckOnline, [this] { Fill(); });
    OnClick(btnSaveList, [this] { SaveList(); });
    OnClick(btnCertMgr, [this] { TKeyMgmt::DoCertMgr(m_pLSOwner); });
    // A refusal stands however the window is left: the caller would go on to open the impostor's file.
    OnClick(btnWeiter, [this] { Close(); });
}

void GUIDlgSigInfo::OnShown()
{
    SignatureResults read = ReadSignatureResults(m_pLSOwner, *m_pLSList);
    // Fill opens the stores and may record errors of its own. The reason why the reading stopped
    // is kept aside and put back, so the message below does not report a later one. What was read
    // before a failure is still shown.
    const auto failure = m_pLSOwner->errHandler.Get();
    m_results = std::move(read.results);
    Fill();
    m_pLSOwner->errHandler.Set(failure);
    TLSError::StdErrorMsg(m_pLSOwner, read.complete, XLS_ERR_SIGINFO_LIST);
}

void GUIDlgSigInfo::Fill()
{
    pnlInfoHeader->SetInfo(chkCheckOnline->isChecked() ? XLS_INFO_CRL_CHECK : XLS_INFO_NO_CRL_CHECK);
    lvSigInfo->Clear();
    m_report.clear();
    m_doubtful = 0;
    std::string verdictOfAll;
    auto stores = SignerStores::Open(m_pLSOwner);
    TLSError::StdErrorMsg(m_pLSOwner, stores.has_value(), XLS_ERR_SIGINFO_LIST);
    // A null pointer tells AddChecked that revocation is not checked at all, which is not the same
    // as a check without a clear answer.
    const auto revocationLists = chkCheckOnline->isChecked() ? std::make_unique<RevocationLists>() : nullptr;

    for (const SignatureResult& result : m_results) {
        if (!result.certificate) {
            const std::string verdict = VerdictOf(result);
            Item& row = AddRow({NameOf(result), result.subject, verdict.empty() ? XLS_TXT_SIGINFO_UNKNOWN : verdict,
                                result.revocationText, result.privateKeyText});
            row.SetIcon(result.broken ? kAlarmIcon : IconOf(CertState::NotFound));
            SetRowColour(row, result.broken ? m_skin.bad : QColor());
            // Only a plain OK counts as free of doubt. An empty verdict appears as unknown in the
            // row and is counted here too.
            m_doubtful += !EqualsNoCase(Trimmed(verdict), XLS_TXT_SIGINFO_OK);
        } else if (stores && !AddChecked(result, *stores, revocationLists.get())) {
            // The refused signature gets no row, and those after it are not looked at. A refill
            // does not ask again, since m_answers keeps the refusal, and nothing sets the flag
            // back to false.
            SetIfGiven(m_pbAbort, true);
            verdictOfAll = Format(XLS_INFO_SIGINFO_REFUSED, NameOf(result));
            break;
        }
    }
    // A row's colour is not enough: the selection covers it, and the row may be scrolled out of sight.
    if (verdictOfAll.empty() && m_doubtful > 0)
        verdictOfAll = Format(XLS_INFO_SIGINFO_DOUBTS, m_doubtful, m_report.size());
    // A refusal takes precedence over the count of doubts. With three rows, one expired and one
    // with neither certificate nor status text, the message gets the numbers 2 and 3.
    lblVerdict->setText(Qs(verdictOfAll));
    lvSigInfo->Select(lvSigInfo->At(0));
    btnSaveList->setEnabled(!m_report.empty());
    OfferButtons();
}

// Asks where needed, then sums up verdict, validity period, store match and revocation in one row.
// The questions come first, because adding a signer changes known.match and with it the doubts.
// False comes only from turning down a signer whose name belongs to another stored certificate;
// declining to add a stranger just leaves the row marked unknown.
bool GUIDlgSigInfo::AddChecked(const SignatureResult& result, SignerStores& stores,
                               const RevocationLists* revocationLists)
{
    using enum KnownSigner::Match;
    const Certificate& certificate = *result.certificate;
    const std::string& subject = certificate.Subject();
    const std::string verdict = VerdictOf(result);
    KnownSigner known = stores.Find(certificate);

    // A signature that does not hold says nothing about its signer, so it is no reason to ask about one.
    if (verdict.empty() && known.match == OtherOfThatName &&
        !Confirms(certificate, Format(XLS_ERR_CERT_COMPARE, subject, NameOf(result)), "ASKADDPUPCERT"))
        return false;
    if (verdict.empty() && known.match == None &&
        Confirms(certificate, Format(XLS_ASK_ADD_NEW_CERT, subject, NameOf(result)), "ASK_ADD_PUBLIC_CERT") &&
        TLSError::StdErrorMsg(m_pLSOwner, stores.Add(m_pLSOwner, certificate), XLS_ERR_CERTIFICATE_NOT_ADDED)) {
        // For a stranger Find names the store that is searched last, which is the one Add writes
        // to, so known.store is right without a second search.
        known.match = Same;
        m_added.insert(certificate.Fingerprint());
        TLSError::StdHinweisMsg(m_pLSOwner, XLS_INFO_ADD_NEW_CERT, {"CRYPT", "MSG_ADD_CERTOK"});
    }

    // Doubts add up in one cell: an expired certificate of a stranger who was not added shows two,
    // but raises m_doubtful by only one.
    std::vector<std::string> doubts;
    if (!verdict.empty())
        doubts.push_back(verdict);
    if (!certificate.CheckCertTime())
        doubts.emplace_back(XLS_TXT_SIGINFO_EXPIRED);
    if (known.match != Same)
        doubts.emplace_back(known.match == None ? XLS_TXT_SIGINFO_UNKNOWN : XLS_TXT_SIGINFO_DIFFERS);
    const Revocation revocation =
        revocationLists ? revocationLists->VerifyRevocationCert(certificate) : Revocation::Unknown;
    // Only a certain revocation is a doubt. If the check is on and gives no clear answer, an
    // otherwise fine row is not counted, yet passed is false and it gets the warning colour.
    if (revocation == Revocation::Revoked)
        doubts.emplace_back(XLS_TXT_SIGINFO_REVOKED);
    m_doubtful += !doubts.empty();

    // With a remembered answer every stranger is added unasked, and must not look like an old acquaintance.
    const char* fine = m_added.contains(certificate.Fingerprint()) ? XLS_TXT_SIGINFO_ADDED : XLS_TXT_SIGINFO_OK;
    const bool passed = doubts.empty() && (!revocationLists || revocation == Revocation::Good);
    const bool alarming = result.broken || known.match == OtherOfThatName;

    Item& row = AddRow({NameOf(result), subject, doubts.empty() ? fine : Join(doubts, ", "), GetCertStatus(revocation),
                        known.privateKey ? XLS_TXT_JA : XLS_TXT_NEIN});
    row.SetIcon(alarming ? kAlarmIcon : IconOf(passed ? CertState::OwnEncryption : CertState::NotValid));
    SetRowColour(row, alarming ? m_skin.bad : passed ? QColor() : m_skin.warning);
    // The data file is the signature's name without its last extension: report.pdf.p7s gives
    // report.pdf. With a verdict against the signature the path stays empty, so there is no file
    // to open on its word.
    row.SetTag(TLSSigItem{certificate, certificate.Reference(known.store),
                          verdict.empty() ? fs::path(result.file).replace_extension() : fs::path()});
    return true;
}

bool GUIDlgSigInfo::Confirms(const Certificate& signer, const std::string& text, std::string_view rememberedAs)
{
    // The entry is made first and then filled with the answer. A signer of three files is thus
    // asked about once, with the first file's name in the text, and the other two calls return the
    // stored answer.
    const auto [answer, isNew] = m_answers.try_emplace(signer.Fingerprint());
    if (isNew)
        answer->second = TLSError::StdAskMsg(
            m_pLSOwner, {.title = XLS_GLOBAL_SIGINFO, .text = text, .remember = {"CRYPT", rememberedAs}});
    return answer->second;
}

Item& GUIDlgSigInfo::AddRow(const std::vector<std::string>& cells)
{
    // Both kinds of row pass through here, so m_report has one line for each row, in the order of
    // adding; sorting by a column does not change it. At least five cells are needed.
    m_report.push_back(Join(cells, " - "));
    return lvSigInfo->Add({cells[0], cells[1], cells[2], cells[3], cells[4]});
}

void GUIDlgSigInfo::OfferButtons()
{
    const auto* item = lvSigInfo->Selected<TLSSigItem>();
    for (const auto& [button, offered] : {std::pair(btnInfo, item != nullptr),
                                          {btnOpenFile, item && TLSFile::FileExists(item->dataFile)},
                                          {btnCRLInfo, item && m_UserConfig.bRevocationCheck}}) {
        // Hiding alone would not do: activating a row presses btnInfo from code, and only the
        // disabled state stops that.
        button->setVisible(offered);
        button->setEnabled(offered);
    }
    for (QPushButton* shown : {btnInfo, btnOpenFile}) // The desktop's viewers show these.
        EnableWithDesktop(shown, DesktopHelper::Opener, shown->isEnabled());
}

void GUIDlgSigInfo::ShowStatusReport(const TLSSigItem& item)
{
    TLSCryptCert signers[2] = {item.signer};
    TLSError::StdErrorMsg(m_pLSOwner,
                          TKorvexDyn::DYN_DoInputDlgCRLInfo(m_pLSOwner, signers, 1, item.certificate.Serial().c_str()),
                          XLS_ERR_CRLINFO);
}

void GUIDlgSigInfo::SaveList()
{
    const fs::path proposal = TShellAPI::GetShellFolder(ShellFolder::Documents) / "zezSigInfo.rtf";
    char chosen[kPathSize] = {};
    bool abort = false;
    // The chain stops at a failed or cancelled dialog, so nothing is written without a chosen
    // path.
    const bool saved = TKorvexDyn::DYN_DoAskFileSaveAs(m_pLSOwner, chosen, proposal.c_str(), &abort) && !abort &&
                       SaveAsRichText(m_pLSOwner, chosen, Join(m_report, "\n") + "\n");
    btnSaveList->setDisabled(TLSError::StdErrorMsg(m_pLSOwner, saved, XLS_ERR_LIST_NOT_SAVED, abort));
}

void GUIDlgSigInfo::OnClosed()
{
    // Where the configuration rules the check out, the box was forced off, and storing that would
    // overwrite the user's earlier choice.
    if (m_UserConfig.bRevocationCheck)
        Write(kCheckSignersOnline, chkCheckOnline->isChecked());
}

} // namespace QEXPGUI
