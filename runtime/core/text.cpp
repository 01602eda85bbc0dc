#include "suite/text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace suite {
namespace {

// ASCII only, whatever the locale: the bytes of other characters pass unchanged.
char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ContinuesCharacter(char byte)
{
    return (byte & 0xC0) == 0x80;
}

std::string FormatNumber(std::string modifiers, char conversion, std::int64_t number)
{
    std::erase(modifiers, 'l');
    char digits[64];
    std::snprintf(digits, sizeof digits, ("%" + modifiers + "ll" + conversion).c_str(), static_cast<long long>(number));
    return digits;
}

} // namespace

std::string_view Truncated(std::string_view text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    while (bytes > 0 && ContinuesCharacter(text[bytes]))
        --bytes;
    return text.substr(0, bytes);
}

void CopyText(std::span<char> buffer, std::string_view text)
{
    if (buffer.empty())
        return;
    text = Truncated(text, buffer.size() - 1);
    if (!text.empty())
        std::memmove(buffer.data(), text.data(), text.size());
    buffer[text.size()] = '\0';
}

bool CopyWhole(std::span<char> buffer, std::string_view text)
{
    if (text.size() >= buffer.size())
        return false;
    CopyText(buffer, text);
    return true;
}

std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n";
    text.remove_prefix(std::min(text.find_first_not_of(blanks), text.size()));
    return text.substr(0, text.find_last_not_of(blanks) + 1);
}

std::string ToUpper(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), Upper);
    return result;
}

std::string ToLower(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), Lower);
    return result;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, {}, Upper, Upper);
}

bool ContainsNoCase(std::string_view text, std::string_view part)
{
    return part.empty() || !std::ranges::search(text, part, {}, Upper, Upper).empty();
}

bool HasControlCharacter(std::string_view text)
{
    return std::ranges::any_of(text, [](unsigned char c) { return c < ' ' || c == 0x7F; });
}

std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    for (std::size_t start = 0; !text.empty() && start <= text.size();) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string result;
    for (const auto& part : parts)
        result.append(&part == parts.data() ? "" : separator).append(part);
    return result;
}

std::optional<std::int64_t> ParseNumber(std::string_view text)
{
    text = Trimmed(text);
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    if (error != std::errc() || end != text.end())
        return std::nullopt;
    return number;
}

bool ParseYes(std::string_view text)
{
    return EqualsNoCase(Trimmed(text), "YES") || EqualsNoCase(Trimmed(text), "JA");
}

const char* YesNo(bool value)
{
    return value ? "YES" : "NO";
}

std::string ToHex(std::string_view bytes)
{
    constexpr char digits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(2 * bytes.size());
    for (const unsigned char byte : bytes)
        result += {digits[byte >> 4], digits[byte & 15]};
    return result;
}

std::optional<std::string> FromHex(std::string_view digits)
{
    if (digits.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(digits.size() / 2);
    for (const char* pair = digits.begin(); pair != digits.end(); pair += 2) {
        unsigned char byte = 0;
        if (std::from_chars(pair, pair + 2, byte, 16).ptr != pair + 2)
            return std::nullopt;
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

std::string WithoutMnemonic(std::string_view caption)
{
    std::string result(caption);
    std::erase(result, '&');
    return result;
}

std::string detail::Format(std::string_view format, std::initializer_list<FormatArgument> arguments)
{
    std::string result;
    const FormatArgument* argument = arguments.begin();
    for (auto start = format.find('%'); start != format.npos; start = format.find('%')) {
        const auto end = format.find_first_not_of(kFormatModifiers, start + 1);
        result += format.substr(0, start);
        if (format[end] == '%')
            result += '%';
        else if (format[end] == 's')
            result += argument++->text;
        else
            result +=
                FormatNumber(std::string(format.substr(start + 1, end - start - 1)), format[end], argument++->number);
        format.remove_prefix(end + 1);
    }
    return result += format;
}

std::string TLSTools::ConvertFileSize2String(std::uint64_t bytes)
{
    if (bytes < 1024)
        return Format("%d %s", bytes, bytes == 1 ? "byte" : "bytes");
    constexpr const char* units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    std::size_t unit = 0;
    for (; bytes >= 1024 * 1024; bytes /= 1024)
        ++unit;
    const auto tenths = (bytes * 10 + 512) / 1024;
    return Format("%d.%d %s", tenths / 10, tenths % 10, units[unit]);
}

} // namespace suite
