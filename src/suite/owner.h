#pragma once

#include "qexpgui/owner.h"
#include "suite/text.h"

#include <cerrno>

// Below the exports an owner is never null. A suite call that fails says why on the owner's error handler.

namespace suite {

/// Holds a reference on an owner.
class OwnerRef {
public:
    explicit OwnerRef(TLSOwner* owner) : m_owner(owner) { m_owner->AddRef(); }
    OwnerRef(const OwnerRef& other) : OwnerRef(other.m_owner) {}
    OwnerRef& operator=(const OwnerRef&) = delete;
    ~OwnerRef() { m_owner->Release(); }

    operator TLSOwner*() const { return m_owner; }
    TLSOwner* operator->() const { return m_owner; }

private:
    TLSOwner* m_owner;
};

/// The caller's owner as it is; for null the process's owner, with "UserConfig.XML" loaded into it once.
TLSOwner* ResolveOwner(TLSOwner* owner);

// The functions that record an error return false, for `return Fail(...)`.

/// Replaces the recorded error.
bool SetDefError(TLSOwner* owner, TLSErrorRecord error);
/// Adds to the recorded error what was being done.
bool AddDefError(TLSOwner* owner, std::string_view context, DWORD code = TLSErrorRecord::kFailed);
void ClearLSError(TLSOwner* owner);

bool Fail(TLSOwner* owner, std::string_view text);
/// "<subject>: <the system's text for the error>".
bool FailSystem(TLSOwner* owner, std::string_view subject, int error = errno);
/// "<what>: not available on this system".
bool FailNotAvailable(TLSOwner* owner, std::string_view what);
bool FailCancelled(TLSOwner* owner);
bool OnMemoryError(TLSOwner* owner, std::string_view text);

/// The recorded error in words; empty when there is none.
std::string ErrorText(const TLSOwner* owner);

/// Ends the process after a failure that it cannot go on from, with exit code 2.
[[noreturn]] void EndProcessAfterFailure();
/// Ends the process because the user chose to end a task that does not stop, with exit code 0.
[[noreturn]] void EndProcessOnRequest();

namespace TLSTools {
std::string GetErrTxt(int systemError);
}

namespace TLSSystem {
bool IsAppRun(const TLSOwner* owner);
}

} // namespace suite
