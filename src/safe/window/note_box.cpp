#include "safe/window/note_box.h"

#include "controller/safe_entry_view.h"
#include "look/suite_links.h"
#include "suite/scope.h"
#include "suite/texts/safe.h"

#include <QApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QToolTip>

namespace QEXPGUI {
namespace {

constexpr std::size_t kMaxNote = sizeof TLSSafeExtraInfo::szNote - 1;

QRegularExpressionMatchIterator AddressesIn(const QString& line)
{
    static const QRegularExpression address(R"((https?://|mailto:)\S*[\w/=#])",
                                            QRegularExpression::CaseInsensitiveOption);
    return address.globalMatch(line);
}

class AddressHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

    void highlightBlock(const QString& line) override
    {
        QTextCharFormat link;
        link.setForeground(QApplication::palette().link());
        link.setFontUnderline(true);
        for (const QRegularExpressionMatch& match : AddressesIn(line))
            setFormat(static_cast<int>(match.capturedStart()), static_cast<int>(match.capturedLength()), link);
    }
};

} // namespace

NoteBox::NoteBox(TLSOwner* owner)
    : m_owner(owner), contextMenuStripRichText(New<QMenu>("contextMenuStripRichText", this)),
      toolStripMenuItemRichTextCut(NewAction("toolStripMenuItemRichTextCut", XLS_BTN_AUSSCHNEIDEN, "edit-cut", this)),
      toolStripMenuItemRichTextCopy(NewAction("toolStripMenuItemRichTextCopy", XLS_BTN_KOPIEREN, "edit-copy", this)),
      toolStripMenuItemRichTextPaste(NewAction("toolStripMenuItemRichTextPaste", XLS_BTN_EINFUEGEN, "edit-paste", this))
{
    setObjectName("memoSafe");
    setAccessibleName(Qs(WithoutMnemonic(XLS_BTN_TEXT)));
    setTabChangesFocus(true);
    new AddressHighlighter(document());
    contextMenuStripRichText->addActions(
        {toolStripMenuItemRichTextCopy, toolStripMenuItemRichTextCut, toolStripMenuItemRichTextPaste});
    OnClick(toolStripMenuItemRichTextCut, [this] { cut(); });
    OnClick(toolStripMenuItemRichTextCopy, [this] { copy(); });
    OnClick(toolStripMenuItemRichTextPaste, [this] { paste(); });
    connect(this, &QPlainTextEdit::textChanged, [this] { KeepToField(); });
}

// What is too much has just been typed or pasted, so it ends at the cursor.
void NoteBox::KeepToField()
{
    const std::size_t size = SecretOf(NoteOf(*this)).Size();
    if (size <= kMaxNote || m_trimming || !document()->isUndoAvailable())
        return;
    const ScopedValue trimming(m_trimming, true);
    QTextCursor excess = textCursor();
    const QString before = NoteOf(*this).left(excess.position());
    const Secret bytes = SecretOf(before);
    const std::string_view kept = Truncated(bytes.View(), bytes.Size() - std::min(bytes.Size(), size - kMaxNote));
    excess.joinPreviousEditBlock();
    excess.setPosition(static_cast<int>(Qs(kept).size()), QTextCursor::KeepAnchor);
    excess.removeSelectedText();
    excess.endEditBlock();
    QApplication::beep();
    QToolTip::showText(viewport()->mapToGlobal(cursorRect().bottomLeft()), XLS_INFO_SAFE_NOTE_FULL, this);
}

bool NoteBox::IsInSelection(QPoint point) const
{
    const int position = cursorForPosition(point).position();
    // With both ends: there the box would start a drag of its own, which can move the text out of the note.
    return textCursor().selectionStart() <= position && position <= textCursor().selectionEnd();
}

QString NoteBox::AddressAt(QPoint point) const
{
    const QTextCursor cursor = cursorForPosition(point);
    if (point.y() > cursorRect(cursor).bottom())
        return {};
    for (const QRegularExpressionMatch& match : AddressesIn(cursor.block().text()))
        if (match.capturedStart() < cursor.positionInBlock() && cursor.positionInBlock() < match.capturedEnd())
            return match.captured();
    return {};
}

void NoteBox::contextMenuEvent(QContextMenuEvent* event)
{
    toolStripMenuItemRichTextCopy->setEnabled(textCursor().hasSelection());
    toolStripMenuItemRichTextCut->setEnabled(textCursor().hasSelection() && !isReadOnly());
    toolStripMenuItemRichTextPaste->setEnabled(canPaste());
    contextMenuStripRichText->popup(event->globalPos());
}

void NoteBox::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || textCursor().hasSelection())
        return;
    if (const QString address = AddressAt(event->pos()); !address.isEmpty())
        OpenAddress(m_owner, Utf8(address));
}

} // namespace QEXPGUI
