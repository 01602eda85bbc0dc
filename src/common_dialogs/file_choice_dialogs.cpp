/*
 * Two small windows that record a choice and close; nothing is imported, opened or saved here. The
 * first leaves its answer in m_LSEvent, the second in the caller's save flag and path buffer.
 * Cancelling does not touch m_LSEvent in the first, but sets m_bGlobalAbort in the second, which
 * tells it apart from opening.
 */
#include "common_dialogs/file_choice_dialogs.h"

#include "common_dialogs/message_view.h"
#include "suite/loader.h"
#include "suite/machine.h"
#include "suite/texts/common_dialogs.h"

namespace QEXPGUI {

GUIImportSave::GUIImportSave(TLSOwner* pLSOwner, DWORD dwOption, std::string_view importText, std::string_view saveText)
    : Form(pLSOwner, {.className = "GUIImportSave", .icon = "document-import"})
{
    QRadioButton* rbImport = NewRadioButton("rbImport", importText);
    QRadioButton* rbSave = NewRadioButton("rbSave", saveText);
    QPushButton* btnForward = NewButton("btnForward", XLS_BTN_WEITER, "go-next");
    QPushButton* btnCancel = NewButton("btnCancel", XLS_BTN_CANCEL, "dialog-cancel");
    SetTitle(XLS_GLOBAL_SAFE);
    pnlInfoHeader->SetInfo(XLS_INFO_COMMENT_SAFE);
    SetContent(Column({rbImport, rbSave}), Row({Stretch, btnForward, btnCancel}));
    SetStartSize(68);
    WishColour(pnlText, palette().color(QPalette::Base));

    // Any value other than kPreselectSave selects the import.
    QRadioButton* preselected = dwOption == kPreselectSave ? rbSave : rbImport;
    preselected->setChecked(true);
    preselected->setFocus();

    // Captures by value, since the button pointers are locals that end with the constructor while
    // the handler lives on.
    const Handler forward = [=, this] {
        m_LSEvent = rbImport->isChecked() ? tag_TLSEvent::ImportFile : tag_TLSEvent::CreateFile;
        Close();
    };
    OnKey(this, Qt::Key_Return, forward);
    OnClick(btnForward, forward);
    OnClick(btnCancel, [this] { Close(); });
}

GUIDlgOpenOrSave::GUIDlgOpenOrSave(TLSOwner* pLSOwner, const char* pFile, char* pSaveTo, bool* pbSave, bool* pbAbort)
    : Form(pLSOwner, {.className = "GUIDlgOpenOrSave", .icon = "document-open"}), m_file(TextOf(pFile)),
      m_pSaveTo(pSaveTo), m_pbAbort(pbAbort)
{
    // Stays false after opening, cancelling or a failed choice of target; only a successful choice
    // sets it to true.
    SetIfGiven(pbSave, false);
    QPushButton* btnOpen = NewButton("btnOpen", XLS_BTN_OPEN, "document-open");
    QPushButton* btnSave = NewButton("btnSave", XLS_BTN_SPEICHERN, "document-save-as");
    QPushButton* btnCancel = NewButton("btnCancel", XLS_BTN_CANCEL, "dialog-cancel");
    SetContent(Column({new MessageView(pLSOwner, Format(XLS_ASK_OPEN_OR_SAVE_FILE, m_file))}),
               Row({Stretch, btnOpen, btnSave, btnCancel}));
    WishColour(pnlText, palette().color(QPalette::Base));
    btnOpen->setFocus();
    // Saving needs a buffer for the chosen path and a file name to propose.
    btnSave->setEnabled(pSaveTo && !m_file.empty());

    OnClick(btnOpen, [this] { Close(); });
    OnClick(btnCancel, [this] { OnCancel(); });
    OnClick(btnSave, [=, this] {
        // Without a target the window stays open, so the user can try again or choose otherwise.
        if (!DoSelectSaveTo())
            return;
        SetIfGiven(pbSave, true);
        Close();
    });
}

bool GUIDlgOpenOrSave::DoSelectSaveTo()
{
    return Operation("DoSelectSaveTo", [&] {
        // Only the last part of the path is proposed: docs/report.pdf gives report.pdf.
        return TKorvexDyn::DYN_DoAskFileSaveAs(m_pLSOwner, m_pSaveTo, fs::path(m_file).filename().c_str(), nullptr);
    });
}

void GUIDlgOpenOrSave::OnCancel()
{
    m_bGlobalAbort = true;
    Close();
}

} // namespace QEXPGUI
