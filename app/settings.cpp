/*
 * Opens the settings, or applies them, from named options or from bare numbers. Both handlers
 * reduce their arguments to the same four values and pass them to Open, which calls the dialog and
 * reports what could not be applied.
 */
#include "command.h"

#include "qexpgui/settings.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace qexp {
namespace {

using Named = std::pair<std::string_view, DWORD>;

constexpr Named kPages[] = {
    {"file-manager", SettingsGroup::kExplorerMenu},
    {"manager", SettingsGroup::kManager},
    {"data-drives", SettingsGroup::kDataDrives},
    {"partition-drives", SettingsGroup::kPartitionDrives},
    {"logon", SettingsGroup::kLogon},
    {"sign-on", SettingsGroup::kSingleSignOn},
    {"mail", SettingsGroup::kMail},
    {"safe", SettingsGroup::kKeySafe},
    {"keys", SettingsGroup::kKeyManagement},
    {"administration", SettingsGroup::kAdministration},
    {"general", SettingsGroup::kGeneral},
};

DWORD PageNamed(std::string_view name)
{
    // The pointer that find returns is compared with the end of the array, so an unknown name
    // falls through to the error that lists the pages.
    if (const auto page = std::ranges::find(kPages, name, &Named::first); page != std::end(kPages))
        return page->second;
    std::vector<std::string> names;
    for (const Named& page : kPages)
        names.emplace_back(page.first);
    throw Misuse(Format("there is no page \"%s\"; the pages are %s", name, Join(names, ", ")));
}

Outcome Open(DWORD show, DWORD start, DWORD action, bool apply)
{
    const bool ok = LSDoInputCryptProp(nullptr, nullptr, show, start, action, apply);
    // Applying can succeed in part. The remaining errors are printed here because the outcome
    // stays Done, and Run prints errors only for Failed.
    if (const std::string leftOut = ErrorText(GetLSOwnerHandle()); ok && apply && !leftOut.empty())
        std::fprintf(stderr, "qexp: not applied:\n%s\n", leftOut.c_str());
    return OutcomeOf(ok);
}

Outcome Settings(CommandLine& line)
{
    const bool apply = line.TakeFlag("--apply");
    const auto page = line.TakeValue("--page");
    line.ExpectEnd();
    // Without --page the start value is 0.
    return Open(SettingsGroup::kAll, page ? PageNamed(*page) : 0, SettingsAction::kNone, apply);
}

/// The arguments of the export, as the elevated restart passes them on.
Outcome Properties(CommandLine& line)
{
    // Only the first number is set here; the other three start at 0. "/PROPERTIES 5 2" thus means
    // show 5, start 2, action 0 and no applying.
    std::array<DWORD, 4> numbers{SettingsGroup::kAll};
    const Arguments given = line.TakeRest();
    for (std::size_t index = 0; index < given.size(); ++index) {
        const auto number = ParseNumber(given[index]);
        // The test of the index stops a fifth argument before it is written past the array. A
        // negative number such as -1 gets through TakeRest, which looks for two dashes, and is
        // refused by in_range.
        if (index >= numbers.size() || !number || !std::in_range<DWORD>(*number))
            throw Misuse("/PROPERTIES takes up to four numbers");
        numbers[index] = static_cast<DWORD>(*number);
    }
    return Open(numbers[0], numbers[1], numbers[2], numbers[3] != 0);
}

const Commands kCommands{
    {"settings", "[--page NAME] [--apply]", "Change the settings, or set the modules up without a window", Settings},
    {"/PROPERTIES", "[SHOW START ACTION APPLY]", "The settings, with the options as numbers", Properties},
};

} // namespace
} // namespace qexp
