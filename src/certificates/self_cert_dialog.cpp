/*
 * Shows a form for the data of a self-signed certificate and creates the certificate from it.
 * Create asks for consent and locks the window through Exclusively; DoErstellen then reads the
 * fields, asks for a password and a file, has the PFX file made in the background and offers to
 * import it. A step that fails or is cancelled ends the chain, and the form stays open for another
 * try unless it was closed meanwhile. The lists for key size and digest are filled from constant
 * tables, and the chosen index leads back into the same table.
 */
#include "certificates/self_cert_dialog.h"

#include "controller/gui_prop.h"
#include "look/pickers.h"
#include "look/suite_links.h"
#include "qexpgui/certificates.h"
#include "suite/folders.h"
#include "suite/installation.h"
#include "suite/language.h"
#include "suite/loader.h"
#include "suite/messages.h"
#include "suite/texts/certificates.h"

#include <QRegularExpressionValidator>

namespace QEXPGUI {
namespace {

using TLSSec::Digest;

// Each size is one more than the text may fill: FillFields cuts a subject of 70 characters to 64.
constexpr std::size_t kSubjectSize = 65, kEmailSize = 257, kNameSize = 256;
// The position is the index used by Request::dwRSAKeyIndex and by the combo box, so the order has
// to match constants such as kRsa2048 and kRsa4096.
constexpr int kKeySizes[] = {512, 1024, 2048, 3072, 4096};
constexpr std::pair<const char*, Digest> kDigests[] = {
    {"SHA1", Digest::Sha1}, {"SHA256", Digest::Sha256}, {"SHA512", Digest::Sha512}};
// The upper limit is also the largest number that the four-digit validator of the days field lets
// through.
constexpr DWORD kUsualDays = 730, kMostDays = 9999;
constexpr int kHelpTopic = 23;

/// "No country", then the user's own, then the others of ISO 3166. Each entry starts with its code.
QStringList Countries()
{
    const auto entry = [](QLocale::Territory territory) {
        return QLocale::territoryToCode(territory) + " - " + QLocale::territoryToString(territory);
    };
    // Some territories, such as the world as a whole, have a numeric code of three digits. They
    // are dropped because ReadFields takes exactly the first two characters of an entry as the
    // country.
    const auto isCountry = [](QLocale::Territory territory) {
        return territory != QLocale::AnyTerritory && QLocale::territoryToCode(territory).size() == 2;
    };
    // A locale without a country, such as the "C" locale, falls back to the United States, so the
    // second entry is always a real country.
    const QLocale::Territory own = isCountry(QLocale().territory()) ? QLocale().territory() : QLocale::UnitedStates;
    QStringList others;
    for (int number = 0; number <= QLocale::LastTerritory; ++number)
        if (const auto territory = static_cast<QLocale::Territory>(number); isCountry(territory) && territory != own)
            others.append(entry(territory));
    // Entries begin with their code, so this sorts by code and not by name.
    others.sort();
    return QStringList{QString(), entry(own)} + others;
}

// Outer blanks are removed, so a subject made of blanks alone counts as empty and keeps btnCreate
// disabled.
std::string TextIn(const QLineEdit* edit)
{
    return Utf8(edit->text().trimmed());
}

} // namespace

// AddHeaderTools has to run before any work can start: the header declares the three tool buttons
// without a value, and Exclusively hands them on to be disabled.
GUIDlgSelfCert::GUIDlgSelfCert(TLSOwner* pLSOwner, const Request& request)
    : Form(pLSOwner, {.className = "GUIDlgSelfCert", .icon = "view-certificate-add"})
{
    LSInitializeComponent();
    AddHeaderTools();
    ChainEnterKey();
    FillFields(request);
    SetTitle(TitleWithRights(XLS_TXT_BZN_SELF));
    pnlInfoHeader->SetInfo(XLS_INFO_CERATE_CERT);
    edtZertifikatsinhaber->setFocus();
}

void GUIDlgSelfCert::LSInitializeComponent()
{
    const auto field = [](const char* name, std::string_view text, QWidget* control) {
        return std::pair<QWidget*, LayoutEntry>(NewLabel(name, text, control), control);
    };
    QGridLayout* names = Fields(
        {field("lblSubject", XLS_TXT_CERT_OWNER_DP, edtZertifikatsinhaber),
         field("lblEMail", XLS_TXT_EMAIL_ADRESS_DP, edtEMailadresse), field("lblState", XLS_TXT_STATE, edtState),
         field("lblTown", XLS_TXT_CITY, edtTown), field("lblOrganisation", XLS_TXT_ORGANISATION, edtOrganisation),
         field("lblDepartment", XLS_TXT_DEPARTMENT, edtDepartment), field("lblCountry", XLS_TXT_COUNTRY, cmbCountry),
         field("lblSerialNumber", XLS_TXT_SERIAL_NUMBER_DP, edtSerialNumber),
         field("lblValidDays", XLS_TXT_VALID_DAYS_DP, edtValidDays),
         field("lblKeyStrong", XLS_TXT_RSA_KEYSTRONG_DP, cmbKeyStrong),
         field("lblDigest", XLS_TXT_DIGEST_DP, cmbDigest)});
    QPushButton* btnCancel = NewButton("btnCancel", XLS_BTN_CANCEL, "dialog-cancel");
    QBoxLayout* buttons = Row({Stretch, btnCreate, btnCancel});
    // The maker's bare name beside the buttons would only look like a label that has lost its field.
    if (!XLS_HTTP_ANBIETER().empty() && (m_UserConfig.dwLinkOptions & TLSUserConfig::kShowWebLinks))
        buttons->insertWidget(0, NewHomepageLink(m_pLSOwner));
    SetContent(Column({NewScrollingPanel("pnlFields", names)}), buttons);
    SetStartSize(90);
    // Enter walks the name fields; in the lists it creates. Only now does the button know its dialog.
    btnCreate->setDefault(true);

    LimitToBuffer(edtZertifikatsinhaber, kSubjectSize);
    LimitToBuffer(edtEMailadresse, kEmailSize);
    for (QLineEdit* edit : {edtState, edtTown, edtOrganisation, edtDepartment})
        LimitToBuffer(edit, kNameSize);
    edtValidDays->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), this));
    // The serial number is shown but cannot be edited; it comes from FillFields alone.
    edtSerialNumber->setEnabled(false);

    OnEdit(edtZertifikatsinhaber, [this] { btnCreate->setEnabled(!TextIn(edtZertifikatsinhaber).empty()); });
    OnClick(btnCreate, [this] { Create(); });
    OnClick(btnCancel, [this] { Close(); });
}

