/*
 * Reads INI text into ordered sections and values, looks them up without regard to case, and
 * writes them back. Parse feeds trimmed lines to a Builder, whose maps turn upper-cased names into
 * positions in the Ini; the finished Ini holds no maps and is searched linearly. ToString refuses
 * texts that would break the line format.
 */
#include "suite/ini.h"

#include "suite/scope.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace suite {
namespace {

auto Named(std::string_view name)
{
    // Holds a view, so the name must outlive the predicate.
    return [name](const std::string& other) { return EqualsNoCase(name, other); };
}

const std::string& Storable(const std::string& text, std::string_view forbidden)
{
    if (text.find_first_of(forbidden) != text.npos)
        throw std::invalid_argument("A text holds a character that an INI file cannot store.");
    return text;
}

/// Collects sections and values through an index. Searching for each name would take minutes for a hostile megabyte.
class Builder {
public:
    // A section that comes up again is reopened: after [A] and [B], a line [a] leads back to index
    // 0 and adds no section.
    void EnterSection(std::string_view name)
    {
        const auto [at, isNew] = m_sections.try_emplace(ToUpper(name), ini.sections.size());
        if (isNew)
            ini.sections.push_back({std::string(name)});
        m_section = at->second;
    }

    void Set(std::string_view name, std::string_view value)
    {
        auto& values = ini.sections[m_section].values;
        // The section index is part of the key, so equal names in two sections stay apart. A
        // repeated name keeps its first place and spelling but takes the last value.
        const auto [at, isNew] = m_values.try_emplace({m_section, ToUpper(name)}, values.size());
        if (isNew)
            values.emplace_back(name, "");
        values[at->second].second = value;
    }

    Ini ini;

private:
    std::size_t m_section = 0;
    std::map<std::string, std::size_t> m_sections;
    std::map<std::pair<std::size_t, std::string>, std::size_t> m_values;
};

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

    Builder builder;
    int number = 0;
    for (const std::string& rawLine : Split(text, '\n')) {
        ++number;
        const std::string_view line = Trimmed(rawLine);
        // Comment signs count only at the start of a line: "a = b ; c" stores "b ; c".
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            builder.EnterSection(Trimmed(line.substr(1, line.size() - 2)));
            continue;
        }
        const auto equals = line.find('=');
        // A value needs a section to go into, as Builder::Set indexes the list unchecked. The line
        // is trimmed, so a first '=' at 0 means an empty name.
        if (builder.ini.sections.empty() || equals == 0 || equals == line.npos || line.find('\0') != line.npos) {
            SetIfGiven(badLine, number);
            return std::nullopt;
        }
        builder.Set(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)));
    }
    return std::move(builder.ini);
}

const Ini::Section* Ini::Find(std::string_view sectionName) const
{
    const auto found = std::ranges::find_if(sections, Named(sectionName), &Section::name);
    // Points into the list, so it must not be kept across a change to the sections.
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
        // A line break in a name or value would come back as a different line, and '=' in a name
        // would move the split.
        text += Format("%s[%s]\n", text.empty() ? "" : "\n", Storable(sectionName, "\r\n"));
        for (const auto& [name, value] : values)
            text += Format("%s = %s\n", Storable(name, "\r\n="), Storable(value, "\r\n"));
    }
    return text;
}

} // namespace suite
