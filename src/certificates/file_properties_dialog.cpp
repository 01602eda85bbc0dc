/*
 * Shows the properties of one entry of an image and hands an edited name and two attributes back
 * through the caller's pointers. The constructor fills the fields from the request, and every edit
 * enables the Apply button. OK and Apply both go through DoUebernehmen to Apply, which checks the
 * name before it writes anything. On closing, OnClosed reports whether the user cancelled.
 */
#include "certificates/file_properties_dialog.h"

#include "suite/messages.h"
#include "suite/texts/certificates.h"

#include <QKeyEvent>

namespace QEXPGUI {
namespace {

constexpr std::size_t kNameSize = 256;

// "/a/b/" has an empty filename, and its parent path is "/a/b"; without this step the name box
// would stay empty for a folder given that way.
fs::path WithoutTrailingSeparator(const fs::path& path)
{
    return path.has_filename() ? path : path.parent_path();
}

QLabel* Caption(const char* name, std::string_view text)
{
    return NewLabel(name, Format("%s:", text));
}

} // namespace

GUIDlgFileProperties::GUIDlgFileProperties(TLSOwner* pLSOwner, const Request& request)
    : Form(pLSOwner, {.className = "GUIDlgFileProperties", .icon = "document-properties"}), m_request(request),
      m_pathAtOpening(WithoutTrailingSeparator(TextOf(request.pFileName)))
{
    // Creates the two check boxes, which have no value until then, so it must come before they are
    // set below.
    LSInitializeComponent();
    SetTitle(TitleWithRights({}));

    const fs::path image = TextOf(request.pIMGFile);
    LimitToBuffer(edtName, kNameSize);
    edtName->setText(Qs(m_pathAtOpening.filename().native()));
    // A new name would have to be written into the image, so the box is locked when the image is
    // write-protected or flagged read-only.
    edtName->setEnabled(!TLSTools::IsWriteProtected(image) && !TLSFile::IsReadOnlyFlag(image));
    edtName->setFocus();
    edtIMG->setText(Qs(image.filename().native()));
    edtIMG->setEnabled(false);
    cboxSchreibg->setChecked(request.pbReadOnly && *request.pbReadOnly);
    cboxVersteckt->setChecked(request.pbHidden && *request.pbHidden);
    btnUebern->setEnabled(false);

    const Handler changed = [this] { btnUebern->setEnabled(true); };
    OnEdit(edtName, changed);
    OnClick(cboxSchreibg, changed);
    OnClick(cboxVersteckt, changed);
    OnKey(edtName, Qt::Key_Return, [this] { btnOK->click(); });
    // A refused change leaves the window open, so that the user can correct the name.
    OnClick(btnOK, [this] {
        if (DoUebernehmen())
            Close();
    });
    OnClick(btnUebern, [this] {
        btnUebern->setEnabled(false);
        DoUebernehmen();
    });
    // What an earlier Apply has put into the caller's buffers is not taken back; the flag is what
    // tells the caller of the cancellation.
    OnClick(btnCancel, [this] {
        m_bGlobalAbort = true;
        Close();
    });
}

void GUIDlgFileProperties::LSInitializeComponent()
{
    const bool folder = m_request.dwFileSize == 0;
    cboxSchreibg = NewCheckBox("cboxSchreibg", XLS_TXT_FP_SCHREIBG);
    cboxVersteckt = NewCheckBox("cboxVersteckt", XLS_TXT_FP_VERSTECKT);
    edtName->setAccessibleName(XLS_TXT_DATEI);
    edtIMG->setAccessibleName(XLS_TXT_DRIVEIMAGE);
    QLabel* amount = folder ? NewLabel("lblContent", Format(XLS_TXT_OBJECTS, m_request.dwContent))
                            : NewLabel("lblSize", TLSTools::ConvertFileSize2String(m_request.dwFileSize));
    SetContent(
        Column({Fields(
            {{NewPicture("picType", folder ? "folder" : "text-x-generic", 32), edtName},
             {Caption("stIMG", XLS_TXT_DRIVEIMAGE), edtIMG},
             {Caption("stType", XLS_TXT_FP_TYPE), NewLabel("lblType", folder ? XLS_TXT_FP_ORDNER : XLS_TXT_DATEI)},
             {Caption("stAmount", folder ? XLS_TXT_FP_INHALT : XLS_TXT_FP_GROESSE), amount},
             {Caption("stCreated", XLS_TXT_FP_ERSTELLT), NewElidedLabel("lblCreated", TextOf(m_request.pFileCreate))},
             {Caption("stModified", XLS_TXT_FP_GEANDERT),
              NewElidedLabel("lblModified", TextOf(m_request.pFileModified))},
             {Caption("stAccessed", XLS_TXT_FP_ZULGEOEF),
              NewElidedLabel("lblAccessed", TextOf(m_request.pFileLastAcess))},
             {Caption("stAttributes", XLS_TXT_FP_ATTRIBUTE), Row({cboxSchreibg, cboxVersteckt, Stretch})}})}),
        Row({Stretch, btnOK, btnUebern, btnCancel}));
    SetStartSize(64);
}

bool GUIDlgFileProperties::DoUebernehmen()
{
    return TLSError::StdErrorMsg(m_pLSOwner, Operation("DoUebernehmen", [this] { return Apply(); }),
                                 XLS_ERR_CHANGES_NOT_APPLIED);
}

// All checks come before the first write, so a refusal leaves the name and both attributes in the
// caller's hands untouched. Names are compared with the one at opening, not with the last one
// applied: after a change from "a" to "b", going back to "a" counts as unchanged and passes.
bool GUIDlgFileProperties::Apply()
{
    if (!m_request.pFileName || !m_request.pbReadOnly || !m_request.pbHidden)
        return Fail(m_pLSOwner, XLS_ERR_CALLER_TAKES_NO_CHANGES);

    // A name that is no UTF-8 does not survive the box, so an untouched one is taken from the path.
    const std::string former = m_pathAtOpening.filename();
    const std::string name = edtName->text() == Qs(former) ? former : Utf8(edtName->text());
    const fs::path path = fs::path(m_pathAtOpening).replace_filename(name);
    if (name != former) {
        if (!IsPlainFileName(name))
            return Fail(m_pLSOwner, Format(XLS_ERR_INVALID_NAME, name));
        // Equal is already too long, because the terminating zero needs a byte as well.
        if (path.native().size() >= kPathSize)
            return FailSystem(m_pLSOwner, name, ENAMETOOLONG);
        std::error_code ignored;
        // Where case does not count, "Report.txt" is found to exist when it is to become
        // "report.txt". It is the same file, so the change is allowed; two separate files that
        // differ only in case are not equivalent and the name is refused. The link itself is
        // examined, so a dangling one also occupies its name.
        const bool onlyCase = EqualsNoCase(name, former) && fs::equivalent(path, m_pathAtOpening, ignored);
        if (!onlyCase && fs::exists(fs::symlink_status(path, ignored)))
            return Fail(m_pLSOwner, Format(XLS_INFO_FILEFOLDER_EXISTS, name));
    }
    // The length given is that of the new path with its zero, not the size of the caller's buffer,
    // which has to have the room.
    CopyText({m_request.pFileName, path.native().size() + 1}, path.native());
    *m_request.pbReadOnly = cboxSchreibg->isChecked();
    *m_request.pbHidden = cboxVersteckt->isChecked();
    return true;
}

// Escape takes the way of the Cancel button, so that the abort flag is set before the window
// closes.
void GUIDlgFileProperties::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        btnCancel->click();
    else
        Form::keyPressEvent(event);
}

void GUIDlgFileProperties::OnClosed()
{
    SetIfGiven(m_request.pbAbort, m_bGlobalAbort);
}

} // namespace QEXPGUI
