#pragma once

#include "qexpgui/types.h"

#include <concepts>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace suite {

/// A caller's text, which may be null.
inline std::string_view TextOf(const char* text)
{
    return text ? text : "";
}

/// A record's field, which need not be terminated when the record came from a file.
template <std::size_t N>
std::string_view FieldText(const char (&field)[N])
{
    const std::string_view all(field, N);
    return all.substr(0, all.find('\0'));
}

/// The longest start of `text` that has at most `bytes` bytes and ends between two characters.
std::string_view Truncated(std::string_view text, std::size_t bytes);

/// For texts that are only shown: copies as much as fits, and terminates.
void CopyText(std::span<char> buffer, std::string_view text);

/// For paths, names and passwords: copies all of it or, when it does not fit, nothing.
[[nodiscard]] bool CopyWhole(std::span<char> buffer, std::string_view text);

std::string_view Trimmed(std::string_view text);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool ContainsNoCase(std::string_view text, std::string_view part);
bool HasControlCharacter(std::string_view text);
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);

/// The number that all of `text` spells, blanks around it aside.
std::optional<std::int64_t> ParseNumber(std::string_view text);

/// Stored booleans: "YES" and "JA" are true, in any case.
bool ParseYes(std::string_view text);
const char* YesNo(bool value);

/// Upper-case, two digits for a byte.
std::string ToHex(std::string_view bytes);
std::optional<std::string> FromHex(std::string_view digits);

/// A caption without its '&' mnemonic marks, for tool strips, tips and titles.
std::string WithoutMnemonic(std::string_view caption);

namespace detail {

struct FormatArgument {
    FormatArgument(const char* value) : text(TextOf(value)) {}
    FormatArgument(std::string_view value) : text(value) {}
    FormatArgument(const std::string& value) : text(value) {}

    template <class T>
    FormatArgument(T value, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int> = 0)
        : number(static_cast<std::int64_t>(value))
    {
    }

    std::string_view text;
    std::int64_t number = 0;
};

inline constexpr std::string_view kFormatModifiers = "0123456789.-l";

std::string Format(std::string_view format, std::initializer_list<FormatArgument> arguments);

template <class... Arguments>
struct CheckedFormat {
    consteval CheckedFormat(const char* format) : text(format)
    {
        constexpr bool isText[] = {std::is_convertible_v<const Arguments&, std::string_view>..., false};
        std::size_t used = 0;
        for (auto at = text.find('%'); at != text.npos; at = text.find('%', at + 1)) {
            at = text.find_first_not_of(kFormatModifiers, at + 1);
            const char conversion = text.at(at);
            if (conversion == '%')
                continue;
            const std::string_view fitting = isText[used] ? "s" : "duxX";
            if (used++ == sizeof...(Arguments) || fitting.find(conversion) == fitting.npos)
                throw "an argument is missing or does not fit its placeholder";
        }
        if (used != sizeof...(Arguments))
            throw "the format has fewer placeholders than arguments";
    }

    std::string_view text;
};

} // namespace detail

/// A constant printf-style format that is checked against its arguments when compiling.
/// %s takes any text; %d, %u, %x and %X take any whole number or enumerator, with the usual width and precision.
template <class... Arguments>
using FormatString = detail::CheckedFormat<std::type_identity_t<Arguments>...>;

template <class... Arguments>
std::string Format(FormatString<Arguments...> format, const Arguments&... arguments)
{
    return detail::Format(format.text, {detail::FormatArgument(arguments)...});
}

namespace TLSTools {
/// "512 bytes", "1.5 KB", "2.0 GB".
std::string ConvertFileSize2String(std::uint64_t bytes);
} // namespace TLSTools

} // namespace suite

namespace QEXPGUI {
using namespace suite;
}
