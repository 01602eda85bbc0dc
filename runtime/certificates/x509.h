#pragma once

#include "suite/certificates.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

// OpenSSL's view of a certificate, for the rest of the runtime.

namespace runtime {

using namespace suite;

template <auto Free>
struct FreedBy {
    template <class Object>
    void operator()(Object* object) const
    {
        Free(object);
    }
};

template <class Object, auto Free>
using Owned = std::unique_ptr<Object, FreedBy<Free>>;

using BioPtr = Owned<BIO, BIO_free_all>;
using KeyPtr = Owned<EVP_PKEY, EVP_PKEY_free>;
using X509Ptr = Owned<X509, X509_free>;
using CrlPtr = Owned<X509_CRL, X509_CRL_free>;

void FreeX509Stack(STACK_OF(X509) * stack);
using X509StackPtr = Owned<STACK_OF(X509), FreeX509Stack>;

/// Records `what` with OpenSSL's reason, and empties OpenSSL's error queue.
bool FailOpenSsl(TLSOwner* owner, std::string_view what);

/// Reads `bytes`, which must outlive it.
BioPtr ReadingBio(std::string_view bytes);
/// Collects what is written, and zeroes it in the end.
BioPtr CollectingBio();
std::string_view BytesOf(const BioPtr& collected);

/// Null unless all of `der` is one such object.
template <class Pointer, class Object>
Pointer FromDer(Object* (*decode)(Object**, const unsigned char**, long), std::string_view der)
{
    const auto* begin = reinterpret_cast<const unsigned char*>(der.data());
    const unsigned char* next = begin;
    Pointer object(decode(nullptr, &next, static_cast<long>(der.size())));
    return next == begin + der.size() ? std::move(object) : Pointer();
}

/// Empty when the object cannot be encoded.
template <class Object>
Secret ToDer(int (*encode)(const Object*, unsigned char**), const Object* object)
{
    Secret der;
    if (const int size = encode(object, nullptr); size > 0) {
        der.Resize(size);
        auto* next = reinterpret_cast<unsigned char*>(der.Data());
        encode(object, &next);
    }
    return der;
}

/// Empty for a block that is not valid.
inline std::string_view IdentityBytes(const CERT_LS_PINFO& identity)
{
    const std::string_view all(reinterpret_cast<const char*>(identity.byData), sizeof identity.byData);
    return all.substr(0, identity.bValid ? identity.dwLength : 0);
}

X509Ptr X509Of(const Certificate& certificate);
/// Null, with the reason recorded, when the certificate came without its key.
KeyPtr PrivateKeyOf(TLSOwner* owner, const Certificate& certificate);
std::optional<Certificate> CertificateOf(const X509* x509, const EVP_PKEY* privateKey = nullptr);

} // namespace runtime
