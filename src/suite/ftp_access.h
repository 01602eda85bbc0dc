#pragma once

#include "qexpgui/file_records.h"
#include "suite/owner.h"

namespace suite {

/// A null text means the anonymous access, whose password is a setting. Empty when a text does not fit its field.
std::optional<TLSFTPAccess> NewFTPAccess(TLSOwner* owner, const char* pRemoteSystemP = nullptr,
                                         const char* pUserNameP = nullptr, const char* pPasswordP = nullptr,
                                         DWORD dwPortP = 21, bool bPassiveP = false);

} // namespace suite
