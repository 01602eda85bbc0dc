#pragma once

#include "controller/safe_entry_view.h"
#include "drag_and_drop/drag_source.h"
#include "look/sso_editor.h"
#include "safe/window/note_box.h"
#include "safe/window/secret_clipboard.h"
#include "safe/window/value_list.h"
#include "suite/texts/safe.h"

namespace QEXPGUI {

/// The controls of one entry: credentials, note, list and single sign-on details.
class EntryEditor : public QWidget {
public:
    EntryEditor(TLSOwner* owner, SecretClipboard& clipboard);

    /// Enables the controls, or disables them all when no entry is shown.
    void SetUsable(bool hasEntry, bool writable, bool mayChangeSignOn);
    void DoClearFields();
    /// Takes over what an open cell editor holds.
    void FinishEditing() { lvCred->FinishEditing(); }

    SafeEntryView view;
    QToolButton* const btnExecute = NewIconButton("btnExecute", XLS_TXT_OPEN, "system-run");
    QToolButton* const btnSSOInfoRenew = NewIconButton("btnSSOInfoRenew", XLS_BTN_SSO_RENEWCAPTION, "window");
    SSOOptionsPanel* const ssoOptions = new SSOOptionsPanel("SSOInfo", true, btnSSOInfoRenew);

private:
    /// The text that a press at this point would drag; empty for none.
    using DragText = std::function<QString(QPoint press)>;

    void LSInitializeComponent();
    /// Every way of copying the password leads here, so that the clipboard lets go of it again.
    void CopyPassword(const QString& text);
    /// Marks the box whose text is in the clipboard; null for none.
    void MarkCopied(QLineEdit* copied);
    /// A drag starts when the pointer has moved `distance` pixels both across and down or up. With `exclusive` the
    /// control does not see the pointer move meanwhile.
    void AllowDragging(QWidget* control, int distance, bool exclusive, DragText textAt);
    bool DoDragText(const QString& text);

    SecretClipboard& m_clipboard;
    TLSDragSrc m_dragSource;
    bool m_dragging = false;
    NoteBox* const memoSafe;
    ValueList* const lvCred = new ValueList(view);
    QToolButton* btnPasswortSichtbar = nullptr;
};

} // namespace QEXPGUI
