#pragma once

#include "qexpgui/progress.h"

namespace QEXPGUI {

/// The sub-codes of the progress messages. All but the last carry a TLSUpdateData.
enum ProgressMessage : DWORD {
    LS_DEF_PROGRESS_ONGAUGE = 0,
    LS_DEF_PROGRESS_ONSUBGAUGE = 1,
    LS_DEF_PROGRESS_ONCANCEL = 2,
    LS_DEF_PROGRESS_ONPAUSE = 3,
    LS_DEF_PROGRESS_ONOPEN = 4,
    LS_DEF_PROGRESS_ONCLOSE = 5,
    LS_DEF_PROGRESS_GUIUPDATEINT = 6, ///< Carries a TLSProgressPara.
};

/// What the worker wants shown, and what the user pressed. It is the widget thread's, but for the two flags that
/// reporting threads read through `Shared`.
struct TLSProgressPara {
    HWND hGaugeWnd = nullptr;
    bool bAbort = false;
    bool bPause = false;
    bool bWaitAnimationAvailable = false;
    bool bWaitAnimationOn = false;
    bool bCancelEnabled = true;
    bool bPauseEnabled = true;
    bool bCancelVisible = true;
    bool bPauseVisible = true;
    bool bUpdatePending = false;
    bool bCurrentBarVisible = false;
    bool bTotalBarVisible = false;
    std::uint64_t qwDone = 0;
    std::uint64_t qwTotal = 0;
    double dSpeedDivisor = 0; ///< Damps the estimate of the time left when there are many files.
    DWORD dwTotalBar = 0;
    DWORD dwCurrentBar = 0;
    char szTitle[1025] = {};
    char szInfo[1025] = {};
    char szFrom[256] = {};
    char szTo[256] = {};
    bool bAnimationOn = false;
};

static_assert(sizeof(TLSProgressPara) != sizeof(TLSUpdateData), "Messages are told apart by their size.");

inline std::atomic_ref<bool> Shared(bool& flag)
{
    return std::atomic_ref(flag);
}

} // namespace QEXPGUI