void GUIDlgSelfCert::AddHeaderTools()
{
    // The 64-bit program is named only on a 64-bit system and outside the USB version.
    const char* program = TLSSystem::Is64() && !TLSSystem::IsUSBVersion() ? "QEXPSelfX64.exe" : "QEXPSelf.exe";
    pnlInfoHeader->AddTool(tbbtnRunAsAdmin = NewRunAsAdminButton(
                               [this, program] {
                                   // The window closes only after a successful start with
                                   // administrator rights; otherwise it stays, with its entries.
                                   if (TLSError::StdErrorMsg(m_pLSOwner,
                                                             TKorvexReg::DoCallAsAdmin(m_pLSOwner, program, {}),
                                                             XLS_ASK_EXECUTE_AS_ADMIN))
                                       Close();
                               },
                               program));

    tbbtnChkUpdate = NewIconButton("tbbtnChkUpdate", XLS_BTN_CHECKUPDATE, "system-software-update");
    pnlInfoHeader->AddTool(tbbtnChkUpdate);
    // Two cases are kept apart: the button is hidden where updates do not apply, and shown as
    // unavailable, with the reason, where something is missing.
    tbbtnChkUpdate->setVisible(!m_pLSOwner->bPortable && m_UserConfig.bOnlineUpdate);
    if (const std::string missing = WhyNoUpdateCheck(m_UserConfig); !missing.empty())
        SetNotAvailable(tbbtnChkUpdate, missing);
    // Sharing Exclusively with Create keeps an update check and the making of a certificate from
    // overlapping.
    OnClick(tbbtnChkUpdate, [this] {
        Exclusively("DoCheckForNewVersion", [this] { return TGUIProp(m_pLSOwner).DoCheckForNewVersion(true, false); });
    });
    pnlInfoHeader->AddTool(toolStripDropDownMenu = NewSuiteMenu(m_pLSOwner, {.helpTopic = kHelpTopic}));
}

