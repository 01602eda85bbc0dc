/*
 * Turns DER certificates into the suite's Certificate values and back into OpenSSL objects for
 * signing and verifying. Decode reads the displayed fields once, without the public key; X509Of
 * and PrivateKeyOf decode again in full when an operation needs the real objects. The SHA-256
 * fingerprint of the DER bytes ties the rest together, as references and info records carry it as
 * their identity. Info records also hold a handle into a list shared by the whole process and
 * guarded by a mutex.
 */
#include "x509.h"

#include "suite/clock.h"
#include "suite/texts/certificates.h"

#include <openssl/err.h>
#include <openssl/provider.h>
#include <openssl/sha.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <mutex>

namespace runtime {

void FreeX509Stack(STACK_OF(X509) * stack)
{
    // Frees the certificates as well as the stack. As a function with one parameter it can serve
    // as the deleter of X509StackPtr.
    sk_X509_pop_free(stack, X509_free);
}

bool FailOpenSsl(TLSOwner* owner, std::string_view what)
{
    // Takes the oldest queued error, usually the root cause, and must do so before the queue is
    // cleared. With an empty queue the reason is null and `what` stands alone.
    const char* reason = ERR_reason_error_string(ERR_peek_error());
    ERR_clear_error();
    return Fail(owner, reason ? Format("%s (%s)", what, reason) : std::string(what));
}

BioPtr ReadingBio(std::string_view bytes)
{
    // BIO_new_mem_buf takes an int and treats a negative length as "measure the string", so a
    // larger size must not reach the cast.
    if (bytes.size() > std::numeric_limits<int>::max())
        throw std::length_error("The data is too large.");
    // An empty view may hold a null pointer, which BIO_new_mem_buf rejects; "" gives it a valid
    // address for zero bytes.
    BioPtr bio(BIO_new_mem_buf(bytes.empty() ? "" : bytes.data(), static_cast<int>(bytes.size())));
    return bio ? std::move(bio) : throw std::bad_alloc();
}

BioPtr CollectingBio()
{
    BioPtr bio(BIO_new(BIO_s_secmem()));
    return bio ? std::move(bio) : throw std::bad_alloc();
}

// The view points into the BIO's own buffer, so it ends with the next write or when the BIO is
// freed.
std::string_view BytesOf(const BioPtr& collected)
{
    char* bytes = nullptr;
    const long size = BIO_get_mem_data(collected.get(), &bytes);
    return {bytes, static_cast<std::size_t>(size)};
}

X509Ptr X509Of(const Certificate& certificate)
{
    // Unlike Decode this uses the default library context, so the public key is available for
    // signing.
    auto x509 = FromDer<X509Ptr>(d2i_X509, certificate.Encoded());
    return x509 ? std::move(x509) : throw std::bad_alloc(); // It has been decoded before.
}

KeyPtr PrivateKeyOf(TLSOwner* owner, const Certificate& certificate)
{
    // A missing key and one that cannot be decoded both end as null and get the same message; only
    // the second can add a reason from OpenSSL.
    auto key = certificate.IsPVKCert() ? FromDer<KeyPtr>(d2i_AutoPrivateKey, certificate.PrivateKey().View()) : nullptr;
    if (!key)
        FailOpenSsl(owner, Format(XLS_ERR_PRIVATE_KEY_NOT_AVAILABLE, certificate.Subject()));
    return key;
}

std::optional<Certificate> CertificateOf(const X509* x509, const EVP_PKEY* privateKey)
{
    Secret key;
    if (privateKey) {
        const Owned<PKCS8_PRIV_KEY_INFO, PKCS8_PRIV_KEY_INFO_free> pkcs8(EVP_PKEY2PKCS8(privateKey));
        // A key that cannot be converted fails the whole call, so the caller does not get a
        // certificate that has silently lost its key.
        if (!pkcs8)
            return std::nullopt;
        key = ToDer(i2d_PKCS8_PRIV_KEY_INFO, pkcs8.get());
    }
    return Certificate::Decode(ToDer(i2d_X509, x509).View(), std::move(key));
}

} // namespace runtime

