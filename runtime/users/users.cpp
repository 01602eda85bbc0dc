#include "suite/users.h"

#include "runtime/users/user_file.h"
#include "suite/machine.h"
#include "suite/registry.h"

#include <algorithm>

namespace suite {
namespace {

constexpr Option kCreateRemoteUser{Hive::Machine, "SETTINGS\\GINALOGON", "CREATEREMOTEUSER", false};

bool IsValidName(std::string_view name)
{
    return name == Trimmed(name) && !HasControlCharacter(name) && name.find_first_of("\\/[]") == name.npos;
}

} // namespace

bool TKeyMgmt::LogonAccountCreate(TLSOwner* owner, const TLSGinaAccount& account, std::string_view group)
{
    const std::string_view user = FieldText(account.szUserName);
    const std::string_view domain = FieldText(account.szDomain);
    if (!TLSSystem::IsAdminElevated() && !TLSTools::IsSystemUser())
        return FailSystem(owner, "Creating a user", EACCES);
    if (user.empty() || !IsValidName(user) || !IsValidName(domain) || !IsValidName(group))
        return Fail(owner, "A user needs a name, and names must not hold \\, /, [ or ].");

    const std::string hash = runtime::HashPassword(FieldText(account.szPassword));
    return runtime::ChangeUserFile(owner, [&](Ini& users) {
        const std::string name = runtime::UserSection(user, domain);
        if (users.Find(name))
            return Fail(owner, Format("The user \"%s\" exists already.", user));
        users.FindOrAdd(name).values = {{"password", hash}, {"group", std::string(group)}, {"state", "active"}};
        return true;
    });
}

TLSStringList TLSSystem::DoGetUserGroups(TLSOwner* owner)
{
    const auto users = runtime::ReadUserFile(owner);
    if (!users)
        return {};
    TLSStringList groups{kDefaultUserGroup};
    for (const Ini::Section& user : users->sections)
        if (const auto group = user.Get("group"); group && std::ranges::find(groups, *group) == groups.end())
            groups.AddString(*group);
    return groups;
}

bool TLSSystem::DoesUserExist(TLSOwner* owner, std::string_view user, std::string_view domain)
{
    const auto users = runtime::ReadUserFile(owner);
    return users && users->Find(runtime::UserSection(user, domain));
}

std::optional<std::string> TLSNet::GetUserGroup(TLSOwner* owner, std::string_view user, std::string_view domain)
{
    const auto users = runtime::ReadUserFile(owner);
    return users ? users->Get(runtime::UserSection(user, domain), "group") : std::nullopt;
}

bool TKorvexReg::DoGetCreateRemoteUser(TLSOwner* owner)
{
    return Read(owner, kCreateRemoteUser);
}

bool TKorvexReg::DoSetCreateRemoteUser(TLSOwner* owner, bool create)
{
    return Write(owner, kCreateRemoteUser, create);
}

} // namespace suite
