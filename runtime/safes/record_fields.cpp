#include "record_fields.h"

namespace runtime {
namespace {

using namespace suite;

struct Field {
    enum class Kind { Text, Number, Bytes };

    std::string_view name;
    std::size_t offset, size;
    Kind kind;
};

template <class Member>
constexpr Field::Kind kKindOf = std::is_same_v<std::remove_extent_t<Member>, char> ? Field::Kind::Text
                                : std::is_array_v<Member>                          ? Field::Kind::Bytes
                                                                                   : Field::Kind::Number;

#define FIELD(Record, member, name)                                                                                    \
    Field                                                                                                              \
    {                                                                                                                  \
        name, offsetof(Record, member), sizeof Record::member, kKindOf<decltype(Record::member)>                       \
    }

constexpr Field kApplicationFields[] = {
    FIELD(TLSSingleSignOnINI, szName, kNameField),
    FIELD(TLSSingleSignOnINI, szApplicationID, kApplicationIDField),
    FIELD(TLSSingleSignOnINI, szDisplayName, kDisplayNameField),
    FIELD(TLSSingleSignOnINI, szCaption, kCaptionField),
    FIELD(TLSSingleSignOnINI, dwSendUser, "SendUser"),
    FIELD(TLSSingleSignOnINI, dwSendPassword, "SendPassword"),
    FIELD(TLSSingleSignOnINI, dwSendOK, "SendOK"),
    FIELD(TLSSingleSignOnINI, dwHidden, "Hidden"),
    FIELD(TLSSingleSignOnINI, dwExactCaption, "ExactCaption"),
    FIELD(TLSSingleSignOnINI, dwCheckPasswordField, "CheckPasswordField"),
    FIELD(TLSSingleSignOnINI, dwDisabled, "Disabled"),
    FIELD(TLSSingleSignOnINI, iTabs, "Tabs"),
    FIELD(TLSSingleSignOnINI, dwSendMethod, "SendMethod"),
    FIELD(TLSSingleSignOnINI, szOther512, "Other512"),
    FIELD(TLSSingleSignOnINI, szOther1280, "Other1280"),
    FIELD(TLSSingleSignOnINI, szOther2049, "Other2049"),
    FIELD(TLSSingleSignOnINI, byOther3368, "Other3368"),
    FIELD(TLSSingleSignOnINI, dwOther3372, "Other3372"),
};

constexpr Field kStatusFields[] = {
    FIELD(TLSSingleSignOnStatus, szUser, kUserField),
    FIELD(TLSSingleSignOnStatus, szApplicationID, kApplicationIDField),
    FIELD(TLSSingleSignOnStatus, szDisplayName, kDisplayNameField),
    FIELD(TLSSingleSignOnStatus, szUserAlias, "Alias"),
    FIELD(TLSSingleSignOnStatus, szFreeText, "FreeText"),
    FIELD(TLSSingleSignOnStatus, szExecute, "Execute"),
    FIELD(TLSSingleSignOnStatus, szCardNumber, "Card"),
    FIELD(TLSSingleSignOnStatus, szKeyNumber, "KeyNumber"),
    FIELD(TLSSingleSignOnStatus, szCreated, "Created"),
    FIELD(TLSSingleSignOnStatus, dwCardState, "CardState"),
    FIELD(TLSSingleSignOnStatus, dwUserState, "UserState"),
    FIELD(TLSSingleSignOnStatus, dwAccountState, "AccountState"),
    FIELD(TLSSingleSignOnStatus, dwOther760, "Other760"),
    FIELD(TLSSingleSignOnStatus, szOther1024, "Other1024"),
};

constexpr Field kAccountFields[] = {
    FIELD(TLSSingleSignOnAccount, szUserName, "Login"),      FIELD(TLSSingleSignOnAccount, szPassword, "Password"),
    FIELD(TLSSingleSignOnAccount, szAppServer, "Server"),    FIELD(TLSSingleSignOnAccount, szOther326, "Other326"),
    FIELD(TLSSingleSignOnAccount, dwOther616, "Other616"),   FIELD(TLSSingleSignOnAccount, szOther624, "Other624"),
    FIELD(TLSSingleSignOnAccount, szOther1136, "Other1136"),
};

constexpr Field kExtraFields[] = {FIELD(TLSSafeExtraInfo, szNote, "Note"), FIELD(TLSSafeExtraInfo, szList, "List")};

#undef FIELD

template <class Record>
void Pack(const Record& record, std::span<const Field> fields, PackedRecord& packed)
{
    static const Record defaults;
    for (const Field& field : fields) {
        const std::string_view bytes(reinterpret_cast<const char*>(&record) + field.offset, field.size);
        if (field.kind == Field::Kind::Text) {
            if (bytes.front() != '\0')
                packed.Add(field.name, bytes.substr(0, std::min(bytes.find('\0'), field.size - 1)));
        } else if (bytes != std::string_view(reinterpret_cast<const char*>(&defaults) + field.offset, field.size)) {
            std::int32_t number = 0;
            bytes.copy(reinterpret_cast<char*>(&number), sizeof number);
            packed.Add(field.name, field.kind == Field::Kind::Number ? std::to_string(number) : ToHex(bytes));
        }
    }
}

bool Assign(std::span<char> target, Field::Kind kind, std::string_view value)
{
    if (kind == Field::Kind::Text)
        return CopyWhole(target, value);
    if (kind == Field::Kind::Bytes) {
        const auto bytes = FromHex(value);
        return bytes && bytes->size() == target.size() && bytes->copy(target.data(), target.size());
    }
    const auto number = ParseNumber(value);
    if (!number || !std::in_range<std::int32_t>(*number))
        return false;
    const auto word = static_cast<std::int32_t>(*number);
    std::memcpy(target.data(), &word, sizeof word);
    return true;
}

template <class Record>
bool UnpackInto(Record& record, std::span<const Field> fields, const PackedRecord& packed)
{
    bool fits = true;
    packed.ForEach([&](std::string_view name, std::string_view value) {
        const auto field = std::ranges::find_if(fields, [&](const Field& each) {
            return each.name.size() == name.size() && (each.name == name || EqualsNoCase(each.name, name));
        });
        if (field != fields.end())
            fits &= Assign({reinterpret_cast<char*>(&record) + field->offset, field->size}, field->kind, value);
    });
    return fits;
}

} // namespace

PackedRecord PackedRecord::Of(const TLSSingleSignOnINI& application)
{
    PackedRecord packed;
    Pack(application, kApplicationFields, packed);
    return packed;
}

PackedRecord PackedRecord::Of(const TQEXLogonSAFE& entry)
{
    PackedRecord packed;
    Pack(entry.status, kStatusFields, packed);
    Pack(entry.account, kAccountFields, packed);
    Pack(entry.extra, kExtraFields, packed);
    return packed;
}

bool PackedRecord::Unpack(TLSSingleSignOnINI& application) const
{
    return UnpackInto(application, kApplicationFields, *this);
}

bool PackedRecord::Unpack(TLSSingleSignOnStatus& status) const
{
    return UnpackInto(status, kStatusFields, *this);
}

bool PackedRecord::Unpack(TQEXLogonSAFE& entry) const
{
    return Unpack(entry.status) && UnpackInto(entry.account, kAccountFields, *this) &&
           UnpackInto(entry.extra, kExtraFields, *this);
}

void PackedRecord::Add(std::string_view name, std::string_view value)
{
    for (const std::string_view text : {name, value}) {
        m_bytes.Append(text);
        m_bytes.Resize(m_bytes.Size() + 1);
    }
}

void PackedRecord::ForEach(const std::function<void(std::string_view, std::string_view)>& visit) const
{
    for (const char *at = m_bytes.CStr(), *end = at + m_bytes.Size(); at < end;) {
        const std::string_view name = at;
        const std::string_view value = std::min(name.end() + 1, end);
        visit(name, value);
        at = value.end() + 1;
    }
}

std::string_view PackedRecord::Get(std::string_view name) const
{
    std::string_view found;
    ForEach([&](std::string_view each, std::string_view value) { found = each == name ? value : found; });
    return found;
}

std::size_t PackedRecord::LengthOf(std::string_view bytes)
{
    bool isName = true;
    for (std::size_t at = 0, end; (end = bytes.find('\0', at)) != bytes.npos; at = end + 1, isName = !isName)
        if (isName && end == at)
            return at;
    return bytes.npos;
}

} // namespace runtime
