#pragma once

#include "settings/page.h"

// Each makes one page of its group. The classes stay in their source files: the window needs only `SettingsPage`.

namespace QEXPGUI {

using PageFactory = SettingsPage*(SettingsFrame& frame, PageId page);

PageFactory NewExplorerPage, NewManagerPage, NewMailPage;
PageFactory NewDataDrivePage, NewPartitionDrivePage, NewKeySafePage;
PageFactory NewLogonPage, NewSsoPage;
PageFactory NewKeyManagementPage, NewAdministrationPage, NewGeneralPage, NewRunAsAdminPage;

/// The caller owns the page until it has a parent.
SettingsPage* NewSettingsPage(SettingsFrame& frame, PageId page);

} // namespace QEXPGUI
