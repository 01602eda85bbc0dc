#include "controller/operation.h"
#include "platform/item_view.h"

#include "suite/certificates.h"
#include "suite/clock.h"
#include "suite/drives.h"
#include "suite/language.h"
#include "suite/settings/certificates.h"

namespace QEXPGUI {
namespace {

constexpr char XLS_ERROR_SERVERACCSESS[] = "The server \"%s\" cannot be reached.";
constexpr char kLastImportSection[] = "LastPFXUpdate";

std::optional<RegItem> SelectedStore(std::string_view server, const ListView& list)
{
    const Item* row = list.SelectedItem();
    if (!row)
        return std::nullopt;
    return RegItem{TLSTools::PrepareUNCName(server), ShortStoreName(row->Text())};
}

bool IsSameStore(const RegItem& first, const RegItem& second)
{
    return EqualsNoCase(first.value, second.value) && TLSTools::IsSameServer(first.name, second.name);
}

bool IsLater(FILETIME first, FILETIME second)
{
    return std::tie(first.dwHighDateTime, first.dwLowDateTime) > std::tie(second.dwHighDateTime, second.dwLowDateTime);
}

bool SelectSmallPKIStore(TLSOwner* owner, const RegItem& store, bool selected)
{
    return RegistryTransaction(owner, [&] {
        auto selection = TKorvexReg::ZEZGetItem(owner, Hive::User, kSmallPkiSection);
        std::erase_if(selection, [&](const RegItem& item) { return IsSameStore(item, store); });
        if (selected)
            selection.push_back(store);
        return TKorvexReg::ZEZSetItem(owner, Hive::User, kSmallPkiSection, selection);
    });
}

} // namespace

bool TGUIProp::DoReadSmallPKIStoresFromReg(std::string_view server, ListView& lvAllPKIStores, ListView& lvSelPKIStores)
{
    const bool result = Operation("DoReadSmallPKIStoresFromReg", [&] {
        const auto stores = m_bPortable || Trimmed(server).empty() ? std::vector<std::string>()
                                                                   : GetCertSystemStores(m_pLSOwner, server);
        ClearLSError(m_pLSOwner);
        if (stores.empty())
            return true;
        lvAllPKIStores.Clear();
        lvSelPKIStores.Clear();
        for (const std::string& store : stores)
            (IsToShowInSmallPKI(m_pLSOwner, store, server) ? lvSelPKIStores : lvAllPKIStores)
                .Add({ShortStoreName(store)}, "view-certificate");
        return true;
    });
    for (ListView* list : {&lvAllPKIStores, &lvSelPKIStores})
        list->setEnabled(list->Count() > 0 && m_bHKLMWrite);
    return result;
}

bool TGUIProp::DoAddSmallPKIDefaultStoreToReg()
{
    return Operation("DoAddSmallPKIDefaultStoreToReg", [&] {
        return SelectSmallPKIStore(m_pLSOwner, {TLSTools::PrepareUNCName(TLSTools::GetOwnNam()), "MY"}, true);
    });
}

bool TGUIProp::DoAddSmallPKIStoreToReg(std::string_view server, const ListView& lvAllPKIStores)
{
    return Operation("DoAddSmallPKIStoreToReg", [&] {
        const auto store = SelectedStore(server, lvAllPKIStores);
        return m_bHKLMWrite && store && SelectSmallPKIStore(m_pLSOwner, *store, true);
    });
}

bool TGUIProp::DoRmvSmallPKIStoreFromReg(std::string_view server, const ListView& lvSelPKIStores)
{
    return Operation("DoRmvSmallPKIStoreFromReg", [&] {
        const auto store = SelectedStore(server, lvSelPKIStores);
        return m_bHKLMWrite && store && SelectSmallPKIStore(m_pLSOwner, *store, false);
    });
}

bool TGUIProp::DoCheckRemoteRegServer(std::string_view server)
{
    return Operation("DoCheckRemoteRegServer", "Server OFFLINE", [&] {
        const std::string name = TLSTools::PrepareUNCName(server);
        return TLSTools::IsSameServer(name, "localhost") || TLSTools::IsRemoteSystem(name) ||
               Fail(m_pLSOwner, Format(XLS_ERROR_SERVERACCSESS, name.substr(2)));
    });
}

bool TGUIProp::DoCheckForOwnCertToImportFromPFXFile(std::string_view regKey, const TLSCryptCert& certificate)
{
    return Operation("DoCheckForOwnCertToImportFromPFXFile", [&] {
        if (!ContainsNoCase(regKey, CertList::kOwn) && !ContainsNoCase(regKey, CertList::kSignature))
            return true;
        const fs::path file =
            TKorvexReg::ZEZGetKorvexCTRLPath() / TLSTools::RmvSonderzeichenInFileName(FieldText(certificate.szSubject));
        if (!TLSFile::FileExists(file))
            return true;
        const auto attributes = TLSFile::GetFilAttr(file);
        if (!attributes)
            return FailSystem(m_pLSOwner, file.native());

        const auto recorded = TKorvexReg::ZEZGetRegVal(m_pLSOwner, Hive::User, kLastImportSection, m_szUsrNam);
        if (const auto last = INIToBin<TLSFilAttr>(recorded.value_or(""));
            last && !IsLater(attributes->ftLastWrite, last->ftLastWrite))
            return true;
        // Recorded last: an import that failed must be offered again.
        return TShellAPI::ShellAdd(m_pLSOwner, file) &&
               TKorvexReg::ZEZSetRegVal(m_pLSOwner, Hive::User, kLastImportSection, m_szUsrNam, BinToINI(*attributes));
    });
}

} // namespace QEXPGUI
