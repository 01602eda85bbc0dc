#include "settings/list_page.h"
#include "controller/gui_prop.h"
#include "platform/item_view.h"

namespace QEXPGUI {

ListPage::ListPage(SettingsFrame& frame, PageId id, std::string_view name, SecurityObject kind, bool enabled,
                   const Operations& operations, std::initializer_list<ColumnHeader> columns)
    : SettingsPage(frame, id), m_list(new ListView(Format("lv%s", name).c_str(), InfoOf(id).Caption(), columns)),
      m_name(name), m_kind(kind), m_enabled(enabled), m_operations(operations)
{
    const auto onList = [this](Operations::OnList operation) {
        return ListAction([this, operation] { return std::invoke(operation, m_prop, *m_list, nullptr); });
    };
    tbModify = AddEntryTool(ToolName("Modify"), XLS_BTN_MODIFY_ENTRY, "document-edit", onList(operations.modify));
    tbPassChange =
        AddEntryTool(ToolName("PassChange"), XLS_BTN_CHANGE_PW, "dialog-password", onList(operations.changePassword));
    QToolButton* tbRemove =
        AddEntryTool(ToolName("Remove"), XLS_BTN_REMOVE, "list-remove", ListAction([this] { return Remove(); }));

    m_list->onSelect = [this] { UpdateButtons(); };
    m_list->onActivate = [this](Item&) { tbModify->click(); };
    OnKey(m_list, Qt::Key_Delete, [tbRemove] { tbRemove->click(); });
}

void ListPage::Arrange(const Module& module, QLayout* tools, QLayout* options)
{
    QToolButton* tbAdd =
        NewTool(ToolName("Add").c_str(), XLS_BTN_NEUANLEGEN, "list-add", Action([this] { ListPage::DoMainAction(); }));
    QToolButton* tbImport = NewTool(ToolName("Import").c_str(), XLS_BTN_IMPORT_ENTRY, "document-import",
                                    ListAction([this] { return m_operations.import(m_prop, *m_list); }));
    QToolButton* tbCertMgr = NewTool(ToolName("CertMgr").c_str(), XLS_BTN_ZERTMGR, "view-certificate",
                                     Action([this] { OpenCertificateManager(m_pLSOwner); }));
    SetEnabled({tbAdd, tbImport}, MayChange());
    SetContent(
        Column({Row({NewSwitchTools(module, ToolName("PlugInActive").c_str(), ToolName("PlugInInactive").c_str()),
                     tbAdd, tbImport, tools, tbCertMgr, Stretch}),
                Row({m_entryRow, Stretch})}),
        Column({{m_list, 1}, options}));
}

QToolButton* ListPage::AddEntryTool(const std::string& name, std::string_view text, std::string_view icon,
                                    Handler action)
{
    QToolButton* button = m_entryTools.emplace_back(NewTool(name.c_str(), text, icon, std::move(action)));
    m_entryRow->addWidget(button);
    return button;
}

Handler ListPage::ListAction(std::function<bool()> operation)
{
    return Action(Changing([this, operation = std::move(operation)] {
        const bool done = operation();
        UpdateButtons();
        return done;
    }));
}

void ListPage::DoMainAction()
{
    m_frame.SaveShownPage();
    if (!m_frame.IsSelected(Id()))
        Load();
    if (std::invoke(m_operations.add, m_prop, *m_list, nullptr))
        ShowAnew();
}

bool ListPage::Remove()
{
    return std::invoke(m_operations.remove, m_prop, *m_list, nullptr);
}

void ListPage::DoRead()
{
    FillList();
    UpdateButtons();
}

void ListPage::UpdateButtons()
{
    using TKeyMgmt::KeyChange;
    const Item* row = m_list->SelectedItem();
    for (QToolButton* button : m_entryTools)
        button->setEnabled(row && MayChange());

    const KeyChange change = row ? TKeyMgmt::GetPossibleKeyChange(m_pLSOwner, m_kind, row->Text()) : KeyChange::None;
    tbPassChange->setEnabled(change != KeyChange::None && (m_prop.m_bHKCUWrite || m_config.bMayChangeEncryption));
    tbPassChange->setToolTip(Qs(WithoutMnemonic(change == KeyChange::Hybrid2Symm   ? XLS_BTN_HYBRID2SYMM
                                                : change == KeyChange::Symm2Hybrid ? XLS_BTN_SYMM2HYBRID
                                                                                   : XLS_BTN_CHANGE_PW)));
}

} // namespace QEXPGUI
