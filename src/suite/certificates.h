#pragma once

#include "qexpgui/certificate_records.h"
#include "qexpgui/logon_records.h"
#include "suite/files.h"
#include "suite/registry.h"

// X.509 certificates, the stores that keep them and the registry lists that name them.
// The stores are the suite's own files: those of the system and of the browsers are never touched.

namespace suite {

/// A certificate, with its private key where its store has that. Cheap to copy; it needs no store to stay open.
class Certificate {
public:
    /// Empty unless `der` is exactly one certificate. `privateKey` is PKCS#8.
    static std::optional<Certificate> Decode(std::string_view der, Secret privateKey = {});

    const std::string& Encoded() const { return m_data->der; }
    const Secret& PrivateKey() const { return m_data->privateKey; }
    /// The name to show. Anybody can copy it: compare identities instead.
    const std::string& Subject() const { return m_data->subject; }
    const std::string& Issuer() const { return m_data->issuer; }
    const std::string& Email() const { return m_data->email; }
    /// In hexadecimal.
    const std::string& Serial() const { return m_data->serial; }
    /// The SHA-256 of the encoding.
    const std::string& Fingerprint() const { return m_data->fingerprint; }
    CERT_LS_PINFO Identity() const;
    // In seconds since 1970.
    std::int64_t ValidFrom() const { return m_data->validFrom; }
    std::int64_t ValidTo() const { return m_data->validTo; }

    bool IsPVKCert() const { return !PrivateKey().Empty(); }
    /// It serves only for signatures: nothing can be encrypted for it.
    bool IsSigCert() const { return m_data->signatureOnly; }
    /// Now lies within its validity period.
    bool CheckCertTime() const;

    /// The record that names this certificate in `store`.
    TLSCryptCert Reference(const TLSStore& store) const;

    bool operator==(const Certificate& other) const { return Fingerprint() == other.Fingerprint(); }

private:
    struct Data {
        std::string der, subject, issuer, email, serial, fingerprint;
        std::int64_t validFrom = 0, validTo = 0;
        bool signatureOnly = false;
        Secret privateKey;
    };

    explicit Certificate(Data data) : m_data(std::make_shared<const Data>(std::move(data))) {}

    std::shared_ptr<const Data> m_data;
};

using Certificates = std::vector<Certificate>;
using CertReferences = std::vector<TLSCryptCert>;

/// Describes a certificate. The record's context stays good for as long as the process runs, and holds no private key.
TCertInfoRec GetCertInfo(const Certificate& certificate);
/// The certificate behind a record of `GetCertInfo`; empty for any other record.
std::optional<Certificate> GetCertContext(const TCertInfoRec& info);

// ---- Stores

/// A store of the current user, such as "MY". The system user has stores of its own.
TLSStore SystemStore(std::string_view name);
/// A store of this computer. `name` may start with a server: "\\server\MY".
TLSStore MachineStore(std::string_view name);
/// Empty when the path is too long for the record.
std::optional<TLSStore> FileDatabase(const fs::path& path);

/// The names of the user's stores or, with a server, the full names of that computer's. Only this computer can be
/// reached: for any other the list is empty and the failure recorded.
std::vector<std::string> GetCertSystemStores(TLSOwner* owner, std::string_view server = {});
/// "MY" for "\\server\MY".
std::string ShortStoreName(std::string_view name);
/// Whether the small PKI's selection has this store of this server.
bool IsToShowInSmallPKI(TLSOwner* owner, std::string_view store, std::string_view server);
/// The store is there and can be read.
bool CertStoreExist(TLSOwner* owner, const TLSStore& store);
/// Fails where a file exists already.
bool CreateFileCertDatabase(TLSOwner* owner, const fs::path& path);

namespace TLSTools {
/// A server's name with its two leading backslashes and nothing behind it.
std::string PrepareUNCName(std::string_view server);
/// In any case and any form; "localhost" is this computer.
bool IsSameServer(std::string_view first, std::string_view second);
} // namespace TLSTools

/// What a store held when it was opened.
struct TCertDatabaseRec {
    Certificates certificates;
    std::vector<std::string> revocationLists; ///< DER.

