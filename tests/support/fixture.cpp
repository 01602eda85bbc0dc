/*
 * Gives a test its own home, working directory and PATH below one temporary folder, and tools to
 * drive code that opens windows or starts programs. main prepares that folder and the environment
 * before QApplication exists; Fixture's constructor then moves in, and its destructor moves out
 * and deletes. Play runs a call on the test's thread while a second thread acts as the user.
 * Installed helper programs are shell scripts that note their arguments under "runs", where HasRun
 * and AwaitArgumentsOf look.
 */
#include "support/fixture.h"

#include "platform/widget_thread.h"
#include "suite/machine.h"

#include <QApplication>
#include <QProcess>

#include <fstream>

namespace tests {
namespace {

constexpr auto kTimeToReturn = 20s;

/// Holds every test's folder. Until a fixture moves in, HOME points here too: no test can reach the real one.
fs::path g_scratch;

void MoveHomeTo(const fs::path& folder)
{
    fs::create_directories(folder);
    fs::current_path(folder);
    setenv("HOME", folder.c_str(), 1);
    setenv("QEXP_HOME", (folder / ".qexp").c_str(), 1);
    if (UserHome() != folder || !SuiteHome().native().starts_with(g_scratch.native()))
        qFatal("The tests refuse to run outside their temporary folder.");
}

bool AwaitFlag(const std::atomic<bool>& flag, std::chrono::milliseconds patience)
{
    for (const auto deadline = std::chrono::steady_clock::now() + patience; !flag; std::this_thread::sleep_for(1ms))
        if (std::chrono::steady_clock::now() > deadline)
            return false;
    return true;
}

void CloseWindowsUntil(const std::atomic<bool>& returned)
{
    for (int attempt = 0; !AwaitFlag(returned, 100ms); ++attempt) {
        // A hundred rounds of 100 ms make about ten seconds. Then the whole process ends, because
        // a thread stuck inside a call cannot be stopped from here.
        if (attempt == 100) {
            std::fputs("The call does not return although its windows were closed.\n", stderr);
            EndProcessAfterFailure();
        }
        PostToWidgetThread([] {
            if (const auto windows = ReachableWindows(); !windows.empty())
                windows.front()->close();
        });
    }
}

std::string BuildPrograms()
{
    return Utf8(QCoreApplication::applicationDirPath());
}

} // namespace

Fixture::Fixture()
{
    static int count = 0;
    m_root = g_scratch / std::to_string(++count);
    home = m_root / "home";
    MoveHomeTo(home);
    WriteFile(SuiteHome() / "machine.ini", "[machine]\nscrypt_cost = 10\n");

    // Read once, before the first setenv below; otherwise each fixture would add to the PATH that
    // the previous one left.
    static const std::string systemPath(TextOf(std::getenv("PATH")));
    setenv("PATH", Format("%s/bin:%s:%s", m_root.native(), BuildPrograms(), systemPath).c_str(), 1);
    // First in PATH, these win over the system's openers, so links and mails are noted, not
    // opened.
    for (const char* opener : {"xdg-open", "xdg-email"})
        InstallProgram(opener);
}

void Fixture::HideSystemPrograms() const
{
    setenv("PATH", Format("%s/bin:%s", m_root.native(), BuildPrograms()).c_str(), 1);
}

Fixture::~Fixture()
{
    QCoreApplication::processEvents();
    Clock::SetSpeed(1);
    // Leaves the folder before deleting it, since it is both HOME's place and the working
    // directory's.
    MoveHomeTo(g_scratch / "between");
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

void Fixture::Play(const std::function<void()>& call, const Script& script)
{
    // Declared before the thread so that they outlive it: the jthread joins when it is destroyed.
    std::atomic<bool> returned = false, played = false;
    const std::jthread player([&] {
        try {
            User user;
            if (script)
                script(user);
            if (!AwaitFlag(returned, kTimeToReturn))
                OnWidgetThread([] { ADD_FAILURE() << "The call has not returned. " << DescribeWindows(); });
        } catch (const std::exception& error) {
            // An exception leaving a thread function would end the process, so it becomes a test
            // failure, and the windows are still closed below.
            ADD_FAILURE() << error.what();
        }
        CloseWindowsUntil(returned);
        played = true;
    });
    // EXPECT_NO_THROW catches what the call throws, so `returned` is set in that case too; the
    // player would otherwise keep closing windows.
    EXPECT_NO_THROW(call());
    returned = true;
    // Pumps events instead of just joining, because the player may still be waiting for work it
    // handed to the widget thread.
    PumpUntil([&] { return played.load(); });
}

fs::path Fixture::WriteFile(const fs::path& path, std::string_view content) const
{
    fs::create_directories(Path(path).parent_path());
    std::ofstream(Path(path), std::ios::binary) << content;
    return Path(path);
}

std::string Fixture::ReadFile(const fs::path& path) const
{
    std::ostringstream content;
    content << std::ifstream(Path(path), std::ios::binary).rdbuf();
    return std::move(content).str();
}

bool Fixture::Exists(const fs::path& path) const
{
    return fs::exists(fs::symlink_status(Path(path)));
}

std::vector<std::string> Fixture::FilesContaining(std::string_view bytes) const
{
    // By another process: closing a file of the registry here would drop this process's locks on it.
    return Split(Trimmed(RunProgram({"grep", "-rlF", "-D", "skip", "--", std::string(bytes), home}).output), '\n');
}

void Fixture::SetMachine(std::string_view lines) const
{
    std::ofstream(SuiteHome() / "machine.ini", std::ios::app) << "[machine]\n" << lines << '\n';
}

std::string Fixture::Stored(Hive hive, std::string_view section, std::string_view name)
{
    return TKorvexReg::ZEZGetRegVal(&owner, hive, section, name).value_or("<missing>");
}

fs::path Fixture::InstallProgram(std::string_view name, int code) const
{
    const fs::path program = m_root / "bin" / name;
    WriteNotingProgram(program, code);
    return program;
}

void Fixture::RemoveDesktopHelpers() const
{
    for (const char* helper : {"xdg-open", "xdg-email"})
        fs::remove(m_root / "bin" / helper);
    // Otherwise the system's own openers, further down in PATH, would be found instead.
    HideSystemPrograms();
}

// Writes a shell script that adds its arguments to a notes file, each closed by a zero byte: the
// arguments `a` and `b c` add a, zero, b c, zero. Notes of earlier runs are copied first and so
// kept, and a run without arguments still leaves a file for HasRun. The script sets its own PATH,
// since the caller's may hide cat and mv. `then` runs once the notes are in place, so it may exec
// and never reach the exit.
void Fixture::WriteNotingProgram(const fs::path& path, int code, std::string_view then) const
{
    const fs::path notes = m_root / "runs" / path.filename();
    fs::create_directories(notes.parent_path());
    // The notes appear whole, so that whoever waits for them never reads half.
    WriteFile(path, Format("#!/bin/sh\nPATH=/usr/bin:/bin\nnotes='%s'\n{ cat \"$notes\" 2>/dev/null; for a; do printf "
                           "'%%s\\0' \"$a\"; "
                           "done; } >\"$notes.$$\"\nmv \"$notes.$$\" \"$notes\"\n%sexit %d\n",
                           notes.native(), then, code));
    fs::permissions(path, fs::perms::owner_all);
}

void Fixture::InstallSuiteProgram(std::string_view name, int code) const
{
    WriteNotingProgram(TKorvexReg::ZEZGetKorvexRootPath() / name, code);
}

void Fixture::InstallBackgroundProgram(const BackgroundProgram& program) const
{
    WriteNotingProgram(TKorvexReg::ZEZGetKorvexRootPath() / program.FileName(), 0,
                       Format("exec '%s/suite_peer' background '%s'\n", BuildPrograms(), program.titles.front()));
}

bool Fixture::HasRun(std::string_view name) const
{
    return Exists(m_root / "runs" / name);
}

Arguments Fixture::AwaitArgumentsOf(std::string_view name) const
{
    PumpUntil([&, deadline = std::chrono::steady_clock::now() + kTimeToReturn] {
        return HasRun(name) || std::chrono::steady_clock::now() > deadline;
    });
    EXPECT_TRUE(HasRun(name)) << name << " was not started";
    Arguments arguments = Split(ReadFile(m_root / "runs" / name), '\0');
    // The closing zero byte leaves an empty last piece, which is dropped. Several runs come back
    // as one list.
    if (!arguments.empty())
        arguments.pop_back();
    return arguments;
}

PipedProcess Fixture::HoldOpen(const fs::path& file, bool writing)
{
    // Each ends when its input does.
    const char* script =
        writing ? R"(exec 3>>"$0"; echo more >&3; echo; while read -t 0.05; [ $? -gt 128 ]; do echo more >&3; done)"
                : R"(exec 3<"$0"; echo; read)";
    // The file arrives in the script as $0, and the line echoed after opening tells this side that
    // it is open. In the writer, `read` returns more than 128 on a timeout and 1 at the end of
    // input, so it writes about every 0.05 s until its input closes.
    auto process = PipedProcess::Start(&owner, {"/bin/bash", "-c", script, Path(file)});
    EXPECT_TRUE(process && !process->Read(10s).empty()) << "the file is open";
    return std::move(process.value());
}

Fixture::Exit Fixture::RunProgram(const Arguments& command) const
{
    QStringList arguments;
    for (const std::string& argument : command)
        arguments << Qs(argument);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(arguments.front(), arguments.mid(1));
    // A program that could not start, crashed or ran longer than two minutes gives -1.
    const bool ended = process.waitForFinished(120'000) && process.exitStatus() == QProcess::NormalExit;
    return {ended ? process.exitCode() : -1, process.readAll().toStdString()};
}

} // namespace tests

int main(int argc, char** argv)
{
    using namespace tests;
    testing::InitGoogleMock(&argc, argv);

    std::string pattern = fs::temp_directory_path() / "qexp-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return std::perror("mkdtemp"), 1;
    g_scratch = fs::canonical(pattern);
    // Several of these would lead past HOME to the user's real folders, desktop or session.
    for (const char* variable :
         {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_CURRENT_DESKTOP", "DISPLAY",
          "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORMTHEME", "QEXP_MAIN_KEY"})
        unsetenv(variable);
    setenv("XDG_RUNTIME_DIR", g_scratch.c_str(), 1);
    setenv("QEXP_TRACE", "4", 1); // So that a secret in any trace line would be found.
    MoveHomeTo(g_scratch / "between");

    std::ofstream(g_scratch / "screen.json") << R"({"screens": [{"name": "test", "width": 1280, "height": 720}]})";
    // Set before QApplication, which picks its platform when constructed; the fixed screen size
    // keeps layouts independent of the machine.
    setenv("QT_QPA_PLATFORM", Format("offscreen:configfile=%s/screen.json", g_scratch.native()).c_str(), 1);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        if (!message.startsWith("This plugin does not support"))
            std::fprintf(stderr, "Qt: %s\n", qPrintable(message));
    });

    const QApplication application(argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    fs::remove_all(g_scratch, ignored);
    return result;
}
