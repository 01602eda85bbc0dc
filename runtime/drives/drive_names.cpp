#include "suite/drive_names.h"
#include "suite/texts/drives.h"

namespace suite {
namespace {

/// File systems on the way may have changed a name's case, and CD file systems the dot of an eight-letter name.
std::vector<std::string> SpellingsOf(std::string_view name)
{
    constexpr std::size_t kShortName = 8;
    std::vector<std::string> spellings{std::string(name), ToUpper(name), ToLower(name)};
    if (name.size() > kShortName && EqualsNoCase(name.substr(kShortName), "_IMG")) {
        const std::string dotted = std::string(name).replace(kShortName, 1, ".");
        spellings.insert(spellings.end(), {ToUpper(dotted), ToLower(dotted)});
    }
    return spellings;
}

} // namespace

std::optional<SessionKey> DriveKeyOf(TLSOwner* owner, std::string_view key, DWORD method)
{
    const auto cipher = CipherOf(method);
    auto bytes = FromHex(key);
    if (!cipher || !bytes) {
        Fail(owner, XLS_ERR_DRIVE_KEY_INVALID);
        return std::nullopt;
    }
    SessionKey session{*cipher, Secret(*bytes)};
    explicit_bzero(bytes->data(), bytes->size());
    return session;
}

std::optional<DriveNames> DriveNames::DeCryptData(TLSOwner* owner, const SessionKey& key, std::string_view sealed)
{
    const auto text = Unseal(owner, key, sealed);
    DriveNames names;
    names.m_document = std::make_unique<TXmlAPI>(owner);
    if (!text || !names.m_document->InitFromText(text->View()))
        return std::nullopt;
    return names;
}

std::optional<std::string> DriveNames::Value(std::string_view prefix, std::string_view internalName) const
{
    if (m_document)
        for (const std::string& spelling : SpellingsOf(internalName))
            if (auto value = m_document->GPPS(Format("zez.%s%s", prefix, TxtToINI(spelling))); value && !value->empty())
                return value;
    return std::nullopt;
}

std::string DriveNames::PlainName(std::string_view internalName) const
{
    const auto name = INIToTxt(Value("F", internalName).value_or(""));
    return name && !name->empty() ? *name : std::string(internalName);
}

std::string DriveNames::Status(std::string_view internalName) const
{
    const std::string status = Value("S", internalName).value_or(kClosedTag);
    return status == kOpenTag ? Value("U", internalName).value_or(status) : status;
}

} // namespace suite
