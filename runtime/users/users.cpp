#include "suite/users.h"

#include "runtime/users/user_file.h"
#include "suite/machine.h"
#include "suite/settings/logon.h"
#include "suite/texts/logon.h"

#include <algorithm>

namespace suite {
namespace {

constexpr Option kCreateRemoteUser{Hive::Machine, kLogonSection, "CREATEREMOTEUSER", false};

bool IsValidName(std::string_view name)
{
    return name == Trimmed(name) && !HasControlCharacter(name) && name.find_first_of("\\/[]") == name.npos;
}

bool MayManageUsers()
{
    return TLSSystem::IsAdminElevated() || TLSTools::IsSystemUser();
}

/// A state that nobody knows keeps its user out.
LogonError ErrorOfState(const Ini::Section& user)
{
    constexpr std::pair<const char*, LogonError> states[] = {{"active", LogonError::None},
                                                             {"expired", LogonError::PasswordExpired},
                                                             {"must_change", LogonError::PasswordMustChange},
                                                             {"locked", LogonError::AccountLockedOut}};
    for (const auto& [name, error] : states)
        if (EqualsNoCase(user.Get("state").value_or("active"), name))
            return error;
    return LogonError::AccountDisabled;
}

bool HasPassword(const Ini::Section* user, std::string_view password)
{
    if (!user) // An unknown name takes as long as a wrong password.
        runtime::HashPassword(password);
    return user && runtime::PasswordMatches(password, user->Get("password").value_or(""));
}

LogonError ChangePassword(Ini& users, const std::string& name, std::optional<std::string_view> oldPassword,
                          std::string_view newPassword)
{
    const Ini::Section* user = users.Find(name);
    if (!oldPassword && !MayManageUsers())
        return LogonError::AccessDenied;
    if (oldPassword ? !HasPassword(user, *oldPassword) : !user)
        return LogonError::WrongPassword;
    if (const LogonError state = ErrorOfState(*user);
        state == LogonError::AccountDisabled || state == LogonError::AccountLockedOut)
        return state;
    if (newPassword.empty() || newPassword == oldPassword)
        return LogonError::PasswordRestriction;
    users.FindOrAdd(name).Set("password", runtime::HashPassword(newPassword));
    users.FindOrAdd(name).Set("state", "active");
    return LogonError::None;
}

} // namespace

bool TKeyMgmt::LogonAccountCreate(TLSOwner* owner, const TLSGinaAccount& account, std::string_view group)
{
    const std::string_view user = FieldText(account.szUserName);
    const std::string_view domain = FieldText(account.szDomain);
    if (!MayManageUsers())
        return FailSystem(owner, XLS_TXT_CREATING_A_USER, EACCES);
    if (user.empty() || !IsValidName(user) || !IsValidName(domain) || !IsValidName(group))
        return Fail(owner, XLS_ERR_USER_NAME_INVALID);

    const std::string hash = runtime::HashPassword(FieldText(account.szPassword));
    return runtime::ChangeUserFile(owner, [&](Ini& users) {
        const std::string name = runtime::UserSection(user, domain);
        if (users.Find(name))
            return Fail(owner, Format(XLS_ERR_USER_EXISTS, user));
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
    return users && !user.empty() && users->Find(runtime::UserSection(user, domain));
}

bool TLSSystem::DoRmvUser(TLSOwner* owner, std::string_view user, std::string_view domain)
{
    if (!MayManageUsers())
        return FailSystem(owner, XLS_TXT_REMOVING_A_USER, EACCES);
    return runtime::ChangeUserFile(owner, [&](Ini& users) {
        const std::string name = runtime::UserSection(user, domain);
        // If the domain went with its last user, that user's token would pass unchecked.
        if (std::erase_if(users.sections,
                          [&](const Ini::Section& section) { return EqualsNoCase(section.name, name); }))
            users.FindOrAdd(runtime::UserSection("", domain));
        return true;
    });
}

LogonError TLSSystem::LogonUser(TLSOwner* owner, std::string_view user, std::string_view domain,
                                std::string_view password)
{
    const auto users = runtime::ReadUserFile(owner);
    if (!users)
        return LogonError::AccessDenied;
    const Ini::Section* found = users->Find(runtime::UserSection(user, domain));
    return HasPassword(found, password) ? ErrorOfState(*found) : LogonError::LogonFailure;
}

LogonError TLSSystem::NetUserChangePassword(TLSOwner* owner, std::string_view user, std::string_view domain,
                                            std::optional<std::string_view> oldPassword, std::string_view newPassword)
{
    LogonError refusal = LogonError::None;
    const bool changed = runtime::ChangeUserFile(owner, [&](Ini& users) {
        refusal = ChangePassword(users, runtime::UserSection(user, domain), oldPassword, newPassword);
        return refusal == LogonError::None;
    });
    return changed || refusal != LogonError::None ? refusal : LogonError::AccessDenied;
}

std::string TLSNet::GetLogonDomain(TLSOwner* owner)
{
    return Read(owner, kLogonDomain);
}

bool TLSTools::IsLocalSystem(TLSOwner* owner, std::string_view domain)
{
    const std::string prefix = ToUpper(runtime::UserSection("", domain));
    if (prefix == runtime::UserSection("", "") || EqualsNoCase(domain, TLSNet::GetLogonDomain(owner)))
        return true;
    // A file that cannot be read must lead to a check, which then fails, and not past it.
    const auto users = runtime::ReadUserFile(owner);
    return !users || std::ranges::any_of(users->sections,
                                         [&](const auto& user) { return ToUpper(user.name).starts_with(prefix); });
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
