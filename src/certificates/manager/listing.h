#pragma once

#include "certificates/manager/sources.h"
#include "look/certificate_list.h"
#include "progress/gauge.h"

namespace QEXPGUI {

/// The tag of a row of the manager's list.
struct TLSCertItem {
    TLSCryptCert reference;
    std::optional<Certificate> certificate; ///< Empty for an entry of a registry list that its store does not have.
    CertState state = CertState::NotFound;
    bool bPVKCert = false; ///< Never set in a public listing.
    bool bCertUseOK = false;

    bool CanDecrypt() const { return bPVKCert && !certificate->IsSigCert(); }
    /// What the header says about it.
    const char* Description() const;
};

ListView* NewManagerList(const char* name);
/// Shows a row with the icon and the colour of its state.
void SetState(Item& row, CertState state);

/// Makes the rows of one source.
class CertificateListing {
public:
    CertificateListing(TLSOwner* owner, const ManagerRights& rights, const CertificateSources& sources, Gauge& gauge,
                       bool checkRevocation);

    /// False when a store could not be read, or the user cancelled. `rows` then has what there was.
    bool List(const TLSCertNode& node);

    std::vector<std::unique_ptr<Item>> rows;

private:
    bool ListStore(const TLSStore& store, bool ownOnly);
    void ListRegistry(std::string_view key);
    Item& AddRow(const Certificate& certificate, const TLSCryptCert& reference, bool hasKey);

    TLSOwner* const m_owner;
    const ManagerRights& m_rights;
    const CertificateSources& m_sources;
    Gauge& m_gauge;
    std::optional<RevocationLists> m_revocation;
};

} // namespace QEXPGUI
