#include "safe/window/accounts_page.h"

#include "safe/window/printing.h"
#include "suite/loader.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/scope.h"
#include "suite/texts/sso.h"

#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>

namespace QEXPGUI {
namespace {

using Kind = TQEXLogonSAFE::Kind;

enum StackPage { kLocked, kOpen };

/// Edits a node's name without changing the node: that is done when the safe has taken the name.
class NameEditor : public QStyledItemDelegate {
public:
    using Edited = std::function<void(const QPersistentModelIndex& node, const QString& name)>;

    NameEditor(QObject* parent, Edited edited) : QStyledItemDelegate(parent), m_edited(std::move(edited)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& node) const override
    {
        auto* box = New<QLineEdit>("edtRename", parent);
        LimitToBuffer(box, (node.parent().isValid() ? kMaxEntryName : kMaxGroupName) + 1);
        return box;
    }

    void setModelData(QWidget* box, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // Later: the view is still busy with its editor.
        QTimer::singleShot(0, this,
                           [this, node = QPersistentModelIndex(index), name = static_cast<QLineEdit*>(box)->text()] {
                               if (node.isValid() && name != node.data())
                                   Guarded("QEXPGUI::GUIDlgSafe::AfterLabelEdit", [&] { m_edited(node, name); });
                           });
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& node) const override
    {
        return QStyledItemDelegate::sizeHint(option, node).expandedTo({0, 2 * option.fontMetrics.height()});
    }

private:
    Edited m_edited;
};

} // namespace

AccountsPage::AccountsPage(SafeFrame& frame)
    : SafePage("tabAccounts", frame), m_cred(frame.cred), m_usrNam(m_prop.m_szUsrNam),
      m_editor(new EntryEditor(m_prop.Owner(), m_clipboard)), m_stack(new QStackedWidget)
{
    QPushButton* btnUnlock = Commanding(NewButton("btnUnlock", XLS_BTN_SAFE_UNLOCK, "object-unlocked"),
                                        [this] { return m_frame.DoLSUpdate(); });
    m_stack->addWidget(
        NewPanel("pnlLocked", Column({Stretch, Row({Stretch, NewPicture("pbLocked", "object-locked", 64), Stretch}),
                                      Row({Stretch, NewLabel("lblLocked", XLS_INFO_SAFE_LOCKED), Stretch}),
                                      Row({Stretch, btnUnlock, Stretch}), Stretch})));
    auto* splitter = New<QSplitter>("splitAccounts");
    splitter->addWidget(NewPanel("pnlBezeichnung", Column({m_search, tvBezeichnung}), Margins::None));
    splitter->addWidget(m_editor);
    splitter->setChildrenCollapsible(false);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({45 * fontMetrics().averageCharWidth(), 1});
    m_stack->addWidget(splitter);
    SetContent(Column({NewCommands(), {m_stack, 1}}));

    InitTree();
    InitContextMenu();
    // It would pick the window by which the caption is renewed.
    SetNotAvailable(m_editor->btnSSOInfoRenew, XLS_TIP_NO_WINDOW_PICKING);
    Commanding(m_editor->btnExecute, [this] {
        return m_pLastNode && m_prop.DoExecuteSafeItem(*m_pLastNode, Utf8(m_editor->view.edtExecute->text()));
    });
    UpdateControls();
}

QWidget* AccountsPage::NewCommands()
{
    const auto entry = [this](const char* name, std::string_view text, bool (AccountsPage::*command)(Scope),
                              Scope scope) {
        return Commanding(NewAction(name, text, {}, this), [=, this] { return (this->*command)(scope); });
    };
    m_selectionEntries = {entry("tbEintragDruckenSel", XLS_BTN_PRINTENTRY, &AccountsPage::Print, Scope::Selection),
                          entry("tbEintragExportSel", XLS_BTN_EXPORTENTRY, &AccountsPage::Export, Scope::Selection)};
    tbEintragDruckenDropDown = NewDropDown(
        "tbEintragDruckenDropDown", XLS_BTN_PRINT, "document-print",
        {entry("tbEintragDruckenAll", XLS_BTN_PRINTALL, &AccountsPage::Print, Scope::All), m_selectionEntries[0]});
    tbEintragExportDropDown = NewDropDown(
        "tbEintragExportDropDown", XLS_BTN_EXPORTIEREN, "document-export",
        {entry("tbEintragExportAll", XLS_BTN_EXPORTALL, &AccountsPage::Export, Scope::All), m_selectionEntries[1]});
    tbBackupSafe = NewIconButton("tbBackupSafe", Format("%s %s", XLS_GLOBAL_SAFE, XLS_BTN_BACKUP), "document-save-as");
    tbRestoreSafe = NewIconButton("tbRestoreSafe", Format("%s %s", XLS_GLOBAL_SAFE, XLS_BTN_RESTORE), "edit-undo");
    tbNeueGruppe->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_N);
    tbNeuerEintrag->setShortcut(QKeySequence::New);

