/*
 * Makes certificates for tests, puts them into stores with or without their private key, and reads
 * subjects back for comparison. Additions go through one helper that returns the reference to the
 * certificate in its store. A failed library call becomes a std::runtime_error, so broken setup
 * ends a test at once.
 */
#include "support/certificates.h"

namespace tests {
namespace {

// The error text is read from `owner`, so it must be the one that the failed call was given.
void Require(TLSOwner* owner, bool done)
{
    if (!done)
        throw std::runtime_error(ErrorText(owner));
}

TLSCryptCert Add(TLSOwner* owner, const Certificate& certificate, const TLSStore& store)
{
    Require(owner, AddCertToStore(owner, store, {certificate}));
    return certificate.Reference(store);
}

} // namespace

Certificate MakeCertificate(std::string_view subject, int days)
{
    TLSOwner owner;
    // Short keys, because long ones take long to find.
    const auto certificate = TLSSec::CreateCertificate(
        &owner,
        {.subject = std::string(subject), .keyBits = 1024, .serial = FLS_GetRandom(99'999'999, 1), .days = days});
    Require(&owner, certificate.has_value());
    return *certificate;
}

TLSCryptCert AddCertificate(TLSOwner* owner, std::string_view subject, const TLSStore& store)
{
    return Add(owner, MakeCertificate(subject), store);
}

TLSCryptCert AddPublicCertificate(TLSOwner* owner, std::string_view subject, const TLSStore& store)
{
    // Encoding and decoding again leaves the private key behind, so only the public part reaches
    // the store.
    return Add(owner, Certificate::Decode(MakeCertificate(subject).Encoded()).value(), store);
}

TLSCryptCert AddOwnCertificate(TLSOwner* owner, std::string_view subject)
{
    const TLSCryptCert own = AddCertificate(owner, subject);
    // The signature certificate is registered only if the encryption one was accepted; either
    // failure throws.
    Require(owner, TKorvexReg::ZEZSetRegUsrEncCrt(owner, own) && TKorvexReg::ZEZSetRegUsrSgnCrt(owner, own));
    return own;
}

std::vector<std::string> SubjectsIn(TLSOwner* owner, const TLSStore& store)
{
    const auto database = OpenCertDatabase(owner, store);
    Require(owner, database.has_value());
    std::vector<std::string> subjects;
    for (const Certificate& certificate : database->certificates)
        subjects.push_back(certificate.Subject());
    return subjects;
}

std::vector<std::string> SubjectsOf(std::span<const TLSCryptCert> references)
{
    std::vector<std::string> subjects;
    for (const TLSCryptCert& reference : references)
        subjects.emplace_back(reference.szSubject);
    return subjects;
}

} // namespace tests
