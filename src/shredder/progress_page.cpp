#include "shredder/progress_page.h"
#include "platform/item_view.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

namespace QEXPGUI {
namespace {

std::unique_ptr<Item> LineOf(StatusIcon icon, std::string_view text)
{
    static const auto& icons =
        *new std::array{Icon("dialog-information"), Icon("system-run"), Icon("dialog-positive"), Icon("dialog-error")};
    auto line = std::make_unique<Item>(ItemTexts{text});
    line->setIcon(0, icons.at(static_cast<std::size_t>(icon)));
    line->setToolTip(0, line->text(0));
    return line;
}

} // namespace

ProgressPage::ProgressPage(ShredderFrame& frame, const PageTraits& traits) : ShredderPage(frame, traits)
{
    pbProgressBack =
        NewTool("pbProgressBack", XLS_BTN_PROGRESS_BACK, "go-previous", [this] { m_frame.SelectFormerPage(); });
    tvProgress1->setRootIsDecorated(false);
    // A long line is shortened in its middle, where its path usually is, and its end says why. The whole line is its
    // tool tip, and can be copied.
    tvProgress1->setTextElideMode(Qt::ElideMiddle);
    tvProgress1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tvProgress1->setContextMenuPolicy(Qt::ActionsContextMenu);
    QAction* copy = NewAction("actCopyLines", XLS_BTN_COPY_LINES, "edit-copy", tvProgress1);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    OnClick(copy, [this] { CopyLines(); });
    copy->setEnabled(false);
    tvProgress1->onSelect = [this, copy] { copy->setEnabled(!tvProgress1->SelectedItems().empty()); };
    tvProgress1->addAction(copy);
    std::vector<std::unique_ptr<Item>> first;
    first.push_back(LineOf(StatusIcon::None, XLS_INFO_READY));
    tvProgress1->Add(std::move(first));
    SetContent(NewStrip(Row({pbProgressBack, Stretch})), Row({tvProgress1}));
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
    m_pending.push_back(LineOf(icon, text));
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

void ProgressPage::CopyLines()
{
    QStringList lines;
    for (const Item* line : tvProgress1->SelectedItems())
        lines << line->text(0);
    if (!lines.isEmpty())
        QGuiApplication::clipboard()->setText(lines.join('\n'));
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
