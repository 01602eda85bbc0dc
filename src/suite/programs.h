#pragma once

#include "suite/clock.h"
#include "suite/files.h"
#include "suite/filesystem.h"
#include "suite/owner.h"

#include <sys/types.h>

#include <functional>

namespace suite {

using Arguments = std::vector<std::string>;

/// The program that opens the suite's windows on behalf of the others.
std::string CallerProgram();

/// qexp, in the bin folder beside this library's folder; else its bare name, for $PATH.
fs::path QexpProgram();

/// What a program of the suite does, in the words that a user reads in place of its file name: "QEXPCallerX64.exe"
/// is "The suite's helper program".
std::string ProgramRole(std::string_view program);

/// Whether the root folder has this program.
bool IsSuiteProgramInstalled(std::string_view program);

/// Starts a program of the root folder. Where that is absent, a switch that opens a window goes to qexp instead.
bool StartSuiteProgram(TLSOwner* owner, std::string_view program, const Arguments& arguments);

/// Runs a program of the root folder to its end. Any exit code but 0 is a failure. `keepWaiting` is asked many times a
/// second; false kills the program, and is recorded as a cancel.
bool RunSuiteProgram(TLSOwner* owner, std::string_view program, Arguments arguments,
                     const std::function<bool()>& keepWaiting);

/// The desktop's on-screen keyboard: the first of the usual ones that $PATH has. Empty where none is installed.
std::optional<fs::path> OnScreenKeyboard();

/// The user guide's page for a topic of the windows' Help: the installation's own help/<topic>.html in the root
/// folder, else the page of the guide that was installed with the library, else that guide's first page. Empty where
/// there is no guide.
std::optional<fs::path> HelpPage(int topic);

/// Whether the desktop has an opener for files and addresses, which `TShellAPI::ShellCmd` needs.
bool HasDesktopOpener();
/// Whether the desktop has the helper that hands a new message to its mail program, which `TLSTools::SendEMail` needs.
bool HasDesktopMailer();

/// A program of the suite's own that is told what to do on its standard input and answers on its standard output.
/// Closing its input asks it to end; when this object goes, one that has not ended after a moment is killed.
class PipedProcess {
public:
    /// Empty, with the reason recorded, when it did not start. `command[0]` is a path.
    static std::optional<PipedProcess> Start(TLSOwner* owner, const Arguments& command);

    PipedProcess(PipedProcess&& other) noexcept;
    PipedProcess& operator=(PipedProcess&&) = delete;
    ~PipedProcess();

    /// What it has written since the last call, waiting up to `patience` for the first of it.
    std::string Read(Milliseconds patience);
    /// Whether its output has closed: it has ended, or is about to.
    bool HasEnded() const { return !m_output; }
    /// Closes its input and waits up to `patience` for its end; kills it after that. It is collected in any case.
    void End(Milliseconds patience = 1s);

private:
    PipedProcess(pid_t child, FileDescriptor input, FileDescriptor output);

    pid_t m_child = -1;
    FileDescriptor m_input, m_output;
};

namespace TLSTools {
/// Starts `command[0]`, looked up in $PATH unless it is a path, and lets it run. No shell is involved.
bool StartProcess(TLSOwner* owner, const Arguments& command);
/// The same, but waits for the exit code. Empty when the program did not start or was killed.
std::optional<int> RunProcess(TLSOwner* owner, const Arguments& command);
/// Hands a job to one of the desktop's helpers, such as xdg-open. A helper may run the program that it picks in its
/// own place and wait for it, so a moment without an exit code counts as done; a quick exit with another code means
/// that it found no program for the job, and records `failure`. Without the helper, `work` is not available.
bool StartDesktopHelper(TLSOwner* owner, const Arguments& command, std::string_view work, std::string_view failure);
} // namespace TLSTools

namespace TShellAPI {
/// Hands an existing file or folder, or an address with a scheme, to the desktop's opener. A failure of the opener
/// (no program for that kind of file, say) is recorded; one that is still running after a moment has succeeded.
bool ShellCmd(TLSOwner* owner, std::string_view target);
} // namespace TShellAPI

namespace TKorvexReg {
/// There is no elevation here: this succeeds only when the root folder has the program (empty: `CallerProgram`),
/// which must then see to its own rights. After a success the calling window closes.
bool DoCallAsAdmin(TLSOwner* owner, std::string_view program, const Arguments& arguments);
/// The way back to the user's own rights. It too needs `CallerProgram` in the root folder.
bool DoCallAsUser(TLSOwner* owner, const Arguments& arguments);
/// Opens a web or mail address. Anything else, and an empty address, is a failure.
bool ZEZOpenHomepage(TLSOwner* owner, std::string_view address);
/// Opens the `HelpPage` of the topic.
bool DoShowZEZHilfe(TLSOwner* owner, int topic);
} // namespace TKorvexReg

} // namespace suite
