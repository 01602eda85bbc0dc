#pragma once

#include "suite/owner.h"
#include "suite/scope.h"

namespace QEXPGUI {

/// Puts a window in the place of some of the owner's, and gives exactly those back.
class OwnerWindows {
public:
    enum Role { kParent = 1, kGauge = 2, kAltGauge = 4 };

    OwnerWindows(TLSOwner* owner, HWND window, int roles)
    {
        if (roles & kParent)
            m_parent.emplace(owner->hOwnerWnd, window);
        if (roles & kGauge)
            m_gauge.emplace(owner->hGaugeWnd, window);
        if (roles & kAltGauge)
            m_altGauge.emplace(owner->hAltGaugeWnd, window);
    }

private:
    std::optional<ScopedValue<std::atomic<HWND>, HWND>> m_parent, m_gauge, m_altGauge;
};

} // namespace QEXPGUI
