#include "support/safe.h"

#include "runtime/key_files/key_file.h"

#include <csignal>

namespace tests {

FullDisk::FullDisk(rlim_t room)
{
    signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_former);
    const rlimit full{room, m_former.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
}

FullDisk::~FullDisk()
{
    setrlimit(RLIMIT_FSIZE, &m_former);
}

SafeFixture::~SafeFixture()
{
    TKeyMgmt::ResetSafeKeyCache();
}

void SafeFixture::MakeSafe(const fs::path& file, const Passwords& entries)
{
    ASSERT_TRUE(runtime::KeyFile::Change(&owner, file, [](runtime::KeyFile& keyFile) {
        return keyFile.SetLock(SessionKey::Random(Cipher::AesCbc), {.passwords = {Secret(kMasterPassword)}});
    }));
    ChangeElsewhere(file, [&](const TQEXSafeCred& cred) {
        for (const auto& [path, password] : entries)
            EXPECT_TRUE(Put(cred, path, password));
    });
}

fs::path SafeFixture::Alias(const fs::path& file)
{
    const fs::path link = Path(Format("alias%d", ++m_aliases));
    fs::create_directory_symlink(file.parent_path(), link);
    return link / file.filename();
}

Wiped<TQEXSafeCred> SafeFixture::Open(const fs::path& file, std::string_view password)
{
    Wiped<TQEXSafeCred> cred;
    TKeyMgmt::SetSafeKeyCache(Secret(password));
    cred.bOpen = TKeyMgmt::ZEZGetSafeSessionKey(&owner, file, cred);
    EXPECT_TRUE(cred.bOpen) << ErrorText(&owner);
    return cred;
}

SafeFixture::Passwords SafeFixture::PasswordsIn(const fs::path& file, std::string_view password)
{
    const auto cred = Open(Alias(file), password);
    Passwords passwords;
    const auto groups = TKeyMgmt::GetAllUserFromSafeKeyFile(&owner, cred.File());
    for (const std::string& group : groups.value()) {
        const auto entries = TKeyMgmt::GetAllApplicationsFromSafeKeyFile(&owner, cred, group);
        for (const TLSSingleSignOnStatus& entry : entries.value())
            passwords[group + '/' + entry.szDisplayName] =
                TKeyMgmt::ZEZGetLogonSafe(&owner, cred, entry).value().account.szPassword;
    }
    return passwords;
}

void SafeFixture::ChangeElsewhere(const fs::path& file, const std::function<void(const TQEXSafeCred&)>& change)
{
    change(Open(Alias(file)));
}

bool SafeFixture::Put(const TQEXSafeCred& cred, std::string_view path, std::string_view password)
{
    const std::vector<std::string> names = Split(path, '/');
    SafeEntry entry;
    entry.status = TKeyMgmt::NewSafeStatus(&owner, names.at(0), names.at(1)).value();
    const auto before = TKeyMgmt::ZEZGetLogonSafe(&owner, cred, entry.status);
    entry = before.value_or(entry);
    CopyText(entry.account.szPassword, password);
    return before ? TKeyMgmt::ZEZSetLogonSafe(&owner, cred, *before, entry)
                  : TKeyMgmt::ZEZAddSafeApplication(&owner, cred, entry);
}

void SafeFixture::EnterPassword(User& me, std::string_view password)
{
    me.Await("GUIDlgPassword");
    me.Enter("edtPassword", password);
    me.Press("btnOk");
}

void SafeFixture::EnterNewPassword(User& me, std::string_view password)
{
    me.Enter("edtPassword1", password);
    me.Enter("edtPassword2", password);
    me.Press("btnOk");
}

} // namespace tests
