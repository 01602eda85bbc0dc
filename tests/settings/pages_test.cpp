#include "controller/gui_prop.h"
#include "settings_fixture.h"
#include "suite/machine.h"

#include "suite/background.h"
#include "suite/cards.h"
#include "suite/drive_images.h"
#include "suite/locks.h"
#include "suite/logon.h"
#include "suite/modules.h"
#include "suite/passwords.h"
#include "suite/safes.h"
#include "suite/settings/certificates.h"
#include "suite/settings/encryption.h"
#include "suite/settings/logon.h"
#include "suite/settings/maintenance.h"
#include "suite/settings/options.h"
#include "suite/shortcuts.h"
#include "suite/texts/common.h"

#include <QComboBox>
#include <QtTest/qtestmouse.h>

namespace tests {
namespace {

class SettingsPages : public SettingsFixture {
protected:
    static std::string ToolTip(User& me, const char* control)
    {
        std::string tip;
        me.AwaitThat(control, [&] {
            tip = Utf8(ReachableWindows().front()->findChild<QWidget*>(control)->toolTip());
            return true;
        });
        return tip;
    }

    static bool IsTicked(User& me, const char* tree, const char* row)
    {
        return std::ranges::count(me.CheckedRows(tree), row) > 0;
    }
};

TEST_F(SettingsPages, EachOptionTreeStoresAndReadsBack)
{
    owner.userConfig.bMailModule = true;
    const struct {
        PageId page;
        const char *tree, *row;
        Option option;
    } cases[] = {
        {PageId::ExplorerOptions, "tvOleSettings", "Delete the source files", kRemoveSourceSymm.WithDefault(true)},
        {PageId::LogonOptions, "tvLogonSettings", "MIFARE card", kLogonAllowMifare}, // Its bit lies above the 32nd.
        {PageId::SsoOptions, "tvSSOProp", "DESFire card", {Hive::Machine, "SSO", "ALLOW_DESFIRE_CARD", true}},
        {PageId::MailOptions, "tvRovizErorProp", "Sign", kMailShowSign},
        {PageId::SymmetricSystem, "tvSymmProp", "Allow ACOS cards", kCryptAllowAcos},
    };
    OnPage(PageId::General, [&](User& me) {
        for (const auto& [page, tree, row, option] : cases) {
            Open(me, page);
            const std::size_t ticked = me.CheckedRows(tree).size();
            me.TickRow(tree, row, false);
            me.Press("tbbtnUpdate");
            EXPECT_FALSE(Read(&owner, option)) << row;
            EXPECT_EQ(me.CheckedRows(tree).size(), ticked - 1) << row;
        }
    });
}

TEST_F(SettingsPages, KindsOfTokenThatThisSystemCannotReadAreOfferedDisabledWithTheReason)
{
    const struct {
        PageId page;
        const char *tree, *row;
    } cases[] = {
        {PageId::LogonOptions, "tvLogonSettings", "Bluetooth device"},
        {PageId::LogonOptions, "tvLogonSettings", "RFID token"},
        {PageId::SsoOptions, "tvSSOProp", "Bluetooth device"},
        {PageId::SymmetricSystem, "tvSymmProp", "Allow RFID tokens"},
    };
    OnPage(PageId::General, [&](User& me) {
        for (const auto& [page, tree, row] : cases) {
            Open(me, page);
            EXPECT_FALSE(IsTicked(me, tree, row)) << row;
            me.With<ItemView>(tree, [&](ItemView& view) {
                const Item* item = view.Find([&](const Item& node) { return node.Text() == row; });
                ASSERT_TRUE(item) << row;
                EXPECT_TRUE(item->isDisabled()) << row;
                EXPECT_THAT(Utf8(item->toolTip(0)),
                            HasSubstr("Not available on this system: this system has no reader"))
                    << row;
            });
            me.TickRow(tree, row);
            EXPECT_FALSE(IsTicked(me, tree, row)) << row;
        }
        me.Press("tbbtnUpdate");
    });
}

TEST_F(SettingsPages, RowsAndValuesThatACutCouldHideCarryTheirWholeTextAsToolTip)
{
    owner.userConfig.bAllowUsbStick = true;
    OnPage(PageId::LogonOptions, [&](User& me) {
        me.With<ItemView>("tvLogonSettings", [&](ItemView& view) {
            for (const char* row :
                 {"USB stick, with the key file on the stick", "USB stick, with the key file on the computer"}) {
                const Item* item = view.Find([&](const Item& node) { return node.Text() == row; });
                ASSERT_TRUE(item) << row;
                EXPECT_EQ(Utf8(item->toolTip(0)), row);
            }
        });
        me.With<ItemView>("tvLogonStatus", [&](ItemView& view) {
            ASSERT_TRUE(view.At(0));
            for (const Item* line : view.At(0)->Children())
                EXPECT_EQ(line->toolTip(0), line->text(0));
        });
        EXPECT_THAT(me.ToolTip("toolStripComboBoxLogonReader"), HasSubstr(kAnyCardReader));
        me.With<QComboBox>("toolStripComboBoxLogonReader", [](QComboBox& combo) {
            for (int index = 0; index < combo.count(); ++index)
                EXPECT_EQ(combo.itemData(index, Qt::ToolTipRole).toString(), combo.itemText(index));
        });
    });
}

TEST_F(SettingsPages, AClickOnTheMarkOrOnTheTextTogglesOnce)
{
    OnPage(PageId::ExplorerOptions, [](User& me) {
        for (const int offset : {8, 90}) {
            const bool before = IsTicked(me, "tvOleSettings", "Delete the source files");
            me.With<ItemView>("tvOleSettings", [offset](ItemView& tree) {
                const QRect row = tree.visualItemRect(tree.At(0)->Children().back());
                QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, {row.left() + offset, row.center().y()});
            });
            EXPECT_NE(IsTicked(me, "tvOleSettings", "Delete the source files"), before) << offset;
        }
    });
}

TEST_F(SettingsPages, ClientSecurityIsStoredOnlyWithTheControlService)
{
    for (const bool service : {false, true}) {
        SetMachine(Format("control_service = %s", YesNo(service)));
        OnPage(PageId::ExplorerOptions, [](User& me) { me.TickRow("tvOleSettings", "Block USB drives"); });
        EXPECT_EQ(Read(&owner, kBlockUsbDrives), service);
    }
}

TEST_F(SettingsPages, LogonOptionsThatBelongTogetherStayConsistent)
{
    constexpr char onPc[] = "USB stick, with the key file on the computer";
    OnPage(PageId::LogonOptions, [&](User& me) {
        me.TickRow("tvLogonSettings", onPc);
        EXPECT_FALSE(IsTicked(me, "tvLogonSettings", "USB stick, with the key file on the stick"));
        me.TickRow("tvLogonSettings", "The logon may be cancelled", false);
    });
    EXPECT_TRUE(Read(&owner, kLogonAllowUsbStick) && Read(&owner, kUsbKeyFileOnPc));
    EXPECT_FALSE(Read(&owner, kAllowLockCancel));
    OnPage(PageId::LogonOptions, [&](User& me) { me.TickRow("tvLogonSettings", onPc, false); });
    EXPECT_FALSE(Read(&owner, kLogonAllowUsbStick));
}

TEST_F(SettingsPages, AReaderIsStoredAtOnceAndCanBeGivenUp)
{
    fs::create_directories(ReaderFolder("Desk reader"));
    OnPage(PageId::LogonOptions, [&](User& me) {
        EXPECT_EQ(me.Text("toolStripComboBoxLogonReader"), kAnyCardReader);
        EXPECT_EQ(me.Text("toolStripComboBoxLogonCSP"), Read(&owner, kDefaultCsp));
        me.Choose("toolStripComboBoxLogonReader", "Desk reader");
        EXPECT_EQ(TKorvexReg::GetDefaultCardReader(&owner), "Desk reader");
        Open(me, PageId::SsoOptions);
        me.Choose("toolStripComboBoxSSOReader", kAnyCardReader);
        EXPECT_EQ(TKorvexReg::GetDefaultCardReader(&owner), "");
    });
}

TEST_F(SettingsPages, ASwitchThatCannotWorkHereSaysWhyAndCannotBePressed)
{
    owner.userConfig.bMailModule = owner.userConfig.bMailViaMapi = owner.userConfig.bOnlineUpdate = true;
    const struct {
        PageId page;
        const char* control;
    } cases[] = {{PageId::Explorer, "reOLEPlugIn"},
                 {PageId::ExplorerOptions, "tbExplorerPlugInActive"},
                 {PageId::Manager, "reManagerPlugIn"},
                 {PageId::DataDrive, "reSharedDrivePlugIn"},
                 {PageId::DataDrive, "reSharedDrivePlugIn2"},
                 {PageId::DataDriveList, "tbSharedDrivePlugInActive"},
                 {PageId::PartitionDrive, "reCryptDrivePlugIn"},
                 {PageId::PartitionDriveList, "tbCryptDrivePlugInActive"},
                 {PageId::Logon, "reLogonPlugIn"},
                 {PageId::LogonOptions, "tbLogonPlugInActive2"},
                 {PageId::Sso, "reSSOPlugIn"}, // Its background program is not installed.
                 {PageId::Sso, "reSSOAdd"},
                 {PageId::SsoApplications, "tbSSOAppAdd"},
                 {PageId::SsoApplications, "tbSSOAutolearning"},
                 {PageId::Mail, "reRovizErorPlugIn"},
                 {PageId::Mail, "reRovizErorMapi"},
                 {PageId::MailOptions, "tbRovizErorPlugInActive"},
                 {PageId::Administration, "reAdminUpdate"}, // No update server is set up.
                 {PageId::AdministrationOptions, "tbAdminUpdate"}};
    OnPage(PageId::General, [&](User& me) {
        for (const auto& [page, control] : cases) {
            Open(me, page);
            ShownPage(me);
            EXPECT_FALSE(me.IsEnabled(control)) << control;
            EXPECT_THAT(ToolTip(me, control), HasSubstr("Not available on this system: ")) << control;
        }
        EXPECT_THAT(me.Text("reManagerPlugIn"), HasSubstr("its program is not installed"));
    });

    SetMachine("control_service = yes"); // It runs for good.
    OnPage(PageId::AdministrationOptions, [&](User& me) {
        for (const char* control : {"tbStartService", "tbStopService", "tbRestartService"})
            EXPECT_THAT(ToolTip(me, control), HasSubstr("Not available on this system: ")) << control;
        EXPECT_FALSE(me.IsEnabled("tbStopService") || me.IsEnabled("tbRestartService"));
    });
}

TEST_F(SettingsPages, ASwitchWorksWhereWhatItNeedsIsThereAndWhatIsOnCanBeSwitchedOff)
{
    InstallSuiteProgram(ModuleProgram(kDataDriveProgram));
    TShellAPI::AddLinkIn(&owner, LinkFolder::Autostart, XLS_TXT_BZN_MANAGER, {.command = {"/bin/true"}});
    OnPage(PageId::DataDrive, [&](User& me) {
        EXPECT_TRUE(me.IsEnabled("reSharedDrivePlugIn"));
        EXPECT_THAT(me.Text("reSharedDrivePlugIn"), HasSubstr("Click here to activate it."));
        Open(me, PageId::Manager);
        me.Press("reManagerPlugIn");
        EXPECT_EQ(me.Dismiss(), "Protection manager is not active.");
        ShownPage(me);
        EXPECT_FALSE(me.IsEnabled("reManagerPlugIn"));
    });
    EXPECT_FALSE(TKorvexReg::IsManagerStatusActive());
}

TEST_F(SettingsPages, APartitionDriveOpensOnlyWhereItsProgramIs)
{
    TLSDriveImage vault{.szName = "Mine", .szDrive = "V:", .dwSize = 1};
    ASSERT_TRUE(SetImagePath(&owner, vault, WriteFile("vault/Mine.img", "image")));
    TKorvexReg::ZEZAddDriveImage(&owner, vault);
    OnPage(PageId::PartitionDriveList, [&](User& me) {
        me.Select("lvCryptDrive", "Mine");
        for (const char* button : {"tbCryptDriveOpen", "tbCryptDriveClose", "tbCryptDriveShortCut"}) {
            EXPECT_FALSE(me.IsEnabled(button)) << button;
            EXPECT_THAT(ToolTip(me, button), HasSubstr("Not available on this system: the program that opens"));
        }
        EXPECT_TRUE(me.IsEnabled("tbCryptDriveRemove"));

        InstallSuiteProgram(CallerProgram());
        me.Press("tbbtnUpdate");
        me.Select("lvCryptDrive", "Mine");
        EXPECT_TRUE(me.IsEnabled("tbCryptDriveShortCut"));
        me.Press("tbCryptDriveOpen");
    });
    EXPECT_THAT(AwaitArgumentsOf(CallerProgram()), ElementsAre("Mine", "/MOUNT"));
}

TEST_F(SettingsPages, TheLogonIsSwitchedAndItsSettingsAreLockedWhileTheyAreShown)
{
    SetMachine("control_service = yes");
    OnPage(PageId::Logon, [&](User& me) {
        me.Press("reLogonPlugIn");
        EXPECT_EQ(me.Dismiss(), "Logon is active.");
        ShownPage(me);
        EXPECT_TRUE(me.IsVisible("pbLogonActive") && TLSSystem::IsGlobalSemaLock("~$LSLGNSETT.LCK"));
        Open(me, PageId::General);
        EXPECT_FALSE(TLSSystem::IsGlobalSemaLock("~$LSLGNSETT.LCK"));
    });
    EXPECT_TRUE(TKorvexReg::ZEZGetLogonStatus(&owner));
}

TEST_F(SettingsPages, SingleSignOnWhoseProgramCannotStartStaysOffAndSaysWhy)
{
    SetMachine("control_service = yes");
    Write(&owner, kSSOActive, false);
    // The program is there, so the switch is offered, but it cannot be run.
    InstallSuiteProgram(kSSOBackground.FileName());
    fs::permissions(TKorvexReg::ZEZGetKorvexRootPath() / kSSOBackground.FileName(),
                    fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::remove);
    OnPage(PageId::Sso, [&](User& me) {
        me.Press("reSSOPlugIn");
        EXPECT_THAT(me.Dismiss(), testing::AllOf(HasSubstr("stays off"), HasSubstr("could not be started")));
        ShownPage(me);
        EXPECT_TRUE(me.IsVisible("pbSSOInactive"));
    });
    EXPECT_EQ(Stored(Hive::Machine, "SSO", "EXECUTESINGLESIGNON"), "NO");
}

TEST_F(SettingsPages, ThePasswordSafesSignOnWhoseProgramDoesNotStartStaysOff)
{
    SetMachine("control_service = yes");
    OnPage(PageId::KeySafe, [&](User& me) {
        me.Press("reKeySafePlugIn");
        me.Answer("btnJa"); // Start it now.
        EXPECT_THAT(me.Dismiss(), testing::AllOf(HasSubstr("stays off"), HasSubstr("could not be started")));
        ShownPage(me);
        EXPECT_TRUE(me.IsVisible("pbKeySafeInactive"));
        EXPECT_THAT(me.Text("reKeySafePlugIn"), HasSubstr("is not active"));
    });
    EXPECT_FALSE(Read(&owner, kKeySafeActive));
}

TEST_F(SettingsPages, SingleSignOnIsShownActiveOnlyWhileItIsStoredSoAndItsProgramRuns)
{
    const auto shown = [&](bool restartable) {
        std::string state;
        OnPage(PageId::Sso, [&](User& me) {
            state = me.Text("reSSOPlugIn");
            EXPECT_EQ(me.IsEnabled("btntabSSOReset"), restartable) << state;
        });
        return state;
    };
    InstallBackgroundProgram(kSSOBackground);

    // A user without the rights could not switch off what a default had switched on.
    SetMachine("control_service = yes\nadministrator = no");
    TKorvexReg::ZEZRmvRegVal(&owner, kSSOActive.hive, kSSOActive.section, kSSOActive.name);
    EXPECT_THAT(shown(false), HasSubstr("Single sign-on is not active"));
    EXPECT_EQ(Stored(Hive::Machine, "SSO", "EXECUTESINGLESIGNON"), "NO");
    EXPECT_FALSE(HasRun(kSSOBackground.FileName()));

    // Stored as on, but its program is not running.
    SetMachine("administrator = yes");
    Write(&owner, kSSOActive, true);
    EXPECT_THAT(shown(false), HasSubstr("Single sign-on is not active"));

    OnPage(PageId::Sso, [&](User& me) {
        me.Press("reSSOPlugIn");
        EXPECT_THAT(me.Dismiss(), HasSubstr("Single sign-on is active."));
        ShownPage(me);
        me.Press("btntabSSOReset");
        EXPECT_THAT(me.Dismiss(), HasSubstr("restarted"));
    });
    EXPECT_TRUE(TLSSystem::LSFindWindow(kSSOBackground));
    EXPECT_TRUE(TGUIProp(&owner).DoStartStopSSOBackground(false, false));
}

TEST_F(SettingsPages, ATimeOutOutsideTheListStaysUntilAnotherIsPicked)
{
    const struct {
        int stored;
        const char *shown, *picked;
        int saved;
    } cases[] = {{300, "5", nullptr, 300},   {90, "1", nullptr, 60},   {7200, "60", nullptr, 7200},
                 {-60, "Off", nullptr, -60}, {7200, "60", "60", 3600}, {300, "5", "Off", 0}};
    OnPage(PageId::General, [&](User& me) {
        for (const auto& [stored, shown, picked, saved] : cases) {
            Write(&owner, kDataDriveTimeOut, stored);
            Open(me, PageId::DataDriveList);
            EXPECT_EQ(me.Text("toolStripComboBoxSharedDriveTimeOut"), shown);
            if (picked)
                me.Choose("toolStripComboBoxSharedDriveTimeOut", picked);
            Open(me, PageId::General);
            EXPECT_EQ(Read(&owner, kDataDriveTimeOut), saved);
        }
    });
}

TEST_F(SettingsPages, ADrivesButtonsFollowTheSelection)
{
    fs::create_directories(Path("docs"));
    TKorvexReg::ZEZAddItem(&owner, Hive::User, kDataDriveList, {"Docs", Path("docs")});
    OnPage(PageId::DataDriveList, [&](User& me) {
        me.Select("lvSharedDrive", "Docs");
        me.Screenshot("settings-data-drives");
        EXPECT_TRUE(me.IsEnabled("tbSharedDriveModify"));
        EXPECT_FALSE(me.IsEnabled("tbSharedDrivePassChange")); // It has no key yet.
        me.Key("lvSharedDrive", Qt::Key_Return);
        me.Await("GUIDlgAddDrive");
        me.CloseWindow();
        ShownPage(me);
        me.Key("lvSharedDrive", Qt::Key_Delete);
        me.Answer("btnJa");
        me.Answer("btnNein"); // Only the entry.
        ShownPage(me);
        EXPECT_THAT(me.Rows("lvSharedDrive"), IsEmpty());
        EXPECT_FALSE(me.IsEnabled("tbSharedDriveRemove"));
    });
}

TEST_F(SettingsPages, APartitionDriveGetsItsDesktopShortcuts)
{
    TKorvexReg::ZEZAddDriveImage(&owner, {.szName = "Vault", .szImage = "/images/v.img", .szDrive = "V:"});
    InstallSuiteProgram(CallerProgram());
    OnPage(PageId::PartitionDriveList, [](User& me) {
        me.Select("lvCryptDrive", "Vault");
        me.Press("tbCryptDriveShortCut");
    });
    EXPECT_EQ(FilesContaining("[Desktop Entry]").size(), 2);
}

TEST_F(SettingsPages, OpeningASafeMakesItTheDefault)
{
    for (const char* name : {"first", "second"})
        TKorvexReg::ZEZAddItem(&owner, Hive::User, kKeySafeList, {name, WriteFile(Format("%s.xml", name), "")});
    InstallSuiteProgram("QEXPSafeX64.exe");
    // Without the right to manage safes the default stays, but the safe program opens all the same.
    for (const bool mayManage : {true, false}) {
        owner.userConfig.bMayManageSafes = mayManage;
        fs::remove(Path("../runs/QEXPSafeX64.exe")); // The note of the earlier start.
        TKorvexReg::ZEZSetKorvexSafe(&owner, Path("first.xml"));
        OnPage(PageId::KeySafeList, [](User& me) { me.Activate("lvKeySafe", "second"); });
        EXPECT_THAT(AwaitArgumentsOf("QEXPSafeX64.exe"), ElementsAre("/EXECUTESAFE")) << mayManage;
        EXPECT_EQ(TKorvexReg::ZEZGetKorvexSafe(&owner), Path(mayManage ? "second.xml" : "first.xml"));
    }
}

TEST_F(SettingsPages, KeyManagementStoresItsSystemsAndAlgorithms)
{
    OnPage(PageId::KeyManagement, [&](User& me) {
        me.Press("pbSymmActive");
        EXPECT_EQ(me.Dismiss(), "Hybrid system is active.");
        Open(me, PageId::SymmetricSystem);
        me.Press("rbSymmKeyBoth");
        EXPECT_EQ(TKorvexReg::ZEZGetSymmSystem(&owner), SymmSystem::Both);

        Write(&owner, kSignatureOid, "2.16.840.1.101.3.4.2.1"); // The digest alone, not to be lost by a visit.
        Open(me, PageId::HybridSystem);
        EXPECT_EQ(me.Text("cmbSigRSAOIDs"), "SHA-256 with RSA - Standard (Default)");
        EXPECT_THAT(me.Text("cmbEncRSAOIDs"), testing::AllOf(Not(HasSubstr("OID")), Not(HasSubstr("1.2.840"))));
        me.Choose("cmbEncRSAOIDs", "RC2 (CBC)");
    });
    EXPECT_TRUE(TKorvexReg::DoGetCryptSystem(&owner));
    EXPECT_EQ(Read(&owner, kEncryptionOid), "1.2.840.113549.3.2");
    EXPECT_EQ(Read(&owner, kSignatureOid), "2.16.840.1.101.3.4.2.1");
}

TEST_F(SettingsPages, TheSmallPkiTakesStoresAndRefusesAnUnknownServer)
{
    OnPage(PageId::HybridSystem, [&](User& me) {
        EXPECT_FALSE(me.IsVisible("pnlSmallPKI"));
        me.Press("tbSmallPKI");
        me.Activate("lvAllPKIStores", "MY");
        EXPECT_THAT(me.Rows("lvSelPKIStores"), ElementsAre("MY"));
        me.Screenshot("settings-small-pki");
        EXPECT_TRUE(Exists(me.Text("edtFilePKIStore")));

        me.Enter("tbTextBoxSmallPKI", "nowhere");
        me.Key(Qt::Key_Return);
        EXPECT_THAT(me.Dismiss(), HasSubstr("cannot be reached"));
        ShownPage(me);
        me.Select("lvSelPKIStores", "MY");
        me.Key(Qt::Key_Delete);
        EXPECT_THAT(me.Rows("lvSelPKIStores"), IsEmpty());
    });
    EXPECT_EQ(Read(&owner, kSmallPkiServer), TLSTools::GetOwnNam());
}

TEST_F(SettingsPages, AdministrationStoresFoldersAndWatchesForAStick)
{
    SetMachine(Format("[drive E]\nkind = removable\nfolder = %s", Path("stick").native()));
    fs::create_directories(Path("accounts"));
    OnPage(PageId::AdministrationOptions, [&](User& me) {
        EXPECT_FALSE(me.IsEnabled("tbUSBInstall") || me.IsEnabled("tbStartService"));
        fs::create_directories(Path("stick"));
        me.AwaitText("lblUSBAvaible", "is plugged in");
        EXPECT_TRUE(me.IsEnabled("tbUSBInstall"));

        me.Press("btnAdminAccountPath");
        me.Pick(Path("accounts"));
        me.Enter("edtAdminPrivatePath", "/private");
    });
    EXPECT_EQ(TKorvexReg::ZEZGetKorvexAccountsPath(&owner), Path("accounts"));
    EXPECT_EQ(Read(&owner, kPrivateAccountPath), "/private");

    // A portable suite would install itself on this computer, which the system's package manager does here.
    owner.bPortable = true;
    OnPage(PageId::AdministrationOptions, [&](User& me) {
        EXPECT_EQ(me.Text("tbUSBInstall"), "Install on this computer");
        EXPECT_FALSE(me.IsEnabled("tbUSBInstall"));
        EXPECT_THAT(me.ToolTip("tbUSBInstall"), AllOf(HasSubstr("Not available on this system"), HasSubstr("package")));
    });
}

TEST_F(SettingsPages, TheMailTextIsKeptUntilItIsReset)
{
    owner.userConfig.bMailModule = true;
    OnPage(PageId::MailOptions, [](User& me) { me.Enter("reRovizErorText", "For your eyes only"); });
    OnPage(PageId::MailOptions, [](User& me) {
        EXPECT_EQ(me.Text("reRovizErorText"), "For your eyes only");
        me.Press("tbRovizErorReset");
    });
    EXPECT_THAT(Read(&owner, kMailText), HasSubstr("encrypted"));
}

} // namespace
} // namespace tests
