#pragma once

#include "controller/gui_prop.h"
#include "look/form.h"
#include "platform/item_view.h"
#include "settings/page.h"

#include <QTabWidget>

#include <map>

namespace QEXPGUI {

/// The suite's central settings window: a tree of pages beside the tabs of the selected page's group.
class GUIDlgCryptProp : public Form, private SettingsFrame {
public:
    /// Runs the start action. With `bAutoClose` it applies the modules instead, and is not meant to be shown.
    GUIDlgCryptProp(TLSOwner* pLSOwner, DWORD dwShowOptions, DWORD dwExpandOption, DWORD dwExecOption, bool bAutoClose);

private:
    void LSInitializeComponent();
    void AddHeaderTools();
    void DoListAndLabelProbs();
    void ZEZGetWindowRect();

    Item* DoFindNode(PageId page) const;
    /// Pages are built when they are first needed.
    SettingsPage& PageOf(PageId page);
    void OnNodeSelected();
    void DoReadTabFromReg(PageId page);
    void DoSaveTabToReg(bool announce = true);
    void ShowTabsOf(PageId group);
    void RefreshIfNeeded();

    TGUIProp& Controller() override { return m_guiProp; }
    const PageVisibility& Pages() const override { return m_visibility; }
    void SelectPage(PageId page) override;
    bool IsSelected(PageId page) const override { return m_shown && m_shown->Id() == page; }
    void SaveShownPage() override { DoSaveTabToReg(); }
    void ReadShownPage() override;
    void RunAction(QWidget* area, const Handler& action) override;
    void WhileBusy(const Handler& work) override { Busy("WhileBusy", work); }
    void RunMainAction(PageId page) override { PageOf(page).DoMainAction(); }
    void WhileDisabled(const Handler& work) override { WithDisabled({tvProp, tabSettings}, tvProp, work); }
    bool RequireAdmin(PageId sender) override;
    void RestartAsAdmin(PageId sender) override;

    void showEvent(QShowEvent* event) override;
    void OnShown() override;
    bool OnClosing() override;
    void OnClosed() override;

    const DWORD m_dwShowOptions;
    const DWORD m_dwExpandOption;
    const DWORD m_dwExecOption;
    bool m_bAutoClose;

    TGUIProp m_guiProp;
    const PageVisibility m_visibility;
    std::map<PageId, SettingsPage*> m_pages; ///< Held by `tabSettings`.
    SettingsPage* m_shown = nullptr;

    bool m_bOnStartUp = true;
    bool m_bToldOnlyForAdmins = false; ///< That no program can take over with an administrator's rights.
    bool m_bOnReadTab = false;

    TreeView* const tvProp = new TreeView("tvProp", XLS_TXT_BZN_EINSTELLUNGEN);
    QTabWidget* const tabSettings = New<QTabWidget>("tabSettings");
    Timer tmrOperationUpdate{1s, [this] { RefreshIfNeeded(); }};
    const PageContainer m_pagesGoFirst{tabSettings};
};

} // namespace QEXPGUI