    return NewToolStrip("toolStripAccounts",
                        Row({Commanding(tbNeueGruppe, [this] { return Add(Kind::Group); }),
                             Commanding(tbNeuerEintrag, [this] { return Add(Kind::Entry); }),
                             Commanding(tbEintragLoeschen, [this] { return Remove(); }), tbEintragDruckenDropDown,
                             tbEintragExportDropDown, Commanding(tbKeyGenerator, [this] { return GeneratePassword(); }),
                             Stretch, Commanding(tbBackupSafe, [this] { return m_prop.DoBackupKeySafe(); }),
                             Commanding(tbRestoreSafe, [this] { return Restore(); })}));
}

QToolButton* AccountsPage::NewDropDown(const char* name, std::string_view text, std::string_view icon,
                                       QList<QAction*> entries)
{
    QToolButton* button = NewToolButton(name, WithoutMnemonic(text), icon);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(new QMenu(button));
    button->menu()->addActions(entries);
    return button;
}

void AccountsPage::InitTree()
{
    tvBezeichnung->setExpandsOnDoubleClick(false);
    tvBezeichnung->setItemDelegate(
        new NameEditor(this, [this](const QPersistentModelIndex& index, const QString& name) {
            m_frame.Command([&] {
                auto* node = static_cast<Item*>(tvBezeichnung->itemFromIndex(index));
                return node && Rename(*node, Utf8(name.trimmed()));
            });
        }));
    tvBezeichnung->onSelect = [this] { OnSelect(); };
    connect(tvBezeichnung, &QTreeWidget::itemClicked,
            [](QTreeWidgetItem* node) { node->setExpanded(!node->isExpanded()); });
    // A collapsed group would hide the selected entry, while the editor, Delete and Copy still work on it.
    connect(tvBezeichnung, &QTreeWidget::itemCollapsed, [this](QTreeWidgetItem* group) {
        const Item* selected = tvBezeichnung->SelectedItem();
        if (selected && selected->Parent() == group)
            tvBezeichnung->Select(static_cast<Item*>(group));
    });
    OnKey(tvBezeichnung, Qt::Key_Delete, [this] { tbEintragLoeschen->click(); });
}

void AccountsPage::InitContextMenu()
{
    auto* menu = contextMenuStripBezeichnung = New<QMenu>("contextMenuStripBezeichnung", this);
    const auto add = [&](const char* name, std::string_view text, std::string_view icon,
                         std::function<bool()> command) {
        QAction* action = NewAction(name, text, icon, menu);
        menu->addAction(command ? Commanding(action, std::move(command)) : action);
        return action;
    };
    m_copyEntries[0] = add("toolStripMenuItemCopy", XLS_BTN_KOPIEREN, "edit-copy", [this] { return Copy(false); });
    m_copyEntries[1] = add("toolStripMenuItemCut", XLS_BTN_AUSSCHNEIDEN, "edit-cut", [this] { return Copy(true); });
    m_pasteEntry = add("toolStripMenuItemPaste", XLS_BTN_EINFUEGEN, "edit-paste", [this] { return Paste(); });
    menu->addSeparator();
    add("toolStripMenuItemDel", XLS_BTN_REMOVE, "edit-delete", [this] { return Remove(); });
    OnClick(add("toolStripMenuItemRename", XLS_BTN_RENAME_ENTRY, "edit-rename", {}),
            [this] { tvBezeichnung->editItem(tvBezeichnung->SelectedItem()); });
    menu->addSeparator();
    add("toolStripMenuItemPrint", XLS_BTN_PRINTENTRY, "document-print", [this] { return Print(Scope::Selection); });
    add("toolStripMenuItemExport", XLS_BTN_EXPORTENTRY, "document-export", [this] { return Export(Scope::Selection); });

    tvBezeichnung->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tvBezeichnung, &QWidget::customContextMenuRequested, [=, this](QPoint point) {
        UpdateContextMenu(); // Paste follows what has been copied since.
        menu->popup(tvBezeichnung->viewport()->mapToGlobal(point));
    });
}

