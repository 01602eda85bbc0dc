#include "suite/certificate_choice.h"

#include "suite/loader.h"

namespace suite::TKorvexDyn {

std::optional<CertReferences> ChooseCertificates(TLSOwner* owner, TLSStore store, CertificateMgrOption mode)
{
    TLSCryptCert* chosen = nullptr;
    DWORD count = 0;
    bool abort = false;
    const bool shown = DYN_DoInputDlgCertificateMgr(owner, &chosen, &count, &store, mode, &abort);
    const std::unique_ptr<TLSCryptCert[]> owned(chosen); // LSDoFreeMgrCertificates releases nothing.
    if (shown && !abort && count > 0)
        return CertReferences(chosen, chosen + count);
    if (shown || abort)
        FailCancelled(owner);
    return std::nullopt;
}

} // namespace suite::TKorvexDyn
