#include "settings_fixture.h"

#include "suite/background.h"
#include "suite/drive_images.h"
#include "suite/settings/maintenance.h"

namespace tests {
namespace {

struct Buttons {
    PageId page;
    std::vector<const char*> names;
    const char* list = nullptr; ///< Its row "Mine" is selected first.
    bool signOnProgram = false; ///< Without it, single sign-on cannot be switched on.

    friend void PrintTo(const Buttons& buttons, std::ostream* out) { *out << InfoOf(buttons.page).name; }
};

class SettingsButtons : public SettingsFixture, public testing::WithParamInterface<Buttons> {
protected:
    /// Closes window after window until the button's action has ended, and returns whether there was any.
    static bool BackOut(User& me)
    {
        bool any = false;
        me.AwaitThat("the end of the action", [&] {
            const auto windows = ReachableWindows();
            QWidget* front = windows.empty() ? nullptr : windows.front();
            if (front && front->objectName() == "GUIDlgCryptProp")
                return front->findChild<QWidget*>("tvProp")->isEnabled();
            if (front && front->isModal())
                any = QMetaObject::invokeMethod(front, "close", Qt::QueuedConnection);
            return false;
        });
        return any;
    }
};

TEST_P(SettingsButtons, EachAnswersWithAWindowAndBackingOutLosesNothing)
{
    owner.userConfig.bMailModule = owner.userConfig.bMailViaMapi = owner.userConfig.bOnlineUpdate = true;
    // Nothing answers at the update address, which makes the check fail with a message.
    SetMachine(Format("control_service = yes\nupdate_address = http://127.0.0.1:9/info.txt\n[drive E]\nkind = "
                      "removable\nfolder = %s",
                      Path("stick").native()));
    Write(&owner, kUpdateInterval, 0); // The window does not check on its own at its start.
    fs::create_directories(Path("stick"));
    TLSDriveImage vault{.szName = "Mine", .szDrive = "V:", .dwSize = 1};
    ASSERT_TRUE(SetImagePath(&owner, vault, WriteFile("vault/Mine.img", "image")));
    TKorvexReg::ZEZAddDriveImage(&owner, vault);
    TKorvexReg::ZEZAddItem(&owner, Hive::User, kDataDriveList, {"Mine", WriteFile("docs/a", "text").parent_path()});
    TKorvexReg::ZEZAddItem(&owner, Hive::User, kKeySafeList, {"Mine", WriteFile("Mine.xml", "")});

    const auto& [page, names, list, signOnProgram] = GetParam();
    // Single sign-on is switched on only with its program.
    if (signOnProgram)
        InstallBackgroundProgram(kSSOBackground);
    OnPage(page, [&](User& me) {
        for (const char* name : names) {
            if (list)
                me.Select(list, "Mine");
            me.Press(name);
            EXPECT_TRUE(BackOut(me)) << name;
        }
    });
    EXPECT_EQ(ReadFile("vault/Mine.img"), "image");
    EXPECT_EQ(ReadFile("docs/a"), "text");
    EXPECT_TRUE(TKorvexReg::ZEZFindDriveImage(&owner, "Mine"));
    for (const char* key : {kDataDriveList, kKeySafeList})
        EXPECT_EQ(TKorvexReg::ZEZGetItem(&owner, Hive::User, key).size(), 1) << key;
}

const Buttons kButtons[] = {
    {PageId::DataDrive, {"reSharedDriveAdd"}},
    {PageId::DataDriveList,
     {"tbSharedDriveAdd", "tbSharedDriveImport", "tbSharedDriveCertMgr", "tbSharedDriveRemove", "tbSharedDriveReset",
      "tbSharedDriveRestore"},
     "lvSharedDrive"},
    {PageId::PartitionDrive, {"reCryptDriveAdd"}},
    {PageId::PartitionDriveList,
     {"tbCryptDriveAdd", "tbCryptDriveImport", "tbCryptDriveModify", "tbCryptDriveRemove", "tbCryptDriveCheck"},
     "lvCryptDrive"},
    {PageId::Logon, {"reLogonAdd"}},
    {PageId::LogonAccounts, {"tbLogonAddAccount", "tbLogonTestCard", "tbLogonSecID", "tbLogonInitCard"}},
    {PageId::LogonOptions, {"tbLogonTestCard2", "tbLogonCert"}},
    {PageId::Sso, {"reSSOPlugIn", "btntabSSOReset"}, nullptr, true},
    {PageId::SsoOptions, {"btnSSOKeyFile", "btnSSOConfigFile"}},
    {PageId::KeySafe, {"reKeySafePlugIn"}},
    {PageId::KeySafeList, {"tbKeySafeAdd", "tbKeySafeImport", "tbKeySafeModify", "tbKeySafeRemove"}, "lvKeySafe"},
    {PageId::KeyManagement, {"reKeyMgmtBackup"}},
    {PageId::SymmetricSystem, {"tbKeyMgmtVavuraVU", "tbKeyMgmtInitCard"}},
    {PageId::HybridSystem, {"tbKeyMgmt2CertMgr", "tbKeyMgmt2CSPTest"}},
    {PageId::Administration, {"reAdminUpdate"}},
    {PageId::AdministrationOptions, {"tbAdminUpdate", "btnAdminPrivatePath", "tbUSBInstall"}},
    {PageId::General, {"reExportXML", "reImportXML"}},
};

INSTANTIATE_TEST_SUITE_P(Pages, SettingsButtons, testing::ValuesIn(kButtons),
                         [](const auto& row) { return InfoOf(row.param.page).name; });

} // namespace
} // namespace tests
