#include "common_dialogs/wait_window.h"

#include "platform/qt_text.h"
#include "qexpgui/wrapper.h"

#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>

namespace QEXPGUI {
namespace {

constexpr int kLifeInTicks = 100;
constexpr int kTicksPerTurn = 11;
constexpr int kCaptionPixels = 16;
constexpr int kMargin = 14;
constexpr int kRingSize = 25;
constexpr int kCaptionLeft = 2 * kMargin + kRingSize;

std::atomic<bool> g_bWaitMainThreadRun = false;
GlobalLock g_hWaitLock;      // Belongs to whoever has set the flag above.
WaitFrm* g_window = nullptr; // Widget thread only.

} // namespace

void WaitFrm::Open(TLSOwner* pLSOwner, std::string caption, DWORD* pdwHandle, bool* pbReady)
{
    if (g_bWaitMainThreadRun.exchange(true))
        return;
    g_hWaitLock = TLSSystem::SetGlobalSemaLock("LS_WAITFRM");
    const auto create = [=, owner = OwnerRef(pLSOwner)] { g_window = new WaitFrm(owner, caption, pdwHandle, pbReady); };
    if (!IsWidgetThread())
        return PostToWidgetThread(create);

    // The caller is about to block the only thread that can draw.
    create();
    PumpUntil([] { return !g_window || !g_window->m_pbReady; });
}

void WaitFrm::CloseIfTold()
{
    OnWidgetThread([] {
        if (g_window && !g_window->IsWanted())
            g_window->DoWaitClose();
    });
}

WaitFrm::WaitFrm(TLSOwner* pLSOwner, std::string_view caption, DWORD* pdwHandle, bool* pbReady)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), m_pLSOwner(pLSOwner),
      m_caption(Qs(caption).simplified()), m_pdwHandle(pdwHandle), m_pbReady(pbReady)
{
    setObjectName("WaitFrm");
    setWindowTitle(m_caption);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);

    QFont captionFont("Courier New");
    captionFont.setStyleHint(QFont::Monospace);
    captionFont.setPixelSize(kCaptionPixels);
    captionFont.setBold(true);
    setFont(captionFont);

    const QRect desktop = screen()->availableGeometry();
    const int width = kCaptionLeft + fontMetrics().horizontalAdvance(m_caption) + kMargin;
    setFixedSize(std::min(width, desktop.width()), kRingSize + 2 * kMargin);
    move(desktop.center() - rect().center());
    setVisible(!m_caption.isEmpty() && IsWanted());
    tmrCheckCloseEvent.Start();
}

bool WaitFrm::IsWanted() const
{
    const TLSOwner* owner = *m_pLSOwner;
    return m_ticks < kLifeInTicks && std::atomic_ref(*m_pdwHandle) == kWaitKeepShowing && TLSSystem::IsAppRun(owner) &&
           !owner->bSilent;
}

void WaitFrm::Tick()
{
    ++m_ticks;
    if (!IsWanted())
        return DoWaitClose();
    repaint();
    if (m_pbReady)
        std::atomic_ref(*std::exchange(m_pbReady, nullptr)).store(true);
}

void WaitFrm::DoWaitClose()
{
    tmrCheckCloseEvent.Stop();
    hide();
    deleteLater();
    if (m_pbReady)
        std::atomic_ref(*m_pbReady).store(true);
    m_pLSOwner.reset(); // The caller's owner may be gone before Qt gets round to deleting the window.
    g_window = nullptr;
    g_hWaitLock.RmvGlobalSemaLock();
    g_bWaitMainThreadRun = false;
}

void WaitFrm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A plate, since a desktop without a compositor shows black where a window is transparent.
    painter.fillRect(rect(), QColor(48, 56, 66, 225));
    painter.setRenderHint(QPainter::Antialiasing);
    DrawRing(painter);
    DrawCaption(painter);
}

void WaitFrm::DrawRing(QPainter& painter) const
{
    constexpr int kTop = 90 * 16, kFullCircle = 360 * 16;
    const QRect ring(kMargin, kMargin, kRingSize, kRingSize);
    const int done = -kFullCircle * (m_ticks % kTicksPerTurn) / (kTicksPerTurn - 1);
    QColor ahead(115, 115, 115, 155), behind(215, 215, 215, 220);
    if (m_ticks / kTicksPerTurn % 2 == 1)
        std::swap(ahead, behind);
    painter.setPen(QPen(behind, 4, Qt::SolidLine, Qt::FlatCap));
    painter.drawArc(ring, kTop, done);
    painter.setPen(QPen(ahead, 4, Qt::SolidLine, Qt::FlatCap));
    painter.drawArc(ring, kTop + done, -kFullCircle - done);
}

void WaitFrm::DrawCaption(QPainter& painter) const
{
    QPainterPath caption;
    caption.addText(kCaptionLeft, (height() + fontMetrics().capHeight()) / 2, font(),
                    fontMetrics().elidedText(m_caption, Qt::ElideRight, width() - kCaptionLeft));
    for (int glow = 1; glow <= 7; ++glow)
        painter.strokePath(caption, QPen(QColor(0, 2, 2, 52), glow, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient fill(0, 0, 0, 90);
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(1, QColor(30, 120, 195));
    painter.fillPath(caption, fill);
}

void WaitFrm::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        windowHandle()->startSystemMove();
}

} // namespace QEXPGUI
