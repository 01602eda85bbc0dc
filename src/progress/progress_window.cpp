/*
 * Draws the state that the worker keeps in TLSProgressPara and writes the user's pause and abort
 * back into it. A fast timer redraws when an update is pending, so many reports can share one
 * drawing; slower timers drive the time estimate, the blinking pause button and the countdown
 * after a cancel. Cancel first asks the operation to stop, and once the countdown has run out the
 * same button offers to end the process. Records sent as messages arrive in OnMsgApp and go on to
 * the worker.
 */
#include "progress/progress_window.h"

#include "progress/worker.h"
#include "suite/messages.h"

namespace QEXPGUI {
namespace {

constexpr int kSecondsUntilKillTask = 30;
constexpr int kTicksBetweenEstimates = 5;
// Longer text is cut: 71 characters become the first 70 and three dots.
constexpr int kInfoLength = 70;

void ShowPath(QLabel* caption, QLabel* label, std::string_view path)
{
    label->setText(Qs(path));
    caption->setVisible(!path.empty());
    label->setVisible(!path.empty());
}

int Percent(DWORD value)
{
    return static_cast<int>(std::min<DWORD>(value, 100));
}

} // namespace

GUIDlgProgress::GUIDlgProgress(TLSOwner* pLSOwner, TfrmDlgProgressInt& worker, TLSProgressPara& para)
    : Form(pLSOwner, {.className = "GUIDlgProgress", .icon = "view-refresh"}), m_worker(worker), m_para(para)
{
    pnlInfoHeader->lblInfo->setObjectName({}); // The information line of this form lies above its bars.
    cgProgressAnimate->setRange(0, 0);         // Qt cannot play the suite's animations; a busy bar stands for them.
    m_pbCur->setTextVisible(false);
    SetContent(Column({lblInfo, Fields({{lblFrom, lblInfoFrom}, {lblTo, lblInfoTo}}), Stretch, m_pbCur, m_pbAll,
                       cgProgressAnimate}),
               Row({Stretch, btnPause, btnCancel}));
    SetStartSize(76, 14);

    OnClick(btnCancel, [this] { OnCancel(); });
    OnClick(btnPause, [this] { SetPaused(!Shared(m_para.bPause)); });
}

void GUIDlgProgress::Begin()
{
    m_timeLeft = {};
    m_timeLeftText.clear();
    m_dwAbortTimeOut = kSecondsUntilKillTask;
    btnCancel->setText(XLS_BTN_CANCEL);
    m_pbAll->setValue(0);
    UpdateTimer.Start();
    TimeTimer.Start();
}

void GUIDlgProgress::End()
{
    SetPaused(false);
    for (Timer* timer : {&UpdateTimer, &AbortTimer, &TimeTimer})
        timer->Stop();
    hide();
}

void GUIDlgProgress::DoLSGaugeUpdateGUI()
{
    if (std::exchange(m_para.bUpdatePending, false))
        OnLSGaugeUpdateGUI(m_para);
}

void GUIDlgProgress::OnLSGaugeUpdateGUI(const TLSProgressPara& para)
{
    DrawBars(para);

    const bool countingDown = AbortTimer.IsEnabled();
    // Greyed while the countdown runs, so a second press cannot come before it ends.
    btnCancel->setEnabled(para.bCancelEnabled && !countingDown);
    btnCancel->setVisible(para.bCancelVisible);
    btnPause->setEnabled(para.bPauseEnabled && !Shared(m_para.bAbort));
    btnPause->setVisible(para.bPauseVisible);
    pnlInfoButton->setVisible(para.bCancelVisible || para.bPauseVisible);
    // Reads the button back, so it must come after setEnabled above.
    pnlInfoHeader->btnClose->setEnabled(para.bCancelVisible && btnCancel->isEnabled());

    const QString info = Qs(FieldText(para.szInfo));
    lblInfo->setText(info.size() > kInfoLength ? info.left(kInfoLength) + "..." : info);
    ShowPath(lblFrom, lblInfoFrom, FieldText(para.szFrom));
    ShowPath(lblTo, lblInfoTo, FieldText(para.szTo));

    const bool waiting = para.bWaitAnimationAvailable && para.bWaitAnimationOn;
    // The work may outlast the countdown, and the question that follows it.
    const bool cancelling = Shared(m_para.bAbort);
    // An abort outranks waiting, and waiting the operation's own title; an empty title ends as the
    // program name in DrawTitle.
    m_title = cancelling ? XLS_INFO_ABORT_PROCESS : waiting ? XLS_INFO_PROCESS_DATA : FieldText(para.szTitle);
    DrawTitle();
}

void GUIDlgProgress::DrawBars(const TLSProgressPara& para)
{
    const bool busy =
        (para.bWaitAnimationAvailable && para.bWaitAnimationOn) || (para.bAnimationOn && !para.bCurrentBarVisible);
    cgProgressAnimate->setVisible(busy);
    m_pbAll->setVisible(!busy && para.bTotalBarVisible);
    m_pbCur->setVisible(!busy && para.bCurrentBarVisible);

    // Must be read before m_pbAll gets its new value. A fall, say from 95 to 5 when Restart begins
    // another run, draws the current bar empty once.
    const bool wentBack = Percent(para.dwTotalBar) < m_pbAll->value();
    m_pbCur->setValue(wentBack ? 0 : Percent(para.dwCurrentBar));
    m_pbAll->setValue(Percent(para.dwTotalBar));
}

void GUIDlgProgress::DrawTitle()
{
    const std::string title = m_title.empty() ? XLS_PROGRAM_NAME : m_title;
    SetTitle(m_timeLeftText.empty() ? title : Format("%s - %s", title, m_timeLeftText));
}

void GUIDlgProgress::UpdateTimeLeft()
{
    // With 5 left, five ticks pass and the sixth takes a sample; while there is no estimate the
    // counter is not above 0 and the next tick tries again.
    if (m_ticksUntilEstimate-- > 0)
        return;
    m_timeLeftText = m_timeLeft.Estimate(Clock::Now(), m_para.qwDone, m_para.qwTotal, m_para.dSpeedDivisor);
    m_ticksUntilEstimate = m_timeLeftText.empty() ? 0 : kTicksBetweenEstimates;
    DrawTitle();
}

void GUIDlgProgress::SetPaused(bool paused)
{
    Shared(m_para.bPause) = paused;
    btnPause->setText(paused ? XLS_BTN_FORTFAHREN : XLS_BTN_PAUSE);
    btnPause->setIcon(Icon(paused ? "media-playback-start" : "media-playback-pause"));
    // The blink may have left the warning colour on the button.
    SetTextColour(btnPause, palette().color(QPalette::ButtonText));
    WaitTimer.SetEnabled(paused);
}

void GUIDlgProgress::OnCancel()
{
    // Guards calls that do not come from a click, which a hidden or disabled button cannot send.
    if (btnCancel->isHidden() || !btnCancel->isEnabled())
        return;
    Shared(m_para.bAbort) = true;
    m_pLSOwner->bGlobalAbort = true;
    // Lets a thread that HoldWhilePaused keeps waiting go on and see the abort.
    SetPaused(false);
    if (m_dwAbortTimeOut == 0)
        return OfferToEndTask();
    // Started before the redraw, which looks at the timer to grey the button.
    AbortTimer.Start();
    OnLSGaugeUpdateGUI(m_para);
}

void GUIDlgProgress::CountDown()
{
    if (--m_dwAbortTimeOut > 0)
        return;
    // Stopped first, or the redraw would leave the button grey and OfferToEndTask out of reach.
    AbortTimer.Stop();
    btnCancel->setText(XLS_BTN_KILLTASK);
    OnLSGaugeUpdateGUI(m_para);
}

void GUIDlgProgress::OfferToEndTask()
{
    const auto keepAlive = m_worker.shared_from_this(); // The operation may yet end while the question is open.
    if (TLSError::StdAskMsg(m_pLSOwner, {XLS_PROGRAM_NAME, XLS_ASK_CRITICAL_OPERATION})) {
        if (!m_pLSOwner->bFromExplorer)
            EndProcessOnRequest();
        // The process is the file manager's, and a thread cannot be ended safely: only the window goes.
        return End();
    }
    // The timer is not started here: the next press of the button begins another countdown, and a
    // press after that asks again.
    m_dwAbortTimeOut = kSecondsUntilKillTask;
    btnCancel->setText(XLS_BTN_SCHLIESSEN);
}

void GUIDlgProgress::OnMsgApp(const Message& message)
{
    if (const auto para = message.LSIPCGetMessage<TLSProgressPara>();
        para && message.subCode == LS_DEF_PROGRESS_GUIUPDATEINT)
        return OnLSGaugeUpdateGUI(*para);
    // A progress state with another sub-code fails this size test as well and is dropped.
    auto record = message.LSIPCGetMessage<TLSUpdateData>();
    if (!record)
        return;

    const auto keepAlive = m_worker.shared_from_this();
    bool abort = false;
    switch (message.subCode) {
    case LS_DEF_PROGRESS_ONGAUGE:
        m_worker.LSUpdateInt(*record);
        break;
    case LS_DEF_PROGRESS_ONSUBGAUGE:
        // Another program reports here; an abort that it meets holds for the run, whoever clears the owner's flag.
        m_worker.LSUpdateInt(*record);
        if (m_worker.IsAbort()) {
            Shared(m_para.bAbort) = true;
            m_pLSOwner->bGlobalAbort = true;
        }
        break;
    case LS_DEF_PROGRESS_ONOPEN:
    case LS_DEF_PROGRESS_ONCLOSE:
        // The address of `abort` lets cancel and pause be visible on opening; its value is not
        // used.
        m_worker.OpenOrClose({&*record, message.subCode == LS_DEF_PROGRESS_ONOPEN, kGaugeInit, nullptr, &abort});
        break;
    }
}

} // namespace QEXPGUI