void GUIDlgSelfCert::FillFields(const Request& request)
{
    // TextOf is asked first because pSubject may be null, and a std::string must not be built from
    // a null pointer. Without a subject the user's name is proposed.
    const std::string subject = TextOf(request.pSubject).empty() ? TLSTools::GetUsrNam() : request.pSubject;
    edtZertifikatsinhaber->setText(Qs(Truncated(subject, kSubjectSize - 1)));
    edtEMailadresse->setText(Qs(Truncated(TextOf(request.pEmail), kEmailSize - 1)));
    btnCreate->setEnabled(!TextIn(edtZertifikatsinhaber).empty());

    std::string serial = request.dwSerialNumber ? Format("%d", request.dwSerialNumber) : "";
    // Runs only when no number was given, and adds random digits until there are eight. Even
    // 99999999 fits the unsigned number that ReadFields makes of it.
    while (!request.dwSerialNumber && serial.size() < 8)
        serial += Format("%d", FLS_GetRandom(9, 1));
    edtSerialNumber->setText(Qs(serial));
    // A request of 0 days gives 730, one of 12000 is cut to 9999.
    edtValidDays->setText(QString::number(request.dwValidTime ? std::min(request.dwValidTime, kMostDays) : kUsualDays));

    cmbCountry->addItems(Countries());
    // Entry 0 is "no country" and entry 1 the user's own, as Countries lays them out.
    cmbCountry->setCurrentIndex(1);
    for (const int bits : kKeySizes)
        cmbKeyStrong->addItem(QString::number(bits));
    // An index beyond the list would leave the combo box at -1, which ReadFields would then use as
    // an array index. Such a request gets 2048 bits instead.
    cmbKeyStrong->setCurrentIndex(request.dwRSAKeyIndex <= kRsa4096 ? request.dwRSAKeyIndex : kRsa2048);
    for (const auto& [name, digest] : kDigests)
        cmbDigest->addItem(name);
    // Index 1 of kDigests is SHA256.
    cmbDigest->setCurrentIndex(1);
}

// Enter moves from field to field instead of pressing the default button. The department leads to
// itself, so Enter at the end of the name fields does not create a certificate by accident.
void GUIDlgSelfCert::ChainEnterKey()
{
    const std::pair<QWidget*, QWidget*> steps[] = {{edtZertifikatsinhaber, edtEMailadresse},
                                                   {edtEMailadresse, edtState},
                                                   {edtState, edtTown},
                                                   {edtTown, edtOrganisation},
                                                   {edtOrganisation, edtDepartment},
                                                   {edtDepartment, edtDepartment},
                                                   {edtValidDays, cmbKeyStrong}};
    // The target is copied into the handler, which runs long after this loop has ended.
    for (const auto& [from, to] : steps)
        OnKey(from, Qt::Key_Return, [next = to] { next->setFocus(); });
}

// An entry such as "DE - Germany" yields "DE", the empty one an empty country. Since this reads
// widgets, it must run in the GUI thread; DoErstellen therefore calls it before the background
// work starts.
TLSSec::CertificateRequest GUIDlgSelfCert::ReadFields() const
{
    return {.subject = TextIn(edtZertifikatsinhaber),
            .country = Utf8(cmbCountry->currentText().left(2)),
            .state = TextIn(edtState),
            .town = TextIn(edtTown),
            .organisation = TextIn(edtOrganisation),
            .department = TextIn(edtDepartment),
            .email = TextIn(edtEMailadresse),
            .url = DLS_GLOBAL_URL_Korvex(),
            .keyBits = kKeySizes[cmbKeyStrong->currentIndex()],
            .serial = edtSerialNumber->text().toUInt(),
            .days = edtValidDays->text().toInt(),
            .digest = kDigests[cmbDigest->currentIndex()].second};
}

