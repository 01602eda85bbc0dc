/*
 * Turns one source of the certificate manager's tree into rows for its list. List reads each store
 * of the source and then, for some sources, the references kept in the registry. Both ways end in
 * AddRow, which checks time and revocation, builds the texts and attaches a TLSCertItem as the
 * row's tag. The manager later reads that tag to decide what may be done with a row. Rows collect
 * in a vector that the caller moves into the list, even after a failure.
 */
#include "certificates/manager/listing.h"

#include "look/column_sorter.h"
#include "suite/clock.h"
#include "suite/texts/certificates.h"
#include "suite/texts/common.h"

#include <QApplication>

namespace QEXPGUI {
namespace {

// Position in the column list of NewManagerList and in the texts of each row, counted from 0; the
// three must change together.
constexpr int kValidToColumn = 6;

// An invalid colour stands for "leave the row as it is", which SetState tests for.
QColor ColourOf(CertState state)
{
    if (state == CertState::Online)
        return QApplication::palette().color(QPalette::Link);
    return state == CertState::NotValid ? TLSSkin().bad : state == CertState::OwnEncryption ? TLSSkin().good : QColor();
}

} // namespace

const char* TLSCertItem::Description() const
{
    switch (state) {
    case CertState::NotValid:
        // The time is tested first. A certificate within its time has this state because its
        // revocation check did not come out good, and the text then goes by the private key. The
        // certificate is present here, since only AddRow gives this state.
        return !certificate->CheckCertTime() ? XLS_INFO_CERT_NO_VALID
               : bPVKCert                    ? XLS_INFO_OWN_CERT
                                             : XLS_INFO_ONLY_PUB_CERT;
    case CertState::Own:
        return XLS_INFO_PKCS12_AVAILABLE;
    case CertState::Public:
        return XLS_INFO_ONLY_PUB_CERT;
    case CertState::OwnEncryption:
        return XLS_INFO_OWN_CERT;
    case CertState::Online:
        return XLS_INFO_LDAP_CERT;
    case CertState::NotFound:
        break;
    }
    return XLS_INFO_NO_SEL_CERT;
}

ListView* NewManagerList(const char* name)
{
    std::string owner = WithoutMnemonic(XLS_TXT_CERT_OWNER_DP);
    if (owner.ends_with(':')) // The text serves as a field's label, too; a column header has no colon.
        owner.pop_back();
    auto* list = new ListView(name, XLS_GLOBAL_CERTMGR,
                              {{owner, 170},
                               {XLS_TXT_TIME, 70},
                               {XLS_TXT_REVOCATIONLIST, 70},
                               {XLS_TXT_PRIVATEKEY_AVAILABLE, 90},
                               {XLS_TXT_CERTIFICATEDATABASE, 100},
                               {XLS_TXT_CERT_USAGE, 100},
                               {XLS_TXT_VALID_TO, 140}});
    SortOnColumnClick(*list);
    return list;
}

void SetState(Item& row, CertState state)
{
    // Writes into the existing tag, so SetTag has to come first.
    row.Tag<TLSCertItem>()->state = state;
    row.SetIcon(IconOf(state));
    if (const QColor colour = ColourOf(state); colour.isValid())
        SetRowColour(row, colour);
}

// Without a revocation check the member stays empty, which AddRow takes as passed, not as failed.
CertificateListing::CertificateListing(TLSOwner* owner, const ManagerRights& rights, const CertificateSources& sources,
                                       Gauge& gauge, bool checkRevocation)
    : m_owner(owner), m_rights(rights), m_sources(sources), m_gauge(gauge)
{
    if (checkRevocation)
        m_revocation.emplace();
}

bool CertificateListing::List(const TLSCertNode& node)
{
    // An empty list alone would not tell the user that the server did not answer.
    if (node.Has(TLSCertNode::kSmallPki) && !m_sources.ReachesServer())
        return false;
    // Public sources show every certificate; the others show only those with a private key.
    const bool isPublic = node.Has(TLSCertNode::kPublicStore | TLSCertNode::kPublicGroup);
    bool whole = true;
    for (const TLSStore& store : m_sources.StoresOf(node)) {
        // The call stands on the right of the assignment and so runs even after an earlier
        // failure: one unreadable store does not hide the rest, but the result stays false.
        whole &= ListStore(store, !isPublic);
        if (m_gauge.Aborted())
            return FailCancelled(m_owner);
    }
    if (node.Has(TLSCertNode::kRegistryList))
        ListRegistry(node.listKey);
    else if (node.Has(TLSCertNode::kOnlineList) || node.dwFlag == TLSCertNode::kPublicGroup)
        ListRegistry(CertList::kOnline);
    return whole;
}

bool CertificateListing::ListStore(const TLSStore& store, bool ownOnly)
{
    const auto database = OpenCertDatabase(m_owner, store);
    if (!database)
        return false;
    for (std::size_t number = 0; const Certificate& certificate : database->certificates) {
        // Counted before the filter, so the gauge also moves past certificates that get no row.
        if (!m_gauge.Step(++number, database->certificates.size(), certificate.Subject()))
            return false;
        // In an own listing each certificate that gets here has its key, and in a public one the
        // key is not to be shown, so ownOnly serves as the key flag for both.
        if (!ownOnly || certificate.IsPVKCert())
            AddRow(certificate, certificate.Reference(store), ownOnly);
    }
    return true;
}

void CertificateListing::ListRegistry(std::string_view key)
{
    const auto isOnline = [key](const TLSCryptCert& reference) {
        return key == CertList::kOnline || FieldText(reference.store.szName) == XLS_TXT_LDAP;
    };
    CertReferences references = TKorvexReg::ZEZGetCert(m_owner, key);
    if (!m_sources.ShowsOnlineList())
        std::erase_if(references, isOnline);

    // The results are paired with the references by position. The index moves on at the top of the
    // loop, so neither the skipped rest nor a missing certificate can shift the pairs.
    for (std::size_t index = 0; const auto& certificate : LookUpCertificates(m_owner, references)) {
        const TLSCryptCert& reference = references[index++];
        if (certificate) {
            Item& row = AddRow(*certificate, reference, certificate->IsPVKCert());
            if (isOnline(reference))
                SetState(row, CertState::Online);
            continue;
        }
        const std::string_view unknown = XLS_TXT_UNKNOWN;
        rows.push_back(std::make_unique<Item>(
            ItemTexts{FieldText(reference.szSubject), unknown, unknown, unknown, unknown, unknown, unknown}));
        // Zero sorts an entry with unknown validity below real expiry dates.
        SetState(rows.back()->SetTag(TLSCertItem{reference}).SetSortKey(kValidToColumn, 0), CertState::NotFound);
    }
}

Item& CertificateListing::AddRow(const Certificate& certificate, const TLSCryptCert& reference, bool hasKey)
{
    const Revocation status = m_revocation ? m_revocation->VerifyRevocationCert(certificate) : Revocation::Unknown;
    // With the check switched on, only Good passes; an unknown status fails like a revoked one.
    // Usability is separate from the state: an expired certificate is still shown as not valid to
    // a user whose rights let them use it.
    const bool passed = !m_revocation || status == Revocation::Good;
    const bool inTime = certificate.CheckCertTime();
    const bool usable = (passed || (m_rights.mayWriteStores && m_rights.config.bMayUseRevokedCertificates)) &&
                        (inTime || (m_rights.mayWriteStores && m_rights.config.bMayUseExpiredCertificates));

    // The vector holds pointers, so this reference stays good when it grows.
    Item& row = *rows.emplace_back(std::make_unique<Item>(
        ItemTexts{certificate.Subject(), inTime ? XLS_TXT_VALID : XLS_TXT_EXPIRED, GetCertStatus(status),
                  hasKey ? XLS_TXT_JA : XLS_TXT_NEIN, FieldText(reference.store.szName),
                  certificate.IsSigCert() ? XLS_TXT_SIGNATURE : XLS_TXT_ENCRYPTION,
                  TLSFile::GetFileTimeString(FromUnixTime(certificate.ValidTo()))}));
    // The column shows a formatted date, which would sort as text; the number keeps it in order of
    // time.
    row.SetSortKey(kValidToColumn, certificate.ValidTo());
    row.SetTag(
        TLSCertItem{.reference = reference, .certificate = certificate, .bPVKCert = hasKey, .bCertUseOK = usable});
    SetState(row, !passed || !inTime ? CertState::NotValid : hasKey ? CertState::Own : CertState::Public);
    return row;
}

} // namespace QEXPGUI
