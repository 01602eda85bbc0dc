#pragma once

#include "look/controls.h"
#include "platform/item_view.h"
#include "suite/sso_records.h"

namespace QEXPGUI {

/// The controls that say how one application's window is recognised and filled in.
class SSOOptionsPanel : public QWidget {
public:
    /// The controls are named "edt<infix>Caption", "chk<infix>SendUser" and so on. With `offersDisabling` a third
    /// radio button stands for the record's disabled field. `captionTool` goes beside the caption box.
    SSOOptionsPanel(std::string_view infix, bool offersDisabling, QWidget* captionTool = nullptr);

    /// Null shows the defaults.
    void Show(const TLSSingleSignOnINI* application);
    /// An empty box leaves its field as it is. True when anything changed.
    bool Store(TLSSingleSignOnINI& application) const;
    /// Whether the user has changed anything since a record was shown.
    bool IsEdited() const;

    QLineEdit* const edtApplication;
    QLineEdit* const edtCaption;

private:
    QRadioButton* const rbExact;
    QRadioButton* const rbNonExact;
    QRadioButton* const rbDisabled;
    QCheckBox* const chkSendUser;
    QCheckBox* const chkSendPass;
    QCheckBox* const chkSendOK;
    QCheckBox* const chkPassword;
    QLineEdit* const edtTab;
    QComboBox* const cmbAlgorithm;
    std::optional<TLSSingleSignOnINI> m_shown;
    int m_shownMode = 0;
};

/// The list of a configuration's applications beside the options of the selected one. Rows carry a TLSSingleSignOnINI.
class SSOApplicationEditor : public QWidget {
public:
    /// Without `mayWrite` nothing reaches the records. With `mayRename` the name and the caption can be edited too.
    SSOApplicationEditor(bool mayWrite, bool mayRename);

    /// Call it before the list is filled anew: it forgets the shown row and the changes.
    void Reset();
    /// The records that were changed since the last `Reset` or `MarkSaved`, with what the controls say now.
    std::vector<TLSSingleSignOnINI> Changed();
    void MarkSaved() { m_changed.clear(); }

    ListView* const lvSSOApplications;
    /// Called after the selection has changed. The list's own `onSelect` and `onCheck` are the editor's.
    Handler onSelect;

private:
    void StoreShownRow();
    void ShowSelectedRow();

    const bool m_mayWrite;
    SSOOptionsPanel* const m_options = new SSOOptionsPanel("SSO", false);
    // Names rather than rows: these must not outlive the records when the list is filled anew.
    std::optional<std::string> m_lastSSOSelItem;
    std::vector<std::string> m_changed;
};

/// The icon of an account or card node.
std::string_view IconOf(SSOState state);

} // namespace QEXPGUI
