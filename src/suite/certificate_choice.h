#pragma once

#include "qexpgui/certificates.h"
#include "suite/certificates.h"

namespace suite::TKorvexDyn {

/// Lets the user choose at least one certificate in the certificate manager. A cancel is recorded as such.
std::optional<CertReferences> ChooseCertificates(TLSOwner* owner, TLSStore store, CertificateMgrOption mode);

} // namespace suite::TKorvexDyn
