/*
 * Keeps the user's registered encryption and signature certificates, together with the copies
 * cached in `encryption` and `signature`. Load reads the registrations, Search picks candidates
 * from stores, and the Register methods write the registration before they set the cache. Load
 * belongs before Search, which fills the signature slot only while it is empty.
 */
#include "certificates/manager/own_slots.h"

#include "suite/machine.h"
#include "suite/recipients.h"

namespace QEXPGUI {
namespace {

/// The one that expires last, the first among equals. With `words`, its subject must have one of them.
const Certificate* Latest(const Certificates& candidates, std::initializer_list<std::string_view> words,
                          const Certificate* best = nullptr)
{
    for (const Certificate& candidate : candidates) {
        const auto isInSubject = [&](std::string_view word) { return ContainsNoCase(candidate.Subject(), word); };
        // The strict comparison keeps the earlier candidate on equal dates. A `best` passed in
        // gives way only to one that expires later.
        if ((words.size() == 0 || std::ranges::any_of(words, isInSubject)) &&
            (!best || candidate.ValidTo() > best->ValidTo()))
            best = &candidate;
    }
    return best;
}

} // namespace

bool OwnSlots::Load()
{
    encryption = m_rights.mode == kCertMgrChooseOwnForAnyUse ? TKorvexReg::ZEZGetRegUsrOwnCrt(m_owner)
                                                             : TKorvexReg::ZEZGetRegUsrEncCrt(m_owner);
    signature = TKorvexReg::ZEZGetRegUsrSgnCrt(m_owner);
    // A missing signature certificate is no failure; only the encryption slot decides.
    return encryption.has_value();
}

bool OwnSlots::Search(const std::vector<TLSStore>& stores)
{
    // Ends at the first store that holds a candidate, even if nothing from it could be registered.
    return std::ranges::any_of(stores, [this](const TLSStore& store) { return SearchStore(store); });
}

bool OwnSlots::SearchStore(const TLSStore& store)
{
    // A store that cannot be opened counts as empty.
    Certificates candidates = OpenCertDatabase(m_owner, store).value_or(TCertDatabaseRec()).certificates;
    std::erase_if(candidates, [](const Certificate& any) { return !any.IsPVKCert() || any.IsSigCert(); });
    if (candidates.empty())
        return false;

    const Certificate* forEncryption = Latest(candidates, {"Verschluesselung", "Authentication", "Encryption"});
    const Certificate* forSignatures = Latest(candidates, {"Signature"});
    // If one name search finds nothing, both picks are widened to all candidates. With
    // "Encryption" valid to 2026 and an unnamed one valid to 2028, both uses get the latter.
    // Neither pointer is null afterwards, which isUsable relies on.
    if (!forEncryption || !forSignatures) {
        forEncryption = Latest(candidates, {}, forEncryption);
        forSignatures = Latest(candidates, {}, forSignatures);
    }

    const auto isUsable = [this](const Certificate* pick) {
        return pick->CheckCertTime() || (m_rights.mayWriteStores && m_rights.config.bMayUseExpiredCertificates);
    };
    if (isUsable(forEncryption))
        RegisterForEncryption(forEncryption->Reference(store));
    if (!signature && isUsable(forSignatures))
        RegisterForSignatures(forSignatures->Reference(store));
    return true;
}

bool OwnSlots::RegisterForEncryption(const TLSCryptCert& certificate)
{
    // Read before it is overwritten: key files need updating only when a different certificate was
    // registered. False can therefore also mean that the registration succeeded but the update did
    // not.
    const auto former = TKorvexReg::ZEZGetRegUsrEncCrt(m_owner);
    if (!m_rights.mayChange || !TKorvexReg::ZEZSetRegUsrEncCrt(m_owner, certificate))
        return false;
    encryption = certificate;
    return !former || TKorvexReg::ZEZIsSameCert(*former, certificate) ||
           TKeyMgmt::DoUpdateKeyFilesWithNewOwnCert(m_owner);
}

bool OwnSlots::RegisterForSignatures(const TLSCryptCert& certificate)
{
    if (!m_rights.mayChange || !TKorvexReg::ZEZSetRegUsrSgnCrt(m_owner, certificate))
        return false;
    signature = certificate;
    return true;
}

bool OwnSlots::Follow(const TLSCryptCert& certificate, const TLSStore* target)
{
    const auto follow = [&](std::string_view lists, std::optional<TLSCryptCert>& slot) {
        const std::string key = CertList::Of(lists, TLSTools::GetUsrNam());
        CertReferences registered = TKorvexReg::ZEZGetCert(m_owner, key);
        // Both certificate and store must match, so handling a second copy in another store leaves
        // the registration alone. Having nothing to adjust counts as success.
        if (registered.empty() || !TKorvexReg::ZEZIsSameCert(registered.front(), certificate) ||
            !TKorvexReg::ZEZIsSameStore(registered.front().store, certificate.store))
            return true;
        if (target) {
            registered.front().store = *target;
        } else {
            registered.clear();
            slot.reset();
        }
        return TKorvexReg::ZEZSetCert(m_owner, key, registered);
    };
    return follow(CertList::kOwn, encryption) && follow(CertList::kSignature, signature);
}

} // namespace QEXPGUI
