/*
 * Drives the settings window with scripted users and checks which pages it offers, what it stores
 * and which programs it starts. Most tests pass Run a callable that opens the window and a script
 * that acts on it through User; OnPage does the same for one page. What the window offers depends
 * on owner, on its userConfig and on the machine text given to SetMachine, so a test sets these
 * before the part that relies on them. Results are read back afterwards with Read or Stored, since
 * a page is saved when it is left and not at each click. Apply mode calls LSDoInputCryptProp with
 * true as its last argument and shows no window.
 */
#include "settings_fixture.h"
#include "suite/machine.h"

#include "suite/background.h"
#include "suite/notify.h"
#include "suite/settings/encryption.h"
#include "suite/settings/logon.h"
#include "suite/settings/options.h"
#include "suite/settings/shredder.h"
#include "suite/settings/wipe_levels.h"
#include "support/look_over.h"

#include <QAbstractButton>
#include <QPointer>
#include <QScreen>
#include <QSlider>

namespace tests {
namespace {

using namespace SettingsGroup;

class SettingsWindow : public SettingsFixture {
protected:
    // Asks for the pages without opening a window. Each call builds a new PageVisibility, so a
    // change to owner or to the machine counts from the next call on. The names come in the order
    // of AllPages, which lets the tests compare with ElementsAre.
    std::vector<std::string> Visible(DWORD show)
    {
        const PageVisibility visibility(&owner, show);
        std::vector<std::string> names;
        for (const PageInfo& page : AllPages())
            if (visibility.Shows(page.id))
                names.emplace_back(page.name);
        return names;
    }

