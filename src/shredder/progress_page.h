#pragma once

#include "platform/item_view.h"
#include "platform/widget_thread.h"
#include "shredder/page.h"

namespace QEXPGUI {

/// The history of all that the window has done.
class ProgressPage : public ShredderPage {
public:
    ProgressPage(ShredderFrame& frame, const PageTraits& traits);

    void AddLine(const TLSUpdateData& record);
    void AddError(const TLSUpdateData& record);
    /// Draws what is pending and, where something has happened, says that it is over.
    void Finish();
    /// How the last run has ended: a run that has failed in part has still gone through to its end.
    void SetOutcome(bool done, bool cancelled)
    {
        m_outcome = done ? "" : cancelled ? XLS_TXT_RUN_INCOMPLETE : XLS_TXT_RUN_FAILURES;
    }

    std::string StatusText() const override { return m_outcome; }

private:
    void Add(StatusIcon icon, std::string_view text);
    void DrawPending();
    /// The chosen lines, whole, however the page shortens them.
    void CopyLines();
    void UpdateButtons() override;

    TreeView* const tvProgress1 = new TreeView("tvProgress1", XLS_TXT_STATUS);
    QToolButton* pbProgressBack = nullptr;
    std::vector<std::unique_ptr<Item>> m_pending;
    bool m_bFirstInit = true;
    std::string m_outcome;
    /// Each drawing lays the whole list out, so lines are drawn in batches.
    Timer tmrProgress{250ms, [this] { DrawPending(); }, Timer::Fires::Once};
};

} // namespace QEXPGUI
