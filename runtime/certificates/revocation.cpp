#include "x509.h"

#include "suite/scope.h"
#include "suite/texts/common.h"

#include <openssl/err.h>
#include <openssl/x509v3.h>

namespace suite {

using namespace runtime;

/// A list whose signature holds, with the certificate that signed it.
struct RevocationLists::List {
    CrlPtr crl;
    X509Ptr issuer;
};

namespace {

TCertDatabaseRec AllSystemStores()
{
    TLSOwner unheard; // A damaged store must not hide what the others know.
    TCertDatabaseRec all;
    for (const std::string_view server : {"", "localhost"}) {
        for (const std::string& name : GetCertSystemStores(&unheard, server)) {
            const auto store = OpenCertDatabase(&unheard, SystemStore(name)).value_or(TCertDatabaseRec());
            std::ranges::copy(store.certificates, std::back_inserter(all.certificates));
            std::ranges::copy(store.revocationLists, std::back_inserter(all.revocationLists));
        }
    }
    return all;
}

bool HasSigned(const X509* issuer, X509_CRL* crl)
{
    EVP_PKEY* key = X509_get0_pubkey(issuer);
    return key && X509_NAME_cmp(X509_get_subject_name(issuer), X509_CRL_get_issuer(crl)) == 0 &&
           X509_CRL_verify(crl, key) == 1;
}

bool HasSigned(const X509* issuer, X509* certificate)
{
    return X509_NAME_cmp(X509_get_subject_name(issuer), X509_get_issuer_name(certificate)) == 0 &&
           X509_verify(certificate, X509_get0_pubkey(issuer)) == 1;
}

/// Only a current list of all its issuer's revocations can say that a certificate is not among them.
bool IsCurrentAndComplete(const X509_CRL* crl)
{
    const ASN1_TIME* next = X509_CRL_get0_nextUpdate(crl);
    return next && X509_cmp_current_time(next) > 0 && X509_cmp_current_time(X509_CRL_get0_lastUpdate(crl)) < 0 &&
           X509_CRL_get_ext_by_critical(crl, 1, -1) < 0;
}

} // namespace

RevocationLists::RevocationLists()
{
    const Finally forgetErrors(ERR_clear_error);
    const TCertDatabaseRec all = AllSystemStores();
    if (all.revocationLists.empty())
        return;
    std::vector<X509Ptr> candidates;
    std::ranges::transform(all.certificates, std::back_inserter(candidates), X509Of);
    for (const std::string& der : all.revocationLists) {
        auto crl = FromDer<CrlPtr>(d2i_X509_CRL, der);
        const auto issuer = std::ranges::find_if(
            candidates, [&](const X509Ptr& any) { return crl && HasSigned(any.get(), crl.get()); });
        if (issuer != candidates.end() && X509_up_ref(issuer->get()))
            m_lists.push_back({std::move(crl), X509Ptr(issuer->get())});
    }
}

RevocationLists::~RevocationLists() = default;

Revocation RevocationLists::VerifyRevocationCert(const Certificate& certificate) const
{
    Revocation status = Revocation::Unknown;
    if (m_lists.empty())
        return status;

    const Finally forgetErrors(ERR_clear_error);
    const X509Ptr x509 = X509Of(certificate);
    for (const auto& [crl, issuer] : m_lists) {
        if (!HasSigned(issuer.get(), x509.get()))
            continue;
        if (X509_CRL_get0_by_cert(crl.get(), nullptr, x509.get()) == 1)
            return Revocation::Revoked;
        if (IsCurrentAndComplete(crl.get()))
            status = Revocation::Good;
    }
    return status;
}

const char* GetCertStatus(Revocation status)
{
    return status == Revocation::Good      ? XLS_TXT_VALID
           : status == Revocation::Revoked ? XLS_TXT_BLOCKED
                                           : XLS_TXT_UNKNOWN;
}

} // namespace suite
