/*
 * Opens the shredder on a chosen page with the given paths, or the search for duplicates. The
 * short forms go through ShredPaths with a fixed page and the stored wipe level; Shredder reads
 * page, drives and level from its options. Options are taken before TakePaths, which refuses any
 * still left before "--".
 */
#include "command.h"

#include "qexpgui/shredder.h"

namespace qexp {
namespace {

// As a template parameter the page needs no argument, so each instance can stand in the table as a
// plain function pointer.
template <ShredderOption option>
Outcome ShredPaths(CommandLine& line)
{
    const std::vector<tag_TLSLngFil> paths = line.TakePaths();
    return OutcomeOf(LSDoInputSchredder(nullptr, nullptr, paths.data(), static_cast<DWORD>(paths.size()), option,
                                        kStoredWipeLevel, nullptr, nullptr));
}

Outcome Duplicates(CommandLine& line)
{
    return line.TakeFlag("--by-name") ? ShredPaths<kShredderDuplicatesByName>(line)
                                      : ShredPaths<kShredderDuplicatesByContent>(line);
}

Outcome Shredder(CommandLine& line)
{
    constexpr std::pair<std::string_view, ShredderOption> pages[] = {
        {"files", kShredderFiles},          {"temp", kShredderTemp},
        {"list", kShredderFreeBAT},         {"drives", kShredderDrives},
        {"free-space", kShredderFreeSpace}, {"destroy", kShredderDestroyDrives},
        {"tracks", kShredderTracks},        {"background", kShredderBackground},
        {"complete", kShredderComplete}};
    const std::string name = line.TakeValue("--page").value_or("files");
    const auto page = std::ranges::find(pages, name, [](const auto& known) { return known.first; });
    if (page == std::end(pages))
        throw Misuse(Format("The shredder has no page \"%s\".", name));

    const std::string drives = line.TakeValue("--drives").value_or("");
    const auto levelText = line.TakeValue("--drive-level");
    // Without --drive-level this is the stored level, which skips the range check below. A text
    // that is no number gives an empty value and is refused there, so the later *level finds a
    // value.
    const auto level = levelText ? ParseNumber(*levelText) : kStoredWipeLevel;
    if (levelText && (!level || *level < 0 || *level > 5))
        throw Misuse("The wipe level is a number from 0 to 5.");

    const std::vector<tag_TLSLngFil> paths = line.TakePaths();
    return OutcomeOf(LSDoInputSchredder(nullptr, nullptr, paths.data(), static_cast<DWORD>(paths.size()), page->second,
                                        static_cast<int>(*level), drives.c_str(), nullptr));
}

// The switches take paths only: "/WIPE --page temp" is refused, as ShredPaths knows no options.
const Commands kCommands{
    {"shredder", "[--page NAME] [--drives 'C: D: '] [--drive-level N] [PATH...]", "Wipe files, drives and tracks",
     Shredder},
    {"duplicates", "[--by-name] [PATH...]", "Find and wipe duplicate files", Duplicates},
    {"/WIPE", "[PATH...]", "The same as shredder", ShredPaths<kShredderFiles>},
    {"/DUPLIKATBYCONTENT", "[PATH...]", "The same as duplicates", ShredPaths<kShredderDuplicatesByContent>},
    {"/DUPLIKATBYNAME", "[PATH...]", "The same as duplicates --by-name", ShredPaths<kShredderDuplicatesByName>},
};

} // namespace
} // namespace qexp
