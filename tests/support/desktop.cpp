#include "support/desktop.h"

#include "suite/clock.h"

namespace tests {
namespace {

constexpr auto kPatience = 40s;
constexpr int kPatienceMs = Milliseconds(kPatience).count();

} // namespace

void Desktop::SetUp()
{
    m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset"});
    ASSERT_TRUE(m_server.waitForReadyRead(kPatienceMs)) << m_server.readAllStandardError().toStdString();
    qputenv("DISPLAY", ":" + m_server.readLine().trimmed());

    m_windowManager.start("openbox", {"--sm-disable", "--startup", "echo ready"});
    ASSERT_TRUE(m_windowManager.waitForReadyRead(kPatienceMs));
}

Desktop::~Desktop()
{
    for (QProcess* process : {&m_program, &m_windowManager, &m_server}) {
        process->terminate();
        process->waitForFinished();
    }
    unsetenv("DISPLAY");
}

void Desktop::Start(const Arguments& command)
{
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

} // namespace tests