bool AccountsPage::IsConcealed() const
{
    return m_stack->currentIndex() == kLocked;
}

bool AccountsPage::IsWritable() const
{
    return m_cred.IsWritable() && !IsConcealed();
}

void AccountsPage::UpdateControls()
{
    const auto* entry = m_pLastNode ? m_pLastNode->Tag<SafeEntry>() : nullptr;
    const bool hasEntry = entry && entry->bLoaded;
    const bool writable = IsWritable();
    for (QToolButton* button : {tbNeueGruppe, tbNeuerEintrag, tbBackupSafe})
        button->setEnabled(writable);
    // The entries of a menu can be reached without their button, which a command disables with all the page.
    const bool listed = !IsConcealed() && tvBezeichnung->Count() > 0;
    for (QToolButton* button : {tbEintragDruckenDropDown, tbEintragExportDropDown}) {
        button->setEnabled(listed);
        for (QAction* entry : button->menu()->actions())
            entry->setEnabled(listed);
    }
    for (QAction* entry : m_selectionEntries)
        entry->setEnabled(listed && m_pLastNode);
    // A damaged safe that cannot be opened is what a backup is for; only a restore needs a default safe to replace.
    tbRestoreSafe->setEnabled(m_prop.m_UserConfig.bMayManageSafes &&
                              !TKorvexReg::ZEZGetKorvexSafe(m_prop.Owner()).empty());
    tbEintragLoeschen->setEnabled(writable && m_pLastNode);
    tbKeyGenerator->setEnabled(writable && hasEntry);
    tvBezeichnung->setEditTriggers(writable ? QAbstractItemView::EditKeyPressed : QAbstractItemView::NoEditTriggers);
    m_editor->SetUsable(hasEntry, writable, m_prop.m_bHKLMWrite);
    UpdateContextMenu();
}

void AccountsPage::UpdateContextMenu()
{
    const bool usable = IsWritable() && m_pLastNode;
    for (QAction* action : contextMenuStripBezeichnung->actions())
        action->setEnabled(usable);
    for (QAction* action : m_copyEntries)
        action->setEnabled(usable && TGUIProp::DoGetSafeNoteAttribut(m_pLastNode) == Kind::Entry);
    m_pasteEntry->setEnabled(usable && m_prop.m_pCurSafeItem);
}

bool AccountsPage::Read()
{
    m_prop.m_pCurSafeItem.reset();
    const bool listed = ChangeTree([this] {
        return m_prop.DoUnlockKeySafe({}, m_cred) && m_prop.DoListKeySafe(m_usrNam, m_cred, *tvBezeichnung, true);
    });
    m_stack->setCurrentIndex(m_cred.bOpen ? kOpen : kLocked);
    UpdateControls();
    return listed;
}

bool AccountsPage::Save()
{
    if (!m_pLastNode)
        return true;
    m_editor->FinishEditing();
    if (m_prop.DoSaveCurSafeItem(m_cred, *m_pLastNode, m_editor->view) &&
        m_prop.DoSafeSSOSafeInfo(m_cred, *m_pLastNode, *m_editor->ssoOptions))
        return true;
    if (!IsConcealed() && !m_frame.AskDiscard()) // With the lock due there is no keeping them.
        return false;
    m_pLastNode = nullptr;
    m_editor->DoClearFields();
    UpdateControls();
    return true;
}

void AccountsPage::Conceal()
{
    m_stack->setCurrentIndex(kLocked);
    m_clipboard.Clear();
    UpdateControls();
}

void AccountsPage::Lock()
{
    Conceal();
    m_search->Clear();
    ChangeTree([this] { return m_prop.DoLockKeySafe(m_usrNam, m_cred, *tvBezeichnung); });
}

void AccountsPage::OnSelect()
{
    m_frame.Exclusively([this] {
        if (!Save()) {
            tvBezeichnung->Select(m_pLastNode);
            return false;
        }
        m_clipboard.Clear();
        ShowSelected();
        return true;
    });
}

void AccountsPage::ShowSelected()
{
    m_editor->DoClearFields();
    m_pLastNode = tvBezeichnung->SelectedItem();
    if (m_pLastNode)
        m_usrNam = TGUIProp::DoSafeGetGroupUser(m_pLastNode);
    if (TGUIProp::DoGetSafeNoteAttribut(m_pLastNode) == Kind::Entry &&
        m_prop.DoShowCurSafeItem(m_cred, *m_pLastNode, m_editor->view))
        m_prop.DoShowSSOSafeInfo(m_cred, m_pLastNode, *m_editor->ssoOptions);
    UpdateControls();
}

