/*
 * Keeps the last error of a TLSOwner and the one owner shared by the process. The Fail functions
 * build a record, store it through SetDefError and return false, so a caller can report and return
 * in one statement. ResolveOwner turns a null owner into the shared one and loads its user
 * configuration on first need.
 */
#include "suite/owner.h"

#include "suite/machine.h"
#include "suite/registry.h"

#include <cstdio>
#include <system_error>

// The request text must match exactly, or the result is null.
TLSOwner* GetLSOwnerHandle(const char* pRequest)
{
    // Never freed: a window or a worker may still hold it while the process exits.
    static TLSOwner* const processOwner = [] {
        auto* owner = new TLSOwner;
        owner->bPortable = suite::Machine::Current().portable;
        return owner;
    }();
    return suite::TextOf(pRequest) == "GETOWNERHANDLEINT" ? processOwner : nullptr;
}

namespace suite {

TLSOwner* ResolveOwner(TLSOwner* owner)
{
    if (owner)
        return owner;
    owner = GetLSOwnerHandle();
    static std::mutex loading;
    const std::scoped_lock lock(loading);
    // A failed load leaves the flag false, so the next call tries again. The owner passed on is
    // not null, so a nested ResolveOwner returns before it would lock the mutex twice.
    if (!owner->bUserConfigLoaded)
        owner->bUserConfigLoaded = TKorvexReg::DoGetUserConfigXML(owner, nullptr);
    return owner;
}

bool SetDefError(TLSOwner* owner, TLSErrorRecord error)
{
    owner->errHandler.Set(std::move(error));
    return false;
}

bool AddDefError(TLSOwner* owner, std::string_view context, DWORD code)
{
    const TLSErrorRecord cause = owner->errHandler.Get().value_or(TLSErrorRecord());
    // The old error lives on as text inside the new one, along with its system error number;
    // without an earlier error, a default record stands in.
    return SetDefError(owner, {code, cause.iSystemError, cause.Describe(), std::string(context)});
}

void ClearLSError(TLSOwner* owner)
{
    owner->errHandler.Set(std::nullopt);
}

bool Fail(TLSOwner* owner, std::string_view text)
{
    return SetDefError(owner, {.sText = std::string(text)});
}

bool FailSystem(TLSOwner* owner, std::string_view subject, int error)
{
    return SetDefError(owner, {.iSystemError = error, .sText = Format("%s: %s", subject, TLSTools::GetErrTxt(error))});
}

bool FailNotAvailable(TLSOwner* owner, std::string_view what)
{
    return SetDefError(owner, {.iSystemError = ENOSYS, .sText = Format("%s: not available on this system", what)});
}

bool FailCancelled(TLSOwner* owner)
{
    return SetDefError(owner, {.dwCode = TLSErrorRecord::kCancelled, .sText = "The Process was canceled!"});
}

bool OnMemoryError(TLSOwner* owner, std::string_view text)
{
    return FailSystem(owner, text, ENOMEM);
}

std::string ErrorText(const TLSOwner* owner)
{
    return owner->errHandler.Get().value_or(TLSErrorRecord()).Describe();
}

namespace {

[[noreturn]] void EndProcess(int exitCode)
{
    // Other threads are still running, so static objects must not be destroyed under them.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace

void EndProcessAfterFailure()
{
    // Exit code 2 tells a failure from the 0 of EndProcessOnRequest.
    EndProcess(2);
}

void EndProcessOnRequest()
{
    EndProcess(0);
}

std::string TLSTools::GetErrTxt(int systemError)
{
    return std::generic_category().message(systemError);
}

bool TLSSystem::IsAppRun(const TLSOwner* owner)
{
    return owner->bAppRuns && owner->bSessionRuns;
}

} // namespace suite
