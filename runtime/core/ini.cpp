#include "suite/ini.h"

#include "suite/scope.h"

#include <algorithm>
#include <stdexcept>

namespace suite {
namespace {

auto Named(std::string_view name)
{
    return [name](const std::string& other) { return EqualsNoCase(name, other); };
}

const std::string& Storable(const std::string& text, std::string_view forbidden)
{
    if (text.find_first_of(forbidden) != text.npos)
        throw std::invalid_argument("A text holds a character that an INI file cannot store.");
    return text;
}

} // namespace

std::optional<std::string> Ini::Section::Get(std::string_view valueName) const
{
    const auto found = std::ranges::find_if(values, Named(valueName), &decltype(values)::value_type::first);
    return found == values.end() ? std::nullopt : std::optional(found->second);
}

void Ini::Section::Set(std::string_view valueName, std::string_view value)
{
    const auto found = std::ranges::find_if(values, Named(valueName), &decltype(values)::value_type::first);
    if (found == values.end())
        values.emplace_back(valueName, value);
    else
        found->second = value;
}

std::optional<Ini> Ini::Parse(std::string_view text, int* badLine)
{
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(byteOrderMark))
        text.remove_prefix(byteOrderMark.size());

    Ini ini;
    Section* section = nullptr;
    int number = 0;
    for (const std::string& rawLine : Split(text, '\n')) {
        ++number;
        const std::string_view line = Trimmed(rawLine);
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            section = &ini.FindOrAdd(Trimmed(line.substr(1, line.size() - 2)));
            continue;
        }
        const auto equals = line.find('=');
        if (!section || equals == 0 || equals == line.npos || line.find('\0') != line.npos) {
            SetIfGiven(badLine, number);
            return std::nullopt;
        }
        section->Set(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)));
    }
    return ini;
}

const Ini::Section* Ini::Find(std::string_view sectionName) const
{
    const auto found = std::ranges::find_if(sections, Named(sectionName), &Section::name);
    return found == sections.end() ? nullptr : &*found;
}

Ini::Section& Ini::FindOrAdd(std::string_view sectionName)
{
    const auto found = std::ranges::find_if(sections, Named(sectionName), &Section::name);
    return found != sections.end() ? *found : sections.emplace_back(Section{std::string(sectionName)});
}

std::optional<std::string> Ini::Get(std::string_view sectionName, std::string_view valueName) const
{
    const Section* section = Find(sectionName);
    return section ? section->Get(valueName) : std::nullopt;
}

std::string Ini::ToString() const
{
    std::string text;
    for (const auto& [sectionName, values] : sections) {
        text += Format("%s[%s]\n", text.empty() ? "" : "\n", Storable(sectionName, "\r\n"));
        for (const auto& [name, value] : values)
            text += Format("%s = %s\n", Storable(name, "\r\n="), Storable(value, "\r\n"));
    }
    return text;
}

} // namespace suite
