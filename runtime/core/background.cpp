#include "suite/background.h"

#include "suite/locks.h"
#include "suite/machine.h"
#include "suite/modules.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>

namespace suite {
namespace {

fs::path MailboxOf(std::string_view receiver)
{
    return SuiteFolder("messages") / TLSTools::RmvSonderzeichenInFileName(receiver);
}

bool AskToClose(TLSOwner* owner, const BackgroundProgram& program)
{
    return std::ranges::all_of(program.titles, [&](std::string_view title) {
        return title.empty() || !TLSSystem::IsGlobalSemaLock(title) ||
               TLSTools::DoPutWMMessageViaSemaphore(owner, title, ProgramMessage::Close);
    });
}

} // namespace

std::string BackgroundProgram::FileName() const
{
    return ModuleProgram(baseName);
}

bool TLSTools::IsProcessRunning(int processId, std::string_view program)
{
    if (processId <= 0 || processId == getpid())
        return false;
    const fs::path process = Format("/proc/%d", processId);
    const fs::path file = TKorvexReg::ZEZGetKorvexRootPath() / program;
    std::error_code ignored;
    if (fs::equivalent(process / "exe", file, ignored))
        return true;

    // A script runs under its interpreter's file, but its own name. An editor that has it open does not.
    constexpr std::size_t kNameLength = 15;
    std::string name, interpreter, script;
    std::getline(std::ifstream(process / "comm"), name);
    std::ifstream commandLine(process / "cmdline");
    std::getline(commandLine, interpreter, '\0');
    std::getline(commandLine, script, '\0');
    return name == program.substr(0, kNameLength) && fs::equivalent(script, file, ignored);
}

std::optional<int> TLSTools::GetProcessIDFromFile(std::string_view program)
{
    if (!IsSuiteProgramInstalled(program))
        return std::nullopt;
    std::error_code error;
    for (fs::directory_iterator entry("/proc", error), end; entry != end; entry.increment(error))
        if (const auto id = ParseNumber(entry->path().filename().native());
            id && IsProcessRunning(static_cast<int>(*id), program))
            return static_cast<int>(*id);
    return std::nullopt;
}

bool TLSTools::TerminateProcess(TLSOwner* owner, int processId, std::string_view program)
{
    // The descriptor pins the process: its id cannot pass to another between the test and the signal.
    const FileDescriptor process(static_cast<int>(syscall(SYS_pidfd_open, processId, 0)));
    const bool unpinned = !process && errno == ENOSYS;
    if (!IsProcessRunning(processId, program))
        return true;
    const long result =
        unpinned ? kill(processId, SIGKILL) : syscall(SYS_pidfd_send_signal, process.Get(), SIGKILL, nullptr, 0);
    return result == 0 || errno == ESRCH || FailSystem(owner, program);
}

bool TLSTools::DoPutWMMessageViaSemaphore(TLSOwner* owner, std::string_view receiver, ProgramMessage message)
{
    return TLSFile::WriteFile(owner, MailboxOf(receiver), Format("%d", message));
}

ProgramMessage TLSTools::DoGetWMMessageViaSemaphore(std::string_view receiver)
{
    // Moved aside first, so that a message which arrives meanwhile stays for the next call.
    const fs::path taken = MailboxOf(Format("%s.%d", receiver, getpid()));
    if (rename(MailboxOf(receiver).c_str(), taken.c_str()) != 0)
        return ProgramMessage::None;
    // Read whole, so that a FIFO put in its place is refused instead of waited for.
    TLSOwner reader;
    const auto content = TLSFile::ReadFile(&reader, taken, 64);
    unlink(taken.c_str());
    const auto code = content ? ParseNumber(Trimmed(content->View())) : std::nullopt;
    return ProgramMessage{code && std::in_range<DWORD>(*code) ? static_cast<DWORD>(*code) : 0};
}

bool TLSSystem::LSFindWindow(const BackgroundProgram& program)
{
    return std::ranges::any_of(program.titles,
                               [](std::string_view title) { return !title.empty() && IsGlobalSemaLock(title); });
}

bool TKorvexTools::DoStartStopBackGroundAsSystem(TLSOwner* owner, const BackgroundProgram& program, bool start)
{
    if (!start)
        return AskToClose(owner, program);
    for (const std::string_view title : program.titles)
        if (!title.empty())
            TLSTools::DoGetWMMessageViaSemaphore(title); // What its last run left unread is not meant for this one.
    return StartSuiteProgram(owner, program.FileName(), {std::string(program.argument)});
}

bool TKorvexReg::ZEZCloseSingleSignOnApp(TLSOwner* owner)
{
    return AskToClose(owner, kSSOBackground);
}

bool TKorvexReg::ZEZCloseKeySafeSSOApp(TLSOwner* owner)
{
    return AskToClose(owner, kSafeBackground);
}

} // namespace suite
