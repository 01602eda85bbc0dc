/*
 * Holds the table of commands and takes command lines apart. Handlers remove their flags and
 * values first and then call TakeRest, TakePaths or ExpectEnd, which refuse an option still left
 * before "--". What follows "--" is never read as an option.
 */
#include "command.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace qexp {
namespace {

constexpr std::string_view kEndOfOptions = "--";

// The local static is built on first use, so the tables of the other source files can register in
// whatever order static initialisation runs them.
std::vector<Command>& Known()
{
    static std::vector<Command> commands;
    return commands;
}

} // namespace

Outcome PrintIfWanted(bool print, Outcome outcome, const char* secret)
{
    // puts may only fill a buffer; without fflush a full disk would go unnoticed and the outcome
    // would stay Done.
    if (outcome == Outcome::Done && print && (std::puts(secret) == EOF || std::fflush(stdout) != 0))
        return OutcomeOf(FailSystem(GetLSOwnerHandle(), "standard output"));
    return outcome;
}

bool CommandLine::TakeFlag(std::string_view flag)
{
    const auto end = std::ranges::find(m_arguments, kEndOfOptions);
    const auto found = std::find(m_arguments.begin(), end, flag);
    if (found == end)
        return false;
    m_arguments.erase(found);
    return true;
}

std::optional<std::string> CommandLine::TakeValue(std::string_view flag)
{
    const auto end = std::ranges::find(m_arguments, kEndOfOptions);
    const auto found = std::find(m_arguments.begin(), end, flag);
    if (found == end)
        return std::nullopt;
    // Also true when "--" follows the flag. Another option does count as the value: "--for
    // --print" gives "--print".
    if (found + 1 == end)
        throw Misuse(Format("%s needs a value", flag));
    std::string value = std::move(found[1]);
    m_arguments.erase(found, found + 2);
    return value;
}

Arguments CommandLine::TakeRest()
{
    const auto end = std::ranges::find(m_arguments, kEndOfOptions);
    if (const auto option = std::find_if(m_arguments.begin(), end, [](auto& text) { return text.starts_with("--"); });
        option != end)
        throw Misuse(Format("unknown option %s", *option));
    // Only the first "--" goes, so "-- -- a" leaves "--" and "a".
    if (end != m_arguments.end())
        m_arguments.erase(end);
    return std::exchange(m_arguments, {});
}

std::vector<tag_TLSLngFil> CommandLine::TakePaths()
{
    std::vector<tag_TLSLngFil> paths;
    for (const std::string& argument : TakeRest()) {
        if (argument.empty())
            throw Misuse("a path is empty");
        if (!CopyWhole(paths.emplace_back().szText, fs::absolute(argument).native()))
            throw Misuse(Format("this path is too long: %s", argument));
    }
    return paths;
}

void CommandLine::ExpectEnd()
{
    if (const Arguments rest = TakeRest(); !rest.empty())
        throw Misuse(Format("unexpected argument %s", rest.front()));
}

Commands::Commands(std::initializer_list<Command> commands)
{
    Known().insert(Known().end(), commands);
    std::ranges::sort(Known(), {}, &Command::name);
}

const std::vector<Command>& Commands::All()
{
    return Known();
}

} // namespace qexp
