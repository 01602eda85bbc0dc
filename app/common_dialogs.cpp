/*
 * Puts small dialogs on the command line: a window asks, and the answer goes to standard output. A
 * handler takes its options first and the remaining arguments next, calls one dialog with local
 * buffers, and usually ends in Print, which writes the choice only after success without
 * cancellation. About and Donate have no choice to write and give just the outcome.
 */
#include "command.h"

#include "suite/loader.h"
#include "suite/texts/common.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace qexp {
namespace {

constexpr std::pair<std::string_view, MessageKind> kKinds[] = {
    {"error", MessageKind::Error},       {"notice", MessageKind::Notice},
    {"question", MessageKind::Question}, {"question-cancel", MessageKind::QuestionWithCancel},
    {"info", MessageKind::Information},  {"yes-no-all", MessageKind::YesNoAllWithCancel},
};

// Takes whatever is left, so a handler's options have to be taken before this; TakeRest would
// refuse them as unknown.
Arguments TakeExactly(CommandLine& line, std::size_t count)
{
    Arguments arguments = line.TakeRest();
    if (arguments.size() != count)
        throw Misuse(Format("%d arguments are expected", count));
    return arguments;
}

/// Prints what the user chose, if they did.
Outcome Print(bool ok, bool aborted, const char* choice)
{
    if (ok && !aborted)
        std::puts(choice);
    return OutcomeOf(ok, aborted);
}

Outcome About(CommandLine& line)
{
    line.ExpectEnd();
    return OutcomeOf(LSDoShowAbout(nullptr, nullptr, nullptr));
}

Outcome Donate(CommandLine& line)
{
    line.ExpectEnd();
    TLSOwner* owner = ResolveOwner(nullptr);
    owner->bElevatedCall = true; // This is the process to show it in.
    return OutcomeOf(TKorvexDyn::DYN_DoShowDonate(owner, nullptr, true));
}

Outcome Message(CommandLine& line)
{
    const std::string title = line.TakeValue("--title").value_or(XLS_PROGRAM_NAME);
    const Arguments arguments = TakeExactly(line, 2);
    const auto* kind = std::ranges::find(kKinds, arguments[0], [](const auto& entry) { return entry.first; });
    if (kind == std::end(kKinds))
        throw Misuse("the kinds are error, notice, question, question-cancel, info and yes-no-all");

    // The record works both ways: it carries the kind into the dialog, and dwKind and dwResult are
    // read from it afterwards.
    TLSErrorInf record{.dwKind = kind->second};
    const bool ok =
        LSDoInputErrorMsg(nullptr, nullptr, title.c_str(), nullptr, nullptr, nullptr, arguments[1].c_str(), &record);
    // These two kinds have no answer to print, so ok alone decides. A notice goes on to the
    // answers below.
    if (record.dwKind == MessageKind::Error || record.dwKind == MessageKind::Information)
        return OutcomeOf(ok);
    constexpr const char* answers[] = {"yes", "yes to all", "no", "no to all"};
    // dwResult is the index into answers: 0 prints "yes" and 3 prints "no to all". The cast turns
    // a negative value into a huge one, so the one comparison below guards both ends of the array.
    const auto answer = static_cast<std::size_t>(record.dwResult);
    if (answer < std::size(answers))
        return Print(ok, false, answers[answer]);
    // Without a usable answer, an empty error text means that the user cancelled; any text means a
    // failure.
    return ErrorText(GetLSOwnerHandle()).empty() ? Outcome::Cancelled : Outcome::Failed;
}

Outcome Choose(CommandLine& line)
{
    const std::string preselected = line.TakeValue("--default").value_or("");
    const auto seconds = ParseNumber(line.TakeValue("--timeout").value_or("0"));
    // Without --timeout the text is "0", which passes. in_range refuses what a DWORD cannot hold,
    // such as -1, which the cast below would otherwise turn into 4294967295.
    if (!seconds || !std::in_range<DWORD>(*seconds))
        throw Misuse("--timeout needs a number of seconds");
    std::vector<tag_TLSLngFil> entries;
    // The record is added first and filled in place. If an entry does not fit, the exception
    // discards the whole list and no window opens.
    for (const std::string& entry : line.TakeRest())
        if (!CopyWhole(entries.emplace_back().szText, entry))
            throw Misuse("an entry is too long");

    char selected[kPathSize] = {};
    bool abort = false;
    // Not const, because the dialog takes its address.
    auto timeOut = static_cast<DWORD>(*seconds);
    const bool ok = LSDoInputDlgListView(nullptr, nullptr, entries.data(), entries.size(), selected, &abort, &timeOut,
                                         preselected.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return Print(ok, abort, selected);
}

Outcome ImportOrCreate(CommandLine& line)
{
    const Arguments texts = TakeExactly(line, 2);
    const tag_TLSEvent answer = LSDoInputImportSave(nullptr, nullptr, 0, texts[0].c_str(), texts[1].c_str());
    // The dialog returns nothing but the answer, so the owner's error text has to tell success
    // from failure.
    const bool ok = ErrorText(GetLSOwnerHandle()).empty();
    // Cancel counts only when there is no error. It never reaches the printing, so "create" covers
    // what remains besides ImportFile.
    return Print(ok, ok && answer == tag_TLSEvent::Cancel, answer == tag_TLSEvent::ImportFile ? "import" : "create");
}

Outcome OpenOrSave(CommandLine& line)
{
    char target[kPathSize] = {};
    bool save = false, abort = false;
    // The temporary list lives until the end of this statement, so the pointer to its text holds
    // during the call.
    const bool ok = LSDoInputOpenOrSave(nullptr, nullptr, TakeExactly(line, 1)[0].c_str(), target, &save, &abort);
    return Print(ok, abort, save ? target : "open");
}

Outcome PickFolder(CommandLine& line)
{
    line.ExpectEnd();
    char folder[kPathSize] = {};
    bool abort = false;
    const bool ok = LSAskSelectDir(nullptr, folder, &abort, nullptr);
    return Print(ok, abort, folder);
}

Outcome PickFiles(CommandLine& line)
{
    line.ExpectEnd();
    TLSStringList files;
    bool abort = false;
    const bool ok = LSAskSelectFiles(nullptr, nullptr, &files, true, &abort, nullptr);
    // The paths come one to a line. The joined text is built even after a cancellation, but Print
    // then ignores it.
    return Print(ok, abort, Join(files, "\n").c_str());
}

Outcome PickTarget(CommandLine& line)
{
    char file[kPathSize] = {};
    bool abort = false;
    const bool ok = LSDoAskFileSaveAs(nullptr, nullptr, file, TakeExactly(line, 1)[0].c_str(), &abort);
    return Print(ok, abort, file);
}

const Commands kCommands{
    {"about", "", "Show the version and the maker", About},
    {"choose", "[--default X] [--timeout S] X...", "Ask for one entry of a list, and print it", Choose},
    {"donate", "", "Invite the user to support the project", Donate},
    {"import-or-create", "TEXT TEXT", "Ask whether to import or to create a file", ImportOrCreate},
    {"message", "[--title T] KIND TEXT", "Show a message or a question, and print the answer", Message},
    {"open-or-save", "FILE", "Ask whether to open a file or where to save it", OpenOrSave},
    {"pick-files", "", "Ask for files, and print them", PickFiles},
    {"pick-folder", "", "Ask for a folder, and print it", PickFolder},
    {"pick-target", "PROPOSAL", "Ask for a name to save under, and print it", PickTarget},
    {"/DONATEDLGASADMIN", "", "The same as donate", Donate},
};

} // namespace
} // namespace qexp
