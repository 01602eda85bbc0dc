#include "suite/machine.h"
#include "x509.h"

#include "qexpgui/certificates.h"
#include "suite/language.h"
#include "suite/loader.h"
#include "suite/texts/certificates.h"

#include <algorithm>

namespace suite {
namespace {

constexpr char kDatabasesSection[] = "CERTIFICATES\\DATABASE";

// Records also arrive from callers and from imported settings. These copies have every text terminated, and nothing
// in their unused bytes.

TLSStore Tidied(const TLSStore& store)
{
    TLSStore tidy = SystemStore(FieldText(store.szName));
    tidy.dwType = store.dwType;
    tidy.dwOpenFlags = store.dwOpenFlags;
    return tidy;
}

TLSCryptCert Tidied(const TLSCryptCert& reference)
{
    TLSCryptCert tidy{.identity = CERT_LS_PINFO(reference.identity.bValid ? &reference.identity : nullptr),
                      .store = Tidied(reference.store)};
    CopyText(tidy.szSubject, FieldText(reference.szSubject));
    CopyText(tidy.szDisplayName, FieldText(reference.szDisplayName));
    return tidy;
}

auto IsSameAs(const TLSCryptCert& wanted)
{
    return [&wanted](const TLSCryptCert& any) { return TKorvexReg::ZEZIsSameCert(any, wanted); };
}

bool ChangeList(TLSOwner* owner, std::string_view key, const std::function<void(CertReferences&)>& change)
{
    return RegistryTransaction(owner, [&] {
        CertReferences list = TKorvexReg::ZEZGetCert(owner, key);
        change(list);
        return TKorvexReg::ZEZSetCert(owner, key, list);
    });
}

std::string UsersList(std::string_view lists)
{
    return CertList::Of(lists, TLSTools::GetUsrNam());
}

std::optional<TLSCryptCert> FirstOf(const CertReferences& list)
{
    return list.empty() ? std::nullopt : std::optional(list.front());
}

const char* ValueNameOf(DatabaseUse use)
{
    return use == DatabaseUse::Own ? "OWN" : "RECIPIENTS";
}

} // namespace

namespace TKorvexReg {

bool ZEZIsSameCert(const TLSCryptCert& first, const TLSCryptCert& second)
{
    if (first.identity.bValid && second.identity.bValid) {
        const std::string_view identity = runtime::IdentityBytes(first.identity);
        return !identity.empty() && identity == runtime::IdentityBytes(second.identity);
    }
    const std::string_view subject = FieldText(first.szSubject);
    return !subject.empty() && subject == FieldText(second.szSubject) && ZEZIsSameStore(first.store, second.store);
}

CertReferences ZEZGetCert(TLSOwner* owner, std::string_view key)
{
    CertReferences list;
    for (const RegItem& item : ZEZGetItem(owner, Hive::User, key))
        if (const auto reference = INIToBin<TLSCryptCert>(item.value))
            list.push_back(Tidied(*reference));
    return list;
}

bool ZEZSetCert(TLSOwner* owner, std::string_view key, std::span<const TLSCryptCert> certificates)
{
    std::vector<RegItem> items;
    for (const TLSCryptCert& reference : certificates)
        items.push_back({std::string(FieldText(reference.szSubject)), BinToINI(Tidied(reference))});
    return ZEZSetItem(owner, Hive::User, key, items);
}

bool ZEZAddCert(TLSOwner* owner, std::string_view key, std::span<const TLSCryptCert> certificates)
{
    return ChangeList(owner, key, [&](CertReferences& list) {
        for (const TLSCryptCert& reference : certificates) {
            if (const auto listed = std::ranges::find_if(list, IsSameAs(reference)); listed != list.end())
                *listed = reference; // It may have moved to another store.
            else
                list.push_back(reference);
        }
    });
}

bool ZEZRmvCert(TLSOwner* owner, std::string_view key, std::span<const TLSCryptCert> certificates)
{
    return ChangeList(owner, key, [&](CertReferences& list) {
        for (const TLSCryptCert& reference : certificates)
            std::erase_if(list, IsSameAs(reference));
    });
}

std::optional<TLSCryptCert> ZEZGetRegUsrEncCrt(TLSOwner* owner)
{
    return FirstOf(ZEZGetCert(owner, UsersList(CertList::kOwn)));
}

std::optional<TLSCryptCert> ZEZGetRegUsrSgnCrt(TLSOwner* owner)
{
    return FirstOf(ZEZGetCert(owner, UsersList(CertList::kSignature)));
}

std::optional<TLSCryptCert> ZEZGetRegUsrOwnCrt(TLSOwner* owner)
{
    const auto encryption = ZEZGetRegUsrEncCrt(owner);
    return encryption ? encryption : ZEZGetRegUsrSgnCrt(owner);
}

bool ZEZSetRegUsrEncCrt(TLSOwner* owner, const TLSCryptCert& certificate)
{
    return ZEZSetCert(owner, UsersList(CertList::kOwn), {&certificate, 1});
}

bool ZEZSetRegUsrSgnCrt(TLSOwner* owner, const TLSCryptCert& certificate)
{
    return ZEZSetCert(owner, UsersList(CertList::kSignature), {&certificate, 1});
}

bool ZEZIsOwnCert(TLSOwner* owner, const TLSCryptCert& certificate)
{
    const auto own = ZEZGetRegUsrEncCrt(owner);
    return own && ZEZIsSameCert(*own, certificate);
}

TLSStore ZEZGetRegDatCrt(TLSOwner* owner, DatabaseUse use)
{
    const auto text = ZEZGetRegVal(owner, Hive::User, kDatabasesSection, ValueNameOf(use));
    if (const auto store = INIToBin<TLSStore>(text.value_or("")))
        return Tidied(*store);
    ZEZSetRegDatCrt(owner, use, {});
    return {};
}

bool ZEZSetRegDatCrt(TLSOwner* owner, DatabaseUse use, const TLSStore& store)
{
    return ZEZSetRegVal(owner, Hive::User, kDatabasesSection, ValueNameOf(use), BinToINI(Tidied(store)));
}

} // namespace TKorvexReg

namespace TKeyMgmt {

std::optional<OwnCertificates> DoGetOwnCert(TLSOwner* owner)
{
    if (!TKorvexReg::ZEZGetRegUsrEncCrt(owner) && !DoCertMgr(owner))
        return std::nullopt;
    const auto encryption = TKorvexReg::ZEZGetRegUsrEncCrt(owner);
    if (!encryption) {
        SetDefError(owner, {.dwCode = owner->bSilent ? TLSErrorRecord::kFailed : TLSErrorRecord::kCancelled,
                            .sText = "No certificate is registered as your own."});
        return std::nullopt;
    }
    const auto signature = TKorvexReg::ZEZGetRegUsrSgnCrt(owner);
    if (!signature && !TKorvexReg::ZEZSetRegUsrSgnCrt(owner, *encryption))
        return std::nullopt;
    return OwnCertificates{*encryption, signature.value_or(*encryption)};
}

bool DoCertMgr(TLSOwner* owner, bool* pbAbort)
{
    return TKorvexDyn::DYN_DoInputDlgCertificateMgr(owner, nullptr, nullptr, nullptr, kCertMgrManage, pbAbort);
}

bool DoCertMgrAsSystem(TLSOwner* owner)
{
    return TLSTools::IsSystemUser() ? DoCertMgr(owner) : FailNotAvailable(owner, XLS_TXT_ACTING_AS_SYSTEM_USER);
}

} // namespace TKeyMgmt

} // namespace suite
