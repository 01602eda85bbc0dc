#pragma once

#include "platform/item_view.h"
#include "settings/page.h"
#include "suite/key_files.h"

namespace QEXPGUI {

/// A page that manages a list of drives or safes. Its tool strip has one row for the list and one for the selected
/// entry.
class ListPage : public SettingsPage {
public:
    /// Adds an entry.
    void DoMainAction() override;

protected:
    /// What the three lists can all do. Call them by `std::invoke`, not `(m_prop.*add)(...)`: with the vptr check, GCC
    /// 12 computes the object of such a call on the path for a virtual member only, and calls any other member on
    /// garbage.
    struct Operations {
        using OnList = bool (TGUIProp::*)(ListView&, bool* pbAbort);

        OnList add, remove, modify, changePassword;
        bool (*import)(TGUIProp&, ListView&);
    };

    /// The controls are named "lv<name>", "tb<name>Add" and so on. `enabled` is the user's switch for this kind.
    ListPage(SettingsFrame& frame, PageId id, std::string_view name, SecurityObject kind, bool enabled,
             const Operations& operations, std::initializer_list<ColumnHeader> columns);

    /// Also reads the page's other values.
    virtual void FillList() = 0;
    /// Overriders call this too.
    virtual void UpdateButtons();
    /// Runs an operation on the list, and reads the page again when that has succeeded.
    Handler ListAction(std::function<bool()> operation);
    /// A button for the selected entry, which is enabled together with "remove".
    QToolButton* AddEntryTool(const std::string& name, std::string_view text, std::string_view icon, Handler action);
    /// `tools` go beside "add" and "import", `options` below the list.
    void Arrange(const Module& module, QLayout* tools, QLayout* options);

    virtual bool Remove();
    /// Whether entries may be added, and the selected one changed.
    bool MayChange() const { return m_enabled && MayManage(); }

    ListView* const m_list;
    QToolButton* tbModify = nullptr;

private:
    void DoRead() final;
    std::string ToolName(std::string_view ending) const { return Format("tb%s%s", m_name, ending); }

    const std::string m_name;
    const SecurityObject m_kind;
    const bool m_enabled;
    const Operations m_operations;
    QToolButton* tbPassChange = nullptr;
    QBoxLayout* const m_entryRow = Row({});
    std::vector<QToolButton*> m_entryTools;
};

} // namespace QEXPGUI
