#include "logon/account_files.h"

#include "suite/logon.h"
#include "suite/removal.h"
#include "suite/scope.h"
#include "suite/settings/logon.h"
#include "suite/texts/common.h"

namespace QEXPGUI {
namespace {

/// Beside the key file or, where that cannot be written, as on a CD, in the first folder that can.
fs::path AccountFileOf(TLSOwner* owner, const fs::path& keyFile)
{
    const fs::path name = keyFile.filename().replace_extension(kAccountFileExtension);
    for (const fs::path& folder : {keyFile.parent_path(), TKorvexReg::ZEZGetKorvexAccountsPath(owner)})
        if (!TLSTools::IsWriteProtected(folder / name))
            return folder / name;
    const fs::path spare = TLSFile::GetTmpPth() / "zezTolmar" / "DATA" / "LOGON";
    TLSFile::CreateDir(owner, spare);
    return spare / name;
}

} // namespace

AccountFiles::AccountFiles(const LogonSession& session, fs::path keyFile)
    : m_session(session), m_keyFile(std::move(keyFile)), m_accountFile(AccountFileOf(m_owner, m_keyFile))
{
}

AccountFiles::~AccountFiles()
{
    const Finally keepError([this, error = m_owner->errHandler.Get()] { m_owner->errHandler.Set(error); });
    if (m_accountFileIsCopy && TLSFile::FileExists(m_accountFile))
        TLSFile::RmvFile(m_owner, m_accountFile, m_session.settings.wipeLevel);
}

std::optional<AccountChoice::Accounts> AccountFiles::Open()
{
    if (!TLSFile::DirExist(m_keyFile.parent_path())) {
        FailSystem(m_owner, m_keyFile.parent_path().native(), ENOENT);
        AddDefError(m_owner, XLS_ERR_DEVICE_NOT_ONLINE);
        return std::nullopt;
    }
    if (!TKeyMgmt::ConvertLogonKeyFileFromVer100ToVer200(m_owner, m_keyFile))
        return std::nullopt;
    auto accounts = TKeyMgmt::LogonLoadAccountsFromKeyFile(m_owner, m_keyFile);
    m_accountFileIsCopy = accounts && !accounts->empty();
    return accounts;
}

bool AccountFiles::IsCardLocked() const
{
    return TKeyMgmt::IsLogonLockedFile(m_owner, m_keyFile) &&
           (Read(m_owner, kSyncClientToServer) || !TKeyMgmt::UnlockLogonFile(m_owner, m_keyFile));
}

void AccountFiles::RemoveRemovalMarkers() const
{
    const fs::path shared = TKorvexReg::ZEZGetKorvexAccountsPath(m_owner);
    for (const fs::path& folder : {m_keyFile.parent_path(), shared})
        if (const fs::path marker = folder / (m_keyFile.filename().native() + ".removed"); TLSFile::FileExists(marker))
            TLSFile::RmvFile(m_owner, marker);
}

std::optional<int> AccountFiles::Store(const TLSGinaAccount& account, const AccountKey& key, const LogonEntry& entry)
{
    RemoveRemovalMarkers();
    m_accountFileIsCopy = true;
    return m_session.Busy([&] {
        return TKeyMgmt::EncryptLogonAccount(m_owner, account, key, m_accountFile)
                   ? TKeyMgmt::LogonAddEncFileToEncData(m_owner, m_keyFile, m_accountFile, entry)
                   : std::nullopt;
    });
}

std::optional<Wiped<TLSGinaAccount>> AccountFiles::Load(int accountNo, const AccountKey& key)
{
    return m_session.Busy([&] {
        return TKeyMgmt::LogonMoveEncDataToEncFile(m_owner, m_keyFile, m_accountFile, accountNo)
                   ? TKeyMgmt::DecryptLogonAccount(m_owner, m_accountFile, key)
                   : std::nullopt;
    });
}

} // namespace QEXPGUI
