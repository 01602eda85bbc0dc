#pragma once

#include "measure.h"
#include "suite/machine.h"
#include "suite/programs.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

// Include this after all other headers: Xlib's macros, such as None and Status, collide with many a name.

namespace bench {

struct Start {
    double seconds = 0;   ///< From starting the program until its window has the focus and has obeyed Escape.
    double megabytes = 0; ///< The most memory that was ever resident.
};

/// Starts programs of the build on the X server of $DISPLAY. Their windows must close on Escape.
class StartTimer {
public:
    StartTimer()
    {
        Require(m_display, "no display");
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; }); // The windows that are watched go away.
    }

    StartTimer(const StartTimer&) = delete;
    ~StartTimer() { XCloseDisplay(m_display); }

    Start Measure(const suite::Arguments& command)
    {
        const ::Window before = Focus();
        pid_t child = 0;
        const double seconds = Seconds([&] {
            child = Spawn(command);
            ::Window window = before;
            Await([&] { return (window = Focus()) != before && IsShown(window); });
            EscapeUntil([&] { return !IsShown(window); });
        });
        rusage usage{};
        int status = 0;
        EscapeUntil([&] { return wait4(child, &status, WNOHANG, &usage) == child; });
        Require(WIFEXITED(status) && WEXITSTATUS(status) <= 1, "the program failed");
        return {seconds, static_cast<double>(usage.ru_maxrss) / 1024};
    }

private:
    static pid_t Spawn(suite::Arguments command)
    {
        command.front() = std::filesystem::read_symlink("/proc/self/exe").replace_filename(command.front());
        std::vector<char*> argv;
        for (std::string& argument : command)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        Require(posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0, "the program is missing");
        return child;
    }

    static void Await(const auto& holds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (; !holds(); std::this_thread::sleep_for(std::chrono::microseconds(250)))
            Require(std::chrono::steady_clock::now() < deadline, "the window did not come, or did not go");
    }

    /// A window may open another at its start, as the certificate manager does for a user without a certificate.
    void EscapeUntil(const auto& done) const
    {
        int round = 0;
        Await([&] {
            if (const ::Window window = Focus(); round++ % 20 == 0 && IsShown(window))
                SendEscape(window);
            return done();
        });
    }

    ::Window Focus() const
    {
        ::Window window = 0;
        int revert = 0;
        XGetInputFocus(m_display, &window, &revert);
        return window;
    }

    /// A window manager parks the focus on a tiny window of its own.
    bool IsShown(::Window window) const
    {
        XWindowAttributes attributes{};
        return window != DefaultRootWindow(m_display) && XGetWindowAttributes(m_display, window, &attributes) &&
               attributes.map_state == IsViewable && attributes.width > 1;
    }

    void SendEscape(::Window window) const
    {
        XEvent event{.xkey = {.type = KeyPress, .window = window, .keycode = XKeysymToKeycode(m_display, XK_Escape)}};
        XSendEvent(m_display, window, False, KeyPressMask, &event);
    }

    Display* const m_display = XOpenDisplay(nullptr);
};

/// With `Fresh`, each start finds an empty suite folder of its own, below $HOME.
enum class Home { Used, Fresh };

/// Reports the start of `qexp arguments...` beside that of a bare Qt dialog, and its memory beside a budget.
/// The two take turns, so that both meet the same load; the medians count.
inline bool ReportStart(const suite::Arguments& arguments, double allowedRatio, double allowedMegabytes,
                        Home home = Home::Used)
{
    constexpr int kRuns = 15;
    suite::Arguments command = arguments;
    command.insert(command.begin(), "qexp");

    StartTimer timer;
    std::vector<Start> ours, bare;
    for (int run = 0; run < kRuns; ++run) {
        if (static int made = 0; home == Home::Fresh)
            setenv("QEXP_HOME", (suite::UserHome() / ("fresh-" + std::to_string(++made))).c_str(), 1);
        ours.push_back(timer.Measure(command));
        bare.push_back(timer.Measure({"bare_dialog"}));
    }
    const auto median = [](std::vector<Start>& runs, double Start::*figure) {
        std::ranges::sort(runs, {}, figure);
        return runs[kRuns / 2].*figure;
    };
    const std::string name = suite::Join(command, " ") + (home == Home::Fresh ? ", fresh home" : "");
    const bool fast = Report(("Start of " + name).c_str(), median(ours, &Start::seconds), "bare Qt dialog",
                             median(bare, &Start::seconds), allowedRatio);
    return Report(("Memory of " + name).c_str(), median(ours, &Start::megabytes), "budget", allowedMegabytes, 1,
                  "MB") &&
           fast;
}

} // namespace bench
