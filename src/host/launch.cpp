#include "host/launch.h"

#include "platform/widget_thread.h"
#include "suite/machine.h"
#include "suite/texts/common.h"

namespace QEXPGUI {
namespace {

bool ShowOnWidgetThread(const Launcher& launcher, TLSOwner* owner, const std::function<bool(TLSOwner*)>& show)
try {
    bool result = false;
    OnWidgetThread([&] {
        const ScopedValue restored(owner->hAltGaugeWnd, owner->hAltGaugeWnd.load());
        result = show(owner);
    });
    return result;
} catch (const std::bad_alloc& error) {
    ShowMemoryFailure(owner, launcher.fatalText, error);
    return false;
}

/// Started from the desktop, the program has no terminal for its error: the reason must be seen. Once is enough.
bool CheckSuiteStateAndShowWhy(TLSOwner* owner)
{
    if (CheckSuiteState(owner))
        return true;
    static std::atomic_flag shown;
    if (!owner->bSilent && !shown.test_and_set()) {
        const std::string why = ErrorText(owner);
        ShowPlainError(owner, XLS_PROGRAM_NAME, Format(XLS_ERR_SUITE_STATE, why));
        Fail(owner, why); // The box's own application may have recorded something else.
    }
    return false;
}

} // namespace

std::string NotOpened(const Launcher& launcher)
{
    return Format(XLS_ERR_WINDOW_NOT_OPENED, launcher.window, launcher.name);
}

bool Launch(const Launcher& launcher, TLSOwner* pLSOwner, const std::function<bool(TLSOwner*)>& show)
{
    const OwnerRef owner(ResolveOwner(pLSOwner));
    if (owner->bSilent && launcher.whenSilent == Launcher::WhenSilent::Succeeds)
        return true;

    const bool result = Traced(owner, launcher.name, [&] {
        ClearLSError(owner);
        return CheckSuiteStateAndShowWhy(owner) && EnsureApplication(owner) &&
               ShowOnWidgetThread(launcher, owner, show);
    });
    if (!result && !(launcher.cancelled && *launcher.cancelled))
        AddDefError(owner, NotOpened(launcher));
    return result;
}

void ShowMemoryFailure(TLSOwner* owner, const char* fatalText, const std::exception& error)
{
    OnMemoryError(owner, error.what());
    XLS_SHOWFATALERROR(owner, Format("%s \nHeapSize = %lld | StackSize = %lld \nbExplorer = %d", fatalText,
                                     TLSSystem::GetHeapSize(), TLSSystem::GetStackSize(), owner->bFromExplorer.load()));
}

} // namespace QEXPGUI
