#pragma once

#include "settings/page.h"

// What the pages of the logon group share.

namespace QEXPGUI {

/// While the module is on, this tells the suite's other programs that its settings are being edited.
void BeginLogonEdit(TGUIProp& prop);
void EndLogonEdit(TGUIProp& prop);

extern const Module kLogonModule;

SettingsPage* NewLogonAccountsPage(SettingsFrame& frame);

} // namespace QEXPGUI
