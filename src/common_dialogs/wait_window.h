#pragma once

#include "suite/locks.h"
#include "suite/owner.h"
#include "suite/programs.h"

namespace QEXPGUI {

/// The "please wait" overlay. A program of the library's own draws it, so that it keeps turning and ends on time
/// whatever the caller's threads do, be it those of a Qt application of its own; a thread of ours watches the caller's
/// handle and the owner meanwhile. It lives about five seconds at most, and there is one at a time.
class WaitFrm {
public:
    /// Any thread may call it, and it does not wait for the overlay to end. The overlay stays while `*pdwHandle` is
    /// kWaitKeepShowing, and sets `*pbReady` once it is up. While there is one already, nothing is started.
    /// False, with the reason recorded, when the overlay's program could not start.
    static bool Open(TLSOwner* pLSOwner, std::string_view caption, DWORD* pdwHandle, bool* pbReady);
    /// Returns once the overlay that watches `pdwHandle`, if there is one, has gone.
    static void CloseIfTold(const DWORD* pdwHandle);

    WaitFrm(TLSOwner* pLSOwner, DWORD* pdwHandle, bool* pbReady, GlobalLock lock, std::optional<PipedProcess> overlay);

private:
    bool IsWanted() const;
    /// Watches until the overlay is no longer wanted or has gone by itself.
    void DoInputGUIDlgWaitThreadThr();
    void SetReady();
    void DoWaitClose();

    OwnerRef m_pLSOwner;
    DWORD* const m_pdwHandle;
    bool* m_pbReady; ///< Null once it has been set.
    GlobalLock m_hWaitLock;
    std::optional<PipedProcess> m_overlay; ///< None for an empty caption, which shows nothing.
    const Milliseconds m_end;
};

} // namespace QEXPGUI
