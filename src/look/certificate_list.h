#pragma once

#include "look/design.h"
#include "platform/item_view.h"
#include "suite/certificates.h"

namespace QEXPGUI {

/// The states that the rows of all certificate lists show by their icon.
enum class CertState { NotValid = 1, Own = 2, Public = 3, NotFound = 5, OwnEncryption = 7, Online = 8 };

std::string_view IconOf(CertState state);
/// An invalid colour gives the row the list's own.
void SetRowColour(Item& row, const QColor& colour);

/// The tag of a CertificateList's row.
struct TLSCheckCertItem {
    TLSCryptCert reference;
    std::optional<Certificate> certificate; ///< Empty when its store does not have it.
};

/// The certificates that have access to something: subject, validity, private key and store.
class CertificateList : public ListView {
public:
    explicit CertificateList(const char* name);

    /// Replaces the rows and selects the first. False when a certificate was not found; its row says so.
    bool Fill(TLSOwner* owner, std::span<const TLSCryptCert> references);
};

} // namespace QEXPGUI
