#pragma once

#include "look/form.h"
#include "platform/item_view.h"
#include "suite/certificates.h"

namespace QEXPGUI {

/// Reports, line by line, whether a certificate is there, valid and usable.
class GUIDlgCrlInfo : public Form {
public:
    /// Only the first certificate is looked at.
    GUIDlgCrlInfo(TLSOwner* pLSOwner, std::span<const TLSCryptCert> certificates);

private:
    bool DoListCRLInfo();
    void DoAddEntry(std::string_view text, bool good);

    void OnShown() override;

    std::optional<TLSCryptCert> m_reference;
    ListView* const lvCrlInfo;
};

} // namespace QEXPGUI
