#pragma once

#include "certificates/manager/sources.h"

namespace QEXPGUI {

/// The user's own encryption and signature certificates, as the manager shows and changes them.
class OwnSlots {
public:
    OwnSlots(TLSOwner* owner, const ManagerRights& rights) : m_owner(owner), m_rights(rights) {}

    /// From the registry. False when none is registered.
    bool Load();
    /// Takes the best certificates of the first store that has any, and registers them where that is allowed.
    bool Search(const std::vector<TLSStore>& stores);

    /// Where this replaces another certificate, the user's key files follow.
    bool RegisterForEncryption(const TLSCryptCert& certificate);
    bool RegisterForSignatures(const TLSCryptCert& certificate);
    /// A certificate has left its store, for `target` or, with null, for good: no registration may point there.
    bool Follow(const TLSCryptCert& certificate, const TLSStore* target);

    std::optional<TLSCryptCert> encryption;
    std::optional<TLSCryptCert> signature;

private:
    bool SearchStore(const TLSStore& store);

    TLSOwner* const m_owner;
    const ManagerRights& m_rights;
};

} // namespace QEXPGUI
