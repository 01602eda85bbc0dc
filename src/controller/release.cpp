#include "controller/release.h"

#include "suite/files.h"
#include "suite/ini.h"

#include <algorithm>

namespace QEXPGUI {

std::optional<Release> Release::Parse(std::string_view description)
{
    const auto ini = Ini::Parse(description);
    if (!ini)
        return std::nullopt;
    const auto value = [&](const char* key) { return ini->Get("zez", key).value_or(""); };
    Release release{.md5 = value("md5"),
                    .setup = value("setup"),
                    .message = std::string(Truncated(value("msg"), kLongestMessage)),
                    .size = static_cast<std::uint64_t>(ParseNumber(value("siz")).value_or(20'000'000)),
                    .version = std::strtol(value("ver").c_str(), nullptr, 10)};
    std::ranges::replace(release.message, '^', '\n');
    return release;
}

bool Release::NamesAPlainSetup() const
{
    return IsPlainFileName(setup) && setup.find('\\') == std::string::npos;
}

} // namespace QEXPGUI
