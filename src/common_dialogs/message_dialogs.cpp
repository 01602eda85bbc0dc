/*
 * Builds the message boxes, which show a text above a row of answer buttons and pass the answer on
 * as they close. The derived constructors create their buttons through NewAnswer and lay them out
 * with Arrange. A click stores its answer and closes the form, whereupon OnClosed hands the answer
 * and the checkbox state to the remembered answer. Closing without a click leaves the initial
 * Cancel in place. GUIErrorMsg chooses its look and buttons from a table by message kind, while
 * GUIYesNoAll has a fixed set of five.
 */
#include "common_dialogs/message_dialogs.h"

#include "look/pickers.h"
#include "platform/rtf.h"
#include "suite/language.h"
#include "suite/messages.h"
#include "suite/texts/common_dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

namespace QEXPGUI {
namespace {

// `asks` shows the yes and no buttons and puts the focus on yes, otherwise the focus goes to the
// close button. `closeText` applies when the request brings no caption of its own for that button.
struct KindOfBox {
    MessageKind kind;
    const char* title;
    const char* icon;
    bool asks;
    bool showsClose;
    const char* closeText;
};

constexpr KindOfBox kBoxes[] = {
    {MessageKind::Error, XLS_TXT_ERROR, "dialog-error", false, true, XLS_BTN_SCHLIESSEN},
    {MessageKind::Notice, XLS_TXT_HINWEIS, "dialog-warning", true, false, XLS_BTN_OK},
    {MessageKind::Question, XLS_TXT_FRAGE, "dialog-question", true, false, XLS_BTN_OK},
    {MessageKind::QuestionWithCancel, XLS_TXT_FRAGE, "dialog-question", true, true, XLS_BTN_CANCEL},
    {MessageKind::Information, XLS_TXT_INFO, "dialog-information", false, true, XLS_BTN_SCHLIESSEN},
};

// Null for a kind without a row in the table, which is how Shows tells whether there is a box for
// it.
const KindOfBox* BoxOf(MessageKind kind)
{
    const auto* box = std::ranges::find(kBoxes, kind, &KindOfBox::kind);
    return box == std::end(kBoxes) ? nullptr : box;
}

/// A caption that says itself that the message warns takes the place of the kind's word and picture, so that a
/// question or a notice about a danger reads "Warning", not "Notice - Warning".
bool Warns(std::string_view caption)
{
    return caption == XLS_TXT_BZN_WARNING;
}

std::string_view Or(std::string_view given, std::string_view standard)
{
    return given.empty() ? standard : given;
}

} // namespace

// The icon is kept as a view for Arrange to use later, so its text must outlive the form. String
// literals, as passed here, do.
MessageForm::MessageForm(TLSOwner* pLSOwner, const char* className, std::string_view icon, std::string_view message,
                         const RememberedAnswer& remembered)
    : Form(pLSOwner, {.className = className, .icon = icon, .logonScreen = true, .closeButtonName = "btnClose2"}),
      redtMsg(new MessageView(pLSOwner, message)), m_icon(icon), m_remembered(remembered)
{
}

QPushButton* MessageForm::NewAnswer(const char* name, std::string_view text, tag_TLSEvent answer)
{
    QPushButton* button = NewButton(name, text);
    // The answer must be in place before Close, because OnClosed passes it on.
    OnClick(button, [=, this] {
        m_answer = answer;
        Close();
    });
    // A key that is still held from the last window must not answer a question that nobody has read.
    FilterEvents(button, [](QEvent& event) {
        return event.type() == QEvent::KeyPress && static_cast<QKeyEvent&>(event).isAutoRepeat();
    });
    return button;
}

void MessageForm::Arrange(std::string_view title, std::string_view caption, QLayout* buttons)
{
    // A caption that is the program's name or repeats the title is dropped, so the heading does
    // not say the same thing twice.
    const bool captionAddsNothing = caption == XLS_PROGRAM_NAME || caption == title;
    SetTitle(captionAddsNothing ? std::string(title) : Format("%s - %s", title, caption));
    pnlInfoHeader->SetInfo(XLS_TXT_MESSAGE_ADMIN);
    redtMsg->setAccessibleName(Qs(title));

    SetContent(Row({Column({NewPicture("pbKind", m_icon, 32), Stretch}), {redtMsg, 1}}),
               Row({chkbShowNext, Stretch, buttons}));
    WishColour(pnlText, palette().color(QPalette::Base));
    // Without a value name the box is hidden but stays checked, so OnClosed reports that the user
    // wants to be asked again.
    chkbShowNext->setChecked(true);
    chkbShowNext->setEnabled(m_remembered.IsNamed());
    chkbShowNext->setVisible(m_remembered.IsNamed());
}

void MessageForm::OnClosed()
{
    m_remembered.Keep(m_answer, chkbShowNext->isChecked());
}

bool GUIErrorMsg::Shows(MessageKind kind)
{
    return BoxOf(kind);
}

// The kind must be one that Shows accepts, since its table row is used here without a check. A
// warning caption replaces the row's icon and title, but the buttons still follow the kind.
GUIErrorMsg::GUIErrorMsg(TLSOwner* pLSOwner, const Request& request, const RememberedAnswer& remembered)
    : MessageForm(pLSOwner, "GUIErrorMsg", Warns(request.caption) ? "dialog-warning" : BoxOf(remembered.Kind())->icon,
                  request.message, remembered)
{
    const KindOfBox& box = *BoxOf(remembered.Kind());
    QPushButton* btnSave = NewButton("btnSave", XLS_BTN_SPEICHERN, "document-save");
    QPushButton* btnJa = NewAnswer("btnJa", Or(request.yes, XLS_BTN_JA), tag_TLSEvent::Yes);
    QPushButton* btnNein = NewAnswer("btnNein", Or(request.no, XLS_BTN_NEIN), tag_TLSEvent::No);
    QPushButton* btnClose = NewAnswer("btnClose", Or(request.close, box.closeText), tag_TLSEvent::Cancel);
    Arrange(Warns(request.caption) ? XLS_TXT_BZN_WARNING : box.title, request.caption,
            Row({btnSave, btnJa, btnNein, btnClose}));
    // The heading inside the form may leave the caption out; the window title carries it in any
    // case, and Save passes that title to the file picker.
    setWindowTitle(Qs(TitleWithRights(request.caption)));

    // Just errors can be saved, and not under the system account.
    btnSave->setVisible(box.kind == MessageKind::Error && !TLSTools::IsSystemUser());
    btnJa->setVisible(box.asks);
    btnNein->setVisible(box.asks);
    // A Question normally shows yes and no. If the request brings a caption for close, a third
    // button appears, which answers Cancel.
    btnClose->setVisible(box.showsClose || !request.close.empty());
    (box.asks ? btnJa : btnClose)->setFocus();
    OnClick(btnSave, [this] { Save(); });
}

// Leaves the box open, so the user can still answer after saving or after dismissing the file
// picker.
void GUIErrorMsg::Save()
{
    const auto path = PickFileToSave(m_pLSOwner, {}, ".rtf", Utf8(windowTitle()));
    if (!path)
        return;
    const std::string version = Format("Version: %s %s (%ld)", FLS_PRODUCT_STR(), FLS_GETBUILDVER(), FLS_PRODUCT_NUM());
    // The inner format puts the version into the subject line; the message follows as plain text
    // after a blank line.
    const std::string report =
        Format("%s\n\n%s", Format(XLS_ERROR_EMAILSUPPORT_SUBJECT, version), Utf8(redtMsg->toPlainText()));
    TLSError::StdErrorMsg(m_pLSOwner, SaveAsRichText(m_pLSOwner, *path, report), XLS_ERR_SAVE_MESSAGE);
}

void GUIErrorMsg::OnShown()
{
    if (m_bToClipboard)
        QGuiApplication::clipboard()->setText(redtMsg->toPlainText());
}

// The answer is kept first. Then the clipboard text is overwritten, so that a message copied there
// by OnShown does not outlast its box.
void GUIErrorMsg::OnClosed()
{
    MessageForm::OnClosed();
    if (m_bToClipboard)
        QGuiApplication::clipboard()->setText("***");
}

GUIYesNoAll::GUIYesNoAll(TLSOwner* pLSOwner, std::string_view caption, std::string_view message, bool* pbAbort,
                         const RememberedAnswer& remembered)
    : MessageForm(pLSOwner, "GUIYesNoAll", "dialog-question", message, remembered), m_pbAbort(pbAbort)
{
    using enum tag_TLSEvent;
    QPushButton* btnJa = NewAnswer("btnJa", XLS_BTN_JA, Yes);
    QPushButton* btnAbbruch = NewAnswer("btnAbbruch", XLS_BTN_CANCEL, Cancel);
    Arrange(XLS_TXT_FRAGE, caption,
            Row({btnJa, NewAnswer("btnJaAlle", XLS_BTN_JAALLE, YesToAll), NewAnswer("btnNein", XLS_BTN_NEIN, No),
                 NewAnswer("btnNeinAlle", XLS_BTN_NEINALLE, NoToAll), btnAbbruch}));
    setWindowTitle(Qs(caption));
    // Cancelling by button needs a flag through which the caller hears of it.
    btnAbbruch->setEnabled(pbAbort);
    btnJa->setFocus();
    BorrowOwnerWindows();
}

void GUIYesNoAll::OnClosed()
{
    MessageForm::OnClosed();
    // Written for every answer, so a flag left true from an earlier question is reset to false by
    // a yes or no. Closing the window without a click counts as an abort.
    SetIfGiven(m_pbAbort, m_answer == tag_TLSEvent::Cancel);
}

} // namespace QEXPGUI
