#include "common_dialogs/wait_window.h"

#include "platform/qt_text.h"
#include "platform/widget_thread.h"
#include "qexpgui/wrapper.h"
#include "suite/shared_library.h"
#include "suite/trace.h"

#include <thread>

namespace QEXPGUI {
namespace {

constexpr Milliseconds kTick = 50ms;
constexpr Milliseconds kLife = 100 * kTick;
/// The overlay's own bound comes after ours: it is only for a caller that can no longer tell it to go.
constexpr Milliseconds kOverlayGrace = 1s;

// Plain atomics, which exit does not destroy: a watching thread may still run then.
std::atomic<bool> g_bWaitMainThreadRun = false;
std::atomic<const DWORD*> g_pdwWatched = nullptr;

std::optional<PipedProcess> StartOverlay(TLSOwner* owner, std::string_view caption)
{
    const auto count = [](Milliseconds duration) { return std::to_string(Clock::RealTime(duration).count()); };
    return PipedProcess::Start(owner, {SharedLibrary::OwnModule("qexpgui/wait-overlay"), std::string(caption),
                                       count(kTick), count(kLife + kOverlayGrace)});
}

} // namespace

bool WaitFrm::Open(TLSOwner* pLSOwner, std::string_view caption, DWORD* pdwHandle, bool* pbReady)
{
    if (g_bWaitMainThreadRun.exchange(true))
        return true;
    // Other processes of the suite see that an overlay is up; one of theirs may hold the lock already.
    GlobalLock lock = TLSSystem::SetGlobalSemaLock("LS_WAITFRM");
    const std::string shown = Utf8(Qs(caption).simplified());
    std::optional<PipedProcess> overlay = shown.empty() ? std::nullopt : StartOverlay(pLSOwner, shown);
    if (!shown.empty() && !overlay) {
        g_bWaitMainThreadRun = false;
        return false;
    }
    auto window = std::make_unique<WaitFrm>(pLSOwner, pdwHandle, pbReady, std::move(lock), std::move(overlay));
    g_pdwWatched = pdwHandle; // Before the thread, which clears it as it ends.
    try {
        std::thread([window = std::move(window)] { window->DoInputGUIDlgWaitThreadThr(); }).detach();
    } catch (...) { // Else no overlay could ever be shown again.
        g_pdwWatched = nullptr;
        g_bWaitMainThreadRun = false;
        throw;
    }
    return true;
}

void WaitFrm::CloseIfTold(const DWORD* pdwHandle)
{
    // It goes at its next tick. A caller on the widget thread keeps its windows alive meanwhile.
    PumpUntil([pdwHandle] { return g_pdwWatched != pdwHandle; });
}

WaitFrm::WaitFrm(TLSOwner* pLSOwner, DWORD* pdwHandle, bool* pbReady, GlobalLock lock,
                 std::optional<PipedProcess> overlay)
    : m_pLSOwner(pLSOwner), m_pdwHandle(pdwHandle), m_pbReady(pbReady), m_hWaitLock(std::move(lock)),
      m_overlay(std::move(overlay)), m_end(Clock::Now() + kLife)
{
}

bool WaitFrm::IsWanted() const
{
    return Clock::Now() < m_end && std::atomic_ref(*m_pdwHandle) == kWaitKeepShowing &&
           TLSSystem::IsAppRun(m_pLSOwner) && !m_pLSOwner->bSilent;
}

void WaitFrm::DoInputGUIDlgWaitThreadThr()
{
    LS_TRACE_LOG(Trace::Call, "IN: DoInputGUIDlgWaitThreadThr");
    while (IsWanted()) {
        if (!m_overlay) {
            SetReady(); // Nothing to draw, so it is up at once; it ends as any other.
            TLSTools::LSSleep(kTick);
            continue;
        }
        if (m_overlay->Read(Clock::RealTime(kTick)).find("ready\n") != std::string::npos)
            SetReady();
        if (m_overlay->HasEnded())
            break;
    }
    DoWaitClose();
    LS_TRACE_LOG(Trace::Call, "OUT: DoInputGUIDlgWaitThreadThr: RetVal = %d", true);
}

void WaitFrm::SetReady()
{
    if (m_pbReady)
        std::atomic_ref(*std::exchange(m_pbReady, nullptr)).store(true);
}

void WaitFrm::DoWaitClose()
{
    if (m_overlay)
        m_overlay->End();
    SetReady(); // Also for an overlay that was told to go before it was drawn: the caller may wait for it.
    m_hWaitLock.RmvGlobalSemaLock();
    g_pdwWatched = nullptr;
    g_bWaitMainThreadRun = false;
}

} // namespace QEXPGUI
