#include "look/certificate_list.h"

#include "look/column_sorter.h"
#include "suite/texts/common.h"

namespace QEXPGUI {
namespace {

std::unique_ptr<Item> MissingRow(const TLSCryptCert& reference)
{
    const std::string_view name = FieldText(reference.szDisplayName);
    auto row =
        std::make_unique<Item>(ItemTexts{name.empty() ? FieldText(reference.szSubject) : name, XLS_TXT_NOT_AVAIBLE,
                                         XLS_TXT_NOT_AVAIBLE, FieldText(reference.store.szName)},
                               IconOf(CertState::NotFound));
    SetRowColour(*row, TLSSkin().bad);
    return row;
}

std::unique_ptr<Item> FoundRow(const TLSCryptCert& reference, const Certificate& certificate)
{
    const bool valid = certificate.CheckCertTime(), own = certificate.IsPVKCert();
    const CertState state = !valid ? CertState::NotValid : own ? CertState::Own : CertState::Public;
    auto row = std::make_unique<Item>(ItemTexts{certificate.Subject(), valid ? XLS_TXT_VALID : XLS_TXT_EXPIRED,
                                                own ? XLS_TXT_JA : XLS_TXT_NEIN, FieldText(reference.store.szName)},
                                      IconOf(state));
    if (!valid)
        SetRowColour(*row, TLSSkin().warning);
    return row;
}

} // namespace

std::string_view IconOf(CertState state)
{
    switch (state) {
    case CertState::NotValid:
        return "security-low";
    case CertState::Own:
        return "document-encrypted";
    case CertState::Public:
        return "view-certificate";
    case CertState::NotFound:
        return "dialog-question";
    case CertState::OwnEncryption:
        return "security-high";
    case CertState::Online:
        return "internet-services";
    }
    return {};
}

void SetRowColour(Item& row, const QColor& colour)
{
    for (int column = 0; column < row.columnCount(); ++column)
        row.setForeground(column, colour.isValid() ? QBrush(colour) : QBrush());
}

CertificateList::CertificateList(const char* name)
    : ListView(name, XLS_TXT_BERECHTIGTE_ZERTIFIKATE,
               {{XLS_TXT_BERECHTIGTE_ZERTIFIKATE, 280},
                {XLS_TXT_TIME, 120},
                {XLS_TXT_PRIVATEKEY_AVAILABLE, 140},
                {XLS_TXT_CERTIFICATEDATABASE, 120}})
{
    setSelectionMode(SingleSelection);
    SortOnColumnClick(*this);
}

bool CertificateList::Fill(TLSOwner* owner, std::span<const TLSCryptCert> references)
{
    const auto found = LookUpCertificates(owner, references);
    std::vector<std::unique_ptr<Item>> rows;
    for (std::size_t index = 0; index < found.size(); ++index) {
        const TLSCryptCert& reference = references[index];
        rows.push_back(found[index] ? FoundRow(reference, *found[index]) : MissingRow(reference));
        rows.back()->SetTag(TLSCheckCertItem{reference, found[index]});
    }
    Clear();
    Add(std::move(rows));
    Select(At(0));
    return std::ranges::count(found, false, &std::optional<Certificate>::has_value) == 0;
}

} // namespace QEXPGUI
