// An input is what the update server sends as the description of its newest release.

#include "controller/release.h"
#include "suite/ini.h"
#include "support/target.h"

namespace fuzz {

using QEXPGUI::Release;

std::vector<std::string> Prepare(TLSOwner*)
{
    Ini ini;
    ini.FindOrAdd("zez").values = {{"ver", "102"},
                                   {"setup", "setup 1.2.exe"},
                                   {"siz", "4096"},
                                   {"md5", "0CC175B9C0F1B6A831C399E269772661"},
                                   {"msg", "Two^lines"}};
    const std::string usual = ini.ToString();
    // The euro sign takes three bytes in UTF-8, so this message is two bytes longer than the
    // limit, and the limit falls behind the sign's first byte. A parser that shortens by bytes
    // alone would split the character.
    ini.FindOrAdd("zez").Set("msg", std::string(Release::kLongestMessage - 1, 'x') + "€");
    return {usual, ini.ToString()};
}

void TryInput(TLSOwner*, std::string_view input)
{
    const auto release = Release::Parse(input);
    if (!release)
        return;
    Require(release->message.size() <= Release::kLongestMessage, "the message is bounded");
    const fs::path folder = "/releases";
    // An absolute setup would replace the folder when joined to it, and "../x" normalises to "/x",
    // whose parent is "/". Both fail the comparison.
    Require(!release->NamesAPlainSetup() || (folder / release->setup).lexically_normal().parent_path() == folder,
            "the setup lies in the server's folder");
}

} // namespace fuzz
