#pragma once

#include "platform/widget_thread.h"
#include "suite/locks.h"

#include <QWidget>

namespace QEXPGUI {

/// The "please wait" overlay. It takes no input from other windows, and lives about five seconds at most.
/// There is one at a time.
class WaitFrm : public QWidget {
public:
    /// Any thread may call it, and it does not wait for the window to end. The overlay stays while `*pdwHandle` is
    /// kWaitKeepShowing, and sets `*pbReady` once it is up. While there is one already, nothing is started.
    static void Open(TLSOwner* pLSOwner, std::string caption, DWORD* pdwHandle, bool* pbReady);
    /// Closes the overlay now, if it has been told to, rather than at its next tick.
    static void CloseIfTold();

private:
    WaitFrm(TLSOwner* pLSOwner, std::string_view caption, DWORD* pdwHandle, bool* pbReady);

    bool IsWanted() const;
    void Tick();
    void DoWaitClose();
    void DrawRing(QPainter& painter) const;
    void DrawCaption(QPainter& painter) const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    std::optional<OwnerRef> m_pLSOwner;
    const QString m_caption;
    DWORD* const m_pdwHandle;
    bool* m_pbReady; ///< Null once it has been set.
    int m_ticks = 0;
    Timer tmrCheckCloseEvent{50ms, [this] { Tick(); }};
};

} // namespace QEXPGUI
