#include "platform/widget_thread.h"

#include "platform/qt_text.h"
#include "suite/scope.h"
#include "suite/texts/common.h"
#include "suite/trace.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include <unistd.h>

#include <deque>
#include <future>

namespace QEXPGUI {
namespace {

/// Runs the tasks of other threads, one for each event that it gets.
class TaskRunner : public QObject {
public:
    static TaskRunner& Instance()
    {
        static TaskRunner& runner = *new TaskRunner; // Never destroyed: tasks may be posted during exit.
        return runner;
    }

    void Post(std::function<void()> task)
    {
        const std::scoped_lock lock(m_mutex);
        m_tasks.push_back(std::move(task));
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

private:
    TaskRunner() { moveToThread(qApp->thread()); }

    void customEvent(QEvent*) override
    {
        std::unique_lock lock(m_mutex);
        const auto task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        Guarded("QEXPGUI::PostToWidgetThread", task);
    }

    std::mutex m_mutex;
    std::deque<std::function<void()>> m_tasks;
};

[[noreturn]] void ParkThread()
{
    for (;;)
        pause();
}

/// The library's own QApplication and its thread.
class OwnApplication {
public:
    /// Empty when it runs, else why it does not.
    static std::string Start()
    {
        std::thread(Run).detach();
        std::string failure = s_started.get_future().get();
        if (!failure.empty())
            return failure;

        // Exit destroys the exiting thread's thread-locals before any static object. The handler, which runs only after
        // the statics that Qt makes from now on have gone, is for a process whose first call came from another thread.
        if (gettid() == getpid()) {
            thread_local const Finally stopper(StopAtExit);
        }
        std::atexit(StopAtExit);
        return {};
    }

    /// The process is exiting, and nothing runs on the widget thread any more.
    static bool HasStopped() { return s_stopped; }

private:
    static void Run()
    {
        const QtMessageHandler former = qInstallMessageHandler(OnStartMessage);
        static char name[] = "qexp";
        static char* argv[] = {name, nullptr};
        static int argc = 1;
        QApplication application(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        qInstallMessageHandler(former);
        s_started.set_value({});
        for (;;) // A quit request from the desktop closes the windows, but later calls still need the loop.
            QApplication::exec();
    }

    // Qt aborts the process when it finds no display. It does so once this handler has returned, so it never returns.
    static void OnStartMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg && s_firstWarning.empty())
            s_firstWarning = Trimmed(Utf8(message));
        if (type != QtFatalMsg)
            return;
        qInstallMessageHandler(nullptr);
        s_started.set_value(Format("No display is available to show a window on (%s).", s_firstWarning));
        ParkThread();
    }

    // Qt's static objects are about to go, and the thread must not touch them any more.
    static void StopAtExit()
    {
        if (IsWidgetThread() || s_stopped.exchange(true))
            return;
        auto parked = std::make_shared<std::promise<void>>();
        PostToWidgetThread([parked] {
            // Qt's caches would only complain that another thread destroys them.
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
            parked->set_value();
            ParkThread();
        });
        parked->get_future().wait_for(2s);
    }

    static inline std::promise<std::string> s_started;
    static inline std::string s_firstWarning;
    static inline std::atomic<bool> s_stopped = false;
};

} // namespace

bool EnsureApplication(TLSOwner* owner)
{
    static const std::string failure = QCoreApplication::instance() ? "" : OwnApplication::Start();
    if (!failure.empty())
        return Fail(owner, failure);
    return qobject_cast<QApplication*>(QCoreApplication::instance()) ||
           Fail(owner, XLS_ERR_APPLICATION_WITHOUT_WINDOWS);
}

bool IsWidgetThread()
{
    return qApp && QThread::currentThread() == qApp->thread();
}

void OnWidgetThread(const std::function<void()>& task)
{
    if (IsWidgetThread())
        return task();
    if (OwnApplication::HasStopped())
        return;
    auto carried = std::make_shared<std::packaged_task<void()>>(std::cref(task));
    auto done = carried->get_future();
    PostToWidgetThread([carried] { (*carried)(); });
    done.get();
}

void PostToWidgetThread(std::function<void()> task)
{
    TaskRunner::Instance().Post(std::move(task));
}

void PumpUntil(const std::function<bool()>& done)
{
    constexpr Milliseconds step = 4ms;
    if (!IsWidgetThread()) {
        while (!done())
            std::this_thread::sleep_for(step);
        return;
    }
    QTimer wakeUp;
    wakeUp.start(step);
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void PumpFor(Milliseconds duration)
{
    PumpUntil([end = Clock::Now() + duration] { return Clock::Now() >= end; });
}

void RunInBackground(const std::function<void()>& work)
{
    auto result = std::async(std::launch::async, std::cref(work));
    PumpUntil([&] { return result.wait_for(0s) == std::future_status::ready; });
    result.get();
}

Timer::Timer(Milliseconds interval, std::function<void()> tick, Fires fires) : m_interval(interval)
{
    m_timer.setSingleShot(fires == Fires::Once);
    QObject::connect(&m_timer, &QTimer::timeout, [tick = std::move(tick)] { Guarded("QEXPGUI::Timer", tick); });
}

void Timer::Start()
{
    m_timer.start(Clock::RealTime(m_interval));
}

void Timer::SetEnabled(bool enabled)
{
    if (!enabled)
        Stop();
    else if (!IsEnabled())
        Start();
}

void XLS_SHOWFATALERROR(TLSOwner* owner, std::string_view text)
{
    LS_TRACE_LOG(Trace::Caught, "FATAL ERROR: %s", text);
    ShowPlainError(owner, "FATAL ERROR", text);
}

void ShowPlainError(TLSOwner* owner, std::string_view title, std::string_view text)
{
    if (!EnsureApplication(owner))
        return;
    OnWidgetThread([&] {
        QMessageBox box(QMessageBox::Critical, Qs(title), Qs(text), QMessageBox::Ok);
        box.setObjectName("msgPlainError");
        box.setTextFormat(Qt::PlainText);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.exec();
    });
}

void Guarded(std::string_view name, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        LS_TRACE_LOG(Trace::Caught, "CATCH: %s: %s", name, error.what());
    } catch (...) {
        LS_TRACE_LOG(Trace::Caught, "CATCH: %s", name);
    }
}

} // namespace QEXPGUI

void suite::TLSTools::ProcessMsg()
{
    if (!QEXPGUI::IsWidgetThread())
        return;
    static std::chrono::steady_clock::time_point next;
    if (std::chrono::steady_clock::now() < next)
        return;
    QCoreApplication::processEvents();
    next = std::chrono::steady_clock::now() + 15ms;
}
