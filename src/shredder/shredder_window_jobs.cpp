#include "shredder/shredder_window.h"

#include "shredder/progress_page.h"
#include "suite/drives.h"
#include "suite/messages.h"
#include "suite/texts/shredder_drives.h"

// How the window runs its jobs, shows their progress and lets them be cancelled.

namespace QEXPGUI {
namespace {

/// While the window holds this, the background cleaning keeps still.
constexpr char kBusyLock[] = "BACKGROUND AUTOCLEAN MAINBUSY";

/// Real time, and ample: a busy disk can take many seconds over one sync.
constexpr auto kTimeToStop = 60s;

} // namespace

bool GUIDlgSchredder::Job(const std::function<bool(JobReport&)>& work)
{
    return Busy("Job", [&] { return work(*m_report); });
}

void GUIDlgSchredder::OnBusyStart()
{
    ResetWishes();
    m_report.emplace(m_pLSOwner, m_prop.m_wipeControl);
    pnlGauge->AllowCancel();
    DoSetEnable();
}

void GUIDlgSchredder::OnBusyEnd()
{
    m_report.reset();
    tmrHanging.stop();
    ResetWishes();
    m_progressPage->Finish();
    DoSetEnable();
}

// A cancel or a pause belongs to one job: it must reach neither the next one nor what runs between jobs.
void GUIDlgSchredder::ResetWishes()
{
    m_prop.m_wipeControl.bWipeAbort = m_prop.m_wipeControl.bPause = m_pLSOwner->bGlobalAbort = false;
}

void GUIDlgSchredder::StartRun(Run which, bool bFastMode)
{
    if (IsBusy() || IsClosed())
        return;
    const WipeRun& run = RunOf(which);
    const bool shutDownWished = chkShutdown->isChecked();
    // Most runs read their choices from the registry, and would wipe what the user has just unchecked.
    if (!TLSError::StdErrorMsg(m_pLSOwner, DoSaveTabToReg(), XLS_ERR_CHOICES_NOT_STORED))
        return;
    if (run.showsProgressPage)
        ShowPage(Page::Progress);

    bool shutDown = false, closeAnyway = false, cancelled = true; // A job that does not start does not complete.
    const bool done = Job([&](JobReport& report) {
        RunContext context{report, bFastMode, shutDownWished};
        const bool result = ExecuteRun(run, context);
        shutDown = result && context.bShutDown;
        closeAnyway = context.bCloseAnyway;
        cancelled = report.Aborted();
        return result;
    });

    shutDown = shutDown && Job([this](JobReport& report) { return m_prop.DoShutdownCountdown(report); });

    // Not only the run's own list: a marked duplicate may just have become the last copy.
    for (const auto& [id, any] : m_pages)
        any->Invalidate();
    // A job of its own, so that the list is right again after a cancel too.
    DoReadTabFromReg(*PageOf(run.page));
    m_progressPage->SetOutcome(done, cancelled);
    RefreshFrame();
    if (!shutDown && !closeAnyway && !(done && ClosesAfter(run)))
        return;

    Job([](JobReport&) { return PumpFor(1s), true; });
    if (shutDown)
        TLSError::StdErrorMsg(m_pLSOwner, TLSTools::LogoffSystem(m_pLSOwner, true), XLS_ERR_SHUTDOWN);
    Close();
}

bool GUIDlgSchredder::ExecuteRun(const WipeRun& run, RunContext& context)
{
    const GlobalLock busy = TLSSystem::SetGlobalSemaLock(kBusyLock, 50ms);
    const ScopedValue currentBar(pnlGauge->bShowsCurrentBar, run.showsCurrentBar);
    return PageOf(run.page)->Execute(context) && !context.report.Aborted();
}

bool GUIDlgSchredder::ClosesAfter(const WipeRun& run) const
{
    const bool wanted = m_pLSOwner->bSilent || (!chkCloseSchredder->isHidden() && chkCloseSchredder->isChecked());
    return wanted &&
           (run.closes == Closes::Always || (run.closes == Closes::WhenListEmpty && PageOf(run.page)->IsListEmpty()));
}

// This is called from within the job's own pumping, so it must not wait for the job.
void GUIDlgSchredder::Cancel()
{
    m_prop.m_wipeControl.bWipeAbort = m_pLSOwner->bGlobalAbort = true;
    pnlGauge->ShowCancelling();
    if (!tmrHanging.isActive())
        tmrHanging.start(kTimeToStop);
}

void GUIDlgSchredder::EndHangingRun()
{
    if (!IsBusy())
        return;
    if (QApplication::activeModalWidget() != this) // It only waits for an answer.
        return tmrHanging.start();
    LS_TRACE_LOG(Trace::Caught, "QEXPGUI::GUIDlgSchredder: the cancelled run does not end");
    EndProcessAfterFailure();
}

void GUIDlgSchredder::OnMsgApp(const Message& message)
{
    const auto record = message.LSIPCGetMessage<TLSUpdateData>();
    if (!record)
        return;
    if (message.subCode == LS_DEF_PROGRESS_ONGAUGE) {
        OnLSGaugeInt(*record);
    } else if (message.subCode == LS_DEF_PROGRESS_ONOPEN && !m_foreignGauge) {
        m_foreignGauge.emplace(m_pLSOwner, kGaugeInit);
    } else if (message.subCode == LS_DEF_PROGRESS_ONCLOSE) {
        m_foreignGauge.reset();
    }
}

void GUIDlgSchredder::OnLSGaugeInt(const TLSUpdateData& record)
{
    switch (record.dwUpdateType) {
    case UpdateType::Status:
        return m_progressPage->AddLine(record);
    case UpdateType::Error:
        return m_progressPage->AddError(record);
    case UpdateType::File:
    case UpdateType::SubOperation:
        if (IsBusy())
            pnlGauge->ShowProgress(record);
        if (!IsBusy() || pnlGauge->IsCancelling()) // Nobody could stop work that reports without a gauge.
            m_pLSOwner->bGlobalAbort = true;
        return;
    case UpdateType::Closed:
        m_bGaugeOpen = false;
        SetTitle(XLS_GLOBAL_WIPE);
        if (m_report) // The job's own gauge closes with its report, and the end of the job does the rest.
            return;
        m_progressPage->Finish();
        tmrHanging.stop();
        if (ClosesWhenIdle())
            QTimer::singleShot(0, this, [this] { Close(); });
        break;
    default:
        const std::string_view title = TextOf(record.pTitleText).empty() ? XLS_INFO_PROCESS_DATA : record.pTitleText;
        if (!IsBusy())
            pnlGauge->AllowCancel();
        m_bGaugeOpen = true;
        pnlInfoHeader->lblTitle->setText(Qs(Format("%s - %s", XLS_GLOBAL_WIPE, title)));
        pnlGauge->ShowStart(title, record.dwAnimation);
    }
    DoSetEnable();
}

} // namespace QEXPGUI
