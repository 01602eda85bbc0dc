/*
 * Puts a reference-counted object in front of the worker that does the gauge's work. Operations go
 * through Forward, which holds the worker and turns an exception into false, or through
 * ForwardToWindow, which also moves the call to the widget thread; plain state queries go straight
 * to the worker. Construction hooks the object into the owner's callbacks and destruction unhooks
 * it, so the objects of one owner form a chain through their saved former callbacks.
 */
#include "qexpgui/progress.h"

#include "platform/widget_thread.h"
#include "progress/worker.h"
#include "suite/trace.h"

using namespace QEXPGUI;

namespace {

// A null pointer stands for a record of type Nothing, so the worker can take references
// throughout.
const TLSUpdateData& RecordAt(const void* pvLSUpdateData)
{
    static const TLSUpdateData nothing{.dwUpdateType = UpdateType::Nothing};
    return pvLSUpdateData ? *static_cast<const TLSUpdateData*>(pvLSUpdateData) : nothing;
}

/// Calls the worker, which then outlives the call even if a window's event releases the object meanwhile.
/// No exception reaches the caller, who may not be C++.
template <class Call>
bool Forward(const char* name, std::shared_ptr<TfrmDlgProgressInt> worker, Call call)
try {
    return call(*worker);
} catch (...) {
    LS_TRACE_LOG(Trace::Caught, "CATCH: TfrmDlgProgressInt::%s", name);
    return false;
}

template <class Call>
bool ForwardToWindow(const char* name, const std::shared_ptr<TfrmDlgProgressInt>& worker, Call call)
{
    return Forward(name, worker,
                   [&](auto& alive) { return alive.WithWindow([&] { return std::invoke(call, alive); }); });
}

void OnLSInfo(const char* pInfo, bool bError, void* pvFrmDlgProgress)
{
    static_cast<TfrmDlgProgress*>(pvFrmDlgProgress)->OnLSInfoInt(pInfo, bError);
}

// True tells the engine to stop, the reverse of LSUpdate. Without a live gauge window nothing is
// reported and the engine goes on.
bool OnLSGauge(void* pvFrmDlgProgress, void* pvLSUpdateData, bool*)
{
    auto* progress = static_cast<TfrmDlgProgress*>(pvFrmDlgProgress);
    return IsWindow(progress->GetLSOwner()->hGaugeWnd) && !progress->LSUpdate(pvLSUpdateData, nullptr);
}

} // namespace

TfrmDlgProgress::TfrmDlgProgress(TLSOwner* pLSOwner, void*)
    : m_pWorker(TfrmDlgProgressInt::Create(ResolveOwner(pLSOwner)))
{
    TLSOwner* owner = m_pWorker->GetLSOwner();
    // The replaced callbacks are kept so that the destructor can put them back. A quiet owner gets
    // no info callback.
    m_formerCallbacks = std::exchange(owner->callbacks, {owner->bQuietProgress ? nullptr : OnLSInfo, OnLSGauge, this});
}

TfrmDlgProgress::~TfrmDlgProgress()
{
    // Objects need not go in the order they came: take this one out of the chain wherever it is.
    for (TLSProgressCallbacks* link = &m_pWorker->GetLSOwner()->callbacks; link->pOnLSGauge == OnLSGauge;
         link = &static_cast<TfrmDlgProgress*>(link->pvContext)->m_formerCallbacks) {
        // Example: A is made before B and goes first. The owner's link holds B, whose saved link
        // holds A; that one gets A's former callbacks, and B's later end restores them. The loop's
        // test on OnLSGauge shows that pvContext is an object of this class before the cast.
        if (link->pvContext == this) {
            *link = m_formerCallbacks;
            break;
        }
    }
}

DWORD TfrmDlgProgress::AddRef()
{
    return ++m_ulRef;
}

DWORD TfrmDlgProgress::Release()
{
    DWORD count = m_ulRef;
    do {
        // A failed exchange reloads `count`, so the zero test is made anew when another thread got
        // in between.
        if (count == 0) {
            XLS_SHOWFATALERROR(GetLSOwner(), "FATAL DECREMENT-ERROR IN TfrmDlgProgress::Release( )");
            return 0;
        }
    } while (!m_ulRef.compare_exchange_weak(count, count - 1));
    if (count == 1)
        delete this;
    // The object may be gone here, so the answer comes from the local copy.
    return count - 1;
}

