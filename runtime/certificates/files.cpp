#include "store_file.h"
#include "suite/machine.h"

#include "suite/loader.h"
#include "suite/programs.h"
#include "suite/scope.h"
#include "suite/texts/certificates.h"
#include "suite/texts/common.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509v3.h>

#include <algorithm>

namespace suite {

using namespace runtime;

namespace {

constexpr std::size_t kLargestImport = 16 << 20;

using Pkcs7Ptr = Owned<PKCS7, PKCS7_free>;
using Pkcs12Ptr = Owned<PKCS12, PKCS12_free>;

bool Append(Certificates& certificates, const X509* x509, const EVP_PKEY* key = nullptr)
{
    const auto certificate = CertificateOf(x509, key);
    if (certificate)
        certificates.push_back(*certificate);
    return certificate.has_value();
}

bool AppendAll(Certificates& certificates, const STACK_OF(X509) * stack)
{
    for (int index = 0; index < sk_X509_num(stack); ++index)
        if (!Append(certificates, sk_X509_value(stack, index)))
            return false;
    return true;
}

std::optional<Secret> AskPassword(TLSOwner* owner, const fs::path& file)
{
    Secret buffer;
    buffer.Resize(256);
    bool abort = false;
    const std::string name = file.filename();
    // The dialog names the file itself.
    if (TKorvexDyn::DYN_DoInputPassword(owner, buffer.Data(), buffer.Size() + 1, &abort, name.c_str(), nullptr, nullptr,
                                        false) &&
        !abort)
        return Secret(buffer.CStr());
    if (abort)
        FailCancelled(owner);
    return std::nullopt;
}

std::optional<TCertDatabaseRec> OpenPkcs12(PKCS12* pkcs12, const Secret& password)
{
    EVP_PKEY* rawKey = nullptr;
    X509* rawX509 = nullptr;
    STACK_OF(X509)* rawChain = nullptr;
    ERR_clear_error();
    if (!PKCS12_parse(pkcs12, password.CStr(), &rawKey, &rawX509, &rawChain))
        return std::nullopt;
    const KeyPtr key(rawKey);
    const X509Ptr x509(rawX509);
    const X509StackPtr chain(rawChain);

    TCertDatabaseRec content;
    const bool whole =
        (!x509 || Append(content.certificates, x509.get(), key.get())) && AppendAll(content.certificates, chain.get());
    return whole && !content.certificates.empty() ? std::optional(content) : std::nullopt;
}

std::optional<TCertDatabaseRec> ReadPkcs12(TLSOwner* owner, PKCS12* pkcs12, const fs::path& file, const Secret& known)
{
    if (auto unprotected = OpenPkcs12(pkcs12, {}))
        return unprotected;
    if (auto opened = known.Empty() ? std::nullopt : OpenPkcs12(pkcs12, known))
        return opened;
    const auto password = AskPassword(owner, file);
    if (!password)
        return std::nullopt;
    auto content = OpenPkcs12(pkcs12, *password);
    if (!content && ERR_GET_REASON(ERR_peek_last_error()) == PKCS12_R_MAC_VERIFY_FAILURE)
        Fail(owner, Format(XLS_ERR_FILE_PASSWORD_WRONG, file.native()));
    else if (!content)
        FailOpenSsl(owner, Format(XLS_ERR_NO_CERTIFICATE_IN_FILE, file.native()));
    return content;
}

std::optional<TCertDatabaseRec> ParseUnprotected(std::string_view bytes)
{
    if (const auto certificate = Certificate::Decode(bytes))
        return TCertDatabaseRec{{*certificate}};
    if (FromDer<CrlPtr>(d2i_X509_CRL, bytes))
        return TCertDatabaseRec{{}, {std::string(bytes)}};

    auto bundle = FromDer<Pkcs7Ptr>(d2i_PKCS7, bytes);
    if (!bundle && bytes.starts_with("-----BEGIN PKCS7"))
        bundle.reset(PEM_read_bio_PKCS7(ReadingBio(bytes).get(), nullptr, nullptr, const_cast<char*>("")));
    if (!bundle)
        return ParsePem(bytes);
    TCertDatabaseRec content;
    const bool whole =
        PKCS7_type_is_signed(bundle.get()) && bundle->d.sign && AppendAll(content.certificates, bundle->d.sign->cert);
    return whole ? std::optional(content) : std::nullopt;
}

/// What a store takes on trust must be checked on the way in.
bool IsSound(TLSOwner* owner, const TCertDatabaseRec& content)
{
    const auto isUsable = [owner](const Certificate& certificate) {
        const X509Ptr x509 = X509Of(certificate);
        const KeyPtr key = certificate.IsPVKCert() ? PrivateKeyOf(owner, certificate) : nullptr;
        return X509_get0_pubkey(x509.get()) &&
               (!certificate.IsPVKCert() || (key && X509_check_private_key(x509.get(), key.get())));
    };
    const auto isList = [](const std::string& der) { return FromDer<CrlPtr>(d2i_X509_CRL, der) != nullptr; };
    return !(content.certificates.empty() && content.revocationLists.empty()) &&
           std::ranges::all_of(content.certificates, isUsable) && std::ranges::all_of(content.revocationLists, isList);
}

std::optional<TCertDatabaseRec> ReadCertificateFile(TLSOwner* owner, const fs::path& file, const Secret& password = {})
{
    const Finally forgetErrors(ERR_clear_error);
    const auto bytes = TLSFile::ReadFile(owner, file, kLargestImport);
    if (!bytes)
        return std::nullopt;
    if (const auto pkcs12 = FromDer<Pkcs12Ptr>(d2i_PKCS12, bytes->View()))
        return ReadPkcs12(owner, pkcs12.get(), file, password);
    if (auto content = ParseUnprotected(bytes->View()); content && IsSound(owner, *content))
        return content;
    Fail(owner, Format(XLS_ERR_NOT_A_CERTIFICATE_FILE, file.native()));
    return std::nullopt;
}

/// Authorities go to "ROOT" and "CA", people to "MY". Many a person's self-made certificate calls itself an authority,
/// so a lone one is believed only when it also claims the right to sign certificates.
std::string_view StoreFor(const Certificate& certificate, bool isAlone)
{
    const X509Ptr x509 = X509Of(certificate);
    const auto flags = X509_get_extension_flags(x509.get());
    if (certificate.IsPVKCert() || !X509_check_ca(x509.get()) || (isAlone && !(flags & EXFLAG_KUSAGE)))
        return "MY";
    return flags & EXFLAG_SI ? "ROOT" : "CA";
}

} // namespace

bool TShellAPI::ShellAdd(TLSOwner* owner, const fs::path& file, const Secret& password)
{
    const auto content = ReadCertificateFile(owner, file, password);
    if (!content)
        return false;
    std::map<std::string_view, TCertDatabaseRec> byStore;
    for (const Certificate& certificate : content->certificates)
        byStore[StoreFor(certificate, content->certificates.size() == 1)].certificates.push_back(certificate);
    if (!content->revocationLists.empty())
        byStore["CA"].revocationLists = content->revocationLists;
    return std::ranges::all_of(
        byStore, [owner](const auto& entry) { return MergeIntoStore(owner, SystemStore(entry.first), entry.second); });
}

bool TKeyMgmt::ZEZAddRootCertificate(TLSOwner* owner, std::string_view fileName, Hive hive)
{
    const auto content = ReadCertificateFile(owner, TKorvexReg::ZEZGetKorvexRootPath() / fileName);
    return content &&
           MergeIntoStore(owner, hive == Hive::Machine ? MachineStore("ROOT") : SystemStore("ROOT"), *content);
}

bool SaveCertContextToFile(TLSOwner* owner, const Certificate& certificate, const fs::path& path, Existing existing)
{
    return TLSFile::WriteFile(owner, path, certificate.Encoded(), existing) ||
           AddDefError(owner, XLS_ERR_SAVE_CERTTOFILE_FAILED);
}

std::string CertificateFileName(std::string_view subject)
{
    constexpr std::size_t kLongest = 200; // Leaves room for a number and an extension.
    std::string name = TLSTools::RmvSonderzeichenInFileName(subject);
    name.erase(0, name.find_first_not_of(". "));
    return name.empty() ? "Certificate" : std::string(Truncated(name, kLongest));
}

std::optional<fs::path> SaveCertInFolder(TLSOwner* owner, const Certificate& certificate, const fs::path& folder,
                                         std::string_view extension)
{
    const std::string name = CertificateFileName(certificate.Subject());
    fs::path path = folder / Format("%s%s", name, extension);
    std::error_code ignored;
    for (int number = 2; fs::exists(fs::symlink_status(path, ignored)); ++number)
        path = folder / Format("%s (%d)%s", name, number, extension);
    return SaveCertContextToFile(owner, certificate, path, Existing::Keep) ? std::optional(path) : std::nullopt;
}

TemporaryCertificates::~TemporaryCertificates()
{
    std::error_code ignored;
    for (const fs::path& file : m_files)
        fs::remove(file, ignored);
}

std::optional<fs::path> TemporaryCertificates::Save(const Certificate& certificate)
{
    const fs::path folder = TLSFile::GetTmpPth() / "zez" / "exec";
    auto file =
        TLSFile::CreateDir(m_owner, folder) ? SaveCertInFolder(m_owner, certificate, folder, ".crt") : std::nullopt;
    if (file)
        m_files.push_back(*file);
    return file;
}

bool TemporaryCertificates::Open(const Certificate& certificate)
{
    const auto file = Save(certificate);
    return file && TShellAPI::ShellCmd(m_owner, file->native());
}

} // namespace suite
