#include "controller/gui_prop.h"
#include "look/column_sorter.h"
#include "platform/widget_thread.h"
#include "settings/list_page.h"
#include "settings/pages.h"
#include "settings/status_page.h"
#include "suite/background.h"
#include "suite/settings/algorithms.h"
#include "suite/settings/options.h"
#include "suite/settings/safe.h"

namespace QEXPGUI {
namespace {

constexpr Module kKeySafeModule{
    .name = XLS_TXT_KEYSAFE_SIGNON,
    .activate = XLS_BTN_ACTICATE_KEYSAFE,
    .deactivate = XLS_BTN_DEACTICATE_KEYSAFE,
    .info = XLS_INFO_KEYSAFE_ACTIVATE,
    .isActive = [](TGUIProp& prop) { return prop.Read(kKeySafeActive); },
    .setActive = [](TGUIProp& prop, bool active) { return prop.DoSetKeySafeStatus(active, true); },
};

void PrepareKeySafe(SettingsFrame& frame)
{
    TGUIProp& prop = frame.Controller();
    if (!ReadIfSet(prop.Owner(), kKeySafeActive))
        prop.m_bRebootNeeded |= frame.m_bStartSSO;
    prop.WriteDefaultIfMissing(kEncAlgKeySafe);
}

class KeySafeStatusPage : public StatusPage {
public:
    explicit KeySafeStatusPage(SettingsFrame& frame) : StatusPage(frame, PageId::KeySafe)
    {
        AddCard("reKeySafeOpen", "pbKeySafeOpen", "wallet-open", XLS_TXT_OPEN_KEYSAFE, XLS_INFO_COMMENT_SAFE,
                MainActionOf(PageId::KeySafeList));
        AddSwitch(kKeySafeModule, {"reKeySafePlugIn", "pbKeySafeActive", "pbKeySafeInactive"});
        AddLink("btntabKeySafeExtended", PageId::KeySafeList);
    }

private:
    void DoRead() override { PrepareKeySafe(m_frame); }
};

class KeySafeListPage : public ListPage {
public:
    explicit KeySafeListPage(SettingsFrame& frame)
        : ListPage(frame, PageId::KeySafeList, "KeySafe", SecurityObject::Safe,
                   frame.Controller().m_UserConfig.bSafeEnabled, kOperations,
                   {{XLS_TXT_KEYSAFE_NAME, 150}, {XLS_TXT_KEYSAFE_FILE, 250}, {XLS_TXT_ENC_ALG, 240}})
    {
        tbKeySafeDefault = AddEntryTool("tbKeySafeDefault", XLS_BTN_DEFAULT, "favorite",
                                        ListAction([this] { return m_prop.DoSetDefKeySafe(*m_list); }));
        QToolButton* tbKeySafeOpen =
            NewTool("tbKeySafeOpen", XLS_BTN_OPEN, "wallet-open", Action([this] { DoMainAction(); }));
        Arrange(kKeySafeModule, Row({tbKeySafeOpen}), Row({}));
        SortOnColumnClick(*m_list);

        m_list->onActivate = [tbKeySafeOpen](Item&) { tbKeySafeOpen->click(); };
        OnKey(m_list, Qt::Key_Return, [this] { tbModify->click(); });
    }

    /// Opens the safe that is selected here, else the default one.
    void DoMainAction() override
    {
        // A user who may not change the default still opens the safe program, which then shows the default.
        if (m_frame.IsSelected(Id()) && m_list->SelectedItem() && !m_prop.DoSetDefKeySafe(*m_list))
            ClearLSError(m_pLSOwner);
        m_prop.DoShellExecute(kSafeBackground.FileName(), {"/EXECUTESAFE"});
        PumpFor(2s); // Until its window is there, a second click would start the program again.
        ShowAnew();
    }

private:
    static constexpr Operations kOperations{&TGUIProp::DoKeySafeAdd, &TGUIProp::DoKeySafeRemove,
                                            &TGUIProp::DoKeySafeModify, &TGUIProp::DoKeySafeChangePass,
                                            [](TGUIProp& prop, ListView&) { return prop.DoKeySafeImport(); }};

    void FillList() override
    {
        PrepareKeySafe(m_frame);
        m_prop.DoReadKeySafeFromReg(*m_list);
    }

    void UpdateButtons() override
    {
        ListPage::UpdateButtons();
        tbKeySafeDefault->setEnabled(m_list->SelectedItem() && MayManage());
    }

    QToolButton* tbKeySafeDefault = nullptr;
};

} // namespace

SettingsPage* NewKeySafePage(SettingsFrame& frame, PageId page)
{
    if (page == PageId::KeySafeList)
        return new KeySafeListPage(frame);
    return new KeySafeStatusPage(frame);
}

} // namespace QEXPGUI
