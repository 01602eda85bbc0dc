#include "safe/window/entry_editor.h"

#include "suite/scope.h"

#include <QMouseEvent>
#include <QTabWidget>

namespace QEXPGUI {
namespace {

constexpr int kDragDistance = 10;
constexpr QColor kCopiedColour(144, 238, 144);

} // namespace

EntryEditor::EntryEditor(TLSOwner* owner, SecretClipboard& clipboard)
    : m_clipboard(clipboard), m_dragSource(owner, this), memoSafe(new NoteBox(owner))
{
    setObjectName("pnlCredentials");
    view = {NewEdit("edtBenutzername"),
            NewPasswordEdit("edtPassword", [this](const QString& text) { CopyPassword(text); }), NewEdit("edtExecute"),
            memoSafe, lvCred};
    LimitToBuffer(view.edtBenutzername, sizeof TLSSingleSignOnAccount::szUserName);
    LimitToBuffer(view.edtPassword, sizeof TLSSingleSignOnAccount::szPassword);
    LimitToBuffer(view.edtExecute, sizeof TLSSingleSignOnStatus::szExecute);
    LSInitializeComponent();
    btnPasswortSichtbar->setVisible(owner->userConfig.bMayShowPassword);
    ssoOptions->edtApplication->setEnabled(false);
    m_clipboard.onCleared = [this] { MarkCopied(nullptr); };

    for (QLineEdit* box : {view.edtBenutzername, view.edtPassword, view.edtExecute})
        AllowDragging(box, kDragDistance, false, [box](QPoint) { return box->text(); });
    AllowDragging(memoSafe->viewport(), kDragDistance, true, [this](QPoint press) {
        const QString selection = memoSafe->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n');
        return memoSafe->IsInSelection(press) ? selection : QString();
    });
    AllowDragging(lvCred->viewport(), 0, true,
                  [this](QPoint press) { return lvCred->indexAt(press).data().toString(); });
}

void EntryEditor::LSInitializeComponent()
{
    QToolButton* btnCpyUserName = NewIconButton("btnCpyUserName", XLS_BTN_SAFE_COPY_USER, "edit-copy");
    QToolButton* btnCpyPassword = NewIconButton("btnCpyPassword", XLS_BTN_SAFE_COPY_PASSWORD, "edit-copy");
    btnPasswortSichtbar = NewRevealButton("btnPasswortSichtbar", view.edtPassword);
    OnClick(btnCpyUserName, [this] {
        m_clipboard.Copy(view.edtBenutzername->text());
        MarkCopied(view.edtBenutzername);
    });
    OnClick(btnCpyPassword, [this] { CopyPassword(view.edtPassword->text()); });

    auto* tabCredentials = New<QTabWidget>("tabCredentials");
    tabCredentials->addTab(NewPanel("tabText", Row({memoSafe})), XLS_BTN_TEXT);
    tabCredentials->addTab(NewPanel("tabLV", Row({lvCred})), XLS_BTN_LIST);
    tabCredentials->addTab(NewPanel("tabSSOInfo", Row({ssoOptions})), XLS_BTN_SSO_APPINFO);

    setLayout(Column(
        {Fields({{NewLabel("lblBenutzername", XLS_TXT_USERNAME_DP, view.edtBenutzername),
                  Row({view.edtBenutzername, btnCpyUserName})},
                 {NewLabel("lblPassword", XLS_TXT_PASSWORD_DP, view.edtPassword),
                  Row({view.edtPassword, btnPasswortSichtbar, btnCpyPassword})},
                 {NewLabel("lblExecute", XLS_TXT_EXECUTE_DP, view.edtExecute), Row({view.edtExecute, btnExecute})}}),
         {tabCredentials, 1}}));
    layout()->setContentsMargins(6, 0, 0, 0);
}

void EntryEditor::SetUsable(bool hasEntry, bool writable, bool mayChangeSignOn)
{
    setEnabled(hasEntry);
    for (QLineEdit* box : {view.edtBenutzername, view.edtPassword, view.edtExecute})
        box->setReadOnly(hasEntry && !writable);
    memoSafe->setReadOnly(!writable);
    lvCred->SetReadOnly(!writable);
    ssoOptions->setEnabled(writable && mayChangeSignOn);
}

void EntryEditor::DoClearFields()
{
    view.Clear();
    ssoOptions->Show(nullptr);
    SetRevealed(btnPasswortSichtbar, view.edtPassword, false);
}

void EntryEditor::CopyPassword(const QString& text)
{
    m_clipboard.CopySecret(text);
    MarkCopied(view.edtPassword);
}

void EntryEditor::MarkCopied(QLineEdit* copied)
{
    for (QLineEdit* box : {view.edtBenutzername, view.edtPassword}) {
        QPalette colours = view.edtExecute->palette();
        if (box == copied) {
            colours.setColor(QPalette::Base, kCopiedColour);
            colours.setColor(QPalette::Text, Qt::black);
        }
        box->setPalette(colours);
    }
}

void EntryEditor::AllowDragging(QWidget* control, int distance, bool exclusive, DragText textAt)
{
    struct Press {
        QPoint point;
        QString text;
    };
    FilterEvents(control, [=, this, press = Press{}](QEvent& event) mutable {
        const auto* mouse = dynamic_cast<QMouseEvent*>(&event);
        if (mouse && event.type() != QEvent::MouseMove)
            press = {mouse->pos(), event.type() == QEvent::MouseButtonPress ? textAt(mouse->pos()) : QString()};
        if (!mouse || event.type() != QEvent::MouseMove || !(mouse->buttons() & Qt::LeftButton) || press.text.isEmpty())
            return false;
        const QPoint moved = mouse->pos() - press.point;
        if (std::min(qAbs(moved.x()), qAbs(moved.y())) < distance || moved.manhattanLength() < kDragDistance)
            return exclusive;
        DoDragText(std::exchange(press.text, {}));
        return true;
    });
}

bool EntryEditor::DoDragText(const QString& text)
{
    if (m_dragging)
        return false;
    const ScopedValue dragging(m_dragging, true);
    // A drag that slips must not put the password into another box of this window, where it would show.
    std::vector<QPointer<QWidget>> targets;
    for (QWidget* box : window()->findChildren<QWidget*>())
        if (box->acceptDrops())
            targets.emplace_back(box);
    const auto acceptDrops = [&](bool accept) {
        for (QWidget* box : targets)
            if (box)
                box->setAcceptDrops(accept);
    };
    acceptDrops(false);
    const Finally restore([&] { acceptDrops(true); });
    m_dragSource.SetDropEffect(TLSDropEffect::LeftButton);
    return m_dragSource.ExecuteText(SecretOf(text).View()) == TLSDragResult::Dropped;
}

} // namespace QEXPGUI