    // Sets the slider's value directly, with no mouse or key. This changes only the control; the
    // level reaches the store when the page is saved.
    static void SetLevel(User& me, int level)
    {
        me.With<QSlider>("tbRmvLevel", [level](QSlider& slider) { slider.setValue(level); });
    }
};

TEST_F(SettingsWindow, CallerConfigurationAndRightsChooseThePages)
{
    // A bit in the mask is not enough for a page. kSingleSignOn gives none here, yet the same mask
    // gives four pages below, once bLogonModule is false.
    EXPECT_THAT(Visible(0x4 | 0x800 | 0x1000 | kMail | kSingleSignOn), IsEmpty());
    // The two key masks overlap: kKeySystems brings all three key pages, kKeyManagement only the
    // first of them.
    EXPECT_THAT(Visible(kKeySystems), ElementsAre("tabKeyMgmt", "tabKeyMgmt1", "tabKeyMgmt2"));
    EXPECT_THAT(Visible(kKeyManagement), ElementsAre("tabKeyMgmt"));
    owner.userConfig.bLogonModule = false;
    EXPECT_THAT(Visible(kSingleSignOn), ElementsAre("tabSSO", "tabSSO1", "tabSSO2", "tabSSO4"));

    // The changes add up from here on, so the order of these blocks matters. Without administrator
    // rights tabSSO1 drops out, neither tabKeyMgmt nor tabAdmin is listed, and tsExecuteAsAdmin
    // appears.
    SetMachine("administrator = no");
    EXPECT_THAT(Visible(kSingleSignOn | kKeyManagement | kAdministration),
                ElementsAre("tabSSO", "tabSSO2", "tabSSO4", "tsExecuteAsAdmin"));
    // Portable use comes on top of the missing rights and narrows even kAll to the two general
    // pages and tsExecuteAsAdmin.
    owner.bPortable = true;
    EXPECT_THAT(Visible(kAll), ElementsAre("tabAllgemein", "tabAllgemein1", "tsExecuteAsAdmin"));
    // The next call already obeys this file, with no reload in between: bGeneral='NO' takes away
    // both general pages and leaves tsExecuteAsAdmin.
    WriteFile(TKorvexReg::ZEZGetKorvexRootPath() / "UserConfig.XML", "<UserConfig><Pages bGeneral='NO'/></UserConfig>");
    EXPECT_THAT(Visible(kAll), ElementsAre("tsExecuteAsAdmin"));
}

TEST_F(SettingsWindow, EveryPageOpensAndWritesItsDefaults)
{
    // Both switches are needed for the loop, which opens the pages of these modules too.
    owner.userConfig.bMailModule = owner.userConfig.bSingleSignOnCards = true;
    EXPECT_TRUE(Run(Window(), [](User& me) {
        // The last entry of AllPages is left out. In the lists of the test above, tsExecuteAsAdmin
        // comes last, and only once the administrator rights are gone.
        for (const PageInfo& page : AllPages().first(kPageCount - 1)) {
            Open(me, page.id);
            EXPECT_EQ(ShownPage(me), page.name);
            me.Screenshot(Format("settings-%s", page.name));
        }
        Leave(me);
    }));
    // Nothing was changed by the script, so these are the values that opening and leaving the
    // pages writes by itself. GINA_CHAINING is the exception: "<missing>" is what Stored gives for
    // a value that was not written.
    const struct {
        Hive hive;
        const char *section, *name, *value;
    } defaults[] = {
        {Hive::User, "CRYPT", "ENC_ALG_FILE", "SYMM - AES - CBC (256 bit)"},
        {Hive::User, "SETTINGS\\PASTE", "ONLY_CHANGED", "YES"},
        {Hive::User, "SETTINGS\\PASTE", "DONT_ASK", "NO"},
        {Hive::Machine, "SHAREDDRIVE", "TIMEOUT", "0"},
        {Hive::User, "SETTINGS\\DRIVES", "ENC_ALG_CRYPTDRIVE", "SYMM - AES (256 bit)"},
        {Hive::User, "LOGON", "ENC_ALG_LOGON", "HYBRID - AES (256 bit)"},
        {Hive::Machine, "SETTINGS\\GINALOGON", "GINA_RESET_MY_STORE", "NO"},
        {Hive::Machine, "SETTINGS\\GINALOGON", "GINA_CHAINING", "<missing>"},
        {Hive::Machine, "SSO", "ALLOW_DESFIRE_CARD", "YES"},
        {Hive::User, "ROVIZEROR", "SHOW_HYBRID_SME", "YES"},
        {Hive::Machine, "KEYSAFE", "KEYSAFE_ACTIVE", "NO"},
        {Hive::Machine, "CRYPT", "ALLOW_CDROM_CARD", "NO"},
        {Hive::User, "CRYPT", "DEF_SYMM_CARDREADER", "ANY CARD READER"},
        {Hive::Machine, "CRYPT", "ADMINISTRATION", "NO"},
        {Hive::Machine, "CRYPT", "CT32PORT", "AUTO"},
    };
    for (const auto& [hive, section, name, value] : defaults)
        EXPECT_EQ(Stored(hive, section, name), value) << name;
}

TEST_F(SettingsWindow, StartsOnThePageThatTheCallerNames)
{
    // Each start value is a bit or a mix of bits. With two bits set, as in 3 = 1 | 2, the window
    // opens tabOLE, the page of bit 1. Bits 128 and 512 both lead to tabAdmin.
    const std::pair<DWORD, const char*> starts[] = {
        {1, "tabOLE"},           {2, "tabManager"},       {8, "tabSharedDrive"}, {16, "tabLogon"},
        {64, "tabKeyMgmt"},      {128, "tabAdmin"},       {256, "tabAllgemein"}, {512, "tabAdmin"},
        {1024, "tabCryptDrive"}, {2048, "tabAllgemein1"}, {8192, "tabKeySafe"},  {16384, "tabSSO"},
        {3, "tabOLE"},           {32, "tabOLE"}, // The mail group is switched off.
    };
    for (const auto& [start, page] : starts)
        EXPECT_TRUE(Run(Window(start), [&](User& me) {
            // For the mail page a message comes first and has to be dismissed; after it the window
            // falls back to tabOLE.
            if (start == 32) {
                EXPECT_THAT(me.Dismiss(), HasSubstr("The page \"Mail add-in\" is not offered here"));
            }
            EXPECT_EQ(ShownPage(me), page) << start;
            Leave(me);
        }));
    EXPECT_TRUE(Run(Window(0, 0, 0))); // Without pages it closes by itself.
}

TEST_F(SettingsWindow, TabsAndLinksSelectTheNodeAndSaveThePageThatIsLeft)
{
    OnPage(PageId::General, [&](User& me) {
        me.Press("btntabAllgmeinExtended");
        SetLevel(me, 3);
        // The slider stands at 3 but the store still holds 1, because the page has not been left
        // yet.
        EXPECT_EQ(Read(&owner, kSourceWipeLevel), 1);
        // Choosing the tab leaves the page, and this is what saves the 3. The tree has to follow,
        // although the change did not come from it.
        me.Choose("tabSettings", "General");
        me.With<ItemView>("tvProp", [](ItemView& tree) { EXPECT_EQ(*tree.Selected<PageId>(), PageId::General); });
        EXPECT_EQ(Read(&owner, kSourceWipeLevel), 3);
    });
}

TEST_F(SettingsWindow, ImportBringsBackWhatWasExportedAndBacksUpWhatWasThere)
{
    OnPage(PageId::GeneralOptions, [&](User& me) {
        // The level takes three steps: 4 goes into the exported file, 1 is what the import finds,
        // and 4 has to be back after it. Had the slider stayed at 4, a failed import would go
        // unnoticed.
        SetLevel(me, 4);
        me.Press("tbExportSettings");
        me.Pick(Path("mine.xml"));
        EXPECT_EQ(ShownPage(me), "tabAllgemein1");
        SetLevel(me, 1);
        me.Press("tbImportSettings");
        // The import asks before it replaces the settings; only after the yes does it want the
        // file.
        me.Answer("btnJa");
        me.Pick(Path("mine.xml"));
        ShownPage(me);
        EXPECT_EQ(me.Value("tbRmvLevel"), 4);
    });
    EXPECT_EQ(Read(&owner, kSourceWipeLevel), 4);
    // The backup was made during the import, so it holds the level 1 that the import replaced. The
    // "<" after the digit makes sure that the whole value is 1. Without the element, find gives
    // npos and substr throws, which fails the test too.
    const std::string backup = ReadFile(SuiteHome() / "SETTINGS" / TLSTools::GetUsrNam() / "BACKUP01.xml");
    EXPECT_THAT(backup.substr(backup.find("<K_REMOVE_LEVEL_FILE>")), testing::StartsWith("<K_REMOVE_LEVEL_FILE>1<"));
}

TEST_F(SettingsWindow, AnotherProcessRefreshesThePageAndItsChangeStays)
{
    OnPage(PageId::ExplorerOptions, [&](User& me) {
        // The window's own saves, such as that of the start page, refresh nothing: that would store this tick.
        me.TickRow("tvOleSettings", "Paste only new files");
        // The wait gives an unwanted refresh time to happen. The tick must still be only in the
        // window afterwards.
        TLSTools::LSSleep(3s);
        EXPECT_FALSE(Read(&owner, kPasteOnlyNew));

        // The store changes behind the window's back, and the event is raised by a process of its
        // own, so the window cannot take it for one of its own saves.
        Write(&owner, kPasteWithBackup, true);
        ASSERT_EQ(RunProgram({"suite_peer", "raise", std::to_string(NotifyEvent::kSettingsSaved)}).code, 0);
        // The refresh first stores the pending tick and then shows the page anew. Both changes
        // therefore survive: the tick made here and the option written from outside.
        me.AwaitThat("the refresh", [&] { return Read(&owner, kPasteOnlyNew); });
        EXPECT_THAT(me.CheckedRows("tvOleSettings"), Contains("Keep a backup of replaced files"));
    });
    // Checked after the window has closed, since its last save could have put back the old value.
    EXPECT_TRUE(Read(&owner, kPasteWithBackup));
}

TEST_F(SettingsWindow, ARefreshWaitsForWhatIsBeingTyped)
{
    OnPage(PageId::AdministrationOptions, [&](User& me) {
        // The text is left half typed, with the cursor still in the field, when the event arrives.
        me.Enter("edtAdminPrivatePath", "/ha");
        ASSERT_EQ(RunProgram({"suite_peer", "raise", std::to_string(NotifyEvent::kSettingsSaved)}).code, 0);
        // Long enough for the refresh to come if it did not wait. A stored "/ha" would mean that
        // an unfinished path had been saved.
        TLSTools::LSSleep(10s);
        EXPECT_FALSE(ReadIfSet(&owner, kPrivateAccountPath));
        me.Type("lf");
        // Tab leaves the field and so ends the typing. Only then may the waiting refresh store the
        // path, now complete as "/half".
        me.Key(Qt::Key_Tab);
        me.AwaitThat("the refresh", [&] { return ReadIfSet(&owner, kPrivateAccountPath) == "/half"; });
    });
}

TEST_F(SettingsWindow, ApplyModeWritesItsValuesWithoutAWindow)
{
    // Both options are set to true beforehand, so that the false below shows that apply mode has
    // written them and not merely left them alone.
    Write(&owner, kShredderLog, true);
    Write(&owner, kPortableVersion, true);
    EXPECT_TRUE(Run([&] { return LSDoInputCryptProp(&owner, nullptr, 0x7FFF, 0, 0, true); }));
    // The call succeeds although a part is not available here; the error text is where that is
    // noted.
    EXPECT_THAT(ErrorText(&owner), HasSubstr("plug-in: not available on this system"));
    EXPECT_EQ(Read(&owner, kCryptDriveWipeLevel), 3);
    EXPECT_EQ(Stored(Hive::Machine, kLogonSection, "SPEEDLEVEL"), "3");
    EXPECT_EQ(Stored(Hive::User, "CRYPT", "SHOW_SYMMCRYPT"), "YES");
    EXPECT_EQ(Stored(Hive::User, "", "ASKUSER"), "NO");
    EXPECT_TRUE(Read(&owner, kAskEveryUser) && Read(&owner, kSSOActive) && owner.bRebootNeeded);
    // bSilent must be off again after the call, or the flag would stay with the owner for later
    // work.
    EXPECT_FALSE(Read(&owner, kShredderLog) || Read(&owner, kPortableVersion) || owner.bSilent);
    EXPECT_THAT(TKorvexReg::ZEZGetItem(&owner, Hive::User, kTempExtensionList), Not(IsEmpty()));
    // No window was open, so no rectangle may be stored.
    EXPECT_FALSE(TKorvexReg::ZEZGetWindowsRect(&owner, "SETTINGS"));
}

TEST_F(SettingsWindow, AUsersSetupLeavesTheComputersModulesAloneWithoutAComplaint)
{
    SetMachine("administrator = no");
    // This is the call of the test above without administrator rights. It still succeeds, and
    // there is no script to dismiss a message: one left open would fail the run.
    EXPECT_TRUE(Run([&] { return LSDoInputCryptProp(&owner, nullptr, 0x7FFF, 0, 0, true); }));
    EXPECT_EQ(Stored(Hive::User, "", "ASKUSER"), "NO");
}

TEST_F(SettingsWindow, StartActionsRunBeforeTheWindow)
{
    // Here page is what the window shows once the dialog is closed. It is null where no settings
    // window follows, and the script then ends with the dialog.
    const struct {
        DWORD start, action;
        const char *dialog, *page;
    } cases[] = {{kLogon, SettingsAction::kAddLogonAccount, "GUIDlgCredLogon", "tabLogon1"},
                 {kPartitionDrives, SettingsAction::kAddPartitionDrive, "GUIDlgAddDrive", "tabCryptDrive1"},
                 {kDataDrives, SettingsAction::kAddDataDrive, "GUIDlgAddDrive", nullptr}};
    for (const auto& [start, action, dialog, page] : cases)
        EXPECT_TRUE(Run(Window(start, action), [&](User& me) {
            me.Await(dialog);
            // The dialog has to be up while the settings window is not yet visible.
            EXPECT_FALSE(me.Sees("GUIDlgCryptProp"));
            me.CloseWindow();
            if (page) {
                EXPECT_EQ(ShownPage(me), page);
                Leave(me);
            }
        }));

    // The program is put in place before the window opens, because the start action launches it at
    // once. The arguments it was started with are then read back.
    InstallSuiteProgram("QEXPSafeX64.exe");
    Run(Window(kKeySafe, SettingsAction::kOpenKeySafe), [](User& me) {
        EXPECT_EQ(ShownPage(me), "tabKeySafe1");
        Leave(me);
    });
    EXPECT_THAT(AwaitArgumentsOf("QEXPSafeX64.exe"), ElementsAre("/EXECUTESAFE"));
}

TEST_F(SettingsWindow, AFailedRestartLeavesTheWindowUsableAndAGoodOneClosesIt)
{
    SetMachine("administrator = no\ncontrol_service = yes");
    EXPECT_TRUE(Run(Window(), [&](User& me) {
        // Where nothing can take over, the page says so instead of offering a restart that can only fail.
        Open(me, PageId::RunAsAdmin);
        EXPECT_FALSE(me.IsEnabled("reExecuteAsAdmin"));
        EXPECT_THAT(me.ToolTip("reExecuteAsAdmin"), HasSubstr("Not available on this system"));
        me.Screenshot("settings-user");

        // Nor does an option of the computer's offer one, and it says so once.
        Open(me, PageId::LogonOptions);
        // The option belongs to the computer, so the first tick is refused with a message. The
        // second tick is refused silently, and the row stays unchecked.
        me.Select("tvLogonSettings", "CD or DVD");
        me.TickRow("tvLogonSettings", "CD or DVD");
        EXPECT_THAT(me.Dismiss(), testing::AllOf(HasSubstr("Only an administrator"), HasSubstr("Not available"),
                                                 Not(HasSubstr("Run as administrator"))));
        me.TickRow("tvLogonSettings", "CD or DVD");
        me.Press("tbbtnUpdate"); // Would meet a second message.
        EXPECT_THAT(me.CheckedRows("tvLogonSettings"), Not(Contains("CD or DVD")));

        // The user's own options need no administrator.
        Open(me, PageId::ExplorerOptions);
        // The current state is read first and then turned round, so the step changes something
        // whatever the default is.
        const bool removes = std::ranges::count(me.CheckedRows("tvOleSettings"), "Delete the source files") > 0;
        me.TickRow("tvOleSettings", "Delete the source files", !removes);
        me.Press("tbbtnUpdate");
        EXPECT_EQ(Read(&owner, kRemoveSourceSymm.WithDefault(true)), !removes);

        // From here on there is a program that can take over. The same kind of request now leads
        // to a question, and the yes starts the program.
        InstallSuiteProgram(CallerProgram());
        Open(me, PageId::LogonOptions);
        me.Press("tbLogonPlugInActive2");
        me.Answer("btnJa");
        // The restart closes the window from within an action, so it goes once that action has ended, and by
        // itself: the harness closes leftover windows only after the script.
        me.AwaitGone("GUIDlgCryptProp");
    }));
    // These are the start arguments of the new process: 32767 is 0x7FFF, and 16 is the start value
    // of tabLogon in the table of start pages, the group in which the restart was asked for.
    EXPECT_THAT(AwaitArgumentsOf(CallerProgram()), ElementsAre("32767", "16", "0", "0", "/PROPERTIES"));
}

TEST_F(SettingsWindow, CanBeKeptForAdministrators)
{
    // The tick is made and saved while the user is still an administrator; the rights are taken
    // away only afterwards.
    OnPage(PageId::AdministrationOptions, [](User& me) { me.Tick("chkAdminPropOnlyForAdmins"); });
    SetMachine("administrator = no");
    // The restriction has to hold with a window and in apply mode. In both cases the only thing
    // shown is the message.
    for (const bool apply : {false, true})
        EXPECT_TRUE(Run([&] { return LSDoInputCryptProp(&owner, nullptr, kAll, 0, 0, apply); },
                        [](User& me) { EXPECT_THAT(me.Dismiss(), HasSubstr("Only administrators")); }));
    // Apply mode stores "NO" here for an ordinary user when the restriction is off, so a missing
    // value proves that the refused call wrote nothing.
    EXPECT_EQ(Stored(Hive::User, "", "ASKUSER"), "<missing>");
}

TEST_F(SettingsWindow, ANewHomeGetsSingleSignOnOnlyWhereItCanRunAndIsNeverOfferedARestart)
{
    // Without a stored value the window has to choose the default itself, as in a new home.
    TKorvexReg::ZEZRmvRegVal(&owner, kSSOActive.hive, kSSOActive.section, kSSOActive.name);
    EXPECT_TRUE(Run(Window(kSingleSignOn), [](User& me) {
        EXPECT_THAT(me.Text("reSSOPlugIn"), HasSubstr("Single sign-on is not active"));
        EXPECT_FALSE(me.IsEnabled("reSSOPlugIn"));
        EXPECT_FALSE(me.IsEnabled("btntabSSOReset"));
        Leave(me); // Without a question: a leftover window fails the run.
    }));
    EXPECT_FALSE(Read(&owner, kSSOActive));

    // The first window has stored its choice. The value is removed again so that the second one
    // has to choose anew, this time with the background program in place.
    TKorvexReg::ZEZRmvRegVal(&owner, kSSOActive.hive, kSSOActive.section, kSSOActive.name);
    InstallSuiteProgram(kSSOBackground.FileName());
    EXPECT_TRUE(Run(Window(kSingleSignOn), [](User& me) {
        EXPECT_THAT(me.Text("reSSOPlugIn"), HasSubstr("Single sign-on is active"));
        EXPECT_TRUE(me.IsEnabled("btntabSSOReset"));
        Leave(me);
        // The message appears as the window closes, so it is dismissed after Leave.
        EXPECT_THAT(me.Dismiss(), HasSubstr("Please restart it yourself."));
    }));
    EXPECT_TRUE(Read(&owner, kSSOActive));
}

TEST_F(SettingsWindow, EachTabHasAKeyOfItsOwnThatShowsIt)
{
    owner.userConfig.bMailModule = owner.userConfig.bSingleSignOnCards = true;
    EXPECT_TRUE(Run(Window(), [](User& me) {
        for (const PageInfo& page : AllPages().first(kPageCount - 1)) {
            // Only pages that stand for their own group are opened, since the pages of a group
            // share its tabs.
            if (page.group != page.id)
                continue;
            Open(me, page.id);
            me.AwaitThat(page.name, [&] {
                const QWidget& window = *ReachableWindows().front();
                const auto& tabs = *window.findChild<QTabWidget*>("tabSettings");
                // Collects the keys of the visible buttons in this window. Buttons without a key
                // add an empty string, which does no harm, since a tab's key is first checked not
                // to be empty.
                std::set<QString> keys;
                for (const QWidget* control : window.findChildren<QWidget*>())
                    if (control->isVisible() && control->window() == &window &&
                        qobject_cast<const QAbstractButton*>(control))
                        keys.insert(QKeySequence::mnemonic(control->property("text").toString()).toString());
                for (int index = 0; index < tabs.count(); ++index) {
                    const QString key = QKeySequence::mnemonic(tabs.tabText(index)).toString();
                    EXPECT_FALSE(key.isEmpty()) << Utf8(tabs.tabText(index));
                    // The insertion fails if a button or an earlier tab has the same key. The set
                    // grows with each tab, so tabs are also compared with one another.
                    EXPECT_TRUE(keys.insert(key).second) << Utf8(tabs.tabText(index));
                }
                return true;
            });
        }
        Open(me, PageId::Logon);
        std::string key;
        me.AwaitThat("the logon tabs", [&] {
            const auto& tabs = *ReachableWindows().front()->findChild<QTabWidget*>("tabSettings");
            key = Utf8(QKeySequence::mnemonic(tabs.tabText(2)).toString());
            return true;
        });
        // back() needs a text that is not empty. For "Alt+L" it gives 'L', and Qt's key codes for
        // letters equal their capital letters, so the cast gives Qt::Key_L.
        if (!key.empty()) {
            me.Key(static_cast<Qt::Key>(key.back()), Qt::AltModifier);
            EXPECT_EQ(ShownPage(me), "tabLogon2");
        }
        Leave(me);
    }));
}

TEST_F(SettingsWindow, AStoredRectangleIsEnlargedAndKeptOnTheScreen)
{
    const QRect screen = qApp->primaryScreen()->availableGeometry();
    // Only the size of expected is compared; the position is checked by asking whether the screen
    // contains the window. On a screen of 1024 by 768, the first rectangle of 700 by 500 grows to
    // 1024 by 768.
    const struct {
        WindowRect stored;
        QRect expected;
    } cases[] = {
        {{10, 10, 700, 500}, QRect(QPoint(), QSize(1600, 800).boundedTo(screen.size()))},
        {{300, 200, 1600, 800}, screen}, // Stored on a larger screen.
        {{-900, 100, 2000, 400}, screen},
    };
    for (const auto& [stored, expected] : cases) {
        TKorvexReg::ZEZSetWindowsRect(&owner, "SETTINGS", stored);
        // The script is empty because opening and closing the window is enough to store the
        // corrected rectangle.
        OnPage(PageId::General, [](User&) {});
        const WindowRect rect = TKorvexReg::ZEZGetWindowsRect(&owner, "SETTINGS").value();
        EXPECT_EQ(QSize(rect.width, rect.height), expected.size()) << stored.left;
        EXPECT_TRUE(screen.contains(QRect(rect.left, rect.top, rect.width, rect.height))) << stored.left;
    }
}

// At double scale, a screen of 1280 by 720 pixels offers the window 640 by 360.
TEST_F(SettingsWindow, EveryPageFitsASmallScreenAndScrollsWhatDoesNotFit)
{
    constexpr QSize kSmallScreen(640, 360);
    owner.userConfig.bMailModule = owner.userConfig.bSingleSignOnCards = true;
    EXPECT_TRUE(Run(Window(), [&](User& me) {
        for (const PageInfo& page : AllPages().first(kPageCount - 1)) {
            Open(me, page.id);
            // Shared by the three waits below. A QPointer turns null if the window is deleted,
            // where a plain pointer would dangle.
            QPointer<QWidget> window;
            me.AwaitThat(page.name, [&] {
                window = ReachableWindows().front();
                // The window first takes the whole available screen. Each change of size is looked
                // at only in the next AwaitThat.
                window->setGeometry(window->screen()->availableGeometry());
                return true;
            });
            me.AwaitThat(page.name, [&] {
                LookOver(*window); // At the usual scale nothing is cut.
                // The two sizes are equal only if the hint is at most 640 wide and 360 high. A
                // hint of 700 by 300 would be cut to 640 by 300 and differ.
                EXPECT_EQ(window->minimumSizeHint().boundedTo(kSmallScreen), window->minimumSizeHint()) << page.name;
                window->resize(kSmallScreen);
                return true;
            });
            me.AwaitThat(page.name, [&] {
                // A window does not shrink below its minimum size, so reaching exactly 640 by 360
                // shows that the page allows it.
                EXPECT_EQ(window->size(), kSmallScreen) << page.name;
                LookOver(*window);
                // The tree keeps its names, not only its icons.
                EXPECT_GT(window->findChild<QWidget*>("tvProp")->width(), kSmallScreen.width() / 4) << page.name;
                // Views that are not visible are passed over by the loop's condition. In the
                // others, no column heading may end in a colon, even before trailing blanks.
                for (const QTreeWidget* view : window->findChildren<QTreeWidget*>())
                    for (int column = 0; view->isVisible() && column < view->columnCount(); ++column)
                        EXPECT_FALSE(view->headerItem()->text(column).trimmed().endsWith(':'))
                            << Utf8(view->objectName());
                return true;
            });
        }
        Leave(me);
    }));
}

} // namespace
} // namespace tests
