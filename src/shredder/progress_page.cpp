#include "shredder/progress_page.h"
#include "platform/item_view.h"

namespace QEXPGUI {

ProgressPage::ProgressPage(ShredderFrame& frame, const PageTraits& traits) : ShredderPage(frame, traits)
{
    pbProgressBack =
        NewTool("pbProgressBack", XLS_BTN_PROGRESS_BACK, "go-previous", [this] { m_frame.SelectFormerPage(); });
    tvProgress1->setRootIsDecorated(false);
    tvProgress1->setTextElideMode(Qt::ElideMiddle);
    tvProgress1->Add({XLS_INFO_READY}, "dialog-information");
    SetContent(Row({pbProgressBack, Stretch}), Row({tvProgress1}));
}

void ProgressPage::AddLine(const TLSUpdateData& record)
{
    const std::string_view text = TextOf(record.pTitleText).empty() ? TextOf(record.pDoneText) : record.pTitleText;
    if (!text.empty())
        Add(static_cast<StatusIcon>(std::min<std::uint64_t>(record.qwFileNumber, 3)), text);
}

void ProgressPage::AddError(const TLSUpdateData& record)
{
    Add(StatusIcon::Failed, Format("%s: %s", FieldText(record.szSource), FieldText(record.szMessage)));
}

void ProgressPage::Add(StatusIcon icon, std::string_view text)
{
    static const auto& icons =
        *new std::array{Icon("dialog-information"), Icon("system-run"), Icon("dialog-positive"), Icon("dialog-error")};
    m_pending.push_back(std::make_unique<Item>(ItemTexts{text}));
    m_pending.back()->setIcon(0, icons.at(static_cast<std::size_t>(icon)));
    if (std::exchange(m_bFirstInit, false))
        DrawPending();
    else
        tmrProgress.SetEnabled(true);
}

void ProgressPage::DrawPending()
{
    tvProgress1->Add(std::exchange(m_pending, {}));
    tvProgress1->scrollToBottom();
}

void ProgressPage::Finish()
{
    if (m_bFirstInit)
        return;
    Add(StatusIcon::None, XLS_INFO_READY);
    DrawPending();
    tmrProgress.Stop();
    m_bFirstInit = true;
}

void ProgressPage::UpdateButtons()
{
    pbProgressBack->setEnabled(!m_frame.IsBusy());
}

} // namespace QEXPGUI
