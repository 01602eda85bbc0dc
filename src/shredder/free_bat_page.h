#pragma once

#include "platform/item_view.h"
#include "shredder/page.h"

namespace QEXPGUI {

/// The user's lasting list of files and folders that are wiped on demand.
class FreeBATPage : public ShredderPage {
public:
    FreeBATPage(ShredderFrame& frame, const PageTraits& traits);

    bool Read(JobReport&) override { return m_prop.DoReadFreeBAT(*lvFreeBAT, m_state); }
    bool CanRun() const override { return lvFreeBAT->Count() > 0; }
    bool Execute(RunContext& run) override;

private:
    void UpdateButtons() override;
    void Add(bool bFolder);
    void RemoveSelected();
    /// Shows the failure of a change, and the list as it is now.
    void Changed(bool ok);

    ListView* const lvFreeBAT = new ListView("lvFreeBAT", XLS_TXT_WIPE_FREEBAT, {{XLS_TXT_SELECT_FREEBAT}});
    QToolButton* tbRmvFreeBAT = nullptr;
    QToolButton* tbResetFreeBAT = nullptr;
    QToolButton* tbOpenFreeBAT = nullptr;
    WipeListState m_state;
    WipeWarning m_fileWarning, m_folderWarning, m_openWarning;
};

} // namespace QEXPGUI
