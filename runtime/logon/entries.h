#pragma once

#include "runtime/key_files/key_file.h"
#include "suite/logon_accounts.h"

// The accounts of a logon key file: <Accounts><Account user domain alias group>sealed record</Account></Accounts>.

namespace runtime {

inline constexpr std::size_t kLargestAccountFile = 1 << 20;

std::vector<pugi::xml_node> AccountsOf(const KeyFile& file);
/// Null when the file has no such account.
pugi::xml_node FindAccount(const KeyFile& file, std::string_view user, std::string_view domain);
bool FailNoSuchAccount(TLSOwner* owner, std::string_view user, std::string_view domain);

std::optional<std::string> SealedRecordOf(TLSOwner* owner, pugi::xml_node account);
void SetSealedRecord(pugi::xml_node account, std::string_view sealed);
void SetAlias(KeyFile& file, pugi::xml_node account, std::string_view alias);

std::optional<std::string> SealAccount(TLSOwner* owner, const TLSGinaAccount& account, const suite::AccountKey& key);
std::optional<suite::Wiped<TLSGinaAccount>> OpenAccount(TLSOwner* owner, std::string_view sealed,
                                                        const suite::AccountKey& key);

} // namespace runtime
