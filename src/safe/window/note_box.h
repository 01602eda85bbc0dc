#pragma once

#include "suite/owner.h"

#include <QPlainTextEdit>

namespace QEXPGUI {

/// An entry's note: plain text that keeps to its field, with addresses that open on a click.
class NoteBox : public QPlainTextEdit {
public:
    explicit NoteBox(TLSOwner* owner);

    bool IsInSelection(QPoint point) const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void KeepToField();
    /// Empty where there is none.
    QString AddressAt(QPoint point) const;

    TLSOwner* m_owner;
    QMenu* const contextMenuStripRichText;
    QAction* const toolStripMenuItemRichTextCut;
    QAction* const toolStripMenuItemRichTextCopy;
    QAction* const toolStripMenuItemRichTextPaste;
    bool m_trimming = false;
};

} // namespace QEXPGUI
