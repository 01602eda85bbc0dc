#include "runtime/certificates/x509.h"
#include "runtime/tokens/token_file.h"
#include "suite/logon_accounts.h"
#include "suite/scope.h"
#include "suite/sealed.h"
#include "suite/texts/cards.h"

// A certificate card holds "<name>.crt" and, sealed with the token's secret, "<name>.key" for each certificate.

namespace suite {
namespace {

constexpr char kCertificateExtension[] = ".crt";
constexpr char kKeyExtension[] = ".key";
constexpr std::size_t kLargestFile = 1 << 20;

/// Empty unless the card holds the certificate's own private key.
std::optional<Certificate> ReadCertificate(TLSOwner* owner, const fs::path& path, const Secret& cardPassword)
{
    const auto der = TLSFile::ReadFile(owner, path, kLargestFile);
    const auto sealed = TLSFile::ReadFile(owner, fs::path(path).replace_extension(kKeyExtension), kLargestFile);
    auto key = der && sealed ? Unseal(owner, {.bytes = cardPassword}, sealed->View()) : std::nullopt;
    auto certificate = key ? Certificate::Decode(der->View(), std::move(*key)) : std::nullopt;
    const auto privateKey = certificate ? runtime::PrivateKeyOf(owner, *certificate) : nullptr;
    if (privateKey && X509_check_private_key(runtime::X509Of(*certificate).get(), privateKey.get()) == 1)
        return certificate;
    return std::nullopt;
}

} // namespace

bool PutCertificateOnCard(TLSOwner* owner, const fs::path& folder, const Certificate& certificate)
{
    if (!certificate.IsPVKCert())
        return Fail(owner, Format(XLS_ERR_CERTIFICATE_WITHOUT_KEY, certificate.Subject()));
    const auto token = runtime::TokenFile::Read(owner, folder);
    const auto sealed = token ? Seal(owner, {.bytes = token->secret}, certificate.PrivateKey().View()) : std::nullopt;
    const fs::path name = folder / ToHex(HashDataHex(certificate.Encoded()));
    return sealed && TLSFile::WriteFile(owner, name.native() + kKeyExtension, *sealed) &&
           SaveCertContextToFile(owner, certificate, name.native() + kCertificateExtension);
}

bool CardCertificates::AddCertsFromCSP(const TLSSCard& card)
{
    const auto read = card.GetSCardPassword();
    const auto store = read ? OpenCertDatabase(m_owner, {}) : std::nullopt;
    if (!store)
        return false;

    m_all.clear();
    std::error_code ignored;
    for (const fs::path& path : fs::directory_iterator(card.Current()->folder, ignored))
        if (TLSTools::IsExtension(path, kCertificateExtension))
            if (auto certificate = ReadCertificate(m_owner, path, read->password))
                m_all.push_back(std::move(*certificate));
    std::ranges::sort(m_all, std::greater(), &Certificate::ValidTo);
    if (m_all.empty())
        return Fail(m_owner, XLS_ERR_NO_CARD_CERTIFICATE);

    for (const Certificate& certificate : m_all) {
        const auto known = std::ranges::find(store->certificates, certificate);
        if (known == store->certificates.end() || !known->IsPVKCert())
            m_lent.push_back(certificate);
        if (known != store->certificates.end() && !known->IsPVKCert())
            m_knownWithoutKey.push_back(*known);
    }
    return AddCertToStore(m_owner, {}, m_all);
}

CardCertificates::~CardCertificates()
{
    const Finally keepError([this, error = m_owner->errHandler.Get()] { m_owner->errHandler.Set(error); });
    for (const Certificate& certificate : m_lent)
        RmvCertFromStore(m_owner, {}, certificate.Identity());
    if (!m_knownWithoutKey.empty())
        AddCertToStore(m_owner, {}, m_knownWithoutKey);
}

bool TKorvexTools::DoExecuteAddSysCerts(TLSOwner* owner, const Certificate& certificate)
{
    return AddCertToStore(owner, MachineStore("MY"), {*Certificate::Decode(certificate.Encoded())});
}

} // namespace suite