bool AccountsPage::ChangeTree(const std::function<bool()>& change)
{
    m_pLastNode = nullptr;
    m_search->Forget();
    const bool changed = change();
    ShowSelected();
    return changed;
}

bool AccountsPage::Add(Kind kind)
{
    return ChangeTree([&] { return m_prop.DoAddNewSafeItem(m_cred, m_usrNam, *tvBezeichnung, kind) != nullptr; });
}

bool AccountsPage::Remove()
{
    Item* node = tvBezeichnung->SelectedItem();
    return node && ChangeTree([&] {
               Item* group = node->Parent();
               const bool removed = m_prop.DoRmvSafeItem(m_cred, m_usrNam, *tvBezeichnung, *node, true);
               if (removed)
                   tvBezeichnung->Select(group ? group : tvBezeichnung->At(0));
               return removed;
           });
}

bool AccountsPage::Rename(Item& node, const std::string& newName)
{
    // The refresh puts the node where its new name belongs.
    return ChangeTree([&] { return m_prop.DoRenameSafeItem(m_cred, m_usrNam, *tvBezeichnung, node, newName); }) &&
           m_prop.DoWriteKeySafeCache() && m_frame.DoLSUpdate();
}

bool AccountsPage::Copy(bool cut)
{
    const auto text = m_pLastNode ? m_prop.DoCopySafeItem(m_cred, *m_pLastNode) : std::nullopt;
    m_bCut = cut && text;
    if (text)
        m_clipboard.CopySecret(Qs(text->View()));
    return text.has_value();
}

bool AccountsPage::Paste()
{
    Item* node = tvBezeichnung->SelectedItem();
    return node && ChangeTree([&] { return m_prop.DoPasteSafeItem(m_cred, *tvBezeichnung, *node, m_bCut) != nullptr; });
}

std::vector<Item*> AccountsPage::NodesOf(Scope scope) const
{
    return scope == Scope::All ? tvBezeichnung->TopItems() : tvBezeichnung->SelectedItems();
}

bool AccountsPage::Print(Scope scope)
{
    return std::ranges::all_of(NodesOf(scope), [this](Item* node) {
        const auto text = m_prop.DoPrintSafeItem(m_cred, {node});
        if (!text || text->Empty() || PrintText(m_prop.Owner(), Qs(text->View())))
            return text.has_value();
        LS_TRACE_LOG(Trace::Caught, "KeySafe - Druckfehler!");
        return TLSError::StdErrorMsg(m_prop.Owner(), false, XLS_ERR_SAFE_PRINT);
    });
}

bool AccountsPage::Export(Scope scope)
{
    char file[kPathSize] = {};
    bool abort = false;
    if (NodesOf(scope).empty() || !TKorvexDyn::DYN_DoSaveFileAs(m_prop.Owner(), file, ".rtf", &abort) || abort)
        return false;
    // The picker may have stood open until the auto-lock came. Who has answered it then is anybody's guess.
    return TLSError::StdErrorMsg(m_prop.Owner(), !IsConcealed() || Fail(m_prop.Owner(), XLS_INFO_SAFE_LOCKED),
                                 XLS_ERR_SAFE_EXPORT) &&
           m_prop.DoExportSafeItem(m_cred, NodesOf(scope), file);
}

bool AccountsPage::GeneratePassword()
{
    // Saved at once: it is about to be set somewhere, and nobody knows it by heart.
    return m_pLastNode && m_prop.DoKeyGenerator(*m_editor->view.edtPassword) && Save();
}

bool AccountsPage::Restore()
{
    const fs::path backup = m_prop.DoChooseKeySafeBackup();
    if (backup.empty() || !m_frame.SettleChanges())
        return false;
    m_frame.Lock();
    const bool replaces = TLSFile::FileExists(fs::path(backup).replace_extension());
    const bool restored = m_prop.DoRestoreKeySafe(backup);
    if (m_frame.DoLSUpdate())
        return restored;
    if (restored && replaces)
        TLSError::StdHinweisMsg(m_prop.Owner(), Format(XLS_INFO_SAFE_REPLACED, SuiteFolder("backups").native()));
    return false;
}

} // namespace QEXPGUI
