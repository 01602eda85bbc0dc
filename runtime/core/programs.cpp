#include "suite/programs.h"

#include "suite/files.h"
#include "suite/machine.h"
#include "suite/modules.h"
#include "suite/scope.h"
#include "suite/texts/common.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace suite {
namespace {

constexpr std::string_view kWindowSwitches[] = {
    "/PROPERTIES", "/EXECUTESAFE",     "/WIPE",          "/DUPLIKATBYCONTENT",  "/DUPLIKATBYNAME",
    "/ASSISTENT",  "/HYBRIDASSISTENT", "/SYMMASSISTENT", "/CERTIFICATEMANAGER", "/FINDFILE"};

/// Without descriptors of ours, the child reads from /dev/null and writes where we do.
std::optional<pid_t> Spawn(TLSOwner* owner, const Arguments& command, const FileDescriptor& input = {},
                           const FileDescriptor& output = {})
{
    if (command.empty() || command.front().empty()) {
        Fail(owner, XLS_ERR_NO_PROGRAM_NAMED);
        return std::nullopt;
    }
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The child gets none of our open files: they may be safes or locks.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const Finally destroy([&] { posix_spawn_file_actions_destroy(&actions); });
    if (input)
        posix_spawn_file_actions_adddup2(&actions, input.Get(), STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output)
        posix_spawn_file_actions_adddup2(&actions, output.Get(), STDOUT_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    pid_t child = 0;
    if (const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ)) {
        FailSystem(owner, command.front(), error);
        return std::nullopt;
    }
    return child;
}

std::optional<int> WaitFor(pid_t child)
{
    int status = 0;
    if (TEMP_FAILURE_RETRY(waitpid(child, &status, 0)) < 0 || !WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

bool StartWith(TLSOwner* owner, const fs::path& program, Arguments arguments)
{
    arguments.insert(arguments.begin(), program);
    return TLSTools::StartProcess(owner, arguments);
}

/// Where $PATH finds this program, as the shell would.
std::optional<fs::path> FindOnPath(std::string_view program)
{
    const char* path = std::getenv("PATH");
    for (const std::string_view folder : Split(path ? path : "", ':')) {
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / program;
        if (access(candidate.c_str(), X_OK) == 0 && TLSFile::FileExists(candidate))
            return candidate;
    }
    return std::nullopt;
}

bool Open(TLSOwner* owner, const std::string& target)
{
    return TLSTools::StartDesktopHelper(owner, {"xdg-open", target},
                                        "Opening files and addresses with the desktop's programs",
                                        Format("The desktop has no program that opens \"%s\".", target));
}

bool HasScheme(std::string_view target)
{
    const auto end = ToLower(target).find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789+-.");
    return end != 0 && end != target.npos && target[end] == ':' && target.front() != '-';
}

} // namespace

std::string CallerProgram()
{
    return ModuleProgram("QEXPCaller");
}

fs::path QexpProgram()
{
    Dl_info library{};
    if (dladdr(reinterpret_cast<void*>(&CallerProgram), &library) != 0) {
        const fs::path beside = fs::path(library.dli_fname).parent_path() / "../bin/qexp";
        if (TLSFile::FileExists(beside))
            return beside;
    }
    return "qexp";
}

std::string ProgramRole(std::string_view program)
{
    static constexpr std::pair<std::string_view, std::string_view> kRoles[] = {
        {"QEXPCaller", "The suite's helper program"}, {"QEXPMgr", "The protection manager"},
        {"SharedDrive", "The data drive program"},    {"QEXPEMail", "The suite's mail program"},
        {"QEXPSafe", "The password safe program"},    {"QEXPSetup", "The suite's setup program"},
        {"QEXPSelf", "The certificate program"},      {"QEXPWipe", "The shredder program"},
    };
    std::string_view stem = program;
    for (const std::string_view ending : {"X64.exe", ".exe"}) {
        if (stem.size() > ending.size() && EqualsNoCase(stem.substr(stem.size() - ending.size()), ending)) {
            stem.remove_suffix(ending.size());
            break;
        }
    }
    for (const auto& [name, role] : kRoles)
        if (EqualsNoCase(stem, name))
            return std::string(role);
    return Format("The suite's program \"%s\"", stem);
}

bool IsSuiteProgramInstalled(std::string_view program)
{
    return IsPlainFileName(program) && TLSFile::FileExists(TKorvexReg::ZEZGetKorvexRootPath() / program);
}

bool StartSuiteProgram(TLSOwner* owner, std::string_view program, const Arguments& arguments)
{
    if (IsSuiteProgramInstalled(program))
        return StartWith(owner, TKorvexReg::ZEZGetKorvexRootPath() / program, arguments);
    if (std::ranges::find_first_of(arguments, kWindowSwitches) != arguments.end())
        return StartWith(owner, QexpProgram(), arguments);
    return FailNotAvailable(owner, ProgramRole(program));
}

bool RunSuiteProgram(TLSOwner* owner, std::string_view program, Arguments arguments,
                     const std::function<bool()>& keepWaiting)
{
    if (!IsSuiteProgramInstalled(program))
        return FailNotAvailable(owner, ProgramRole(program));
    arguments.insert(arguments.begin(), TKorvexReg::ZEZGetKorvexRootPath() / program);
    const auto child = Spawn(owner, arguments);
    if (!child)
        return false;
    int status = -1;
    while (waitpid(*child, &status, WNOHANG) == 0) {
        if (!keepWaiting()) {
            kill(*child, SIGKILL);
            WaitFor(*child);
            return FailCancelled(owner);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status == 0 || Fail(owner, Format(XLS_ERR_PROGRAM_FAILED, program));
}

bool TLSTools::StartProcess(TLSOwner* owner, const Arguments& command)
{
    const auto child = Spawn(owner, command);
    if (child)
        std::thread(WaitFor, *child).detach(); // Collects it, so that no zombie stays.
    return child.has_value();
}

std::optional<int> TLSTools::RunProcess(TLSOwner* owner, const Arguments& command)
{
    const auto child = Spawn(owner, command);
    if (!child)
        return std::nullopt;
    const auto exitCode = WaitFor(*child);
    if (!exitCode)
        Fail(owner, Format(XLS_ERR_PROGRAM_ENDED_ABNORMALLY, command.front()));
    return exitCode;
}

std::optional<PipedProcess> PipedProcess::Start(TLSOwner* owner, const Arguments& command)
{
    int input[2], output[2];
    if (pipe2(input, O_CLOEXEC) != 0)
        return FailSystem(owner, "pipe"), std::nullopt;
    FileDescriptor childInput(input[0]), ourInput(input[1]);
    if (pipe2(output, O_CLOEXEC | O_NONBLOCK) != 0)
        return FailSystem(owner, "pipe"), std::nullopt;
    FileDescriptor ourOutput(output[0]), childOutput(output[1]);
    fcntl(childOutput.Get(), F_SETFL, 0); // Only our end reads without blocking.

    const auto child = Spawn(owner, command, childInput, childOutput);
    if (!child)
        return std::nullopt;
    return PipedProcess(*child, std::move(ourInput), std::move(ourOutput));
}

PipedProcess::PipedProcess(pid_t child, FileDescriptor input, FileDescriptor output)
    : m_child(child), m_input(std::move(input)), m_output(std::move(output))
{
}

PipedProcess::PipedProcess(PipedProcess&& other) noexcept
    : m_child(std::exchange(other.m_child, -1)), m_input(std::move(other.m_input)), m_output(std::move(other.m_output))
{
}

PipedProcess::~PipedProcess()
{
    End();
}

std::string PipedProcess::Read(Milliseconds patience)
{
    std::string received;
    pollfd ready{.fd = m_output.Get(), .events = POLLIN, .revents = 0};
    if (!m_output || TEMP_FAILURE_RETRY(poll(&ready, 1, static_cast<int>(patience.count()))) <= 0)
        return received;
    char buffer[512];
    for (;;) {
        const ssize_t count = TEMP_FAILURE_RETRY(read(m_output.Get(), buffer, sizeof buffer));
        if (count > 0) {
            received.append(buffer, count);
            continue;
        }
        if (count == 0 || errno != EAGAIN)
            m_output = {};
        return received;
    }
}

void PipedProcess::End(Milliseconds patience)
{
    if (m_child < 0)
        return;
    m_input = {};
    int status = 0;
    for (const auto end = std::chrono::steady_clock::now() + patience; waitpid(m_child, &status, WNOHANG) == 0;
         std::this_thread::sleep_for(std::chrono::milliseconds(5))) {
        if (std::chrono::steady_clock::now() < end)
            continue;
        kill(m_child, SIGKILL);
        WaitFor(m_child);
        break;
    }
    m_child = -1;
    m_output = {};
}

bool TLSTools::StartDesktopHelper(TLSOwner* owner, const Arguments& command, std::string_view work,
                                  std::string_view failure)
{
    const auto helper = FindOnPath(command.at(0));
    if (!helper)
        return FailNotAvailable(owner, work);
    Arguments arguments = command;
    arguments.front() = helper->native();
    const auto child = Spawn(owner, arguments);
    if (!child)
        return false;
    constexpr auto kPatience = std::chrono::seconds(3);
    const auto end = std::chrono::steady_clock::now() + kPatience;
    int status = 0;
    while (waitpid(*child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= end) {
            std::thread(WaitFor, *child).detach(); // Collects it, so that no zombie stays.
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return (WIFEXITED(status) && WEXITSTATUS(status) == 0) || Fail(owner, failure);
}

std::optional<fs::path> OnScreenKeyboard()
{
    for (const std::string_view program : {"onboard", "florence", "matchbox-keyboard", "xvkbd"})
        if (auto found = FindOnPath(program))
            return found;
    return std::nullopt;
}

std::optional<fs::path> HelpPage(int topic)
{
    // The windows' topics, by the guide's pages that explain them.
    static constexpr std::pair<int, std::string_view> kPages[] = {
        {21, "safe"},   {57, "safe"},     {23, "certificates"}, {31, "drives"},
        {56, "drives"}, {51, "shredder"}, {153, "settings"},
    };
    std::vector<fs::path> folders{TKorvexReg::ZEZGetKorvexRootPath() / "help"};
    if (Dl_info library{}; dladdr(reinterpret_cast<void*>(&HelpPage), &library) != 0)
        for (const std::string& beside : Split(QEXP_HELP_BESIDE_LIBRARY, ':'))
            folders.push_back(fs::path(library.dli_fname).parent_path() / beside);

    const auto* known = std::ranges::find(kPages, topic, &std::pair<int, std::string_view>::first);
    for (const fs::path& folder : folders) {
        std::vector<fs::path> pages{folder / Format("%d.html", topic)};
        if (known != std::end(kPages))
            pages.push_back(folder / Format("%s.html", known->second));
        pages.push_back(folder / "index.html");
        for (const fs::path& page : pages)
            if (TLSFile::FileExists(page))
                return page.lexically_normal();
    }
    return std::nullopt;
}

bool HasDesktopOpener()
{
    return FindOnPath("xdg-open").has_value();
}

bool HasDesktopMailer()
{
    return FindOnPath("xdg-email").has_value();
}

bool TShellAPI::ShellCmd(TLSOwner* owner, std::string_view target)
{
    if (HasScheme(target))
        return Open(owner, std::string(target));
    if (access(std::string(target).c_str(), F_OK) != 0)
        return FailSystem(owner, target, ENOENT);
    return Open(owner, fs::absolute(target)); // An absolute path cannot pass for an option.
}

bool TKorvexReg::DoCallAsAdmin(TLSOwner* owner, std::string_view program, const Arguments& arguments)
{
    const std::string name = program.empty() ? CallerProgram() : std::string(program);
    if (!IsSuiteProgramInstalled(name))
        return FailNotAvailable(owner, XLS_TXT_RUNNING_AS_ADMINISTRATOR);
    return StartSuiteProgram(owner, name, arguments);
}

bool TKorvexReg::DoCallAsUser(TLSOwner* owner, const Arguments& arguments)
{
    if (!IsSuiteProgramInstalled(CallerProgram()))
        return FailNotAvailable(owner, XLS_TXT_RUNNING_AS_OTHER_USER);
    return StartSuiteProgram(owner, CallerProgram(), arguments);
}

bool TKorvexReg::ZEZOpenHomepage(TLSOwner* owner, std::string_view address)
{
    if (address.empty())
        return Fail(owner, XLS_ERR_NO_LINK_ADDRESS);
    const std::string lower = ToLower(address);
    if (!lower.starts_with("https://") && !lower.starts_with("http://") && !lower.starts_with("mailto:"))
        return Fail(owner, Format(XLS_ERR_NOT_AN_ADDRESS, address));
    return TShellAPI::ShellCmd(owner, address);
}

bool TKorvexReg::DoShowZEZHilfe(TLSOwner* owner, int topic)
{
    const auto page = HelpPage(topic);
    return page ? TShellAPI::ShellCmd(owner, page->native()) : Fail(owner, XLS_ERR_NO_USER_GUIDE);
}

} // namespace suite
