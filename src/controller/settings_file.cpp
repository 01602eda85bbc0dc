#include "controller/settings_file.h"

#include "suite/texts/settings_file.h"

#include <charconv>

namespace QEXPGUI {
namespace {

constexpr std::int64_t kLongestList = 100'000;

template <class... Fields>
void Terminate(Fields&... fields)
{
    ((fields[sizeof fields - 1] = '\0'), ...);
}

/// Any byte but 0 and 1 in a bool is undefined to read.
void Normalise(bool& flag)
{
    unsigned char byte = 0;
    std::memcpy(&byte, &flag, 1);
    flag = byte != 0;
}

/// A drive's name becomes part of file names, registry keys and argument lists.
bool IsDriveName(std::string_view name)
{
    return IsPlainFileName(name) && name.find('\\') == name.npos && !name.starts_with('-');
}

std::string PiecePath(std::string_view list, std::size_t index, std::size_t offset)
{
    return Format("%s.N%d.N%d", list, index, offset / SettingsFile::kLongestValue);
}

} // namespace

bool MakeSound(TLSItem& item)
{
    Terminate(item.szName, item.szValue);
    return true;
}

bool MakeSound(TLSCryptCert& certificate)
{
    Terminate(certificate.szSubject, certificate.szDisplayName, certificate.store.szName, certificate.store.szReserved);
    Normalise(certificate.identity.bValid);
    Normalise(certificate.store.bReserved);
    return certificate.identity.dwLength <= sizeof certificate.identity.byData;
}

bool MakeSound(TLSDriveImage& drive)
{
    Terminate(drive.szName, drive.szImage, drive.szKeyFile, drive.szDrive);
    return IsDriveName(drive.szName);
}

bool MakeSound(TLSFTPAccess& access)
{
    Terminate(access.szName, access.szRemoteSystem, access.szUserName, access.szPassword);
    Normalise(access.bPassive);
    Normalise(access.bReserved);
    return true;
}

std::optional<std::string> SettingsFile::GetWhole(std::string_view path) const
{
    return m_xml.GPPS(Format("%s.%s", kRoot, path));
}

std::optional<std::string> SettingsFile::GetTrimmed(std::string_view path) const
{
    const auto text = GetWhole(path);
    return text ? std::optional<std::string>(Trimmed(*text)) : std::nullopt;
}

std::optional<std::string> SettingsFile::Get(std::string_view path) const
{
    const auto text = GetWhole(path);
    return text ? std::optional<std::string>(Truncated(*text, kLongestValue)) : std::nullopt;
}

bool SettingsFile::IsCut(std::string_view path) const
{
    return GetWhole(path).value_or("").size() > kLongestValue;
}

std::optional<int> SettingsFile::GetNumber(std::string_view path) const
{
    const std::string text = GetTrimmed(path).value_or("");
    int number = 0;
    const auto parsed = std::from_chars(text.data() + text.starts_with('+'), text.data() + text.size(), number);
    return parsed.ec == std::errc() ? std::optional(number) : std::nullopt;
}

bool SettingsFile::Put(std::string_view path, std::string_view text)
{
    return text.size() <= kLongestValue && m_xml.PPPS(Format("%s.%s", kRoot, path), text);
}

std::size_t SettingsFile::Count(std::string_view list) const
{
    const auto text = GetTrimmed(Format("%s.K_ENTRIES", list));
    const std::int64_t count = text ? ParseNumber(*text).value_or(-1) : 0;
    if (count < 0 || count > kLongestList)
        throw Damaged(Format(XLS_ERR_SETTINGS_BAD_COUNT, Truncated(*text, 32)));
    return static_cast<std::size_t>(count);
}

bool SettingsFile::PutCount(std::string_view list, std::size_t count)
{
    return Put(Format("%s.K_ENTRIES", list), std::to_string(count));
}

std::string SettingsFile::GetPieces(std::string_view list, std::size_t index, std::size_t length) const
{
    std::string text;
    for (std::size_t offset = 0; offset < length; offset += kLongestValue)
        if (const auto piece = GetTrimmed(PiecePath(list, index, offset)); piece && piece->size() <= kLongestValue)
            text += *piece; // A piece that is too long is damaged, and so is its record.
    return text;
}

bool SettingsFile::PutLongEntry(std::string_view list, std::size_t index, const RegItem& entry)
{
    const std::string path = Format("%s.N%d", list, index);
    return Put(path + ".K_NAME", entry.name) && Put(path + ".K_VALUE", entry.value);
}

std::optional<RegItem> SettingsFile::GetLongEntry(std::string_view list, std::size_t index) const
{
    const std::string path = Format("%s.N%d", list, index);
    const auto name = GetWhole(path + ".K_NAME");
    const auto value = GetWhole(path + ".K_VALUE");
    if (!name || !value || name->size() > kLongestValue || value->size() > kLongestValue)
        return std::nullopt;
    return RegItem{*name, *value};
}

bool SettingsFile::PutPieces(std::string_view list, std::size_t index, std::string_view text)
{
    for (std::size_t offset = 0; offset < text.size(); offset += kLongestValue)
        if (!Put(PiecePath(list, index, offset), text.substr(offset, kLongestValue)))
            return false;
    return true;
}

} // namespace QEXPGUI
