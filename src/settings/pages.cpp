#include "settings/pages.h"

#include <map>

namespace QEXPGUI {

SettingsPage* NewSettingsPage(SettingsFrame& frame, PageId page)
{
    static const std::map<PageId, PageFactory*> factories{
        {PageId::Explorer, NewExplorerPage},
        {PageId::Manager, NewManagerPage},
        {PageId::DataDrive, NewDataDrivePage},
        {PageId::PartitionDrive, NewPartitionDrivePage},
        {PageId::Logon, NewLogonPage},
        {PageId::Sso, NewSsoPage},
        {PageId::Mail, NewMailPage},
        {PageId::KeySafe, NewKeySafePage},
        {PageId::KeyManagement, NewKeyManagementPage},
        {PageId::Administration, NewAdministrationPage},
        {PageId::General, NewGeneralPage},
        {PageId::RunAsAdmin, NewRunAsAdminPage},
    };
    return factories.at(InfoOf(page).group)(frame, page);
}

} // namespace QEXPGUI
