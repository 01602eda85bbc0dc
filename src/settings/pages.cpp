#include "settings/pages.h"

#include <map>

namespace QEXPGUI {

SettingsPage* NewSettingsPage(SettingsFrame& frame, Page page)
{
    static const std::map<Page, PageFactory*> factories{
        {Page::Explorer, NewExplorerPage},
        {Page::Manager, NewManagerPage},
        {Page::DataDrive, NewDataDrivePage},
        {Page::PartitionDrive, NewPartitionDrivePage},
        {Page::Logon, NewLogonPage},
        {Page::Sso, NewSsoPage},
        {Page::Mail, NewMailPage},
        {Page::KeySafe, NewKeySafePage},
        {Page::KeyManagement, NewKeyManagementPage},
        {Page::Administration, NewAdministrationPage},
        {Page::General, NewGeneralPage},
        {Page::RunAsAdmin, NewRunAsAdminPage},
    };
    return factories.at(InfoOf(page).group)(frame, page);
}

} // namespace QEXPGUI
