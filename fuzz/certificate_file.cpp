// An input is a file that the user imports into the stores: a certificate in DER or PEM, a PKCS#7 bundle, a PKCS#12
// file without a password, or a revocation list.

#include "runtime/certificates/x509.h"
#include "suite/certificates.h"
#include "suite/machine.h"
#include "support/target.h"

#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/pkcs7.h>
#include <openssl/x509v3.h>

namespace fuzz {
namespace {

using namespace runtime;

using Pkcs7Ptr = Owned<PKCS7, PKCS7_free>;
using Pkcs12Ptr = Owned<PKCS12, PKCS12_free>;

template <class Object>
std::string Encoded(int (*encode)(const Object*, unsigned char**), const Object* object)
{
    const Secret der = ToDer(encode, object);
    Require(!der.Empty(), "a seed can be encoded");
    return std::string(der.View());
}

std::string Pem(X509* x509)
{
    const BioPtr out = CollectingBio();
    Require(PEM_write_bio_X509(out.get(), x509) == 1, "a certificate can be written as PEM");
    return std::string(BytesOf(out));
}

/// A list that its own certificate signed, which revokes one serial number.
std::string RevocationList(X509* issuer, EVP_PKEY* key)
{
    const CrlPtr list(X509_CRL_new());
    X509_CRL_set_version(list.get(), 1);
    X509_CRL_set_issuer_name(list.get(), X509_get_subject_name(issuer));
    const Owned<ASN1_TIME, ASN1_TIME_free> now(ASN1_TIME_set(nullptr, std::time(nullptr)));
    X509_CRL_set1_lastUpdate(list.get(), now.get());
    X509_REVOKED* revoked = X509_REVOKED_new();
    const Owned<ASN1_INTEGER, ASN1_INTEGER_free> serial(ASN1_INTEGER_new());
    ASN1_INTEGER_set(serial.get(), 7);
    X509_REVOKED_set_serialNumber(revoked, serial.get());
    X509_REVOKED_set_revocationDate(revoked, now.get());
    X509_CRL_add0_revoked(list.get(), revoked);
    Require(X509_CRL_sign(list.get(), key, EVP_sha256()) > 0, "a revocation list can be signed");
    return Encoded(i2d_X509_CRL, list.get());
}

} // namespace

std::vector<std::string> Prepare(TLSOwner* owner)
{
    const Certificate own = TLSSec::CreateCertificate(owner, {.subject = "Alice", .keyBits = 1024}).value();
    const X509Ptr x509 = X509Of(own);
    const KeyPtr key = PrivateKeyOf(owner, own);

    const X509StackPtr chain(sk_X509_new_null());
    X509_up_ref(x509.get()); // The stack frees what it holds.
    sk_X509_push(chain.get(), x509.get());
    const Pkcs7Ptr bundle(PKCS7_sign(nullptr, nullptr, chain.get(), nullptr, PKCS7_PARTIAL | PKCS7_DETACHED));
    Require(bundle != nullptr, "a bundle can be made");
    const Pkcs12Ptr pkcs12(PKCS12_create(nullptr, "Alice", key.get(), x509.get(), nullptr, -1, -1, 0, 0, 0));
    Require(pkcs12 != nullptr, "a PKCS #12 file can be made");

    return {own.Encoded(), Pem(x509.get()), Encoded(i2d_PKCS7, bundle.get()), Encoded(i2d_PKCS12, pkcs12.get()),
            RevocationList(x509.get(), key.get())};
}

void TryInput(TLSOwner* owner, std::string_view input)
{
    const bool added = TShellAPI::ShellAdd(owner, Store("input.cer", input));
    Require(added || !ErrorText(owner).empty(), "a refusal has its reason");
    for (const char* name : {"MY", "CA", "ROOT"})
        Require(!added || OpenCertDatabase(owner, SystemStore(name)), "a store that took a file can be read again");
    std::error_code ignored;
    fs::remove_all(SuiteFolder("stores"), ignored); // So that each input meets the same stores.
}

} // namespace fuzz
