#include "suite/machine.h"
#include "suite/texts/certificates.h"
#include "x509.h"

#include <openssl/pkcs12.h>
#include <openssl/x509v3.h>

namespace suite::TLSSec {

using namespace runtime;

namespace {

bool SetNames(TLSOwner* owner, X509* x509, const CertificateRequest& request)
{
    const std::pair<int, const std::string&> parts[] = {
        {NID_countryName, request.country},
        {NID_stateOrProvinceName, request.state},
        {NID_localityName, request.town},
        {NID_organizationName, request.organisation},
        {NID_organizationalUnitName, request.department},
        {NID_commonName, request.subject},
        {NID_pkcs9_emailAddress, request.email},
    };
    X509_NAME* name = X509_get_subject_name(x509);
    for (const auto& [part, text] : parts)
        if (!text.empty() &&
            !X509_NAME_add_entry_by_NID(name, part, MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(text.c_str()),
                                        -1, -1, 0))
            return FailOpenSsl(owner, Format(XLS_ERR_NOT_A_CERTIFICATE_PART, text, OBJ_nid2ln(part)));
    return X509_set_issuer_name(x509, name) || FailOpenSsl(owner, XLS_ERR_ISSUER_NOT_SET);
}

bool AddExtensions(X509* x509, const CertificateRequest& request)
{
    X509V3_CTX context;
    X509V3_set_ctx(&context, x509, x509, nullptr, nullptr, 0);
    const auto add = [&](int kind, const char* value) {
        const Owned<X509_EXTENSION, X509_EXTENSION_free> extension(X509V3_EXT_conf_nid(nullptr, &context, kind, value));
        return extension && X509_add_ext(x509, extension.get(), -1);
    };
    return add(NID_basic_constraints, "critical,CA:FALSE") && add(NID_subject_key_identifier, "hash") &&
           add(NID_key_usage, "critical,digitalSignature,nonRepudiation,keyEncipherment,dataEncipherment") &&
           (request.email.empty() || add(NID_subject_alt_name, "email:copy")) &&
           (request.url.empty() || add(NID_netscape_base_url, request.url.c_str()));
}

const EVP_MD* AlgorithmOf(Digest digest)
{
    return digest == Digest::Sha1 ? EVP_sha1() : digest == Digest::Sha512 ? EVP_sha512() : EVP_sha256();
}

bool FillAndSign(TLSOwner* owner, X509* x509, EVP_PKEY* key, const CertificateRequest& request)
{
    const bool filled = X509_set_version(x509, X509_VERSION_3) && X509_set_pubkey(x509, key) &&
                        ASN1_INTEGER_set_uint64(X509_get_serialNumber(x509), request.serial) &&
                        X509_gmtime_adj(X509_getm_notBefore(x509), 0) &&
                        X509_time_adj_ex(X509_getm_notAfter(x509), request.days, 0, nullptr) &&
                        AddExtensions(x509, request);
    if (!filled)
        return FailOpenSsl(owner, XLS_ERR_CERTIFICATE_NOT_BUILT);
    return X509_sign(x509, key, AlgorithmOf(request.digest)) > 0 ||
           FailOpenSsl(owner, Format(XLS_ERR_KEY_TOO_SHORT_FOR_DIGEST, request.keyBits));
}

} // namespace

std::optional<Certificate> CreateCertificate(TLSOwner* owner, const CertificateRequest& request)
{
    if (request.subject.empty() || request.days < 1) {
        Fail(owner, XLS_ERR_CERTIFICATE_OWNER_AND_VALIDITY);
        return std::nullopt;
    }
    const X509Ptr x509(X509_new());
    if (!x509 || !SetNames(owner, x509.get(), request))
        return std::nullopt;
    const KeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<std::size_t>(request.keyBits)));
    if (!key) {
        FailOpenSsl(owner, Format(XLS_ERR_KEY_NOT_MADE, request.keyBits));
        return std::nullopt;
    }
    return FillAndSign(owner, x509.get(), key.get(), request) ? CertificateOf(x509.get(), key.get()) : std::nullopt;
}

bool CreateAndSignPFXCert(TLSOwner* owner, const fs::path& file, const CertificateRequest& request,
                          const Secret& password)
{
    const auto certificate = CreateCertificate(owner, request);
    const KeyPtr key = certificate ? PrivateKeyOf(owner, *certificate) : nullptr;
    if (!key)
        return false;

    // PKCS#12 has no scrypt that other programs read; its iterations follow the machine's cost instead.
    const int iterations = 2 << Machine::Current().scryptCost;
    const Owned<PKCS12, PKCS12_free> pkcs12(PKCS12_create(password.CStr(), request.subject.c_str(), key.get(),
                                                          X509Of(*certificate).get(), nullptr, NID_aes_256_cbc,
                                                          NID_aes_256_cbc, iterations, iterations, 0));
    const Secret der = pkcs12 ? ToDer(i2d_PKCS12, pkcs12.get()) : Secret();
    return der.Empty() ? FailOpenSsl(owner, XLS_ERR_CERTIFICATE_NOT_PROTECTED)
                       : TLSFile::WriteFile(owner, file, der.View());
}

} // namespace suite::TLSSec