    /// Finds by identity. A reference without one finds a certificate only when no other has its subject.
    std::optional<Certificate> GetCertBySubject(const TLSCryptCert& reference) const;
};

std::optional<TCertDatabaseRec> OpenCertDatabase(TLSOwner* owner, const TLSStore& store);
/// Looks a reference up in its own store.
std::optional<Certificate> FindCertificate(TLSOwner* owner, const TLSCryptCert& reference);
/// All of them, opening each store once; empty when one is missing.
std::optional<Certificates> FindCertificates(TLSOwner* owner, std::span<const TLSCryptCert> references);
/// The same, but goes on: a missing certificate leaves a gap and no error.
std::vector<std::optional<Certificate>> LookUpCertificates(TLSOwner* owner, std::span<const TLSCryptCert> references);

/// Adds them with their private keys. A certificate that is there already keeps the key it has.
bool AddCertToStore(TLSOwner* owner, const TLSStore& store, const Certificates& certificates);
/// Removes the certificate with this identity, and its private key.
bool RmvCertFromStore(TLSOwner* owner, const TLSStore& store, const CERT_LS_PINFO& identity);
/// Copies a certificate with its private key. A move removes the source only when the target is on the disk.
bool CopyCertContext(TLSOwner* owner, const TLSCryptCert& source, const TLSStore& target, bool move);

// ---- Revocation

enum class Revocation { Good, Revoked, Unknown };

/// The revocation lists of the user's and this computer's stores, read once.
class RevocationLists {
public:
    RevocationLists();
    ~RevocationLists();

    /// Good needs a current list signed by the certificate's issuer; without one the status is unknown.
    Revocation VerifyRevocationCert(const Certificate& certificate) const;

private:
    struct List;
    std::vector<List> m_lists;
};

/// "Valid", "Blocked" or "Unknown".
const char* GetCertStatus(Revocation status);

// ---- Files

/// Writes the certificate, never its key, as DER.
bool SaveCertContextToFile(TLSOwner* owner, const Certificate& certificate, const fs::path& path,
                           Existing existing = Existing::Replace);
/// The subject as one harmless file name, without an extension.
std::string CertificateFileName(std::string_view subject);
/// Saves under the subject's name, with a number added where that is taken.
std::optional<fs::path> SaveCertInFolder(TLSOwner* owner, const Certificate& certificate, const fs::path& folder,
                                         std::string_view extension);

/// Certificates written for other programs. Those read them whenever they like, so a window keeps one of these, and
/// the files stay until it goes.
class TemporaryCertificates {
public:
    explicit TemporaryCertificates(TLSOwner* owner) : m_owner(owner) {}
    TemporaryCertificates(const TemporaryCertificates&) = delete;
    TemporaryCertificates& operator=(const TemporaryCertificates&) = delete;
    ~TemporaryCertificates();

