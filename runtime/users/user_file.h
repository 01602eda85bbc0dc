#pragma once

#include "suite/ini.h"
#include "suite/owner.h"

#include <functional>

// users.ini has one section [<domain>\<user>] for each user, with "password", "group" and "state".
// The state is "active", "expired", "must_change", "disabled" or "locked".
// An empty section [<domain>\] says that the domain is checked here even when it has no user.

namespace runtime {

/// The name of a user's section. This computer is written as ".", so that renaming it loses no account.
std::string UserSection(std::string_view user, std::string_view domain);

std::optional<suite::Ini> ReadUserFile(TLSOwner* owner);

/// Reads the file, lets `change` work on it and writes it back when that returns true; one process at a time.
bool ChangeUserFile(TLSOwner* owner, const std::function<bool(suite::Ini&)>& change);

/// "scrypt:<cost>:<salt>:<hash>", with a fresh salt.
std::string HashPassword(std::string_view password);
bool PasswordMatches(std::string_view password, std::string_view stored);

} // namespace runtime
