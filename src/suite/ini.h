#pragma once

#include "suite/text.h"

namespace suite {

/// An INI text: "[section]" lines, "name = value" lines, and comments that start with '#' or ';'.
/// Section names and names ignore case, and keep their order.
struct Ini {
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> values;

        std::optional<std::string> Get(std::string_view valueName) const;
        void Set(std::string_view valueName, std::string_view value);
    };

    /// Empty when a line is none of the three kinds; `badLine` then gets its number.
    static std::optional<Ini> Parse(std::string_view text, int* badLine = nullptr);

    const Section* Find(std::string_view sectionName) const;
    Section& FindOrAdd(std::string_view sectionName);
    std::optional<std::string> Get(std::string_view sectionName, std::string_view valueName) const;

    /// Throws when a name or a value would not be read back as it is.
    std::string ToString() const;

    std::vector<Section> sections;
};

} // namespace suite
