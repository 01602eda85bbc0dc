/*
 * Drives the password safe's window the way a user would, then looks at what ended up on disk.
 * SetUp stores a safe with three entries and makes it the default. Start runs LSDoInputSafe
 * together with a script that acts through a User, and Use wraps such a script in entering the
 * password and closing the window. Closing saves what is still pending, so checks of the stored
 * file mostly follow Use or Start, while checks of the window stand inside the script. TEST_P
 * cases run with the write cache off and on; those on SafeWindowOnce run once and leave that
 * setting alone.
 */
#include "controller/gui_prop.h"
#include "look/controls.h"
#include "platform/rtf.h"
#include "platform/widget_thread.h"
#include "safe/window/printing.h"
#include "suite/background.h"
#include "suite/key_files.h"
#include "suite/locks.h"
#include "suite/logon.h"
#include "suite/machine.h"
#include "suite/notify.h"
#include "suite/settings/algorithms.h"
#include "suite/settings/common.h"
#include "suite/settings/safe.h"
#include "suite/texts/safe.h"
#include "support/safe.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleHints>
#include <QTabBar>
#include <QTest>
#include <QToolTip>

#include <future>
#include <set>

namespace tests {
namespace {

using testing::AllOf;

// The object name under which the window's tree of groups and entries is looked up. The rest of
// the window is reached from it too: tests take tree.window() when they need the window itself.
constexpr char kTree[] = "tvBezeichnung";

/// The parameter says whether the write cache is on.
class SafeWindow : public SafeFixture, public testing::WithParamInterface<bool> {
protected:
    // The default safe is set here, before any window exists. A test that wants another one, or
    // none, calls ZEZSetKorvexSafe again ahead of its first Start.
    void SetUp() override
    {
        Write(&owner, kUseSafeCache, GetParam());
        MakeSafe(file, entries);
        TKorvexReg::ZEZSetKorvexSafe(&owner, file);
    }

    /// Plays `script` from the start of the window to its end.
    void Start(const Script& script)
    {
        // The first callable runs the window and the second plays the user. Tests read the safe's
        // file right after this call and capture their locals by reference, so both rely on Run
        // returning only when the window and the script have ended.
        EXPECT_TRUE(Run([&] { return LSDoInputSafe(&owner, nullptr, nullptr, nullptr, 0); }, script));
    }

    /// Plays `script` on the open safe, and closes the window.
    void Use(const Script& script)
    {
        // Waiting between the password and the script means the script finds an open safe. Close
        // belongs to this wrapper, so a script after which the window goes by itself must use
        // Start instead: Close would wait for a window that is gone.
        Start([&](User& me) {
            EnterPassword(me);
            AwaitIdle(me);
            script(me);
            Close(me);
        });
    }

    // The empty callback is deliberate. The call is made only to get hold of the tab control,
    // after the dialog itself has been awaited. It goes after commands whose result the next step
    // depends on.
    static void AwaitIdle(User& me)
    {
        me.Await("GUIDlgSafe");
        me.With<QWidget>("tabControl", [](QWidget&) {});
    }

    // CloseWindow acts on whichever window is in front, as its use on other dialogs in these tests
    // shows. Waiting for the safe's window first keeps the close from hitting a dialog that a
    // command still has open.
    static void Close(User& me)
    {
        AwaitIdle(me);
        me.CloseWindow();
    }

    /// "group" or "group/entry".
    static void Select(User& me, const std::string& path)
    {
        // The path is compared with the parent's text, a slash and the node's own text, or with
        // the text alone for a node without a parent. "Home/Mail" and "Work/Mail" are thus told
        // apart, and "Home" matches only the group.
        me.With<TreeView>(kTree, [path](TreeView& tree) {
            tree.Select(tree.Find([&](const Item& node) {
                return (node.Parent() ? node.Parent()->Text() + '/' : "") + node.Text() == path;
            }));
        });
    }

    // Emits the signal that a right click would cause, so the window prepares its menu for the
    // selected node, then triggers the action directly. The menu is closed first so that no popup
    // is open while the command runs. `item` is the end of the action's name: "Del" gives
    // "toolStripMenuItemDel". Triggering a disabled action does nothing.
    static void Menu(User& me, const std::string& path, const std::string& item)
    {
        Select(me, path);
        me.With<TreeView>(kTree, [item](TreeView& tree) {
            Q_EMIT tree.customContextMenuRequested({});
            auto* menu = tree.window()->findChild<QMenu*>("contextMenuStripBezeichnung");
            menu->close();
            menu->findChild<QAction*>(Qs("toolStripMenuItem" + item))->trigger();
        });
    }

    // Return ends the edit and hands the name to the window. The tree may change only afterwards,
    // so a caller that goes on with the new name calls AwaitNode first, and one that expects a
    // refusal dismisses the message.
    static void Rename(User& me, const std::string& path, const std::string& name)
    {
        Menu(me, path, "Rename");
        me.Enter("edtRename", name);
        me.Key("edtRename", Qt::Key_Return);
    }

    // Matches the node's own text without its group, unlike Select, which needs the whole path. It
    // also leaves that node selected.
    static void AwaitNode(User& me, const std::string& name) { me.Select(kTree, name); }

    /// Its lock is whole, so only the password shows the damage.
    static std::string WithDamagedEntries(std::string safe)
    {
        // The text must contain "</sealed>", since find gives npos otherwise and the index would
        // be far out of range. Exactly one character inside the sealed part changes: an 'A'
        // becomes 'B' and anything else becomes 'A', so the swap can never leave the text as it
        // was. Length and markup stay the same.
        char& letter = safe[safe.find("</sealed>") - 20];
        letter = letter == 'A' ? 'B' : 'A';
        return safe;
    }

    static std::string Clipboard()
    {
        // The clipboard may be touched only on the widget thread, while scripts and test bodies
        // run outside it. The callback writes into a local, so it has to be finished when
        // OnWidgetThread returns.
        std::string text;
        OnWidgetThread([&] { text = Utf8(QApplication::clipboard()->text()); });
        return text;
    }