void TfrmDlgProgress::OnLSInfoInt(const char* pInfo, bool bError)
{
    Forward(__func__, m_pWorker, [&](auto& worker) { return worker.OnLSInfoInt(TextOf(pInfo), bError), true; });
}

bool TfrmDlgProgress::OnLSGaugeInt(void* pvLSUpdateData, bool*)
{
    return Forward(__func__, m_pWorker, [&](auto& worker) { return worker.OnLSGaugeInt(RecordAt(pvLSUpdateData)); });
}

bool TfrmDlgProgress::IsAbort()
{
    return m_pWorker->IsAbort();
}

bool TfrmDlgProgress::IsVisible()
{
    return m_pWorker->IsVisible();
}

bool TfrmDlgProgress::IsCancel()
{
    return m_pWorker->IsCancel();
}

TLSOwner* TfrmDlgProgress::GetLSOwner()
{
    return m_pWorker->GetLSOwner();
}

bool TfrmDlgProgress::BringCryptWindowToTop()
{
    return ForwardToWindow(__func__, m_pWorker, &TfrmDlgProgressInt::BringCryptWindowToTop);
}

bool TfrmDlgProgress::StartAVI()
{
    return ForwardToWindow(__func__, m_pWorker, &TfrmDlgProgressInt::StartAVI);
}

bool TfrmDlgProgress::StopAVI()
{
    return ForwardToWindow(__func__, m_pWorker, &TfrmDlgProgressInt::StopAVI);
}

// The owner passed here is ignored; the worker keeps the one from construction.
bool TfrmDlgProgress::InitGauge(TLSOwner*, void*, TLSUpdateData* pLSUpdateData, bool bStatus, DWORD dwOperation,
                                const char* pExtraText, bool* pbAbort, bool*, bool bShowDetails, bool bUseFastMode)
{
    return Forward(__func__, m_pWorker, [&](auto& worker) {
        return worker.InitGauge({pLSUpdateData, bStatus, dwOperation, pExtraText, pbAbort, bShowDetails, bUseFastMode});
    });
}

bool TfrmDlgProgress::DoInitProgress(DWORD dwOption)
{
    GetLSOwner()->bGlobalAbort = false;
    return ForwardToWindow(__func__, m_pWorker, [&](auto& worker) { return worker.DoInitProgress(dwOption); });
}

bool TfrmDlgProgress::ShowLSCryptError(const void* pvLSUpdateData)
{
    return pvLSUpdateData && Forward(__func__, m_pWorker,
                                     [&](auto& worker) { return worker.ShowLSCryptError(RecordAt(pvLSUpdateData)); });
}

bool TfrmDlgProgress::ShowLSSigInfo(const void* pvLSUpdateData)
{
    return pvLSUpdateData &&
           Forward(__func__, m_pWorker, [&](auto& worker) { return worker.ShowLSSigInfo(RecordAt(pvLSUpdateData)); });
}

bool TfrmDlgProgress::LSShowSigInfo(bool* pbAbort)
{
    return Forward(__func__, m_pWorker, [&](auto& worker) { return worker.LSShowSigInfo(pbAbort); });
}

bool TfrmDlgProgress::LSUpdate(const void* pvLSUpdateData, bool* pbAbort)
{
    return Forward(__func__, m_pWorker, [&](auto& worker) {
        const bool goOn = worker.LSUpdate(RecordAt(pvLSUpdateData));
        // Tells an abort from the other reasons for false, such as a missing application; after an
        // exception in LSUpdate it stays unwritten.
        SetIfGiven(pbAbort, !goOn && worker.IsAbort());
        return goOn;
    });
}

TfrmDlgProgress* CreateFrmDlgProgressIFInstance(TLSOwner* pLSOwner, void* pOwner)
try {
    return new TfrmDlgProgress(pLSOwner, pOwner);
} catch (...) {
    LS_TRACE_LOG(Trace::Caught, "CATCH: DlgProgress: CreateFrmDlgProgressIFInstance");
    return nullptr;
}

bool FreeFrmDlgProgressIFInstance(TfrmDlgProgress* p)
{
    if (p)
        p->Release();
    return p != nullptr;
}
