#pragma once

#include "platform/item_view.h"
#include "shredder/page.h"

namespace QEXPGUI {

/// The desktop and the browsers that this user has, each with the kinds of tracks to remove.
class TracksPage : public ShredderPage {
public:
    TracksPage(ShredderFrame& frame, const PageTraits& traits);

    bool Read(JobReport&) override;
    bool Save() override;
    bool CanRun() const override { return true; }
    bool Execute(RunContext& run) override { return Wipe(true, true, run); }
    bool Wipe(bool bInternetFiles, bool bWindowsFiles, RunContext& run);

private:
    TreeView* const tvWipeInternet = new TreeView("tvWipeInternet", XLS_TXT_WIPE_INTERNET);
};

} // namespace QEXPGUI