// The header's close button stays usable: the window closes once the work has ended.
void GUIDlgSelfCert::Exclusively(std::string_view name, const std::function<bool()>& work)
{
    // A request that arrives while other work is running is dropped, not queued.
    if (!IsBusy())
        Busy(name, [&] {
            // Stays false unless `work` reports success, and is handed to Busy only after
            // WithDisabled has returned.
            bool done = false;
            WithDisabled({pnlText, pnlInfoButton, tbbtnRunAsAdmin, tbbtnChkUpdate, toolStripDropDownMenu},
                         edtZertifikatsinhaber, [&] { done = work(); });
            return done;
        });
}

void GUIDlgSelfCert::Create()
{
    if (!TLSError::StdWarningMsg(m_pLSOwner, XLS_CREATECERTIFICATE_WARNING))
        return;
    // Kept outside the lambda because Exclusively returns nothing. If the work was never started,
    // it is still false and the window stays open.
    bool created = false;
    Exclusively("Create", [&] {
        created = Operation("DoErstellen", [this] { return DoErstellen(); });
        // Told before the window may close: whoever closed it meanwhile still learns that no certificate was made.
        TLSError::StdErrorMsg(m_pLSOwner, created, XLS_ERR_CREATE_CERT);
        // The error has been shown by now and must not be taken for that of a later action.
        ClearLSError(m_pLSOwner);
        return created;
    });
    if (created)
        Close();
}

// The questions come first and the slow work last, so cancelling the password or the file dialog
// leaves nothing behind. The request is a copy of the fields, taken once for all steps.
bool GUIDlgSelfCert::DoErstellen()
{
    ClearLSError(m_pLSOwner);
    const TLSSec::CertificateRequest request = ReadFields();
    const auto password = AskPassword(request.subject);
    if (!password)
        return false;
    const fs::path proposal =
        TShellAPI::GetShellFolder(ShellFolder::Documents) / (CertificateFileName(request.subject) + ".pfx");
    const auto file =
        PickFileToSave(m_pLSOwner, proposal, ".pfx", XLS_TXT_BZN_SELF, Format("PFX - %s", XLS_TXT_CERT_FILE));
    if (!file)
        return FailCancelled(m_pLSOwner);

    bool saved = false;
    // The lambda writes to locals by reference and `saved` is read right after, which relies on
    // RunInBackground returning only when the work has ended. The import is offered only for a
    // file that was saved.
    RunInBackground([&] { saved = TLSSec::CreateAndSignPFXCert(m_pLSOwner, *file, request, *password); });
    return saved && Operation("DoImportZertifikate", [&] { return DoImportZertifikate(*file, *password); });
}

// Gives no password both on cancelling and on failure; only cancelling is recorded here as such.
std::optional<Secret> GUIDlgSelfCert::AskPassword(const std::string& subject)
{
    Secret buffer;
    buffer.Resize(256);
    bool abort = false;
    const bool entered =
        TKorvexDyn::DYN_DoInputPasswordChange(m_pLSOwner, buffer.Data(), buffer.Size() + 1, &abort, subject.c_str(),
                                              nullptr, nullptr, false, nullptr, nullptr);
    if (abort)
        FailCancelled(m_pLSOwner);
    // Building a new Secret from the C string ends it at the first zero, so the unused rest of the
    // 256 places does not become part of the password.
    return entered && !abort ? std::optional(Secret(buffer.CStr())) : std::nullopt;
}

// The user has just typed the password twice: a third time to import would only be asked.
bool GUIDlgSelfCert::DoImportZertifikate(const fs::path& file, const Secret& password)
{
    if (!TLSError::StdAskMsg(m_pLSOwner, {XLS_GLOBAL_CERTMGR, XLS_ASK_IMPORT_CERT}))
        return FailCancelled(m_pLSOwner);
    // This result passes through DoErstellen to Create, where it decides whether the window
    // closes.
    return TShellAPI::ShellAdd(m_pLSOwner, file, password);
}

} // namespace QEXPGUI
