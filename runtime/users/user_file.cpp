#include "runtime/users/user_file.h"

#include "suite/locks.h"
#include "suite/machine.h"
#include "suite/texts/logon.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

using namespace suite;

namespace runtime {
namespace {

fs::path UserFile()
{
    return SuiteHome() / "users.ini";
}

std::string Scrypt(std::string_view password, std::string_view salt, int cost)
{
    constexpr std::uint64_t blockSize = 8;
    const std::uint64_t n = std::uint64_t{1} << cost;
    unsigned char hash[32];
    if (EVP_PBE_scrypt(password.data(), password.size(), reinterpret_cast<const unsigned char*>(salt.data()),
                       salt.size(), n, blockSize, 1, 256 * blockSize * n, hash, sizeof hash) != 1)
        throw std::runtime_error("The password could not be hashed.");
    return ToHex({reinterpret_cast<const char*>(hash), sizeof hash});
}

} // namespace

std::string UserSection(std::string_view user, std::string_view domain)
{
    // Every way of naming this computer must lead to its users: an unknown domain is not checked at all.
    if (domain.starts_with("\\\\"))
        domain.remove_prefix(2);
    const bool local = domain.empty() || EqualsNoCase(domain, "ANYCLIENT") || EqualsNoCase(domain, "localhost") ||
                       EqualsNoCase(domain, TLSTools::GetOwnNam());
    return Format("%s\\%s", local ? "." : domain, user);
}

std::optional<Ini> ReadUserFile(TLSOwner* owner)
{
    if (!TLSFile::FileExists(UserFile()))
        return Ini();
    const auto content = TLSFile::ReadFile(owner, UserFile());
    if (!content)
        return std::nullopt;
    int badLine = 0;
    auto users = Ini::Parse(content->View(), &badLine);
    if (!users)
        Fail(owner, Format(XLS_ERR_USER_FILE_LINE, UserFile().native(), badLine));
    return users;
}

bool ChangeUserFile(TLSOwner* owner, const std::function<bool(Ini&)>& change)
{
    const GlobalLock lock = TLSSystem::SetGlobalSemaLock("~$USERS.LCK", 30s);
    if (!lock)
        return FailSystem(owner, UserFile().native(), EBUSY);
    auto users = ReadUserFile(owner);
    return users && change(*users) && TLSFile::WriteFile(owner, UserFile(), users->ToString());
}

std::string HashPassword(std::string_view password)
{
    const int cost = Machine::Current().scryptCost;
    const std::string salt = ToHex(RandomBytes(16).View());
    return Format("scrypt:%d:%s:%s", cost, salt, Scrypt(password, salt, cost));
}

bool PasswordMatches(std::string_view password, std::string_view stored)
{
    const auto parts = Split(stored, ':');
    const auto cost = parts.size() == 4 && parts[0] == "scrypt" ? ParseNumber(parts[1]) : std::nullopt;
    if (!cost || *cost < 1 || *cost > 20)
        return false;
    const std::string hash = Scrypt(password, parts[2], static_cast<int>(*cost));
    return hash.size() == parts[3].size() && CRYPTO_memcmp(hash.data(), parts[3].data(), hash.size()) == 0;
}

} // namespace runtime
