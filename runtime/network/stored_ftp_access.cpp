#include "runtime/key_files/key_file.h"
#include "suite/machine.h"
#include "suite/network.h"

// An access holds a password, so the registry gets it sealed, with a random key that lies in a private file of the
// suite's home. That keeps it out of copies of the registry, though not from whoever can read all of the user's files.

namespace suite {
namespace {

constexpr char kSection[] = "CONNECTIONS\\FTPACCESS";

std::optional<SessionKey> LocalKey(TLSOwner* owner)
{
    const fs::path file = SuiteHome() / "ftp.key";
    TLSOwner quiet; // Losing the race to make it is no failure, and any other shows when it is read.
    if (!TLSFile::FileExists(file))
        TLSFile::WriteFile(&quiet, file, RandomBytes(SessionKey::kSize).View(), Existing::Keep);
    auto bytes = TLSFile::ReadFile(owner, file, SessionKey::kSize);
    return bytes ? std::optional(SessionKey{.bytes = std::move(*bytes)}) : std::nullopt;
}

} // namespace

std::optional<Wiped<TLSFTPAccess>> TKorvexReg::ZEZGetFTPAccess(TLSOwner* owner, std::string_view driveName)
{
    const auto stored = ZEZGetRegVal(owner, Hive::User, kSection, driveName);
    const auto key = stored ? LocalKey(owner) : std::nullopt;
    const auto bytes = key ? Unseal(owner, *key, runtime::FromBase64(*stored).value_or("")) : std::nullopt;
    if (!bytes || bytes->Size() != sizeof(TLSFTPAccess))
        return std::nullopt;
    Wiped<TLSFTPAccess> access;
    std::memcpy(static_cast<TLSFTPAccess*>(&access), bytes->CStr(), bytes->Size());
    return access;
}

bool TKorvexReg::ZEZSetFTPAccess(TLSOwner* owner, std::string_view driveName, const TLSFTPAccess& access)
{
    const auto key = LocalKey(owner);
    const std::string_view bytes(reinterpret_cast<const char*>(&access), sizeof access);
    const auto sealed = key ? Seal(owner, *key, bytes) : std::nullopt;
    return sealed && ZEZSetRegVal(owner, Hive::User, kSection, driveName, runtime::ToBase64(*sealed));
}

bool TKorvexReg::ZEZRmvFTPAccess(TLSOwner* owner, std::string_view driveName)
{
    return ZEZRmvRegVal(owner, Hive::User, kSection, driveName);
}

} // namespace suite
