/*
 * Collects the places to search, local folders and FTP addresses mixed and in the order given, and
 * opens the search dialog on them.
 */
#include "command.h"

#include "suite/network.h"

namespace qexp {
namespace {

Outcome Find(CommandLine& line)
{
    std::vector<tag_TLSLngFil> folders;
    for (const std::string& place : line.TakeRest()) {
        // An address must not pass through fs::absolute, which would make a local path of it. The
        // "--" lets a folder named "--old" through, since the outer TakeRest has already removed
        // the user's own.
        if (!TLSFile::IsFTPAdress(place))
            folders.push_back(CommandLine({"--", place}).TakePaths().front());
        else if (!CopyWhole(folders.emplace_back().szText, place))
            throw Misuse("an address is too long");
    }
    if (folders.empty())
        throw Misuse("name a folder to search");
    bool abort = false;
    const bool ok = LSDoInputFindFile(nullptr, nullptr, folders.data(), folders.size(), nullptr, nullptr, nullptr, 0, 0,
                                      false, &abort, nullptr, nullptr, nullptr, false, nullptr);
    return OutcomeOf(ok, abort);
}

const Commands kCommands{
    {"find", "FOLDER...", "Search folders or ftp:// addresses by name and content", Find},
    {"/FINDFILE", "FOLDER...", "Search folders or ftp:// addresses by name and content", Find},
};

} // namespace
} // namespace qexp
