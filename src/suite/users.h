#pragma once

#include "qexpgui/logon_records.h"
#include "suite/owner.h"

// The suite's own users. The machine's real accounts are never read or changed.

namespace suite {

inline constexpr char kDefaultUserGroup[] = "SIMPLEUSERGROUP";

namespace TKeyMgmt {
/// Fails when the user exists already.
bool LogonAccountCreate(TLSOwner* owner, const TLSGinaAccount& account, std::string_view group);
} // namespace TKeyMgmt

namespace TLSSystem {
/// The default group and every other that has a member. Empty when the user file cannot be read.
TLSStringList DoGetUserGroups(TLSOwner* owner);
/// An empty domain, "." and "ANYCLIENT" mean this computer.
bool DoesUserExist(TLSOwner* owner, std::string_view user, std::string_view domain);
} // namespace TLSSystem

namespace TLSNet {
std::optional<std::string> GetUserGroup(TLSOwner* owner, std::string_view user, std::string_view domain);
}

namespace TKorvexReg {
bool DoGetCreateRemoteUser(TLSOwner* owner);
bool DoSetCreateRemoteUser(TLSOwner* owner, bool create);
} // namespace TKorvexReg

} // namespace suite
