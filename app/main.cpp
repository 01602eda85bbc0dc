/*
 * Starts the program: it limits core dumps, finds the command among the arguments, runs it and
 * returns its outcome as the exit code. The commands come from the tables that the other source
 * files register before this code looks them up. Errors end in Run, which writes them to standard
 * error.
 */
#include "command.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace qexp {
namespace {

constexpr std::string_view kDefaultCommand = "settings";

bool IsSwitch(const Command& command)
{
    return command.name.starts_with('/');
}

void PrintCommands(const char* heading, bool switches)
{
    std::printf("\n%s\n", heading);
    for (const Command& command : Commands::All()) {
        if (IsSwitch(command) != switches)
            continue;
        constexpr std::size_t column = 38;
        std::string line = Format("  %s %s", command.name, command.usage);
        // Text shorter than 38 characters is padded: "  about " has 8 and gets 30 spaces. From 38
        // on, the summary moves to a line of its own, indented to the same column.
        line += line.size() < column ? std::string(column - line.size(), ' ') : '\n' + std::string(column, ' ');
        std::puts(line.append(command.summary).c_str());
    }
}

Outcome PrintHelp()
{
    std::puts(
        "Usage: qexp [DIALOG] [ARGUMENTS]\nOpens a window of the security suite; without arguments, its settings.");
    PrintCommands("Dialogs:", false);
    PrintCommands("Switches of the suite's programs:", true);
    std::puts("\nExit code: 0 done, 1 cancelled, 2 failed or misused.");
    return Outcome::Done;
}

/// Finds the command and takes its name out of the arguments. A subcommand goes before a path that looks like a switch.
const Command& TakeCommand(Arguments& arguments)
{
    // The first argument may be any command, later ones only a switch. "a.txt /WIPE" runs /WIPE on
    // a.txt, while "shredder /WIPE" runs shredder with "/WIPE" as a path.
    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        const auto command = std::ranges::find(Commands::All(), *argument, &Command::name);
        if (command != Commands::All().end() && (argument == arguments.begin() || IsSwitch(*command))) {
            arguments.erase(argument);
            return *command;
        }
    }
    // front needs at least one argument, which Run provides by adding the default command.
    throw Misuse(Format("there is no dialog \"%s\"", arguments.front()));
}

Outcome Run(Arguments arguments)
try {
    if (arguments.empty())
        arguments.emplace_back(kDefaultCommand);
    if (arguments.front() == "--help" || arguments.front() == "-h")
        return PrintHelp();

    const Command& command = TakeCommand(arguments);
    CommandLine line(std::move(arguments));
    const Outcome outcome = command.run(line);
    if (outcome == Outcome::Failed)
        std::fprintf(stderr, "qexp: %s\n", ErrorText(GetLSOwnerHandle()).c_str());
    return outcome;
} catch (const Misuse& misuse) {
    // This handler has to stand before the one for std::exception, from which Misuse derives;
    // otherwise the hint at --help would be lost.
    std::fprintf(stderr, "qexp: %s\nSee qexp --help.\n", misuse.what());
    return Outcome::Failed;
} catch (const std::exception& error) {
    std::fprintf(stderr, "qexp: %s\n", error.what());
    return Outcome::Failed;
}

/// The process's memory holds passwords.
void ForbidCoreDumps()
{
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    // The limit alone does not stop the kernel from piping a dump to a handler program; a process
    // that is not dumpable gives none there either.
    prctl(PR_SET_DUMPABLE, 0);
}

} // namespace
} // namespace qexp

int main(int argc, char** argv)
{
    qexp::ForbidCoreDumps();
    // With argc 0 the min makes the range empty instead of starting it behind its end.
    return static_cast<int>(qexp::Run({argv + std::min(argc, 1), argv + argc}));
}
