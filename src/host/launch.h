#pragma once

#include "qexpgui/exports.h"
#include "suite/scope.h"
#include "suite/trace.h"

#include <functional>

namespace QEXPGUI {

/// What distinguishes one launcher from another.
struct Launcher {
    enum class WhenSilent { Succeeds, Shows };

    const char* name;
    /// The window in the user's words, for the failure that it could not be opened.
    const char* window;
    const char* fatalText; ///< Shown when memory runs out.
    WhenSilent whenSilent = WhenSilent::Succeeds;
    /// The launcher's abort flag, where a cancel is to leave no error record.
    const bool* cancelled = nullptr;
};

/// The error record's text when the launcher's window could not be opened: the window in words, then the launcher's
/// name in brackets, for the callers that look for it.
std::string NotOpened(const Launcher& launcher);

/// The road of every launcher: checks that a window can be shown, runs `show` on the widget thread, gives the owner its
/// alternate gauge window back and records a failure. `show` gets an owner that is never null.
bool Launch(const Launcher& launcher, TLSOwner* pLSOwner, const std::function<bool(TLSOwner*)>& show);

/// Shows a form modally. The result is true when it ran, however it ended.
template <class FormType, class... Arguments>
bool RunForm(const Launcher& launcher, TLSOwner* pLSOwner, Arguments... arguments)
{
    return Launch(launcher, pLSOwner, [&](TLSOwner* owner) {
        FormType(owner, arguments...).ShowDialog();
        return true;
    });
}

/// Shows a form modally. The result is the form's.
template <class FormType, class... Arguments>
bool AskForm(const Launcher& launcher, TLSOwner* pLSOwner, Arguments... arguments)
{
    return Launch(launcher, pLSOwner, [&](TLSOwner* owner) {
        FormType form(owner, arguments...);
        form.ShowDialog();
        return form.m_bRetVal;
    });
}

void ShowMemoryFailure(TLSOwner* owner, const char* fatalText, const std::exception& error);

/// The name of an export, and what its entry line tells beyond the name (": pCaption = '...'", say).
struct ExportName {
    ExportName(const char* exportName, std::string entryDetail = {}) : name(exportName), detail(std::move(entryDetail))
    {
    }

    const char* name;
    std::string detail;
};

/// The road of every flat export: finds the owner and calls the launcher with that owner's window.
template <class Result, class... Parameters, class... Arguments>
Result Export(const ExportName& name, const char* fatalText, Result (*launcher)(TLSOwner*, HWND, Parameters...),
              TLSOwner* pLSOwner, Arguments... arguments)
try {
    LS_TRACE_LOG(Trace::Call, "IN: %s%s", name.name, name.detail);
    TLSOwner* owner = ResolveOwner(pLSOwner);
    const Result result = launcher(owner, owner->hOwnerWnd, arguments...);
    // An export that returns an answer has succeeded when it returns at all.
    if constexpr (std::is_same_v<Result, bool>)
        LS_TRACE_LOG(Trace::Call, "OUT: %s: RetVal = %d", name.name, result);
    else
        LS_TRACE_LOG(Trace::Call, "OUT: %s: RetVal = %d", name.name, true);
    return result;
} catch (const std::bad_alloc& error) {
    ShowMemoryFailure(pLSOwner ? pLSOwner : GetLSOwnerHandle(), fatalText, error);
    EndProcessAfterFailure();
}

} // namespace QEXPGUI
