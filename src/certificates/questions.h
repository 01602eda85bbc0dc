#pragma once

#include "suite/certificates.h"
#include "suite/messages.h"
#include "suite/texts/certificates.h"

namespace QEXPGUI {

/// Asks before certificates leave a store or a list, and once more when the user's own is among them.
inline bool ConfirmRemoval(TLSOwner* owner, std::span<const TLSCryptCert> doomed, bool losesKeys = false)
{
    const auto ask = [owner](std::string text) {
        return TLSError::StdAskMsg(owner, {XLS_GLOBAL_CERTMGR, std::move(text)});
    };
    if (!ask(losesKeys ? Format("%s\n\n%s", XLS_ASK_DEL_CERTS, XLS_ASK_DEL_PRIVATE_KEYS) : XLS_ASK_DEL_CERTS))
        return false;
    const auto own =
        std::ranges::find_if(doomed, [owner](const auto& any) { return TKorvexReg::ZEZIsOwnCert(owner, any); });
    return own == doomed.end() || ask(Format(XLS_INFO_DEL_OWNCERT, FieldText(own->szSubject)));
}

} // namespace QEXPGUI
