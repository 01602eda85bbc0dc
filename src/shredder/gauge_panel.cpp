#include "shredder/gauge_panel.h"

#include "suite/texts/common.h"

namespace QEXPGUI {
namespace {

constexpr int kFull = 100;
constexpr int kLeast = 5;
constexpr std::uint64_t kMovingSteps = 10;

/// Without a value the bar only shows that something moves.
void SetBar(QProgressBar* bar, std::optional<int> value)
{
    bar->setMaximum(value ? kFull : 0);
    bar->setValue(value.value_or(0));
}

int Share(std::uint64_t part, std::uint64_t whole, int scale)
{
    return static_cast<int>(static_cast<long double>(std::min(part, whole)) * scale / whole);
}

} // namespace

GaugePanel::GaugePanel()
    : lblStatusInfo(NewElidedLabel("lblStatusInfo", XLS_INFO_READY)),
      btnPauseProgress(NewButton("btnPauseProgress", XLS_BTN_PAUSE, "media-playback-pause")),
      btnStartProgress(NewButton("btnStartProgress", XLS_BTN_WEITER, "media-playback-start")),
      btnCancelProgress(NewButton("btnCancelProgress", XLS_BTN_CANCEL, "dialog-cancel"))
{
    for (const auto& [bar, name] : {std::pair(pbAll, XLS_TXT_STATUS + 0), {pbCur, XLS_TXT_DATEI}}) {
        bar->setAccessibleName(Qs(name));
        bar->setTextVisible(false);
        // They give way on a small screen, where the window must not grow beyond it while a run shows them.
        bar->setMinimumWidth(4 * fontMetrics().height());
        bar->setMaximumWidth(9 * fontMetrics().height());
    }
    lblStatusCount->setTextFormat(Qt::PlainText);
    setLayout(
        Row({lblStatusCount, {lblStatusInfo, 1}, pbCur, pbAll, btnPauseProgress, btnStartProgress, btnCancelProgress}));
    layout()->setContentsMargins({});
    setMinimumHeight(btnCancelProgress->sizeHint().height()); // The window must not jump when the buttons come.
    OnClick(btnCancelProgress, [this] { onCancel(); });
    OnClick(btnPauseProgress, [this] { SetPaused(true); });
    OnClick(btnStartProgress, [this] { SetPaused(false); });
    ShowIdle({});
}

void GaugePanel::SetStatus(const QString& text, const QString& count)
{
    lblStatusCount->setText(count);
    lblStatusCount->setVisible(!count.isEmpty());
    lblStatusInfo->setText(text);
    lblStatusInfo->setToolTip(count.isEmpty() ? text : count + ' ' + text);
}

void GaugePanel::ShowIdle(std::string_view status)
{
    SetStatus(Qs(status.empty() ? XLS_INFO_READY : status));
    for (QWidget* control :
         std::initializer_list<QWidget*>{pbAll, pbCur, btnPauseProgress, btnStartProgress, btnCancelProgress})
        control->hide();
}

void GaugePanel::AllowCancel()
{
    m_cancelling = false;
    for (QPushButton* button : {btnCancelProgress, btnPauseProgress, btnStartProgress})
        button->setEnabled(true);
}

void GaugePanel::ShowStart(std::string_view title, Animation animation)
{
    m_dwCurFile = 0;
    if (!m_cancelling)
        SetStatus(Qs(title));
    SetBar(pbAll, animation == Animation::Work ? std::nullopt : std::optional(0));
    SetBar(pbCur, 0);
    pbAll->show();
    pbCur->setVisible(bShowsCurrentBar);
    btnCancelProgress->show();
}

void GaugePanel::ShowProgress(const TLSUpdateData& record)
{
    if (m_cancelling)
        return;
    if (record.dwUpdateType == UpdateType::File)
        ShowFile(record);
    else if (record.qwOperationCount == 0)
        SetBar(pbCur, kFull);
    else
        SetBar(pbCur, std::max(kLeast, Share(record.qwCurrentOperation, record.qwOperationCount, kFull)));
}

void GaugePanel::ShowFile(const TLSUpdateData& record)
{
    std::uint64_t number = record.qwFileNumber, count = record.qwFileCount;
    const std::string_view source = FieldText(record.szSource), message = FieldText(record.szMessage);
    if (!source.empty()) { // "File 1523 of 60000:", and the file's name beside it.
        // As wide as the last count will be, so that the line does not shift as the count grows.
        lblStatusCount->setMinimumWidth(
            fontMetrics().horizontalAdvance(Qs(Format(XLS_INFO_STATUS_MSG, count, count, ""))));
        SetStatus(Qs(source).simplified(), Qs(Format(XLS_INFO_STATUS_MSG, number, count, "")).trimmed());
    } else {
        SetStatus(Qs(!message.empty() ? std::string(message) : XLS_INFO_PROCESS_DATA).simplified());
    }
    if (pbCur->value() <= 0)
        SetBar(pbCur, std::nullopt);
    if (record.dwAnimation == Animation::Work)
        return SetBar(pbAll, std::nullopt);

    if (number == 1 && count == 1) { // No real counts: the bar goes round.
        number = m_dwCurFile = m_dwCurFile % kMovingSteps + 1;
        count = kMovingSteps;
    }
    SetBar(pbAll, count <= 1 ? kFull / 2 : kLeast + Share(number, count, kFull - 2 * kLeast));
}

void GaugePanel::ShowCancelling()
{
    m_cancelling = true;
    SetStatus(Qs(XLS_INFO_ABORT_PROCESS));
    for (QPushButton* button : {btnCancelProgress, btnPauseProgress, btnStartProgress})
        button->setEnabled(false);
}

void GaugePanel::SetPaused(bool paused)
{
    btnStartProgress->setVisible(paused);
    btnPauseProgress->setVisible(!paused);
    onPause(paused);
}

} // namespace QEXPGUI
