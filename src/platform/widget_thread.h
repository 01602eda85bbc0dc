#pragma once

#include "suite/clock.h"
#include "suite/owner.h"

#include <QTimer>

#include <functional>

namespace suite::TLSTools {
/// Lets the windows handle their events; that re-enters. It does so at most every few milliseconds, which makes it
/// cheap enough for an inner loop, and does nothing on other threads.
void ProcessMsg();
} // namespace suite::TLSTools

namespace QEXPGUI {

/// Finds the caller's QApplication or, at the first call without one, starts the library's own on a thread of its own:
/// a caller that knows nothing of Qt can then block as it likes while a progress or wait window stays alive.
/// False, with the reason recorded, when there is no display.
bool EnsureApplication(TLSOwner* owner);

bool IsWidgetThread();

/// Runs `task` on the widget thread and waits for it; what it throws is thrown here. There it is a plain call.
void OnWidgetThread(const std::function<void()>& task);

/// Returns at once. `task` runs from the event loop, even when this is the widget thread.
void PostToWidgetThread(std::function<void()> task);

/// Waits on any thread while the windows stay alive.
void PumpUntil(const std::function<bool()>& done);
void PumpFor(Milliseconds duration);

/// Runs `work` on a thread of its own and pumps until it is done; what it throws is thrown here.
void RunInBackground(const std::function<void()>& work);

/// A timer on the suite's clock.
class Timer {
public:
    enum class Fires { Repeatedly, Once };

    Timer(Milliseconds interval, std::function<void()> tick, Fires fires = Fires::Repeatedly);

    /// Starts it anew.
    void Start();
    void Stop() { m_timer.stop(); }
    /// Leaves a timer that runs already undisturbed.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_timer.isActive(); }

private:
    Milliseconds m_interval;
    QTimer m_timer;
};

/// The plain "FATAL ERROR" box, for when the library's own windows have failed. Any thread may call it.
void XLS_SHOWFATALERROR(TLSOwner* owner, std::string_view text);
/// The same box with another title, for what keeps the library's own windows from opening. It needs a display.
void ShowPlainError(TLSOwner* owner, std::string_view title, std::string_view text);

/// Runs an event's handler. An exception must not pass through Qt, so it is traced and ends here.
void Guarded(std::string_view name, const std::function<void()>& handler);

} // namespace QEXPGUI
