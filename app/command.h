#pragma once

#include "qexpgui/exports.h"
#include "suite/programs.h"

#include <stdexcept>

namespace qexp {

using namespace suite;

enum class Outcome { Done = 0, Cancelled = 1, Failed = 2 };

inline Outcome OutcomeOf(bool ok, bool aborted = false)
{
    return aborted ? Outcome::Cancelled : ok ? Outcome::Done : Outcome::Failed;
}

/// Prints the secret that a dialog has returned, when that was asked for and the dialog was not cancelled.
Outcome PrintIfWanted(bool print, Outcome outcome, const char* secret);

/// Thrown for arguments that make no sense.
struct Misuse : std::runtime_error {
    using runtime_error::runtime_error;
};

/// The arguments after the command's name.
class CommandLine {
public:
    explicit CommandLine(Arguments arguments) : m_arguments(std::move(arguments)) {}

    /// Whether the flag is there; it is then taken out.
    bool TakeFlag(std::string_view flag);
    /// The argument after the flag; both are taken out.
    std::optional<std::string> TakeValue(std::string_view flag);
    /// All that is left. An option among it is a misuse, unless "--" comes before it.
    Arguments TakeRest();
    /// All that is left, as absolute paths. One that is too long for its record is a misuse.
    std::vector<tag_TLSLngFil> TakePaths();
    void ExpectEnd();

private:
    Arguments m_arguments;
};

struct Command {
    /// A subcommand, or one of the suite's switches such as "/WIPE", which may stand anywhere among the arguments.
    std::string_view name;
    std::string_view usage;
    std::string_view summary;
    Outcome (*run)(CommandLine&);
};

/// Makes commands known. Each source file of this folder has one of these for its dialogs.
struct Commands {
    Commands(std::initializer_list<Command> commands);

    /// Sorted by name.
    static const std::vector<Command>& All();
};

} // namespace qexp
