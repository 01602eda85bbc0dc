#include "account_store.h"
#include "suite/texts/safe.h"

namespace runtime {
namespace {

using namespace suite;

auto Named(std::string_view name)
{
    return [name](std::string_view other) { return EqualsNoCase(name, other); };
}

bool FailMissing(TLSOwner* owner, std::string_view name)
{
    return Fail(owner, Format(XLS_ERR_NO_LONGER_THERE, name));
}

bool FailExists(TLSOwner* owner, std::string_view name)
{
    return Fail(owner, Format(XLS_ERROR_ITEMALLREADYEXIST, name));
}

bool FailDamaged(TLSOwner* owner, const PackedRecord& entry)
{
    return Fail(owner, Format(XLS_ERR_ENTRY_DAMAGED, entry.Get(kDisplayNameField)));
}

} // namespace

bool CheckName(TLSOwner* owner, std::string_view name, std::size_t maxBytes)
{
    if (Trimmed(name).empty() || HasControlCharacter(name))
        return Fail(owner, XLS_ERR_NAME_EMPTY_OR_CONTROL);
    return name.size() <= maxBytes || Fail(owner, Format(XLS_ERR_NAME_TOO_LONG, maxBytes));
}

Accounts::EntryKey Accounts::KeyOf(const TLSSingleSignOnStatus& status)
{
    return {ToLower(FieldText(status.szUser)), std::string(FieldText(status.szApplicationID))};
}

bool Accounts::HasUser(std::string_view name) const
{
    return std::ranges::any_of(users, Named(name));
}

bool Accounts::AddUser(TLSOwner* owner, std::string_view name)
{
    if (!CheckName(owner, name, kMaxGroupName))
        return false;
    if (HasUser(name))
        return FailExists(owner, name);
    users.emplace_back(name);
    return true;
}

bool Accounts::RenameUser(TLSOwner* owner, std::string_view name, std::string_view newName)
{
    const auto user = std::ranges::find_if(users, Named(name));
    if (user == users.end())
        return FailMissing(owner, name);
    if (!CheckName(owner, newName, kMaxGroupName))
        return false;
    if (!EqualsNoCase(name, newName) && HasUser(newName))
        return FailExists(owner, newName);

    const auto former = EntriesOf(name);
    std::map<EntryKey, PackedRecord> moved;
    for (const PackedRecord& packed : former | std::views::values) {
        SafeEntry entry;
        if (!packed.Unpack(entry))
            return FailDamaged(owner, packed);
        CopyText(entry.status.szUser, newName);
        moved.emplace(KeyOf(entry.status), PackedRecord::Of(entry));
    }
    entries.erase(former.begin(), former.end());
    entries.merge(moved);
    *user = newName;
    return true;
}

bool Accounts::RemoveUser(TLSOwner* owner, std::string_view name)
{
    if (std::erase_if(users, Named(name)) == 0)
        return FailMissing(owner, name);
    const auto doomed = EntriesOf(name);
    entries.erase(doomed.begin(), doomed.end());
    return true;
}

std::optional<std::vector<TLSSingleSignOnStatus>> Accounts::StatusesOf(TLSOwner* owner, std::string_view user) const
{
    const auto own = EntriesOf(user);
    std::vector<TLSSingleSignOnStatus> statuses;
    statuses.reserve(std::ranges::distance(own));
    for (const PackedRecord& packed : own | std::views::values) {
        if (!packed.Unpack(statuses.emplace_back())) {
            FailDamaged(owner, packed);
            return std::nullopt;
        }
    }
    return statuses;
}

std::optional<SafeEntry> Accounts::Entry(TLSOwner* owner, const TLSSingleSignOnStatus& status) const
{
    const auto found = entries.find(KeyOf(status));
    SafeEntry entry;
    const bool read = found == entries.end() ? FailMissing(owner, FieldText(status.szDisplayName))
                                             : found->second.Unpack(entry) || FailDamaged(owner, found->second);
    entry.bLoaded = true;
    entry.dwAttribute = TQEXLogonSAFE::Kind::Entry;
    return read ? std::optional(entry) : std::nullopt;
}

bool Accounts::Put(TLSOwner* owner, const TQEXLogonSAFE& entry, Existing existing)
{
    EntryKey key = KeyOf(entry.status);
    if (existing == Existing::Keep && entries.contains(key))
        return FailExists(owner, FieldText(entry.status.szDisplayName));
    if (const std::string_view user = FieldText(entry.status.szUser); !HasUser(user) && !AddUser(owner, user))
        return false;
    entries[std::move(key)] = PackedRecord::Of(entry);
    return true;
}

bool Accounts::Remove(TLSOwner* owner, const TLSSingleSignOnStatus& status)
{
    return entries.erase(KeyOf(status)) > 0 || FailMissing(owner, FieldText(status.szDisplayName));
}

} // namespace runtime