namespace suite {
namespace {

using namespace runtime;

constexpr DWORD kSha256Identity = 1;
// 1,048,576 bytes, this size included.
constexpr std::size_t kLargestCertificate = 1 << 20;

/// Decodes all but the public key. That key is nine tenths of the work, and a listing has no use for it; OpenSSL skips
/// it in a library context that knows no algorithm.
X509Ptr DecodeWithoutKey(std::string_view der)
{
    // Created on first use and kept for the life of the process. Loading the "null" provider
    // matters: without an explicit provider OpenSSL would load its default one on demand, and the
    // keys would be decoded after all.
    static OSSL_LIB_CTX* const bare = [] {
        OSSL_LIB_CTX* context = OSSL_LIB_CTX_new();
        OSSL_PROVIDER_load(context, "null");
        return context;
    }();
    const auto* begin = reinterpret_cast<const unsigned char*>(der.data());
    const unsigned char* next = begin;
    X509Ptr x509(reinterpret_cast<X509*>(
        ASN1_item_d2i_ex(nullptr, &next, static_cast<long>(der.size()), ASN1_ITEM_rptr(X509), bare, nullptr)));
    // Errors from the skipped key or a failed decode would otherwise appear as the reason for a
    // later, unrelated failure.
    ERR_clear_error();
    // Bytes after the certificate make it invalid, so one certificate cannot have several
    // fingerprints through added data.
    return next == begin + der.size() ? std::move(x509) : nullptr;
}

/// Names are shown and logged, and anybody can put anything into one.
std::string Printable(const ASN1_STRING* text)
{
    unsigned char* utf8 = nullptr;
    const int size = ASN1_STRING_to_UTF8(&utf8, text);
    // On failure the size is negative and the pointer still null; max makes that an empty range
    // and so an empty name.
    std::string result(reinterpret_cast<char*>(utf8), reinterpret_cast<char*>(utf8) + std::max(size, 0));
    OPENSSL_free(utf8);
    std::ranges::replace_if(
        result,
        [](const char& c) {
            return HasControlCharacter({&c, 1});
        },
        ' ');
    // Leaves room for the terminating zero, so the name fits szSubject in a TCertInfoRec.
    return std::string(Truncated(result, sizeof TCertInfoRec::szSubject - 1));
}

/// The first of these parts that the name has.
std::string PartOf(const X509_NAME* name, std::initializer_list<int> parts)
{
    for (const int part : parts)
        if (const int index = X509_NAME_get_index_by_NID(name, part, -1); index >= 0)
            return Printable(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index)));
    return {};
}

std::string DisplayName(const X509_NAME* name)
{
    // The order is the preference: a name with an organizational unit and an organization but no
    // common name shows the unit.
    return PartOf(name, {NID_commonName, NID_organizationalUnitName, NID_organizationName, NID_pkcs9_emailAddress});
}

std::string_view BytesOf(const ASN1_STRING* string)
{
    return {reinterpret_cast<const char*>(ASN1_STRING_get0_data(string)),
            static_cast<std::size_t>(ASN1_STRING_length(string))};
}

std::int64_t SecondsOf(const ASN1_TIME* time)
{
    std::tm utc{};
    // The fields are UTC, so timegm is needed; mktime would shift them by the local zone. A time
    // that cannot be read becomes 0, the start of 1970.
    return ASN1_TIME_to_tm(time, &utc) ? timegm(&utc) : 0;
}

bool ServesOnlyForSignatures(const X509* x509)
{
    ASN1_OBJECT* algorithm = nullptr;
    // Reads only the algorithm's identifier, which is there even though the key itself was not
    // decoded.
    X509_PUBKEY_get0_param(&algorithm, nullptr, nullptr, nullptr, X509_get_X509_PUBKEY(x509));
    if (const int kind = OBJ_obj2nid(algorithm); kind != NID_rsaEncryption && kind != NID_X9_62_id_ecPublicKey)
        return true;

    constexpr int kKeyEncipherment = 2, kDataEncipherment = 3, kKeyAgreement = 4;
    const Owned<ASN1_BIT_STRING, ASN1_BIT_STRING_free> usage(
        static_cast<ASN1_BIT_STRING*>(X509_get_ext_d2i(x509, NID_key_usage, nullptr, nullptr)));
    // Without the extension the use is not restricted, so the result is false. A certificate with
    // only digitalSignature (bit 0) gives true; with keyEncipherment (bit 2) added, false.
    return usage && std::ranges::none_of(std::array{kKeyEncipherment, kDataEncipherment, kKeyAgreement},
                                         [&](int bit) { return ASN1_BIT_STRING_get_bit(usage.get(), bit); });
}

std::string Sha256(std::string_view bytes)
{
    std::string digest(SHA256_DIGEST_LENGTH, '\0');
    if (!SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                reinterpret_cast<unsigned char*>(digest.data())))
        throw std::runtime_error("SHA-256 is not available.");
    return digest;
}

