#pragma once

#include "qexpgui/logon_records.h"
#include "suite/owner.h"

// The suite's own users. The machine's real accounts are never read or changed.

namespace suite {

inline constexpr char kDefaultUserGroup[] = "SIMPLEUSERGROUP";

/// As a domain: whichever computer this is.
inline constexpr char kAnyClient[] = "ANYCLIENT";

/// The suite's programs know these by their numbers.
enum class LogonError {
    None = 0,
    AccessDenied = 5,
    InvalidPasswordName = 1216,
    NoLogonServer = 1311,
    PrivilegeNotHeld = 1314,
    WrongPassword = 1323,
    IllFormedPassword = 1324,
    PasswordRestriction = 1325,
    LogonFailure = 1326,
    PasswordExpired = 1330,
    AccountDisabled = 1331,
    PasswordMustChange = 1907,
    AccountLockedOut = 1909,
};

namespace TKeyMgmt {
/// Fails when the user exists already.
bool LogonAccountCreate(TLSOwner* owner, const TLSGinaAccount& account, std::string_view group);
} // namespace TKeyMgmt

namespace TLSSystem {
/// The default group and every other that has a member. Empty when the user file cannot be read.
TLSStringList DoGetUserGroups(TLSOwner* owner);
/// An empty domain, "." and "ANYCLIENT" mean this computer.
bool DoesUserExist(TLSOwner* owner, std::string_view user, std::string_view domain);
bool DoRmvUser(TLSOwner* owner, std::string_view user, std::string_view domain);

/// Checks an account as an interactive logon would. Only the right password learns the account's state.
LogonError LogonUser(TLSOwner* owner, std::string_view user, std::string_view domain, std::string_view password);
/// Needs the old password; without one, an administrator's rights. An expired password is good again afterwards.
LogonError NetUserChangePassword(TLSOwner* owner, std::string_view user, std::string_view domain,
                                 std::optional<std::string_view> oldPassword, std::string_view newPassword);
} // namespace TLSSystem

namespace TLSNet {
std::optional<std::string> GetUserGroup(TLSOwner* owner, std::string_view user, std::string_view domain);
/// Empty when this computer is no member of a domain.
std::string GetLogonDomain(TLSOwner* owner);
} // namespace TLSNet

namespace TLSTools {
/// The accounts of this name can be checked from here: it is this computer, its domain, or one of the user file.
bool IsLocalSystem(TLSOwner* owner, std::string_view domain);
} // namespace TLSTools

namespace TKorvexReg {
bool DoGetCreateRemoteUser(TLSOwner* owner);
bool DoSetCreateRemoteUser(TLSOwner* owner, bool create);
} // namespace TKorvexReg

} // namespace suite
