#include "shredder/busy_guard.h"

#include "suite/scope.h"

namespace QEXPGUI {

bool BusyGuard::Run(const std::function<bool()>& work)
{
    if (m_busy)
        return work();
    if (m_form.IsClosed())
        return false;

    bool result = false;
    {
        const ScopedValue busy(m_busy, true);
        m_hooks.onStart();
        result = m_form.Operation("Job", work);
    }
    m_hooks.onEnd();
    if (m_closeWhenIdle)
        m_form.Close();
    return result;
}

} // namespace QEXPGUI