/// The certificates that records point to, each once. A handle is a position, counted from 1.
struct Contexts {
    std::mutex mutex;
    Certificates certificates;
} g_contexts;

DWORD HandleOf(const Certificate& certificate)
{
    // Search and insertion share one lock, or two threads could add the same certificate twice.
    // Entries are never removed, so a handle stays good while the process runs.
    const std::scoped_lock lock(g_contexts.mutex);
    Certificates& known = g_contexts.certificates;
    const std::size_t index = std::ranges::find(known, certificate) - known.begin();
    // Decoded again from the DER alone, so the list holds no private keys and GetCertContext
    // returns certificates without one.
    if (index == known.size())
        known.push_back(Certificate::Decode(certificate.Encoded()).value());
    // The first certificate gets 1, which leaves 0 to mean "no handle".
    return static_cast<DWORD>(index + 1);
}

} // namespace

// The private key is stored as given; it is first decoded in PrivateKeyOf. The fields are copied
// out, so nothing refers to the OpenSSL object after the return.
std::optional<Certificate> Certificate::Decode(std::string_view der, Secret privateKey)
{
    const X509Ptr x509 = der.size() <= kLargestCertificate ? DecodeWithoutKey(der) : nullptr;
    if (!x509)
        return std::nullopt;
    const X509_NAME* subject = X509_get_subject_name(x509.get());
    return Certificate({.der = std::string(der),
                        .subject = DisplayName(subject),
                        .issuer = DisplayName(X509_get_issuer_name(x509.get())),
                        .email = PartOf(subject, {NID_pkcs9_emailAddress}),
                        .serial = ToHex(BytesOf(X509_get0_serialNumber(x509.get()))),
                        .fingerprint = Sha256(der),
                        .validFrom = SecondsOf(X509_get0_notBefore(x509.get())),
                        .validTo = SecondsOf(X509_get0_notAfter(x509.get())),
                        .signatureOnly = ServesOnlyForSignatures(x509.get()),
                        .privateKey = std::move(privateKey)});
}

CERT_LS_PINFO Certificate::Identity() const
{
    CERT_LS_PINFO identity;
    identity.bValid = true;
    identity.dwKind = kSha256Identity;
    // 32 for SHA-256. IdentityBytes uses this length to cut the same bytes back out of the block.
    identity.dwLength = static_cast<DWORD>(Fingerprint().size());
    std::ranges::copy(Fingerprint(), identity.byData);
    return identity;
}

bool Certificate::CheckCertTime() const
{
    const std::int64_t now = std::time(nullptr);
    // Both ends belong to the period. An end date that could not be read is 0, so such a
    // certificate counts as expired.
    return ValidFrom() <= now && now <= ValidTo();
}

TLSCryptCert Certificate::Reference(const TLSStore& store) const
{
    // The identity is what GetCertBySubject looks for first; the subject also names the
    // certificate in error messages.
    TLSCryptCert reference{.identity = Identity(), .store = store};
    CopyText(reference.szSubject, Subject());
    CopyText(reference.szDisplayName, Subject());
    return reference;
}

TCertInfoRec GetCertInfo(const Certificate& certificate)
{
    TCertInfoRec info{.hCertContext = HandleOf(certificate),
                      .identity = certificate.Identity(),
                      .ftValidFrom = FromUnixTime(certificate.ValidFrom()),
                      .ftValidTo = FromUnixTime(certificate.ValidTo())};
    CopyText(info.szIssuer, certificate.Issuer());
    CopyText(info.szSubject, certificate.Subject());
    CopyText(info.szSerial, certificate.Serial());
    CopyText(info.szEmail, certificate.Email());
    return info;
}

std::optional<Certificate> GetCertContext(const TCertInfoRec& info)
{
    const std::scoped_lock lock(g_contexts.mutex);
    if (info.hCertContext == 0 || info.hCertContext > g_contexts.certificates.size())
        return std::nullopt;
    // A record may come from another process, where the same handle meant another certificate.
    const Certificate& certificate = g_contexts.certificates[info.hCertContext - 1];
    // An identity that is not valid gives empty bytes and matches nothing. The result is a copy,
    // so it can be used after the lock is released.
    return IdentityBytes(info.identity) == certificate.Fingerprint() ? std::optional(certificate) : std::nullopt;
}

std::vector<TProviderList> GetCSPProvider()
{
    return {{.szName = "OpenSSL default provider", .bDefault = true}};
}

} // namespace suite
