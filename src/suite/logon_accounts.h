#pragma once

#include "qexpgui/logon_records.h"
#include "suite/cards.h"
#include "suite/certificates.h"

// Every token has one logon key file, "<FileID>.imk". It lists the token's accounts in the open, and keeps each
// account's record sealed. On its way in or out, the sealed record lies in the account file "<FileID>.img".

/// One account of a logon key file, as the administration shows it.
struct TLSLogonAccountProp {
    char szEncFile[256] = {};
    char szEncAlg[513] = {};
    char szUserName[65] = {};
    char szTokenAlias[65] = {};
    char szDomain[33] = {};
    char szOther932[4][256] = {};
    std::uint8_t byPadding1[4] = {};
    TLSGinaAccount account; ///< Decrypted, when the password was asked for.
    bool bOther2336[2] = {false, true};
    bool bShowPassword = false;
    bool bOther2339 = false;
    char szOther2340[257] = {};
    std::uint8_t byPadding2[3] = {};
    DWORD dwOther2600 = 57;
    DWORD dwSize = 2608;
};

static_assert(sizeof(TLSLogonAccountProp) == 2608 && offsetof(TLSLogonAccountProp, account) == 1960);

namespace suite {

inline constexpr std::size_t kFileIDLength = 48;
inline constexpr char kAccountFileExtension[] = ".img";

/// What seals an account: a token's password, or a certificate whose private key is in the user's store.
struct AccountKey {
    Secret password;
    std::optional<Certificate> certificate;
};

/// What a key file says about an account in the open.
struct LogonEntry {
    std::string user;
    std::string domain;
    std::string tokenAlias;
    std::string group; ///< In which the logon created this user.
    bool usesPrePassword = false;
};

/// False for a name that could mean anything but one file of a folder. A FileID may have been typed, or come from a
/// card.
bool IsLogonFileID(std::string_view fileID);

/// The 16 bytes of the MD5 digest. It makes names, and protects nothing.
std::string HashDataHex(std::string_view bytes);

namespace TKorvexReg {
/// A CD carries its own key file, and so does a USB stick unless the settings keep that on the computer.
fs::path ZEZGetKorvexAccountsPathByCardType(TLSOwner* owner, const Card& card);
} // namespace TKorvexReg

namespace TKeyMgmt {

/// The FileID of a card that brings its own.
std::string GetNtoFileID(const Card& card);

/// Those of the accounts folder and of the tokens that are plugged in.
std::vector<fs::path> LogonGetKeyFiles(TLSOwner* owner);

/// Account number n is element n - 1. A missing file has no accounts; a damaged one is a failure.
std::optional<std::vector<TLSPostLogon>> LogonLoadAccountsFromKeyFile(TLSOwner* owner, const fs::path& keyFile);
bool LogonAccountExist(TLSOwner* owner, const fs::path& keyFile, std::string_view user, std::string_view domain);

/// The pre-password is the PIN that an account may need beside its token. A cancel is recorded as one.
std::optional<Secret> AskForPrePassword(TLSOwner* owner, const std::string& user, bool bNew);

/// Seals `account` into `accountFile`, with the cipher that the settings name for logons.
bool EncryptLogonAccount(TLSOwner* owner, const TLSGinaAccount& account, const AccountKey& key,
                         const fs::path& accountFile);
/// The plain record never touches the disk.
std::optional<Wiped<TLSGinaAccount>> DecryptLogonAccount(TLSOwner* owner, const fs::path& accountFile,
                                                         const AccountKey& key);

/// Stores the account file in one atomic step, in the place of the same user's entry if there is one, and returns its
/// number. That becomes the last used account.
std::optional<int> LogonAddEncFileToEncData(TLSOwner* owner, const fs::path& keyFile, const fs::path& accountFile,
                                            const LogonEntry& entry);
/// Copies; the key file keeps the entry.
bool LogonMoveEncDataToEncFile(TLSOwner* owner, const fs::path& keyFile, const fs::path& accountFile, int accountNo);
bool RmvLogonAccountFromKeyFile(TLSOwner* owner, const fs::path& keyFile, std::string_view user,
                                std::string_view domain);
/// Wipes the key file or, with `lock`, only marks it as locked.
bool RmvLogonCard(TLSOwner* owner, const fs::path& keyFile, bool lock);

bool IsLogonLockedFile(TLSOwner* owner, const fs::path& keyFile);
bool UnlockLogonFile(TLSOwner* owner, const fs::path& keyFile);

// The getters record no error: a missing or unreadable file simply has no such value.

std::string GetLogonTokenAlias(const fs::path& keyFile);
/// 0 for none.
int GetLogonLastLogonAccount(const fs::path& keyFile);
/// The chooser's countdown in seconds.
int GetLogonTimeOutAccount(const fs::path& keyFile);
bool SetLogonTimeOutAccount(TLSOwner* owner, const fs::path& keyFile, int seconds);
bool IsNtoKeyFile(const fs::path& keyFile);
bool SetNtoKeyFile(TLSOwner* owner, const fs::path& keyFile);
bool UsesPrePassword(const fs::path& keyFile, std::string_view user, std::string_view domain);
/// The group in which the logon created this user. A key file that a token carries has no say in that.
std::optional<std::string> GetLogonUserCreatedByLogon(TLSOwner* owner, const fs::path& keyFile, std::string_view user,
                                                      std::string_view domain);
/// Notes who has logged on last.
bool DoLogonSetActiveUserInfosToKeyFile(TLSOwner* owner, const fs::path& keyFile, int accountNo);

/// The one user of a key file of version 100, whose account lies in the account file beside it.
std::optional<LogonEntry> DoLogonGetVer100InfosFromKeyFile(const fs::path& keyFile);
/// Takes that account in. A file of the present version is left alone.
bool ConvertLogonKeyFileFromVer100ToVer200(TLSOwner* owner, const fs::path& keyFile);

enum class Download { Nothing, Fetched, Withdrawn };

bool HasAccountServer(TLSOwner* owner);
/// Fetches a token's key file from the administration server, if there is one. A failure leaves the local file.
Download DownloadAccount(TLSOwner* owner, std::string_view fileID, int wipeLevel);
/// Starts the programs that a key file of the accounts folder names for this account.
void ZEZExecuteXMLJobs(TLSOwner* owner, const fs::path& keyFile, std::string_view user, std::string_view domain);

/// The account with a new password that the server has left for this computer.
std::optional<Wiped<TLSGinaAccount>> CheckAndGetVTRNewClientCred(TLSOwner* owner);
/// Where it is left. The file is removed once the key file has the new password.
fs::path GetVTRClientNewCredFile(TLSOwner* owner);
/// The same from the account's entry in its key file. It opens only for whoever has the former password.
std::optional<Wiped<TLSGinaAccount>> IsLogonNewAutoCredentials(TLSOwner* owner, const fs::path& keyFile,
                                                               const TLSGinaAccount& former);
/// Takes it out of the entry, and notes there for the server when it was taken.
bool UpdateLogonUserpass4VTRInKeyFile(TLSOwner* owner, const fs::path& keyFile, const TLSGinaAccount& account);

/// Fills the record of the account that its user name and domain name. `withPassword` needs the account's token.
bool LogonGetProperties(TLSOwner* owner, const fs::path& keyFile, TLSLogonAccountProp& properties, bool withPassword);
/// Stores the alias and, `withPassword`, `properties.account.szPassword`, which needs the account's token.
bool LogonSetProperties(TLSOwner* owner, const fs::path& keyFile, const TLSLogonAccountProp& properties,
                        bool withPassword);

} // namespace TKeyMgmt

// ---- Certificate cards

/// Stores a certificate and its private key on the token in `folder`.
bool PutCertificateOnCard(TLSOwner* owner, const fs::path& folder, const Certificate& certificate);

/// Lends the certificates of the current card, with their keys, to the user's store. It takes back what was not there
/// before, so that no key outlasts its card.
class CardCertificates {
public:
    explicit CardCertificates(TLSOwner* owner) : m_owner(owner) {}
    CardCertificates(const CardCertificates&) = delete;
    CardCertificates& operator=(const CardCertificates&) = delete;
    ~CardCertificates();

    bool AddCertsFromCSP(const TLSSCard& card);
    const Certificates& All() const { return m_all; }

private:
    TLSOwner* m_owner;
    Certificates m_all, m_lent;
    Certificates m_knownWithoutKey;
};

namespace TKorvexTools {
/// Makes one of the user's certificates known to the logon, without its key: that stays on the card.
bool DoExecuteAddSysCerts(TLSOwner* owner, const Certificate& certificate);
} // namespace TKorvexTools

} // namespace suite