    std::optional<fs::path> Save(const Certificate& certificate);
    /// Shows the certificate in the desktop's viewer.
    bool Open(const Certificate& certificate);

private:
    TLSOwner* m_owner;
    std::vector<fs::path> m_files;
};

namespace TShellAPI {
/// The shell's verb "add": imports certificates (DER, PEM, PKCS#7), revocation lists or a PKCS#12 file, for which it
/// asks the password unless `password` opens it. A file that cannot be read whole changes no store.
bool ShellAdd(TLSOwner* owner, const fs::path& file, const Secret& password = {});
} // namespace TShellAPI

namespace TLSSec {

enum class Digest : DWORD { Sha1 = 3, Sha256 = 4, Sha512 = 5 };

/// Empty names are left out.
struct CertificateRequest {
    std::string subject, country, state, town, organisation, department, email;
    std::string url;
    int keyBits = 2048;
    DWORD serial = 1;
    int days = 730;
    Digest digest = Digest::Sha256;
};

/// A self-signed RSA certificate for encryption and signatures, with its key.
std::optional<Certificate> CreateCertificate(TLSOwner* owner, const CertificateRequest& request);
/// Creates one and writes it, with its key, as PKCS#12.
bool CreateAndSignPFXCert(TLSOwner* owner, const fs::path& file, const CertificateRequest& request,
                          const Secret& password);

} // namespace TLSSec

// ---- Signatures: CMS signed data in DER

struct VerifiedData {
    Secret content;
    Certificates signers; ///< Their signatures hold. Whether they deserve trust is the caller's question.
};

/// The message holds the content and the signers' certificates. All signers need their private keys.
std::optional<std::string> CertSignData(TLSOwner* owner, const Certificates& signers, std::string_view content,
                                        std::string_view digestOid);
std::optional<VerifiedData> CertVerifyData(TLSOwner* owner, std::string_view message);
/// A cipher that OpenSSL lacks is refused.
std::optional<std::string> CertEncryptData(TLSOwner* owner, const Certificates& recipients, std::string_view content,
                                           std::string_view cipherOid);
/// The user's certificates that have a private key, expired or not: old data must stay readable.
Certificates KeysOfTheUser(TLSOwner* owner);
std::optional<Secret> CertDecryptData(TLSOwner* owner, const Certificate& recipient, std::string_view message);

std::vector<TProviderList> GetCSPProvider();

// ---- Lists in the user's registry

namespace CertList {
inline constexpr char kOnline[] = "CERTIFICATES\\LDAP";
inline constexpr char kBackup[] = "CERTIFICATES\\BACKUP";
inline constexpr char kKeySafe[] = "CERTIFICATES\\KEYSAFE";
inline constexpr char kAssistant[] = "CRYPT";
// These have one list below them for each drive, box or user: see `Of`.
inline constexpr char kDataDrive[] = "CERTIFICATES\\SHAREDDRIVE";
inline constexpr char kPartitionDrive[] = "CERTIFICATES\\CRYPTDRIVE";
inline constexpr char kQuarvel[] = "CERTIFICATES\\QUARVEL";
inline constexpr char kOwn[] = "CERTIFICATES\\OWN";
inline constexpr char kSignature[] = "CERTIFICATES\\SIGNATURE";

inline std::string Of(std::string_view lists, std::string_view name)
{
    return Format("%s\\%s", lists, name);
}
} // namespace CertList

/// What a default certificate database is registered for.
enum class DatabaseUse { Recipients = 1, Own = 2 };

namespace TKorvexReg {

/// By identity; where one of them has none, by subject and store name. An empty record matches nothing.
bool ZEZIsSameCert(const TLSCryptCert& first, const TLSCryptCert& second);
bool ZEZIsSameStore(const TLSStore& first, const TLSStore& second);

CertReferences ZEZGetCert(TLSOwner* owner, std::string_view key);
/// Replaces the whole list.
bool ZEZSetCert(TLSOwner* owner, std::string_view key, std::span<const TLSCryptCert> certificates);
/// A certificate is listed only once.
bool ZEZAddCert(TLSOwner* owner, std::string_view key, std::span<const TLSCryptCert> certificates);
bool ZEZRmvCert(TLSOwner* owner, std::string_view key, std::span<const TLSCryptCert> certificates);

// The user's own certificates as they are registered. None of these asks the user.
std::optional<TLSCryptCert> ZEZGetRegUsrEncCrt(TLSOwner* owner);
std::optional<TLSCryptCert> ZEZGetRegUsrSgnCrt(TLSOwner* owner);
/// The encryption certificate, else the signature certificate.
std::optional<TLSCryptCert> ZEZGetRegUsrOwnCrt(TLSOwner* owner);
bool ZEZSetRegUsrEncCrt(TLSOwner* owner, const TLSCryptCert& certificate);
bool ZEZSetRegUsrSgnCrt(TLSOwner* owner, const TLSCryptCert& certificate);
/// It is the own encryption certificate.
bool ZEZIsOwnCert(TLSOwner* owner, const TLSCryptCert& certificate);

/// Where none is registered, "MY" is registered and returned.
TLSStore ZEZGetRegDatCrt(TLSOwner* owner, DatabaseUse use);
bool ZEZSetRegDatCrt(TLSOwner* owner, DatabaseUse use, const TLSStore& store);

} // namespace TKorvexReg

// ---- The user's own certificates

struct OwnCertificates {
    TLSCryptCert encryption;
    TLSCryptCert signature;
};

namespace TKeyMgmt {

/// Where no encryption certificate is registered, the certificate manager lets the user choose or make one; leaving
/// without one is recorded as a cancel. It is also registered for signatures where no other is.
std::optional<OwnCertificates> DoGetOwnCert(TLSOwner* owner);

/// Opens the full certificate manager.
bool DoCertMgr(TLSOwner* owner, bool* pbAbort = nullptr);
/// Only the system user can: there is no way to become it here.
bool DoCertMgrAsSystem(TLSOwner* owner);

/// Adds a certificate file of the suite's root folder to the "ROOT" store of the user or of this computer.
bool ZEZAddRootCertificate(TLSOwner* owner, std::string_view fileName, Hive hive);

} // namespace TKeyMgmt

} // namespace suite
