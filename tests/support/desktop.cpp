/*
 * Runs a private X server and window manager, then drives one program in them through xdotool and
 * inspects its windows through xprop and xwininfo. SetUp must come first, because it sets the
 * DISPLAY that later commands inherit; Start launches the program and Finish collects its exit.
 * Waits for windows and for the program's end go through AwaitThat, which polls a condition until
 * a time limit. Windows are passed around as decimal number strings.
 */
#include "support/desktop.h"

#include "suite/clock.h"

#include <QRegularExpression>

namespace tests {
namespace {

constexpr auto kPatience = 40s;
constexpr int kPatienceMs = Milliseconds(kPatience).count();

/// The numbers of the windows that xprop or xwininfo name in `text`, as xdotool writes them.
std::vector<std::string> WindowsIn(std::string_view text)
{
    std::vector<std::string> windows;
    // Hexadecimal becomes decimal, so results can be compared with what xdotool prints: 0x1e00003
    // gives "31457283".
    static const QRegularExpression number("0x[0-9a-f]+");
    for (const auto& match : number.globalMatch(Qs(text)))
        windows.push_back(std::to_string(match.captured().toULong(nullptr, 16)));
    return windows;
}

/// The number after `label` in xwininfo's report.
int Field(std::string_view report, std::string_view label)
{
    const std::size_t at = report.find(label);
    // atoi skips the blanks after the label, so "Width: 640" gives 640, and a missing label gives
    // -1. It reads past the view's end, so `report` must lie in a null-terminated string.
    return at == std::string_view::npos ? -1 : std::atoi(report.substr(at + label.size()).data());
}

} // namespace

void Desktop::SetUp()
{
    // With -displayfd 1 the server picks a free display and writes its number to standard output
    // once it is ready, so that line is both signal and address.
    m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset"});
    ASSERT_TRUE(m_server.waitForReadyRead(kPatienceMs)) << m_server.readAllStandardError().toStdString();
    qputenv("DISPLAY", ":" + m_server.readLine().trimmed());

    m_windowManager.start("openbox", {"--sm-disable", "--startup", "echo ready"});
    ASSERT_TRUE(m_windowManager.waitForReadyRead(kPatienceMs));
}

Desktop::~Desktop()
{
    // The program goes first and the server last, so that neither client loses its display while
    // shutting down.
    for (QProcess* process : {&m_program, &m_windowManager, &m_server}) {
        process->terminate();
        process->waitForFinished();
    }
    unsetenv("DISPLAY");
}

void Desktop::Start(const Arguments& command)
{
    // Overrides the offscreen platform that main puts into the environment.
    QStringList arguments{"QT_QPA_PLATFORM=xcb"};
    for (const std::string& argument : command)
        arguments << Qs(argument);
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    m_program.start("env", arguments);
}

Fixture::Exit Desktop::Finish()
{
    AwaitThat("the program's end", [this] { return HasEnded(); });
    return {m_program.exitStatus() == QProcess::NormalExit ? m_program.exitCode() : -1,
            m_program.readAll().toStdString()};
}

void Desktop::AwaitThat(std::string_view what, const std::function<bool()>& holds)
{
    // The condition is tested before the time, so it gets one more chance after the last sleep.
    for (const auto deadline = Clock::Now() + kPatience; !holds(); std::this_thread::sleep_for(20ms))
        if (Clock::Now() > deadline)
            throw User::GaveUp(
                Format("Waited in vain for %s. In front: %s", what, Xdotool({"getwindowfocus", "getwindowname"})));
}

std::string Desktop::AwaitWindow(std::string_view part)
{
    std::string window;
    AwaitThat(Format("the window \"%s\"", part), [&] {
        window = Xdotool({"getwindowfocus"});
        // RunProgram merges error messages into the output, so a failed query is caught here
        // instead of being used as a window number.
        return ParseNumber(window) && Xdotool({"getwindowname", window}).find(part) != std::string::npos;
    });
    return window;
}

void Desktop::AwaitWindowGone(const std::string& window)
{
    AwaitThat("a window to close", [&] { return RunProgram({"xdotool", "getwindowname", window}).code != 0; });
}

void Desktop::Type(std::string_view text)
{
    Xdotool({"type", "--", std::string(text)});
}

void Desktop::Keys(std::string_view keys)
{
    Xdotool(Split(Format("key %s", keys), ' '));
}

std::string Desktop::Xdotool(Arguments arguments)
{
    arguments.insert(arguments.begin(), "xdotool");
    return std::string(Trimmed(RunProgram(arguments).output));
}

std::vector<std::string> Desktop::StackingOrder()
{
    const std::string list = RunProgram({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"}).output;
    return WindowsIn(list.substr(list.find('#') + 1));
}

std::string Desktop::TransientFor(const std::string& window)
{
    const std::string property = RunProgram({"xprop", "-id", window, "WM_TRANSIENT_FOR"}).output;
    const auto windows = WindowsIn(property.substr(property.find('#') + 1));
    // Without a "#" the property names no window; find then gives npos, and adding 1 wraps to 0,
    // so the substr above stays valid.
    return property.find('#') == std::string::npos || windows.empty() ? "" : windows.front();
}

bool Desktop::IsKeptOnTop(const std::string& window)
{
    return RunProgram({"xprop", "-id", window, "_NET_WM_STATE"}).output.find("_NET_WM_STATE_ABOVE") !=
           std::string::npos;
}

QRect Desktop::Frame(const std::string& window)
{
    const std::string tree = RunProgram({"xwininfo", "-tree", "-id", window}).output;
    const auto root = WindowsIn(tree.substr(tree.find("Root window id:")));
    const auto parent = WindowsIn(tree.substr(tree.find("Parent window id:")));
    // A window whose parent is still the root has no frame yet.
    if (root.empty() || parent.empty() || parent.front() == root.front())
        return {};
    const std::string frame = RunProgram({"xwininfo", "-id", parent.front()}).output;
    return {Field(frame, "Absolute upper-left X:"), Field(frame, "Absolute upper-left Y:"), Field(frame, "Width:"),
            Field(frame, "Height:")};
}

} // namespace tests
