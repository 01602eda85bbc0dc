#pragma once

#include "safe/window/entry_editor.h"
#include "safe/window/node_search.h"
#include "safe/window/safe_page.h"

class QStackedWidget;

namespace QEXPGUI {

/// The open safe's groups and entries, and the commands on them.
class AccountsPage : public SafePage {
public:
    explicit AccountsPage(SafeFrame& frame);

    /// Opens the safe when it is not open, and lists it.
    bool Read() override;
    bool Save() override;

    /// Hides the entries at once, and lets no command at them. They are still there until `Lock`.
    void Conceal();
    void Lock();

private:
    /// Which entries a command is about.
    enum class Scope { Selection, All };

    QWidget* NewCommands();
    QToolButton* NewDropDown(const char* name, std::string_view text, std::string_view icon, QList<QAction*> entries);
    void InitTree();
    void InitContextMenu();
    void UpdateControls();
    void UpdateContextMenu();
    bool IsConcealed() const;
    bool IsWritable() const;

    /// Saves the entry that is shown and shows the selected one.
    void OnSelect();
    void ShowSelected();
    /// For a command that may free nodes: lets go of them all first, and shows what is selected afterwards.
    bool ChangeTree(const std::function<bool()>& change);

    bool Add(TQEXLogonSAFE::Kind kind);
    bool Remove();
    bool Rename(Item& node, const std::string& newName);
    bool Copy(bool cut);
    bool Paste();
    std::vector<Item*> NodesOf(Scope scope) const;
    bool Print(Scope scope);
    bool Export(Scope scope);
    bool GeneratePassword();
    bool Restore();

    TQEXSafeCred& m_cred;
    std::string m_usrNam;        ///< The current group.
    Item* m_pLastNode = nullptr; ///< Whose entry the editor shows.
    bool m_bCut = false;
    SecretClipboard m_clipboard;

    TreeView* const tvBezeichnung = new TreeView("tvBezeichnung", XLS_BTN_SAFE_ACCOUNTS);
    NodeSearch* const m_search = new NodeSearch(*tvBezeichnung);
    EntryEditor* const m_editor;
    QStackedWidget* const m_stack;
    QToolButton* const tbNeueGruppe = NewToolButton("tbNeueGruppe", XLS_BTN_NEW_GROUP, "folder-new");
    QToolButton* const tbNeuerEintrag = NewToolButton("tbNeuerEintrag", XLS_BTN_NEUER_EINTRAG, "list-add");
    QToolButton* const tbEintragLoeschen = NewToolButton("tbEintragLoeschen", XLS_BTN_EINTRAG_LOESCHEN, "edit-delete");
    QToolButton* const tbKeyGenerator = NewToolButton("tbKeyGenerator", XLS_BTN_KEY_GENERATOR, "password-generate");
    QToolButton* tbEintragDruckenDropDown = nullptr;
    QToolButton* tbEintragExportDropDown = nullptr;
    QToolButton* tbBackupSafe = nullptr;
    QToolButton* tbRestoreSafe = nullptr;
    std::vector<QAction*> m_selectionEntries; ///< Of the drop-down menus.
    QMenu* contextMenuStripBezeichnung = nullptr;
    QAction* m_copyEntries[2] = {}; ///< Copy and cut.
    QAction* m_pasteEntry = nullptr;
};

} // namespace QEXPGUI
