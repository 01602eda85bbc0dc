// The "please wait" overlay, as a program of its own. A caller usually blocks its thread right after asking for the
// overlay, and that thread may be the one of the caller's own Qt application; in a process of its own the overlay
// keeps turning and ends on time whatever the caller's threads do.
//
//     wait-overlay CAPTION TICK_MS LIFE_MS
//
// It writes "ready" on its standard output once it has been drawn, and ends when its standard input closes (or
// anything arrives there), or after LIFE_MS. The library decides when it should go; the life is only a bound for a
// caller that cannot tell it any more.

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <string_view>
#include <utility>

namespace {

constexpr int kTicksPerTurn = 11;
constexpr int kCaptionPixels = 16;
constexpr int kMargin = 14;
constexpr int kRingSize = 25;
constexpr int kCaptionLeft = 2 * kMargin + kRingSize;

class WaitOverlay : public QWidget {
public:
    WaitOverlay(const QString& caption, int tickMs)
        : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
          m_caption(caption.simplified())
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

        connect(&m_turn, &QTimer::timeout, this, [this] {
            ++m_ticks;
            update();
        });
        m_turn.start(tickMs);
    }

private:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // A plate, since a desktop without a compositor shows black where a window is transparent.
        painter.fillRect(rect(), QColor(48, 56, 66, 225));
        painter.setRenderHint(QPainter::Antialiasing);
        DrawRing(painter);
        DrawCaption(painter);
        if (!std::exchange(m_drawn, true))
            QTimer::singleShot(0, this, [] { // Once the picture has gone out to the display.
                std::fputs("ready\n", stdout);
                std::fflush(stdout);
            });
    }

    void DrawRing(QPainter& painter) const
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

    void DrawCaption(QPainter& painter) const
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

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            windowHandle()->startSystemMove();
    }

    const QString m_caption;
    int m_ticks = 0;
    bool m_drawn = false;
    QTimer m_turn;
};

int Milliseconds(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0 ? value : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int tickMs = argc == 4 ? Milliseconds(argv[2]) : 0;
    const int lifeMs = argc == 4 ? Milliseconds(argv[3]) : 0;
    if (tickMs == 0 || lifeMs == 0) {
        std::fputs("Usage: wait-overlay CAPTION TICK_MS LIFE_MS\n", stderr);
        return 2;
    }
    // Qt takes what looks like its own options out of the arguments; the caption is the caller's text.
    static char name[] = "wait-overlay";
    static char* qtArguments[] = {name, nullptr};
    int qtCount = 1;
    QApplication application(qtCount, qtArguments);

    WaitOverlay overlay(QString::fromUtf8(argv[1]), tickMs);
    QSocketNotifier told(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&told, &QSocketNotifier::activated, &application, &QApplication::quit);
    QTimer::singleShot(lifeMs, &application, &QApplication::quit);
    overlay.show();
    return QApplication::exec();
}