    const fs::path file = Path("safe.xml");
    // The passwords all differ, so the text in the password box tells which entry is shown. "Mail"
    // exists in both groups, which the tests of searching, pasting and numbering depend on.
    Passwords entries{{"Home/Bank", "b4nk"}, {"Home/Mail", "home-mail"}, {"Work/Mail", "work-mail"}};
};

TEST_P(SafeWindow, OnAnEmptyHomeASafeIsMadeFilledAndOpenedAgain)
{
    // Takes back the default that SetUp has set, so the window starts by asking whether to make or
    // open a safe.
    TKorvexReg::ZEZSetKorvexSafe(&owner, {});
    Start([&](User& me) {
        me.Press("rbSave");
        me.Press("btnForward");
        me.Pick(Path("new.xml"));
        EnterNewPassword(me);
        Close(me);
    });
    Use([](User& me) {
        me.Press("tbNeueGruppe");
        // The entry goes into the group made just before, so the group has to come first.
        me.Press("tbNeuerEintrag");
        me.Enter("edtBenutzername", "jörg-login");
        me.Enter("edtPassword", "pä$$-w0rd");
        me.Enter("memoSafe", "a private note");
        me.Choose("tabCredentials", "List");
        me.Key("lvCred", Qt::Key_Down);
        me.Key("lvCred", Qt::Key_Left);
        // Left opens the value of a row, not its name. The value itself contains "=" and ends in
        // two of them, so it comes back whole only if a stored row is split at its first "="
        // alone.
        me.Enter("textBoxtabLV", "key=abc==");
        // Pressed while the box for the row's value is still open: the value must be taken over
        // and the first entry saved before the second is made. The edit after it is still pending
        // when Use closes the window, so closing has to save that one.
        me.Press("tbNeuerEintrag");
        me.Enter("edtPassword", "last edit");
    });
    // None of the typed texts, nor the master password, may be found in plain form in a file once
    // the window has closed.
    for (const char* secret : {"jörg-login", "pä$$-w0rd", "private note", "abc==", "last edit", kMasterPassword})
        EXPECT_THAT(FilesContaining(secret), IsEmpty()) << secret;

    Start([](User& me) {
        // A wrong password does not end the window. It stays locked, and btnUnlock asks once more.
        EnterPassword(me, "not the password");
        EXPECT_THAT(me.Dismiss(), HasSubstr("Do you enter a valid password?"));
        me.AwaitText("lblTitle", "[LOCKED]");
        me.Screenshot("safe-locked");
        me.Press("btnUnlock");
        EnterPassword(me);
        me.Select(kTree, "New entry");
        EXPECT_THAT(me.Rows(kTree), ElementsAre("New group", "New entry", "New entry (1)"));
        EXPECT_EQ(me.Text("edtBenutzername"), "jörg-login");
        EXPECT_EQ(me.Text("edtPassword"), "pä$$-w0rd");
        EXPECT_EQ(me.Text("memoSafe"), "a private note");
        EXPECT_THAT(me.Rows("lvCred", 1), ElementsAre("key=abc=="));
        me.Screenshot("safe-accounts");
        // Only the case of the first letter changes. A comparison that ignored case would take the
        // entry for unchanged and drop the edit.
        me.Enter("edtPassword", "Pä$$-w0rd");
        Close(me);
    });
    EXPECT_EQ(PasswordsIn(Path("new.xml")),
              (Passwords{{"New group/New entry", "Pä$$-w0rd"}, {"New group/New entry (1)", "last edit"}}));
    EXPECT_FALSE(fs::is_empty(SuiteFolder("backups")));
}

TEST_P(SafeWindow, ASuiteThatIsClosingEndsItAndKeepsClosing)
{
    owner.bAppRuns = false;
    Start([](User& me) { EnterPassword(me); }); // The window is not closed here: it must go by itself.
    EXPECT_FALSE(owner.bAppRuns);
}

TEST_P(SafeWindow, RemovingRenamingCuttingAndPastingActOnTheirOwnEntry)
{
    Use([](User& me) {
        // Differs from the group "Work" only in case, and it is an entry that is being renamed. It
        // is refused all the same, so neither the case nor the kind of node makes a name free.
        Rename(me, "Home/Bank", "work");
        EXPECT_THAT(me.Dismiss(), HasSubstr("exists already"));
        Rename(me, "Home/Bank", "Savings");
        AwaitNode(me, "Savings");
        Rename(me, "Home", "Private");
        AwaitNode(me, "Private");

        Menu(me, "Private", "Del");
        // The two entries are the ones now called Savings and Mail. The answer is no, so the steps
        // below still find both.
        EXPECT_THAT(me.Answer("btnNein"), HasSubstr("All entries of this group (2)"));
        // Pasting a cut entry onto itself or into the group it came from must neither lose it nor
        // use up the cut. Only the third paste moves it, which leaves Work/Savings with "b4nk" and
        // no Private/Savings.
        Menu(me, "Private/Savings", "Cut");
        Menu(me, "Private/Savings", "Paste");
        Menu(me, "Private", "Paste");
        Menu(me, "Work", "Paste");
        // Work already has a Mail, so the pasted copy becomes "Mail (1)" with "home-mail". The
        // original Work/Mail is then deleted, and the copy must keep its number and its password.
        Menu(me, "Private/Mail", "Copy");
        Menu(me, "Work", "Paste");
        Menu(me, "Work/Mail", "Del");
        me.Answer("btnJa");
        Menu(me, "Work/Savings", "Copy");
        // Here the target is an entry and not a group, so the window asks before it replaces the
        // contents. The target keeps its name: Private/Mail ends up with the password of Savings,
        // "b4nk".
        Menu(me, "Private/Mail", "Paste");
        me.Answer("btnJa");
        me.AwaitText("edtPassword", "b4nk");
    });
    EXPECT_EQ(PasswordsIn(file),
              (Passwords{{"Private/Mail", "b4nk"}, {"Work/Mail (1)", "home-mail"}, {"Work/Savings", "b4nk"}}));
}

TEST_P(SafeWindow, SearchingPrintingAndExportingChangeNothing)
{
    const std::string before = ReadFile(file);
    Use([&](User& me) {
        me.Enter("cmbSearch", "mAIL");
        // The search ignores case and has two hits. The third press still shows the second hit,
        // and the fourth is back at the first.
        for (const char* password : {"home-mail", "work-mail", "work-mail", "home-mail"}) {
            me.Press("btnSearch");
            EXPECT_EQ(me.Text("edtPassword"), password);
        }
        me.Press("tbEintragExportAll");
        me.Pick(Path("all.rtf"));
        AwaitIdle(me);
        // Exporting everything must leave the selected entry shown.
        EXPECT_EQ(me.Text("edtPassword"), "home-mail");
        me.Press("tbEintragExportSel");
        // No file can be created in /proc, whatever rights the tests run with, so this export is
        // certain to fail.
        me.Pick("/proc/one.rtf");
        EXPECT_THAT(me.Dismiss(), HasSubstr("could not be exported"));
    });
    EXPECT_EQ(ReadFile(file), before);
    // The exported file holds passwords in plain text, so nobody but its owner may read it.
    EXPECT_EQ(fs::status(Path("all.rtf")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // The numbers start again in each group. Bank and Mail of Home are 1 and 2, so the Mail of
    // Work is number 1 again.
    EXPECT_THAT(PlainTextOf(ReadFile("all.rtf")),
                AllOf(HasSubstr("=\n\n\n*** 2 *** (Mail)\nUser name:\n\nPassword:\nhome-mail\n"), HasSubstr("b4nk"),
                      HasSubstr("*** 1 *** (Mail)\nUser name:\n\nPassword:\nwork-mail\n")));
}

TEST_P(SafeWindow, ARestoreBringsTheOldStateBackAndACancelledOneChangesNothing)
{
    Use([&](User& me) {
        me.Press("tbBackupSafe");
        me.Pick(Path("safe.xml.bak"));
        Select(me, "Home/Bank");
        me.Enter("edtPassword", "changed");
        // The password is asked for in both rounds, since the safe is locked even when the restore
        // is cancelled. After the cancel "changed" must still be there, which shows that the
        // pending edit was saved before the lock. The second round brings "b4nk" back from the
        // backup taken before the edit.
        for (const auto& [answer, password] : {std::pair("btnCancel", "changed"), {"btnAddImage", "b4nk"}}) {
            me.Press("tbRestoreSafe");
            me.Pick(Path("safe.xml.bak"));
            me.Await("GUIDlgAddDrive");
            me.Press(answer);
            EnterPassword(me);
            Select(me, "Home/Bank");
            EXPECT_EQ(me.Text("edtPassword"), password);
        }
    });
    EXPECT_EQ(PasswordsIn(file), entries);
}

TEST_P(SafeWindow, AFailedSaveIsShownAndStaysPending)
{
    Use([&](User& me) {
        Select(me, "Home/Bank");
        me.Enter("edtPassword", "changed");
        std::string question;
        {
            // Saving fails for as long as this object lives. The block must end before Use closes
            // the window, because that second close is the one expected to store the edit.
            const FullDisk full;
            me.CloseWindow();
            // Without the cache the failed save shows a message of its own before the question
            // about closing. With the cache only the question comes up.
            if (!GetParam())
                me.Dismiss();
            question = me.Answer("btnNein");
            me.AwaitText("lblStatus", "not saved yet");
        }
        EXPECT_THAT(question, HasSubstr("could not be saved"));
        EXPECT_EQ(PasswordsIn(file), entries);
    });
    EXPECT_EQ(PasswordsIn(file).at("Home/Bank"), "changed");
}

TEST_P(SafeWindow, AnEditOutlastsAPulledStickAndTheAutoLock)
{
    // Set before the window starts, so its timers run fast from the beginning. At 50 times the
    // speed, the timeout of 120 seconds below passes in about 2.4 seconds.
    Clock::SetSpeed(50);
    Use([&](User& me) {
        Select(me, "Home/Bank");
        // Shortened only once the safe is open and the entry is selected, so that the steps before
        // it cannot run into the lock. The press of tbbtnUpdate follows so that the open window
        // takes up the new value.
        Write(&owner, kSafeTimeOut, 120);
        me.Press("tbbtnUpdate");
        me.Enter("edtPassword", "changed");
        fs::rename(file, Path("away"));
        // Without the cache, the edit's own save fails first and says so. The message about the
        // file being out of reach then comes in both modes.
        if (!GetParam())
            me.Dismiss();
        EXPECT_THAT(me.Dismiss(), HasSubstr("out of reach"));
        me.AwaitText("lblTitle", "[LOCKED]");
        // Locking must not write a new file where the safe was. Its place has to be free when the
        // old file is moved back, and the edit, still held by the locked window, is stored on
        // closing.
        EXPECT_FALSE(Exists(file));
        fs::rename(Path("away"), file);
    });
    EXPECT_EQ(PasswordsIn(file).at("Home/Bank"), "changed");
}

TEST_P(SafeWindow, AnotherProgramsChangeIsNotOverwrittenUnasked)
{
    Use([&](User& me) {
        Select(me, "Home/Bank");
        me.Enter("edtPassword", "mine");
        // Has to come after the edit and before the next selection: the edit is then pending while
        // the stored entry changes beneath it, and leaving the entry tries to save it. Answering
        // no keeps "theirs".
        ChangeElsewhere(file, [&](const auto& other) { Put(other, "Home/Bank", "theirs"); });
        Select(me, "Home/Mail");
        EXPECT_THAT(me.Answer("btnNein"), HasSubstr("Another program"));
        me.AwaitText("edtPassword", "home-mail");
        me.Enter("edtPassword", "mine");
        // This time the other program touches a different entry. No question is expected, and both
        // changes must be in the file after closing.
        ChangeElsewhere(file, [&](const auto& other) { Put(other, "New/Entry", "theirs"); });
    });
    EXPECT_EQ(
        PasswordsIn(file),
        (Passwords{
            {"Home/Bank", "theirs"}, {"Home/Mail", "mine"}, {"New/Entry", "theirs"}, {"Work/Mail", "work-mail"}}));
}

TEST_P(SafeWindow, TheAutoLockWaitsForACommandSavesAndAsksAgain)
{
    Clock::SetSpeed(50);
    // The master password is handed over in advance, so the script never enters it and Start is
    // used without EnterPassword.
    TKeyMgmt::SetLogon2SSOMasterPW(Secret(kMasterPassword));
    Start([&](User& me) {
        Select(me, "Home/Bank");
        const auto isEmpty = [] { return QApplication::clipboard()->text().isEmpty(); };
        me.Press("btnCpyPassword");
        me.AwaitThat("an empty clipboard", isEmpty);
        // A QLineEdit that hides its text refuses to copy or cut, so the password must be made
        // visible before Ctrl+X can work.
        me.Press("btnPasswortSichtbar");
        me.Key("edtPassword", Qt::Key_A, Qt::ControlModifier);
        me.Key("edtPassword", Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(me.Text("edtPassword"), "");
        // The clipboard has to be emptied after a cut by key as well, not only after the copy
        // button.
        me.AwaitThat("an empty clipboard", isEmpty);
        me.Enter("edtPassword", "changed");
        // Text typed here by mistake might be a password, so the lock must clear this box along
        // with the entry's own.
        me.Enter("cmbSearch", "typed in the wrong box");
        QWidget* window = nullptr;
        // The pointer is fetched while the window is in front. During the export the dialog for
        // the file is in front, and the check below looks at the tree through this pointer.
        me.With<QWidget>(kTree, [&](QWidget& tree) { window = tree.window(); });

        Write(&owner, kSafeTimeOut, 120);
        me.Press("tbbtnUpdate");
        me.Press("tbEintragExportAll");
        // The time runs out while the export still waits for a file name. The entries have to be
        // hidden at once although the command has not ended, and the command, once it gets its
        // name, must refuse to write.
        me.AwaitThat("hidden entries", [&] { return !window->findChild<QWidget*>(kTree)->isVisible(); });
        me.Pick(Path("stolen.rtf"));
        EXPECT_THAT(me.Dismiss(), HasSubstr("The safe is locked."));
        EXPECT_FALSE(Exists("stolen.rtf"));
        me.Await("GUIDlgPassword");
        me.Press("btnCancel");
        me.AwaitText("lblTitle", "[LOCKED]");
        EXPECT_EQ(me.Text("edtPassword"), "");
        EXPECT_EQ(me.Text("cmbSearch"), "");
        EXPECT_THAT(me.Rows(kTree), IsEmpty());
        Close(me);
    });
    EXPECT_EQ(PasswordsIn(file).at("Home/Bank"), "changed");
}

TEST_P(SafeWindow, AnotherDefaultSafeLocksTheOpenOne)
{
    const fs::path other = Path("other.xml");
    MakeSafe(other, {{"Other/Entry", "other"}});
    Use([&](User& me) {
        Select(me, "Home/Bank");
        me.Enter("edtPassword", "changed");
        me.Choose("tabControl", "Settings");
        me.Press("tbKeySafeImport");
        me.Pick(other);
        me.Press("btnAddImage");
        me.Select("lvKeySafe", "other");
        me.Screenshot("safe-settings");
        me.Select("lvKeySafe", "safe");
        me.Press("tbKeySafeRemove");
        // The answer no leaves the safe's file alone, which the check after Use depends on.
        me.Answer("btnNein");
        me.Choose("tabControl", "ccounts");
        // The password belongs to the other safe now. MakeSafe gives both the same one, so what
        // proves the switch is the entry shown below.
        EnterPassword(me);
        me.Select(kTree, "Entry");
        EXPECT_EQ(me.Text("edtPassword"), "other");
    });
    EXPECT_EQ(PasswordsIn(file).at("Home/Bank"), "changed");
}

TEST_P(SafeWindow, SignOnDetailsReachTheConfigurationAndHiddenRecordsStay)
{
    TLSSingleSignOnINI hidden{.szName = "Hidden", .dwHidden = 1};
    ASSERT_TRUE(TKeyMgmt::ZEZUpdateSafeConfig(&owner, file, hidden));
    Use([](User& me) {
        Select(me, "Home/Bank");
        me.Choose("tabCredentials", "n-on");
        me.With<QWidget>("pnlCredentials", [](QWidget& editor) {
            // A label with a buddy passes the focus on by its mnemonic, so each visible one needs
            // a key of its own in its text.
            for (const QLabel* label : editor.findChildren<QLabel*>())
                if (label->buddy() && label->isVisible()) {
                    EXPECT_FALSE(QKeySequence::mnemonic(label->text()).isEmpty()) << Utf8(label->text());
                }
        });
        me.Choose("cmbSSOInfoAlgorithm", "SendKeyboardEvent");
        // Collides with the application "Mail", as case does not count. The refusal appears when
        // the tab is left, and Bank keeps its caption while the send method chosen above is still
        // stored.
        me.Enter("edtSSOInfoCaption", "mail");
        me.Screenshot("safe-sign-on");
        me.Choose("tabControl", "Applications");
        EXPECT_THAT(me.Dismiss(), HasSubstr("exists already"));
        me.Select("lvSSOApplications", "Bank");
        EXPECT_THAT(me.Rows("lvSSOApplications"), ElementsAre("Bank", "Mail"));
        me.Enter("edtSSOTab", "2");
        me.Screenshot("safe-applications");
        me.Select("lvSSOApplications", "Mail");
        me.TickRow("lvSSOApplications", "Mail", false);
    });
    const auto stored = TKeyMgmt::ZEZLoadSafeConfig(&owner, file).value();
    // The list in the window had two rows, but the file must still hold three records: Bank, the
    // hidden one, and Mail at index 2, which was unticked above.
    ASSERT_EQ(stored.size(), 3);
    EXPECT_STREQ(stored[0].szCaption, "Bank");
    EXPECT_EQ(stored[0].dwSendMethod, SendMethod::KeyboardEvents);
    EXPECT_EQ(stored[0].iTabs, 2);
    EXPECT_EQ(stored[2].dwDisabled, 1);
}

TEST_P(SafeWindow, ADamagedSafeGivesAnErrorAndIsNotTouched)
{
    const std::string whole = ReadFile(file);
    const std::string flipped = WithDamagedEntries(whole);
    // Half a file and foreign XML are noticed before a password is asked for, while the flipped
    // letter shows only after it. In every case the file has to stay exactly as it was found, even
    // after the window closes.
    for (const std::string& damaged : {whole.substr(0, whole.size() / 2), std::string("<notes/>"), flipped}) {
        WriteFile(file, damaged);
        Start([&](User& me) {
            if (damaged == flipped)
                EnterPassword(me);
            EXPECT_THAT(me.Dismiss(), HasSubstr("(file corrupt)"));
            Close(me);
        });
        EXPECT_EQ(ReadFile(file), damaged);
    }
}

INSTANTIATE_TEST_SUITE_P(Cache, SafeWindow, testing::Bool());

/// For what the write cache has no part in.
class SafeWindowOnce : public SafeWindow {
    // Must not call the base's SetUp: that one reads GetParam(), and tests declared with TEST_F
    // have no parameter.
    void SetUp() override
    {
        MakeSafe(file, entries);
        TKorvexReg::ZEZSetKorvexSafe(&owner, file);
    }
};

TEST_F(SafeWindowOnce, TheApplicationsTabSwitchesLearningAndEachApplicationOnAndOff)
{
    // Makes learning available on this machine. Without it the button is disabled, as the next
    // test shows.
    SetMachine("control_service = yes");
    Use([](User& me) {
        me.Choose("tabControl", "Applications");
        // The button's text names what the next press would do. Learning starts switched on, so
        // the first press offers "Activate" and the second "Deactivate", and the third, below,
        // leaves it off. HasSubstr minds the case, so "Deactivate" does not pass for "Activate".
        for (const char* after : {"Activate", "Deactivate"}) {
            me.Press("tbSSOAutolearning");
            AwaitIdle(me);
            EXPECT_THAT(me.Text("tbSSOAutolearning"), HasSubstr(after));
        }
        me.Press("tbSSOAutolearning");
        me.TickRow("lvSSOApplications", "Mail", false);
        me.TickRow("lvSSOApplications", "Mail", true);
        me.TickRow("lvSSOApplications", "Bank", false);
        me.Select("lvSSOApplications", "Bank");
        // Changing how Bank is filled in must not switch it on again, so it is expected to be both
        // disabled and changed.
        me.Choose("cmbSSOAlgorithm", "SendKeyboardEvent");
    });
    EXPECT_FALSE(Read(&owner, kSafeAutoLearning));
    const auto bank = TKeyMgmt::ZEZGetSafeConfig(&owner, file, "Bank").value();
    EXPECT_EQ(bank.dwDisabled, 1);
    EXPECT_EQ(bank.dwSendMethod, SendMethod::KeyboardEvents);
    EXPECT_EQ(TKeyMgmt::ZEZGetSafeConfig(&owner, file, "Mail").value().dwDisabled, 0);
}

TEST_F(SafeWindowOnce, WhatNeedsAnotherProgramsWindowsIsShownAsNotAvailable)
{
    const auto notAvailable = [](User& me, const char* control) {
        SCOPED_TRACE(control);
        EXPECT_FALSE(me.IsEnabled(control));
        EXPECT_THAT(me.ToolTip(control), HasSubstr("Not available on this system"));
    };
    Use([&](User& me) {
        Select(me, "Home/Bank");
        me.Choose("tabCredentials", "n-on");
        // The caption beside the disabled button stays editable: only what depends on other
        // windows is switched off.
        EXPECT_TRUE(me.IsEnabled("edtSSOInfoCaption"));
        notAvailable(me, "btnSSOInfoRenew");
        me.Choose("tabControl", "Applications");
        for (const char* control : {"tbSSOAddNewApp", "tbSSOAutolearning"})
            notAvailable(me, control);
    });
}

TEST_F(SafeWindowOnce, APortableSuiteCannotBeInstalledOnThisComputer)
{
    owner.bPortable = true;
    Use([](User& me) {
        EXPECT_EQ(me.Text("toolStripButtonUSBStick"), "Install on this computer");
        EXPECT_FALSE(me.IsEnabled("toolStripButtonUSBStick"));
        EXPECT_THAT(me.ToolTip("toolStripButtonUSBStick"),
                    AllOf(HasSubstr("Not available on this system"), HasSubstr("package manager")));
    });
}

TEST_F(SafeWindowOnce, AReadOnlySafeStaysAsItIs)
{
    TKeyMgmt::SetParaToXML(&owner, file, kOpenReadOnlyParameter, 1);
    // Read after the parameter is set, since setting it changes the file.
    const std::string before = ReadFile(file);
    Use([](User& me) {
        Select(me, "Home/Bank");
        me.AwaitText("lblTitle", "(ReadOnly)");
        me.Enter("edtPassword", "changed");
        me.Key(kTree, Qt::Key_Delete);
        me.Press("btnCpyPassword");
        // The copy button gives the stored password and not the text typed above, so the edit was
        // not accepted.
        EXPECT_EQ(Clipboard(), "b4nk");
        EXPECT_FALSE(me.IsEnabled("tbNeuerEintrag"));
        me.Choose("tabControl", "Applications");
        me.TickRow("lvSSOApplications", "Mail", false);
        me.Choose("tabControl", "Settings");
        EXPECT_THAT(me.Answer("btnJa"), HasSubstr("read-only"));
    });
    EXPECT_EQ(ReadFile(file), before);
    // The copied password must not outlive the window that put it on the clipboard.
    EXPECT_EQ(Clipboard(), "");
}

TEST_F(SafeWindowOnce, RestoringADamagedBackupDoesNotCostTheSafe)
{
    WriteFile("safe.xml.bak", WithDamagedEntries(ReadFile(file)));
    Use([&](User& me) {
        Select(me, "Home/Bank");
        me.Enter("edtPassword", "newer than any backup");
        me.Press("tbRestoreSafe");
        me.Pick(Path("safe.xml.bak"));
        me.Press("btnAddImage");
        EnterPassword(me);
        EXPECT_THAT(me.Dismiss(), HasSubstr("(file corrupt)"));
        // The second message names the folder in which the replaced safe has been kept.
        EXPECT_THAT(me.Dismiss(), HasSubstr(SuiteFolder("backups").native()));
    });
    ASSERT_EQ(TLSFile::ReplacedSafesOf(file).size(), 1);
    // The edit was still pending when the restore began. It has to be in the kept copy, so saving
    // comes before replacing.
    EXPECT_EQ(PasswordsIn(TLSFile::ReplacedSafesOf(file).at(0)).at("Home/Bank"), "newer than any backup");
}

TEST_F(SafeWindowOnce, WhatNeedsAnOpenSafeWaitsForItAndARestoreSaysWhatItCannotTake)
{
    // Returns the names in the order given, so one ElementsAre checks which controls are enabled
    // and, by leaving them out, which are not.
    const auto enabled = [](User& me, std::initializer_list<const char*> controls) {
        std::vector<std::string> usable;
        for (const char* control : controls)
            if (me.IsEnabled(control))
                usable.emplace_back(control);
        return usable;
    };
    // The type deduced here is std::initializer_list. Its array lives as long as this variable, so
    // the scripts may use it until the test ends.
    const auto commands = {"tbEintragDruckenAll",  "tbEintragDruckenSel",    "tbEintragExportAll",
                           "tbEintragExportSel",   "toolStripMenuItemCopy",  "toolStripMenuItemPaste",
                           "toolStripMenuItemDel", "toolStripMenuItemPrint", "toolStripMenuItemExport",
                           "tbRestoreSafe"};
    // No safe at all, then one that stays locked.
    TKorvexReg::ZEZSetKorvexSafe(&owner, {});
    Start([&](User& me) {
        me.Press("btnCancel");
        me.AwaitText("lblTitle", "[LOCKED]");
        EXPECT_THAT(enabled(me, commands), IsEmpty());
        Close(me);
    });
    TKorvexReg::ZEZSetKorvexSafe(&owner, file);
    Start([&](User& me) {
        me.Await("GUIDlgPassword");
        me.Press("btnCancel");
        me.AwaitText("lblTitle", "[LOCKED]");
        // With a default safe that stays locked, restoring is the one command on offer. With no
        // safe at all, not even that is.
        EXPECT_THAT(enabled(me, commands), ElementsAre("tbRestoreSafe"));
        Close(me);
    });

    WriteFile("notes.txt", "mine");
    WriteFile("empty.xml.bak", "");
    Use([&](User& me) {
        Select(me, "Home/Bank");
        // Paste is the only command left out, because nothing has been cut or copied yet.
        EXPECT_THAT(enabled(me, commands),
                    ElementsAre("tbEintragDruckenAll", "tbEintragDruckenSel", "tbEintragExportAll",
                                "tbEintragExportSel", "toolStripMenuItemCopy", "toolStripMenuItemDel",
                                "toolStripMenuItemPrint", "toolStripMenuItemExport", "tbRestoreSafe"));
        for (const char* picked : {"notes.txt", "empty.xml.bak"}) {
            me.Press("tbRestoreSafe");
            me.Pick(Path(picked));
            EXPECT_THAT(me.Dismiss(), HasSubstr(Format("%s is not the backup of a safe", Path(picked).native())));
        }
        // The open default safe is the default already: choosing it again would only lock it.
        me.Choose("tabControl", "Settings");
        me.Select("lvKeySafe", "safe");
        EXPECT_FALSE(me.IsEnabled("tbKeySafeDefault"));
        EXPECT_THAT(me.Title(), Not(HasSubstr("LOCKED")));
    });
    EXPECT_EQ(ReadFile("notes.txt"), "mine");
    EXPECT_EQ(PasswordsIn(file), entries);
}

TEST_F(SafeWindowOnce, TheKeyOfAnOldBackupIsWorthlessAfterAChangeOfPassword)
{
    const std::string newPassword = "another 7 long ones?";
    // Opened before the change, so it holds the key that the old password gives.
    const auto oldKey = Open(file);
    Use([&](User& me) {
        me.Choose("tabControl", "Settings");
        me.Press("tbKeySafePassChange");
        EnterPassword(me);
        EnterNewPassword(me, newPassword);
        me.Choose("tabControl", "ccounts");
        // The change locks the safe, and only the new password opens it again.
        EnterPassword(me, newPassword);
        Select(me, "Home/Bank");
        me.Enter("edtPassword", "changed");
    });
    // The credentials taken at the start must no longer open the file, although they did before
    // the password was changed.
    EXPECT_FALSE(TKeyMgmt::GetAllApplicationsFromSafeKeyFile(&owner, oldKey, "Home"));
    EXPECT_EQ(PasswordsIn(file, newPassword).at("Home/Bank"), "changed");
}

TEST_F(SafeWindowOnce, AGeneratedPasswordIsSavedAtOnce)
{
    Clock::SetSpeed(100);
    Use([&](User& me) {
        Select(me, "Home/Bank");
        me.Press("tbKeyGenerator");
        me.Choose("cmbAnzahl", "12");
        me.Press("btnCreatPwd");
        // Each poll sends one mouse movement to the area that collects them, until the area is
        // gone. The point changes with every step, and x and y run through 50 and 41 values, so
        // the same point comes up again only after 2050 steps.
        me.AwaitThat("a whole password", [step = 0]() mutable {
            auto* area = ReachableWindows().at(0)->findChild<QWidget*>("imgPassGen");
            ++step;
            const QPointF point(1 + step % 50, 1 + step % 41);
            QMouseEvent move(QEvent::MouseMove, point, point, Qt::NoButton, {}, {});
            if (area)
                QApplication::sendEvent(area, &move);
            return !area;
        });
        me.Answer("btnJa");
        AwaitIdle(me);
        EXPECT_EQ(me.Text("edtPassword").size(), 12);
        // Read while the window is still open, so it is not the closing that saved it.
        EXPECT_EQ(PasswordsIn(file).at("Home/Bank"), me.Text("edtPassword"));
    });
}

TEST_F(SafeWindowOnce, TheCaptionCountsTheMinutesThenTheSecondsUntilTheLock)
{
    Clock::SetSpeed(100);
    Write(&owner, kSafeTimeOut, 300);
    Use([](User& me) {
        me.Choose("tabControl", "Settings");
        // The setting is stored in seconds and shown in minutes: 300 appears as 5. At 100 times
        // the speed it runs out in about three seconds.
        EXPECT_EQ(me.Text("toolStripComboBoxKeySafeTimeOut"), "5");
        me.Choose("tabControl", "ccounts");
        // The caption counts whole minutes first and changes to seconds for the last one.
        for (const char* left : {"Password safe  [5 min]  ", "  [2 min]  ", "  [59 sec]  "})
            me.AwaitText("lblTitle", left);
        me.Await("GUIDlgPassword");
        me.Press("btnCancel");
        me.AwaitText("lblTitle", "Password safe [LOCKED]");
    });
}

TEST_F(SafeWindowOnce, CollapsingTheGroupOfTheShownEntrySavesItAndSelectsTheGroup)
{
    Use([&](User& me) {
        Select(me, "Home/Bank");
        me.Enter("edtPassword", "changed");
        // Node 0 is Home, the group of the entry being edited. Collapsing it hides the selected
        // node, so the selection has to move up and the edit has to be saved on the way.
        me.With<TreeView>(kTree, [](TreeView& tree) { tree.collapseItem(tree.At(0)); });
        AwaitIdle(me);
        me.With<TreeView>(kTree, [](TreeView& tree) { EXPECT_EQ(tree.SelectedItem(), tree.At(0)); });
        EXPECT_EQ(me.Text("edtPassword"), "");
        EXPECT_FALSE(me.IsEnabled("btnCpyPassword"));
        EXPECT_EQ(PasswordsIn(file).at("Home/Bank"), "changed");
    });
}

TEST_F(SafeWindowOnce, ADraggedPasswordCannotLandInTheSearchBoxAndStaysAsItIs)
{
    const std::string before = ReadFile(file);
    std::vector<bool> tookDrops;
    Use([&](User& me) {
        Select(me, "Home/Bank");
        me.With<QComboBox>("cmbSearch", [&](QComboBox& search) {
            // Records each time the search box's line edit starts or stops taking drops. Returning
            // false lets the event through, so the box behaves as usual. One false followed by one
            // true means exactly one drag, with drops refused for its duration.
            FilterEvents(search.lineEdit(), [&](QEvent& event) {
                if (event.type() == QEvent::AcceptDropsChange)
                    tookDrops.push_back(search.lineEdit()->acceptDrops());
                return false;
            });
        });
        // Across and hardly down only selects text; only the second move drags.
        me.With<QWidget>("edtPassword", [](QWidget& box) {
            for (const auto& [type, point] : {std::pair(QEvent::MouseButtonPress, QPointF(5, 5)),
                                              {QEvent::MouseMove, {45, 12}},
                                              {QEvent::MouseButtonRelease, {45, 12}},
                                              {QEvent::MouseButtonPress, {5, 5}},
                                              {QEvent::MouseMove, {25, 25}}}) {
                // In a release event the released button no longer counts as held.
                const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
                QMouseEvent event(type, point, point, Qt::LeftButton, held, {});
                QApplication::sendEvent(&box, &event);
            }
        });
    });
    EXPECT_THAT(tookDrops, ElementsAre(false, true));
    EXPECT_EQ(ReadFile(file), before);
}

TEST_F(SafeWindowOnce, AHandedPasswordThatCouldNotBeTriedIsForgotten)
{
    const std::string whole = ReadFile(file);
    WriteFile(file, "damaged");
    TKeyMgmt::SetLogon2SSOMasterPW(Secret(kMasterPassword));
    Start([&](User& me) {
        // The handed password cannot be tried on a damaged file. It must be dropped here: if it
        // were kept, the unlock below would open the repaired safe without asking, and
        // EnterPassword would find no dialog.
        me.Dismiss();
        WriteFile(file, whole);
        me.Press("btnUnlock");
        EnterPassword(me);
        Close(me);
    });
}

TEST_F(SafeWindowOnce, TypingInTheCallersWindowDoesNotPutOffTheAutoLock)
{
    Clock::SetSpeed(50);
    Write(&owner, kSafeTimeOut, 60);
    Use([](User& me) {
        // Each poll sends a key press to a widget that is not part of the safe's window. If such
        // keys restarted the countdown, the 60 seconds, 1.2 at this speed, would never run out and
        // the question would never appear.
        me.AwaitThat("the question for the password", [] {
            QWidget callers;
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, {});
            QApplication::sendEvent(&callers, &key);
            return ReachableWindows().at(0)->objectName() == "GUIDlgPassword";
        });
        me.Press("btnCancel");
    });
}

TEST_F(SafeWindowOnce, TheListOfSafesNeverMovesOntoAFile)
{
    const fs::path taken = WriteFile("taken.xml", "somebody's");
    const std::string newPassword = "another 7 long ones?";
    Use([&](User& me) {
        me.Choose("tabControl", "Settings");
        // Adding and renaming both lead to taken.xml here, which exists already. Both have to stop
        // with a message instead of writing over it.
        for (const char* button : {"tbKeySafeAdd", "tbKeySafeModify"}) {
            me.Press(button);
            me.Enter("edtDisplayName", "taken");
            me.Enter("edtImageFile", home.native());
            me.Press("btnAddImage");
            EXPECT_THAT(me.Dismiss(), HasSubstr("taken.xml"));
        }
        me.Press("tbKeySafeModify");
        me.Enter("edtDisplayName", "moved");
        me.Press("btnAddImage");
        me.Select("lvKeySafe", "moved");
        // The password is changed after the move, so the checks at the end also show that the
        // change reached the file at its new place.
        me.Press("tbKeySafePassChange");
        EnterPassword(me);
        EnterNewPassword(me, newPassword);

        me.Press("tbKeySafeAdd");
        me.Enter("edtDisplayName", "doomed");
        me.Press("btnAddImage");
        EnterNewPassword(me);
        me.Select("lvKeySafe", "doomed");
        // The existence check at the top of the second round proves that the wrong password
        // deleted nothing. The right one then removes the file.
        for (const std::string_view password : {"a wrong one", kMasterPassword}) {
            EXPECT_TRUE(Exists(TKorvexReg::ZEZGetKorvexUserPath() / "doomed.xml"));
            me.Press("tbKeySafeRemove");
            me.Answer("btnJa");
            EnterPassword(me, password);
            if (password != kMasterPassword)
                me.Dismiss();
        }
    });
    EXPECT_EQ(ReadFile(taken), "somebody's");
    EXPECT_FALSE(Exists(file) || Exists(TKorvexReg::ZEZGetKorvexUserPath() / "doomed.xml"));
    // The default follows the safe when it is moved, or the next start would look for a file that
    // is gone.
    EXPECT_EQ(TKorvexReg::ZEZGetKorvexSafe(&owner), Path("moved.xml"));
    EXPECT_EQ(PasswordsIn(Path("moved.xml"), newPassword), entries);
}

TEST_F(SafeWindowOnce, TheListIsEditedByKeyAndTheBoxesKeepToTheirFields)
{
    const std::string note = std::string(1023, 'n');
    Use([&](User& me) {
        Select(me, "Home/Bank");
        // Inserted in one piece, like a paste. 1023 bytes are kept, so the cut falls right before
        // the "ä", which takes two bytes in UTF-8, and no half character may be left at the end.
        me.With<QPlainTextEdit>("memoSafe", [&](auto& memo) { memo.insertPlainText(Qs(note + "ä and more")); });
        me.Choose("tabCredentials", "List");
        me.Select("lvCred", "1");
        me.Key("lvCred", Qt::Key_Return);
        // The "=" separates name and value in the stored list, so the box leaves it out and the
        // row is called "PIN" below.
        me.Enter("textBoxtabLV", "P=IN");
        me.With<QLineEdit>("textBoxtabLV", [](QLineEdit&) {
            EXPECT_THAT(Utf8(QToolTip::text()), HasSubstr("A name cannot hold \"=\""));
        });
        me.Key("textBoxtabLV", Qt::Key_Return);
        me.Select("lvCred", "PIN");
        me.Key("lvCred", Qt::Key_Left);
        me.Enter("textBoxtabLV", "discarded");
        // Escape gives up the edit, so the value stays empty and the stored row is "PIN=".
        me.Key("textBoxtabLV", Qt::Key_Escape);
        me.Screenshot("safe-list");
        // A row "1" can be selected again although the first one was renamed. Deleting it leaves
        // PIN as the only row.
        me.Select("lvCred", "1");
        me.Key("lvCred", Qt::Key_Delete);
    });
    const auto entry =
        TKeyMgmt::ZEZGetLogonSafe(&owner, Open(file), TKeyMgmt::NewSafeStatus(&owner, "Home", "Bank").value());
    EXPECT_EQ(entry->extra.szNote, note);
    EXPECT_STREQ(entry->extra.szList, "PIN=\n");
}

TEST_F(SafeWindowOnce, ABackupOrAPrintThatFailsIsShownAndRowsThatDoNotFitAreNamed)
{
    // Another program may have stored a list that fills its field, beyond what the editor keeps.
    const std::string first = "a=" + std::string(497, 'x') + '\n', second = "b=" + std::string(499, 'y') + '\n';
    ChangeElsewhere(file, [&](const TQEXSafeCred& cred) {
        const auto before =
            TKeyMgmt::ZEZGetLogonSafe(&owner, cred, TKeyMgmt::NewSafeStatus(&owner, "Home", "Bank").value());
        SafeEntry after = before.value();
        CopyText(after.extra.szList, first + second);
        // ASSERT_TRUE leaves only this callback and not the test, which would go on with the list
        // as it was.
        ASSERT_TRUE(TKeyMgmt::ZEZSetLogonSafe(&owner, cred, *before, after));
    });
    setenv("CUPS_SERVER", Path("no printer here").c_str(), 1); // No test prints on the machine's own printer.
    const std::string before = ReadFile(file);
    Use([&](User& me) {
        me.Press("tbBackupSafe");
        me.Pick("/proc/safe.xml.bak");
        EXPECT_THAT(me.Dismiss(), HasSubstr(XLS_ERR_SAFE_BACKUP));
        me.Press("tbEintragDruckenAll");
        EXPECT_THAT(me.Dismiss(), HasSubstr(XLS_ERR_SAFE_PRINT));
        EXPECT_EQ(ReadFile(file), before);

        Select(me, "Home/Bank");
        me.Choose("tabCredentials", "List");
        me.Select("lvCred", "a");
        me.Key("lvCred", Qt::Key_Left);
        // As long as the value it replaces: the row takes 2 + 497 + 1 = 500 bytes. Row b takes 502
        // more, and the 1002 together exceed what the editor keeps, so b is the row that is named
        // and dropped.
        me.Enter("textBoxtabLV", std::string(497, 'z'));
        me.Key("textBoxtabLV", Qt::Key_Return);
        Select(me, "Home/Mail");
        EXPECT_THAT(me.Dismiss(), HasSubstr("its last 1 rows cannot be saved"));
    });
    // The variable applies to the whole process, so it is taken back for the tests that follow.
    unsetenv("CUPS_SERVER");
    const auto entry =
        TKeyMgmt::ZEZGetLogonSafe(&owner, Open(file), TKeyMgmt::NewSafeStatus(&owner, "Home", "Bank").value());
    EXPECT_EQ(entry->extra.szList, "a=" + std::string(497, 'z') + '\n');
}

TEST_F(SafeWindowOnce, EveryOtherCommandAnswers)
{
    const fs::path other = Path("other.xml");
    MakeSafe(other, {{"Other/Entry", "other"}});
    for (const fs::path& listed : {file, other})
        TKorvexReg::ZEZAddItem(&owner, Hive::User, kKeySafeList, {listed.stem(), listed});
    Use([&](User& me) {
        Select(me, "Home/Bank");
        me.Enter("edtBenutzername", "bank-login");
        me.Press("btnCpyUserName");
        EXPECT_EQ(Clipboard(), "bank-login");
        // The "&" would split a command line passed through a shell. The address has to arrive as
        // a single argument.
        me.Enter("edtExecute", "https://bank.example/login?a=1&b=2");
        me.Press("btnExecute");
        EXPECT_THAT(AwaitArgumentsOf("xdg-open"), ElementsAre("https://bank.example/login?a=1&b=2"));
        me.Press("toolStripButtonTopmost");

        me.Choose("tabControl", "Applications");
        me.Select("lvSSOApplications", "Mail");
        me.Press("tbSSORmvNewApp");
        me.Answer("btnJa");
        AwaitIdle(me);
        EXPECT_THAT(me.Rows("lvSSOApplications"), ElementsAre("Bank"));

        me.Choose("tabControl", "Settings");
        me.Choose("toolStripComboBoxKeySafeTimeOut", "5");
        me.Choose("toolStripComboBoxKeySafeEnc", "SYMM - AES (256 bit)");
        me.Press("tbKeySafePlugInActive");
        EXPECT_TRUE(me.IsVisible("tbKeySafePlugInInactive"));
        me.Press("tbKeySafeCertMgr");
        for (const char* window : {"GUIDlgSelfCert", "GUIDlgCertmgr"}) { // Without certificates it offers to make one.
            me.Await(window);
            me.CloseWindow();
        }
        me.Select("lvKeySafe", "other");
        me.Press("tbKeySafeDefault");
        me.AwaitText("lblTitle", "[LOCKED]");
        me.Choose("tabControl", "ccounts");
        EnterPassword(me);
        me.Select(kTree, "Entry");
        EXPECT_EQ(me.Text("edtPassword"), "other");
    });
    EXPECT_TRUE(Read(&owner, kSafeOnTop));
    EXPECT_EQ(Read(&owner, kSafeTimeOut), 300);
    EXPECT_EQ(Read(&owner, kEncAlgKeySafe), "SYMM - AES (256 bit)");
    EXPECT_TRUE(Read(&owner, kKeySafeActive));
    EXPECT_EQ(TKorvexReg::ZEZGetKorvexSafe(&owner), other);
    // Removing the application deletes only its sign-on record. The entries named Mail remain, as
    // the last check shows.
    EXPECT_FALSE(TKeyMgmt::ZEZApplicationExistInSafeConfig(&owner, file, "Mail"));
    EXPECT_EQ(PasswordsIn(file), entries);
}

TEST_F(SafeWindowOnce, EverySaveOfAnEntryTellsTheSuitesOtherPrograms)
{
    const fs::path listening = Path("listening");
    const auto listen = [&] {
        fs::remove(listening);
        auto heard = std::async(std::launch::async, [&] {
            return RunProgram({"suite_peer", "listen", std::to_string(NotifyEvent::kSafeEntrySaved), listening}).code;
        });
        // The marker appears once the other program is listening. Saving before that could send
        // the notice while nobody hears it, and get() below would then wait for a notice already
        // gone.
        while (!Exists(listening))
            std::this_thread::sleep_for(10ms);
        return heard;
    };
    Use([&](User& me) {
        Select(me, "Home/Bank");
        for (const char* password : {"b4nk", "changed"}) { // A save that finds nothing to write is one too.
            auto heard = listen();
            me.Enter("edtPassword", password);
            // Leaving the entry is what saves it. Going back to Bank afterwards prepares the next
            // round, before its listener is started.
            Select(me, "Home/Mail");
            EXPECT_EQ(heard.get(), 0) << password;
            Select(me, "Home/Bank");
        }
    });
    EXPECT_EQ(PasswordsIn(file).at("Home/Bank"), "changed");
}

TEST_F(SafeWindowOnce, ARenewedCaptionSwitchesItsApplicationOnAgain)
{
    auto application = TKeyMgmt::ZEZGetSafeConfig(&owner, file, "Bank").value();
    application.dwDisabled = 1;
    ASSERT_TRUE(TKeyMgmt::ZEZUpdateSafeConfig(&owner, file, application));
    Run(
        [&] {
            TGUIProp prop(&owner);
            Wiped<TQEXSafeCred> cred;
            std::string group;
            TreeView tree(kTree, "");
            // The order matters: unlocking fills `cred`, and listing needs it to fill the tree in
            // which Bank is looked up.
            ASSERT_TRUE(prop.DoUnlockKeySafe(file, cred) && prop.DoListKeySafe(group, cred, tree, false));
            std::string caption = "Online banking";
            EXPECT_TRUE(prop.DoRenewSafeItem(cred, *tree.Find([](const Item& node) { return node.Text() == "Bank"; }),
                                             caption, false));
        },
        [](User& me) { EnterPassword(me); });
    const auto renewed = TKeyMgmt::ZEZGetSafeConfig(&owner, file, "Bank").value();
    EXPECT_STREQ(renewed.szCaption, "Online banking");
    EXPECT_EQ(renewed.dwDisabled, 0);
}

TEST_F(SafeWindowOnce, ASecondInstanceRaisesTheWindowAndACloseRequestSavesFirst)
{
    // Held for the whole test so that the program started below takes itself for a second
    // instance. It then raises the open window and ends with code 0 instead of opening one of its
    // own.
    const GlobalLock firstInstance = TLSSystem::SetGlobalSemaLock(kSafeProgram);
    Start([&](User& me) {
        EnterPassword(me);
        Select(me, "Home/Bank");
        me.Enter("edtPassword", "changed");
        QWidget* window = nullptr;
        me.With<QWidget>(kTree, [&](QWidget& tree) { window = tree.window(); });
        me.Press("btnMinimize");
        // Minimized and still visible: the window must not hide itself, or the user could not
        // bring it back from the task bar.
        me.AwaitThat("a window that stays in the task bar",
                     [&] { return window->isMinimized() && window->isVisible(); });
        EXPECT_EQ(RunProgram({"qexp", "safe"}).code, 0);
        me.AwaitThat("the raised window", [&] { return !window->isMinimized(); });
        TLSTools::DoPutWMMessageViaSemaphore(&owner, kSafeProgram, ProgramMessage::Close);
        me.AwaitGone("GUIDlgSafe");
    });
    EXPECT_EQ(PasswordsIn(file).at("Home/Bank"), "changed");
}

TEST_F(SafeWindowOnce, ACloseRequestWhileACommandAsksClosesTheSafeOnceTheCommandHasEnded)
{
    Start([&](User& me) {
        EnterPassword(me);
        AwaitIdle(me);
        Menu(me, "Work/Mail", "Del");
        me.AwaitThat("the question", [] {
            const auto windows = ReachableWindows();
            return !windows.empty() && windows.front()->findChild<QObject*>("redtMsg");
        });
        TLSTools::DoPutWMMessageViaSemaphore(&owner, kSafeProgram, ProgramMessage::Close);
        // The request must have been taken while the question is still open, or the test would
        // only show a close that came after the command.
        me.AwaitThat("the request taken", [&] { return fs::is_empty(SuiteHome() / "messages"); });
        me.Answer("btnJa");
        // The harness closes leftover windows only once the script has ended.
        me.AwaitGone("GUIDlgSafe");
    });
    EXPECT_EQ(PasswordsIn(file), (Passwords{{"Home/Bank", "b4nk"}, {"Home/Mail", "home-mail"}}));
}

TEST_F(SafeWindowOnce, TheFocusStartsInTheTreeAndComesBackToItAfterACommand)
{
    const auto treeHasTheFocus = [](User& me) {
        bool focused = false;
        // Asks the window for its focus widget and not the application, so the result does not
        // depend on the window being active.
        me.With<QWidget>(kTree, [&](QWidget& tree) { focused = tree.window()->focusWidget() == &tree; });
        return focused;
    };
    Use([&](User& me) {
        EXPECT_TRUE(treeHasTheFocus(me));
        me.Press("tbbtnUpdate");
        AwaitIdle(me);
        EXPECT_TRUE(treeHasTheFocus(me));
    });
}

TEST_F(SafeWindowOnce, TheSafeStaysOpenBehindTheSettingsAndIsSavedBeforeARestart)
{
    InstallSuiteProgram(CallerProgram());
    Start([](User& me) {
        EnterPassword(me);
        me.Choose("tabControl", "Settings");
        me.Press("tbExtendedSettings");
        me.Await("GUIDlgCryptProp");
        me.CloseWindow();
        me.Choose("tabControl", "ccounts");
        // Works without entering the password again, which shows that the settings dialog did not
        // lock the safe.
        Select(me, "Home/Bank");
        me.Enter("edtPassword", "changed");
        me.Press("tbbtnRunAsUser");
        // The window closes by itself to let the other program take over, so the script only waits
        // for it and the edit has to be saved without a Close.
        me.AwaitGone("GUIDlgSafe");
    });
    EXPECT_THAT(AwaitArgumentsOf(CallerProgram()), ElementsAre("/CALLASUSER"));
    EXPECT_EQ(PasswordsIn(file).at("Home/Bank"), "changed");
}

TEST_F(SafeWindowOnce, PrintingWrapsLongLinesOntoFurtherPages)
{
    Run([&] {
        QPdfWriter pages(Qs(Path("print.pdf").native()));
        // One line without a single space, so it can be broken only between letters.
        EXPECT_TRUE(PrintPages(pages, QString(9000, 'w') + "\r\nend"));
    });
    // Each page object is counted once. The line break in the pattern keeps "/Type /Pages", the
    // node above them, from matching.
    EXPECT_GE(QByteArray::fromStdString(ReadFile("print.pdf")).count("/Type /Page\n"), 2);
}

/// Whether the user can press or fill the control: what the keyboard must reach.
bool IsOperated(const QWidget& control)
{
    static const QStringList windowButtons{"btnClose", "btnMinimize", "btnMaximize"};
    const auto* radio = qobject_cast<const QRadioButton*>(&control);
    // Controls without a name are left out because GoRoundWithTab reports a stop under the nearest
    // named parent. The buttons of the window frame and those inside a tab bar are not expected to
    // be stops.
    return control.isVisible() && control.isEnabled() && !control.objectName().isEmpty() &&
           !windowButtons.contains(control.objectName()) && !qobject_cast<const QTabBar*>(control.parentWidget()) &&
           (qobject_cast<const QAbstractButton*>(&control) || qobject_cast<const QComboBox*>(&control) ||
            qobject_cast<const QLineEdit*>(&control) || qobject_cast<const QAbstractItemView*>(&control)) &&
           (!radio || radio->isChecked()); // Arrow keys move within a group of radio buttons.
}

/// Presses Tab until the focus is back where it was: the names of the controls where it stopped, and of those that it
/// ought to have stopped at.
std::pair<std::vector<std::string>, std::set<std::string>> GoRoundWithTab(User& me)
{
    std::vector<std::string> stops;
    std::set<std::string> operated;
    me.With<QWidget>("tabControl", [&](QWidget& tabs) {
        QWidget& window = *tabs.window();
        for (const QWidget* control : window.findChildren<QWidget*>())
            if (IsOperated(*control))
                operated.insert(Utf8(control->objectName()));
        // The round is measured from the widget that has the focus now, so the caller sets it
        // first. The end is found by comparing widgets, not names.
        const QWidget* start = window.focusWidget();
        // The limit ends a round that never returns to its start. The last stop is then not the
        // list, and the caller's check of stops.back() reports it.
        for (int key = 0; key < 200; ++key) {
            QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
            const QWidget* focus = window.focusWidget();
            while (focus->objectName().isEmpty()) // A part of one of ours, such as the box of a combo box.
                focus = focus->parentWidget();
            stops.push_back(Utf8(focus->objectName()));
            if (window.focusWidget() == start)
                break;
        }
    });
    return {stops, operated};
}

TEST_F(SafeWindowOnce, TabReachesEveryControlOfEveryTabFromTopToBottom)
{
    // With learning available its button is enabled, and so belongs to the controls that Tab has
    // to reach.
    SetMachine("control_service = yes");
    // Some desktops have Tab stop at text boxes, lists and push buttons only.
    for (const auto behaviour :
         {Qt::TabFocusAllControls, Qt::TabFocusBehavior(Qt::TabFocusTextControls | Qt::TabFocusListControls)}) {
        SCOPED_TRACE(int(behaviour));
        Run([&] { QGuiApplication::styleHints()->setTabFocusBehavior(behaviour); });
        Use([&](User& me) {
            Select(me, "Home/Bank");
            for (const auto& [tab, next, strip, list, below] :
                 {std::tuple("Accounts", "toolStripButtonApplications", "tbNeueGruppe", kTree, "edtBenutzername"),
                  std::tuple("Applications", "toolStripButtonSettings", "tbSSOAutolearning", "lvSSOApplications",
                             "edtSSOTab"),
                  std::tuple("Settings", "toolStripButtonAccounts", "tbKeySafeCertMgr", "lvKeySafe",
                             "toolStripComboBoxKeySafeEnc")}) {
                SCOPED_TRACE(tab);
                me.Choose("tabControl", tab);
                AwaitIdle(me);
                me.With<QWidget>(list, [](QWidget& view) { view.setFocus(Qt::OtherFocusReason); });
                const auto [stops, operated] = GoRoundWithTab(me);
                for (const std::string& control : operated)
                    EXPECT_THAT(stops, Contains(control));
                // From the list: what lies below it, the window's strip, the tabs and the button beside them, the
                // page's strip, and the list again.
                const auto at = [&](std::string_view control) {
                    // A control at which Tab never stopped gets stops.size(), behind all the
                    // others.
                    return std::ranges::find(stops, control) - stops.begin();
                };
                EXPECT_LT(at(below), at("tbbtnUpdate"));
                EXPECT_LT(at("tbbtnUpdate"), at(next));
                EXPECT_LT(at(next), at(strip));
                EXPECT_EQ(stops.back(), list);
            }
        });
    }
    // The setting belongs to the application and would otherwise change the tests that follow.
    Run([] { QGuiApplication::styleHints()->setTabFocusBehavior(Qt::TabFocusAllControls); });
}

TEST_F(SafeWindowOnce, EachTabFitsASmallScreenAndADoubleScaleWithItsButtonsWhole)
{
    SetMachine("control_service = yes");
    Use([&](User& me) {
        Select(me, "Home/Bank");
        // 1280x720 at double scale, then 1024x768, less what the desktop takes: the texts come back.
        for (const auto& [size, showsTexts] : {std::pair(QSize(640, 360), false), std::pair(QSize(1024, 700), true)})
            for (const auto& [tab, strip] :
                 {std::pair("Accounts", "toolStripAccounts"), std::pair("Applications", "toolStripApplications"),
                  std::pair("Settings", "toolStripSettings")}) {
                SCOPED_TRACE(Format("%s at %d", tab, size.width()));
                me.Choose("tabControl", tab);
                AwaitIdle(me);
                me.With<QScrollArea>("pnlTabs", [&](QScrollArea& area) {
                    area.window()->resize(size);
                    // The new size has to go through the layout and the posted events before
                    // anything is measured, or the old geometry would be checked.
                    area.window()->layout()->activate();
                    QApplication::sendPostedEvents();
                    // Sideways, the strip would be cut at one edge or the other.
                    EXPECT_EQ(area.horizontalScrollBar()->maximum(), 0)
                        << area.widget()->minimumSizeHint().width() << " for " << area.viewport()->width();
                    const QWidget& page = *static_cast<QTabWidget*>(area.widget())->currentWidget();
                    for (const QWidget* control : page.findChildren<QWidget*>()) {
                        if (!control->isVisible() || control->objectName().isEmpty() ||
                            !(qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QLabel*>(control) ||
                              qobject_cast<const QComboBox*>(control)))
                            continue;
                        SCOPED_TRACE(Utf8(control->objectName()));
                        EXPECT_GE(control->width(), control->minimumSizeHint().width()) << "Its text is cut.";
                        // The right edge of the control, converted to the page's coordinates, must
                        // not lie beyond the page.
                        EXPECT_LE(control->mapTo(&page, QPoint(control->width(), 0)).x(), page.width());
                    }
                    for (const auto* button : page.findChild<QWidget*>(strip)->findChildren<QToolButton*>()) {
                        SCOPED_TRACE(Utf8(button->objectName()));
                        EXPECT_FALSE(button->toolTip().isEmpty());
                        const bool showsText = button->toolButtonStyle() != Qt::ToolButtonIconOnly;
                        const QString name = button->objectName();
                        // These two stand for the buttons whose text gives way: icon only at a
                        // width of 640, icon and text again at 1024.
                        if (name == "tbKeySafeOpen" || name == "tbNeueGruppe") {
                            EXPECT_EQ(showsText, showsTexts);
                        } else if (name == "tbKeySafeCertMgr" || name == "tbBackupSafe") {
                            EXPECT_FALSE(showsText) << "It has only ever shown its icon.";
                        }
                    }
                });
                me.Screenshot(Format("safe-%d-%s", size.width(), tab));
            }
    });
}

} // namespace
} // namespace tests
