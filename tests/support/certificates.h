#pragma once

#include "suite/certificates.h"

namespace tests {

using namespace suite;

/// A new certificate with its private key, in no store.
Certificate MakeCertificate(std::string_view subject, int days = 30);
/// Puts a new certificate with its key into a store.
TLSCryptCert AddCertificate(TLSOwner* owner, std::string_view subject, const TLSStore& store = {});
/// Somebody else's: the store gets no key.
TLSCryptCert AddPublicCertificate(TLSOwner* owner, std::string_view subject, const TLSStore& store = {});
/// Puts one into "MY" and registers it as the user's own, for encryption and for signatures.
TLSCryptCert AddOwnCertificate(TLSOwner* owner, std::string_view subject = "Alice");

std::vector<std::string> SubjectsIn(TLSOwner* owner, const TLSStore& store = {});
std::vector<std::string> SubjectsOf(std::span<const TLSCryptCert> references);

} // namespace tests
