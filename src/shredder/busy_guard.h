#pragma once

#include "look/form.h"

namespace QEXPGUI {

/// Keeps a window to one piece of work that pumps events. Work started meanwhile is a part of the work that runs, and
/// a close asked for meanwhile follows its end. Nothing here knows what the window disables or prepares: that is in
/// its hooks, so that every window can share this guard.
class BusyGuard {
public:
    struct Hooks {
        /// Once the guard is busy, before the work: disable the controls, prepare what the work reports to.
        Handler onStart;
        /// Once it is idle again, however the work has ended: enable them, put the focus back.
        Handler onEnd;
    };

    BusyGuard(Form& form, Hooks hooks) : m_form(form), m_hooks(std::move(hooks)) {}

    bool IsBusy() const { return m_busy; }
    /// Runs `work` as the window's operation "Job". Within work that runs it only calls it, and after the window has
    /// closed it does nothing.
    bool Run(const std::function<bool()>& work);

    /// The window closes when it is idle; see `ClosesWhenIdle`.
    void CloseWhenIdle() { m_closeWhenIdle = true; }
    /// For busy states that the window has apart from its work, such as a gauge that a worker thread has opened.
    bool ClosesWhenIdle() const { return m_closeWhenIdle; }

private:
    Form& m_form;
    const Hooks m_hooks;
    bool m_busy = false;
    bool m_closeWhenIdle = false;
};

} // namespace QEXPGUI
