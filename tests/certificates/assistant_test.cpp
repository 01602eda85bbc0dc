/*
 * Plays a user through the encryption assistant and checks what it leaves behind. Each test writes
 * files, hands their names to `Assist`, which calls `LSDoInputCryptJux` while a script works the
 * window, and then looks at the files, the stored settings and the abort flag. The parameterised
 * tests take the same files there and back in four ways of protection, the others look at single
 * rules such as wiping, cancelling and preselection. Settings stay in the test's home between
 * calls, so a later `Assist` of a test meets what an earlier one has stored.
 */
#include "certificates/crypt_fixture.h"
#include "certificates/small_screen.h"
#include "drag_and_drop/file_drop.h"
#include "qexpgui/encryption.h"
#include "suite/passwords.h"
#include "suite/settings/algorithms.h"
#include "suite/settings/encryption.h"

#include <QDropEvent>
#include <QMimeData>

namespace tests {
namespace {

class Assistant : public CryptFixture {
protected:
    /// True when an operation has succeeded.
    bool Assist(const std::vector<std::string>& names, const Script& script, DWORD option = kCryptJuxDefault)
    {
        // The records are all in place before `data()` is taken, because a growing vector moves
        // its elements. For the same reason the reference from `emplace_back` is used only within
        // its own statement.
        std::vector<tag_TLSLngFil> files;
        for (const std::string& name : names)
            CopyText(files.emplace_back().szText, Path(name).native());
        // Starts as false, so a true afterwards was set by the call. Cancelling is told by this
        // flag alone: the call itself is expected to return true even when the script presses
        // Cancel.
        bool abort = false;
        EXPECT_TRUE(Run([&] { return LSDoInputCryptJux(&owner, nullptr, files.data(), files.size(), option, &abort); },
                        script));
        return !abort;
    }

    // Goes forward only, so a page that lies behind the current one is never reached. `btnExecute`
    // has to become enabled first, and a script for a window where it stays disabled must wait in
    // another way, as with `AwaitRows`.
    static void GoTo(User& me, std::string_view page)
    {
        me.AwaitThat("the list", [] {
            return !ReachableWindows().empty() && ReachableWindows()[0]->findChild<QWidget*>("btnExecute")->isEnabled();
        });
        while (!me.IsVisible(page))
            me.Press("btnForward");
    }

    // Returns only when the certificate window has gone, so that the script's next press meets the
    // assistant again.
    static void PickRecipient(User& me, std::string_view name)
    {
        me.Await("GUIDlgCertmgr");
        me.Select("lvCert", name);
        me.Press("btnWeiter");
        me.AwaitGone("GUIDlgCertmgr");
    }

    // Sends both events to the window that holds the list, not to the list itself. `sendEvent`
    // returns after the event has been handled, so the data may live on this stack although the
    // events keep only a pointer to it.
    void Drop(User& me, const char* name)
    {
        me.With<QWidget>("lvFiles", [path = Path(name)](QWidget& list) {
            QMimeData data;
            data.setData(kUriList, QByteArray::fromStdString(ToUriList({path})));
            QDragEnterEvent enter({}, Qt::CopyAction, &data, {}, {});
            QDropEvent drop({}, Qt::CopyAction, &data, {}, {});
            QApplication::sendEvent(list.window(), &enter);
            QApplication::sendEvent(list.window(), &drop);
        });
    }

    // Asks for the count and for an enabled list together, since the count alone could be right
    // while the listing still has the list locked.
    static void AwaitRows(User& me, int count)
    {
        me.AwaitThat("the rows", [=] {
            const auto* list = ReachableWindows().at(0)->findChild<QTreeWidget*>("lvFiles");
            return list && list->isEnabled() && list->topLevelItemCount() == count;
        });
    }
};

// One way to protect files: the button to press, the value that is then stored, the extension that
// the result gets, and the operation codes expected for the five actions.
struct Way {
    const char* choice;
    const char* stored;
    std::string extension;
    DWORD protect, protectZipped, open, unprotect, unzip;
};

class EveryWay : public Assistant, public testing::WithParamInterface<Way> {
protected:
    // The extension decides what else is asked. For .sme the recipient is chosen on a page of its
    // own before Execute, for .crp only after it; .cr2 asks for a new password after Execute, and
    // .sgn asks for nothing more.
    bool Protect(const std::vector<std::string>& names, bool zip)
    {
        const Way& way = GetParam();
        return Assist(names, [&](User& me) {
            GoTo(me, "tsStep2");
            me.Press(way.choice);
            // Given in both cases, so that the run without an archive does not depend on what the
            // run before it has left in the box.
            me.Tick("chkZip", zip);
            if (zip)
                me.Enter("edtZipName", "report");
            me.Screenshot("assistant-2");
            if (way.extension == ".sme") {
                me.Press("btnForward");
                me.Press("btnCertSelect");
                PickRecipient(me, "Bob");
                me.Screenshot("assistant-3");
            }
            me.Press("btnExecute");
            if (way.extension == ".cr2")
                GiveNewPassword(me);
            if (way.extension == ".crp")
                PickRecipient(me, "Bob");
        });
    }

    // The script `afterwards` also tells which case this is. With one, the file is only opened,
    // and there must be no further page; without one, the files are written back, and Forward must
    // be enabled.
    bool Unprotect(const std::vector<std::string>& names, const char* choice, const Script& afterwards = {})
    {
        const Way& way = GetParam();
        return Assist(names, [&](User& me) {
            GoTo(me, "tsStep2b");
            // Opening is for a single file: three wrapped files must leave the button disabled,
            // one archive or one file must enable it.
            EXPECT_EQ(me.IsEnabled("rbOpen"), names.size() == 1);
            me.Press(choice);
            me.Screenshot("assistant-2b");
            EXPECT_EQ(me.IsEnabled("btnForward"), !afterwards);
            me.Press("btnExecute");
            if (way.extension == ".cr2")
                EnterPassword(me); // Once for all the files.
            if (way.extension == ".sgn" || way.extension == ".sme") {
                // One status for each file, so three signed files must show "OK" three times. The
                // two other ways carry no signature, and waiting for this window would be in vain.
                EXPECT_EQ(LeaveSignatures(me), std::vector<std::string>(names.size(), "OK"));
            }
            afterwards ? afterwards(me) : void();
        });
    }
};

TEST_P(EveryWay, LeadsBackToTheSameBytes)
{
    const Way& way = GetParam();
    AddOwnCertificate(&owner);
    AddPublicCertificate(&owner, "Bob");
    // Contents and names that a careless round trip would change: mixed line ends, an empty file,
    // a name with an umlaut and a backslash, and 600,000 random bytes. The map sorts by name, so
    // its first entry is work/a.txt, on which the opening of `wrapped.front()` below relies.
    const std::map<std::string, std::string> files{
        {"work/a.txt", "line\nline\r\nconfidential"}, {"work/empty", ""}, {"work/sub/Größe\\1.bin", Noise(600'000)}};
    std::vector<std::string> plain, wrapped;
    for (const auto& [name, content] : files) {
        plain.push_back(WriteFile(name, content));
        wrapped.push_back(name + way.extension);
    }
    const std::string archive = "work/report.zip" + way.extension;
    // The folder goes first, while it holds only the plain files. After the second call it also
    // holds their wrapped copies, which would then end up in the archive.
    ASSERT_TRUE(Protect({"work"}, true));
    ASSERT_TRUE(Protect(plain, false));
    EXPECT_EQ(Stored(Hive::User, "CRYPT", "CRYPT_OPTION"), way.stored);

    // Two rounds: first from the three wrapped files, then from the archive. The plain files are
    // removed before each, so that what is found afterwards must have come out of that round. The
    // asserted removal also shows that protecting kept the sources and that the first round had
    // brought them back.
    for (const auto& [names, choice] : {std::pair(wrapped, "rbCrypt"), {{archive}, "rbUnzip"}}) {
        for (const std::string& name : plain)
            ASSERT_TRUE(fs::remove(name));
        ASSERT_TRUE(Unprotect(names, choice));
        for (const auto& [name, content] : files)
            EXPECT_TRUE(Exists(name) && ReadFile(name) == content) << name;
    }

    // The copy is compared before the message is dismissed, because the temporary folder must be
    // empty once the assistant has ended.
    EXPECT_TRUE(Unprotect({wrapped.front()}, "rbOpen", [&](User& me) {
        EXPECT_EQ(ReadFile(AwaitArgumentsOf("xdg-open").back()), files.begin()->second);
        EXPECT_THAT(me.Dismiss(), HasSubstr("temporary copy"));
    }));
    EXPECT_THAT(Below(TLSFile::GetTmpPth()), IsEmpty());

    using enum CryptAction;
    // The protection is read from the archive itself, and together with an action it must give the
    // code of the table. For .sgn, `Open` gives 9 and `UnprotectAndUnzip` gives 15.
    const FileProtection protection = ProtectionOf(archive).value();
    for (const auto& [action, code] : {std::pair(CryptAction::Protect, way.protect),
                                       {ZipAndProtect, way.protectZipped},
                                       {Open, way.open},
                                       {CryptAction::Unprotect, way.unprotect},
                                       {UnprotectAndUnzip, way.unzip}})
        EXPECT_EQ((CryptPlan{action, protection}.Operation()), CryptOperation{code});
}

// The stored value becomes the end of the test's name, so it must be unique and made of letters
// and digits. CRP and CR2 differ only while protecting, 7 and 16 against 22 and 24; they share 28,
// 27 and 29 for the way back.
INSTANTIATE_TEST_SUITE_P(Assistant, EveryWay,
                         testing::Values(Way{"rbSign", "SGN", ".sgn", 5, 14, 9, 6, 15},
                                         Way{"rbEncryptHybrid", "CRP", ".crp", 7, 16, 28, 27, 29},
                                         Way{"rbEncryptSymm", "CR2", ".cr2", 22, 24, 28, 27, 29},
                                         Way{"rbSignEncrypt", "SME", ".sme", 3, 12, 11, 4, 13}),
                         [](const auto& info) { return info.param.stored; });

TEST_F(Assistant, WipesOnlyWhatIsStillListed)
{
    for (const char* name : {"work/keep.txt", "work/secret.txt", "more.txt"})
        WriteFile(name, Format("content of %s", name));
    fs::create_directory(Path("out"));
    // The folder already brings secret.txt, so naming that file once more must not give a third
    // row.
    EXPECT_TRUE(Assist({"work", "work/secret.txt"}, [&](User& me) {
        AwaitRows(me, 2);
        me.Select("lvFiles", "keep.txt");
        me.Key("lvFiles", Qt::Key_Delete);
        // Listing again must not bring back keep.txt, which was taken off the list just before,
        // although the folder still holds it.
        me.Key("lvFiles", Qt::Key_F5);
        Drop(me, "more.txt");
        AwaitRows(me, 2);
        EXPECT_THAT(me.Rows("lvFiles"), ElementsAre("secret.txt", "more.txt"));
        me.Screenshot("assistant-1");
        GoTo(me, "tsStep4");
        me.Press("btnFolder");
        me.Pick(Path("out"));
        me.Screenshot("assistant-4");
        GoTo(me, "tsStep5");
        me.Tick("chkRemoveSource");
        me.Screenshot("assistant-5");
        me.Press("btnExecute");
        GiveNewPassword(me);
    }));
    EXPECT_THAT(Below("out"), ElementsAre("secret.zip.cr2"));
    // Only the file that was taken off the list may still be readable. The search for the common
    // text would also find a plain copy left elsewhere by the archiving.
    EXPECT_THAT(FilesContaining("content of"), ElementsAre(HasSubstr("keep.txt")));
    EXPECT_EQ(Stored(Hive::User, "CRYPT", "REMOVE_SOURCEFILE_SYMM"), "YES");
}

// Without the shredder module the fourth page is the last, so Forward is disabled there. The user
// never sees the stored option, and a.zip must therefore survive.
TEST_F(Assistant, AStoredOptionWipesNothingWhileItsStepIsHidden)
{
    WriteFile("a.zip", "mine");
    Write(&owner, kRemoveSourceSymm, true);
    owner.userConfig.bShredderModule = false;
    EXPECT_TRUE(Assist({"a.zip"}, [](User& me) {
        GoTo(me, "tsStep4");
        EXPECT_FALSE(me.IsEnabled("btnForward"));
        me.Press("rbEmail");
        me.Press("btnExecute");
        GiveNewPassword(me);
    }));
    EXPECT_TRUE(Exists("a.zip"));
    EXPECT_THAT(AwaitArgumentsOf("xdg-email"), Contains(Path("a.zip.cr2").native()));
}

TEST_F(Assistant, SaysWhenTheDesktopHasNoProgramForAFileOrTheMail)
{
    WriteFile("a.txt", "mine");
    InstallProgram("xdg-open", 3); // What the desktop's helpers say when they find no program for the job.
    InstallProgram("xdg-email", 3);
    EXPECT_FALSE(Assist({"a.txt"}, [](User& me) {
        me.Select("lvFiles", "a.txt");
        me.Press("btnOpen");
        EXPECT_THAT(me.Dismiss(), HasSubstr("no program that opens"));
        GoTo(me, "tsStep4");
        me.Press("rbEmail");
        me.Press("btnExecute");
        GiveNewPassword(me);
        EXPECT_THAT(me.Dismiss(), HasSubstr("no mail program"));
        me.Await("GUIDlgCryptJux");
        me.Press("btnCancel");
    }));
    // The encryption was complete before the mail failed, so its result stays, and the next part
    // opens this very file.
    EXPECT_TRUE(Exists("a.zip.cr2"));

    // The copy of an encrypted file is wiped at once, and nothing claims that it was opened.
    EXPECT_FALSE(Assist({"a.zip.cr2"}, [](User& me) {
        GoTo(me, "tsStep2b");
        me.Press("rbOpen");
        me.Press("btnExecute");
        EnterPassword(me);
        EXPECT_THAT(me.Dismiss(), HasSubstr("no program that opens"));
        me.Await("GUIDlgCryptJux");
        me.Press("btnCancel");
    }));
    EXPECT_THAT(Below(TLSFile::GetTmpPth()), IsEmpty());

    RemoveDesktopHelpers();
    const auto notAvailable = [](User& me, const char* control) {
        EXPECT_TRUE(me.IsVisible(control) && !me.IsEnabled(control)) << control;
        EXPECT_THAT(me.ToolTip(control), HasSubstr("Not available on this system")) << control;
    };
    EXPECT_FALSE(Assist({"a.txt"}, [&](User& me) {
        me.Select("lvFiles", "a.txt");
        notAvailable(me, "btnOpen");
        GoTo(me, "tsStep4");
        notAvailable(me, "rbEmail");
        me.Press("btnCancel");
    }));
    EXPECT_FALSE(Assist({"a.zip.cr2"}, [&](User& me) {
        GoTo(me, "tsStep2b");
        notAvailable(me, "rbOpen");
        // The choice must fall on a button that can be used, as opening is not on offer here.
        EXPECT_TRUE(me.IsChecked("rbCrypt"));
        me.Press("btnCancel");
    }));
}

TEST_F(Assistant, FitsASmallScreenAndKeepsTheChoiceUnderTheKeyboard)
{
    WriteFile("a.txt", "mine");
    EXPECT_FALSE(Assist({"a.txt"}, [](User& me) {
        AwaitRows(me, 1);
        ExpectFitsSmallScreen(me, {"btnAdd", "btnOpen", "btnForward", "btnExecute", "btnCancel"});
        me.Key("lvFiles", Qt::Key_Home);
        me.Press("btnForward"); // The list goes, and the focus moves on.
        EXPECT_TRUE(me.IsChecked("rbEncryptSymm"));
        // Goes to whatever has the focus. If that were another of the radio buttons, the blank
        // would select it and change the choice unseen.
        me.Key(Qt::Key_Space);
        EXPECT_TRUE(me.IsChecked("rbEncryptSymm"));
        ExpectFitsSmallScreen(me, {"btnBack", "btnExecute", "btnCancel"});
        me.Press("btnCancel");
    }));
}

TEST_F(Assistant, AStoredOptionShowsItsStepBeforeItWipes)
{
    WriteFile("a.txt", "mine");
    Write(&owner, kRemoveSourceSymm, true);
    EXPECT_TRUE(Assist({"a.txt"}, [](User& me) {
        // The first press only brings up the page with the option that is on; the file is wiped
        // after the second. Without that stop a setting from an earlier day would delete sources
        // unannounced.
        me.Press("btnExecute");
        EXPECT_TRUE(me.IsVisible("tsStep5"));
        me.Press("btnExecute");
        GiveNewPassword(me);
    }));
    EXPECT_FALSE(Exists("a.txt"));
}

TEST_F(Assistant, AFailureKeepsTheWindowAndTheAbortFlag)
{
    WriteFile("a.txt", "mine");
    EXPECT_FALSE(Assist({"a.txt"}, [](User& me) {
        me.Press("btnExecute");
        me.Await("GUIDlgPasswordChange");
        me.Press("btnCancel");
        // Cancelling the password leads back to the assistant, not out of it, so the choices can
        // still be changed and tried again.
        me.Await("GUIDlgCryptJux");
        GoTo(me, "tsStep2");
        EXPECT_FALSE(me.IsEnabled("rbSign")) << "there is no certificate";
        me.Enter("edtZipName", "../elsewhere");
        me.Press("btnExecute");
        EXPECT_THAT(me.Dismiss(), HasSubstr("needs a name"));
        me.Press("btnCancel");
    }));

    owner.userConfig.bMayEncrypt = false;
    const Script findNothingToDo = [](User& me) {
        // `GoTo` cannot be used here, since it waits for Execute to become enabled, which must not
        // happen without the right to encrypt.
        AwaitRows(me, 1);
        EXPECT_FALSE(me.IsEnabled("btnExecute"));
        me.Key(Qt::Key_Escape);
    };
    EXPECT_FALSE(Assist({"a.txt"}, findNothingToDo, kCryptJuxSymmetric));
}

TEST_F(Assistant, AWindowClosedWhileItListsClosesOnceTheListingHasStopped)
{
    // Enough files for the listing to be still at work when the window is asked to close.
    for (int number = 0; number < 3000; ++number)
        WriteFile(Format("many/%d.txt", number), "");
    EXPECT_FALSE(Assist({"many"}, [](User& me) {
        me.CloseWindowWhen("GUIDlgCryptJux", [] { return IsLockedNow("lvFiles"); });
        // Nobody else closes windows before the script has ended: the assistant must go by itself.
        me.AwaitGone("GUIDlgCryptJux");
    }));
    // The owner is shared by later calls, so a listing that was broken off must leave neither a
    // raised abort flag nor a window that no longer exists.
    EXPECT_FALSE(owner.bGlobalAbort);
    EXPECT_EQ(owner.hOwnerWnd, nullptr);
}

TEST_F(Assistant, SelectReplacesTheRecipientsButNotOnCancel)
{
    WriteFile("a.txt", "mine");
    AddOwnCertificate(&owner);
    AddPublicCertificate(&owner, "Bob");
    AddPublicCertificate(&owner, "Carol");
    Assist({"a.txt"}, [](User& me) {
        GoTo(me, "tsStep2");
        me.Press("rbSignEncrypt");
        me.Press("btnForward");
        EXPECT_FALSE(me.IsEnabled("btnForward") || me.IsEnabled("btnExecute"));
        // Add appends and Select replaces: Alice, then Bob in her place, then Carol behind him.
        // That gives Bob and Carol, which the closed window below must not change.
        for (const auto& [button, name] :
             {std::pair("btnCertAdd", "Alice"), {"btnCertSelect", "Bob"}, {"btnCertAdd", "Carol"}}) {
            me.Press(button);
            PickRecipient(me, name);
        }
        me.Press("btnCertSelect");
        me.Await("GUIDlgCertmgr");
        me.CloseWindow();
        me.AwaitGone("GUIDlgCertmgr");
        EXPECT_THAT(me.Rows("lvCert"), ElementsAre("Bob", "Carol"));
        // Takes off Bob, as only Carol is stored in the end. The recipients are kept even though
        // the assistant itself is cancelled next.
        me.Press("btnCertRemove");
        me.Press("btnCancel");
    });
    EXPECT_THAT(SubjectsOf(TKorvexReg::ZEZGetCert(&owner, CertList::kAssistant)), ElementsAre("Carol"));
}

TEST_F(Assistant, StartsWithTheCryptSystemThatTheCallerOrTheSuiteNames)
{
    WriteFile("a.txt", "mine");
    // The order of precedence: what the caller asks for, then the stored algorithm for files, then
    // the system of the suite. In the second row the latter two say hybrid, and the caller's
    // symmetric still wins.
    const struct {
        DWORD option;
        bool suiteIsHybrid;
        const char* fileAlgorithm; ///< Null: none is stored.
        const char* chosen;
    } cases[] = {
        {kCryptJuxHybrid, false, nullptr, "rbEncryptHybrid"},
        {kCryptJuxSymmetric, true, "HYBRID - AES (256 bit)", "rbEncryptSymm"},
        {kCryptJuxDefault, false, nullptr, "rbEncryptSymm"},
        {kCryptJuxDefault, true, nullptr, "rbEncryptHybrid"},
        {kCryptJuxDefault, true, "SYMM - AES (256 bit)", "rbEncryptSymm"}, // The user's own choice for files wins.
        {kCryptJuxDefault, false, "HYBRID - AES (256 bit)", "rbEncryptHybrid"},
    };
    for (const auto& [option, suiteIsHybrid, fileAlgorithm, chosen] : cases) {
        ASSERT_TRUE(TKorvexReg::DoSetCryptSystem(&owner, suiteIsHybrid));
        // Takes away what the case before has stored, which would otherwise decide a case that has
        // no algorithm of its own.
        TKorvexReg::ZEZRmvRegVal(&owner, Hive::User, kEncAlgFile.section, kEncAlgFile.name);
        if (fileAlgorithm)
            Write(&owner, kEncAlgFile, fileAlgorithm);
        EXPECT_FALSE(Assist(
            {"a.txt"},
            [&](User& me) {
                GoTo(me, "tsStep2");
                EXPECT_TRUE(me.IsChecked(chosen)) << option << " " << suiteIsHybrid << " " << TextOf(fileAlgorithm);
                me.Press("btnCancel");
            },
            option));
    }
}

TEST_F(Assistant, RestartsWithEachFileAsOneArgument)
{
    SetMachine("administrator = no");
    InstallSuiteProgram(CallerProgram());
    // Blanks, quotes and a command substitution: a command line passed through a shell would split
    // or run this name. It has to arrive as one argument, unchanged.
    const std::string name = WriteFile("a \"b\" $(c).txt", "mine");
    Assist(
        {name}, [](User& me) { me.Press("tbbtnRunAsAdmin"); }, kCryptJuxHybrid);
    EXPECT_THAT(AwaitArgumentsOf(CallerProgram()), ElementsAre(name, "/HYBRIDASSISTENT"));
}

TEST_F(Assistant, NoChoiceChangesBehindTheUsersBack)
{
    AddOwnCertificate(&owner);
    WriteFile("a.txt", "mine");
    Write(&owner, kCryptOption, "SGN");
    Write(&owner, kRemoveSourceHybrid, true);
    EXPECT_FALSE(Assist({"a.txt"}, [](User& me) {
        GoTo(me, "tsStep5");
        // The wiping option that is on belongs to the hybrid ways. The choice in force is
        // symmetric, which has an option of its own, and that one is not set.
        EXPECT_FALSE(me.IsChecked("chkRemoveSource"));
        me.Press("tbbtnRefresh");
        while (!me.IsVisible("tsStep2"))
            me.Press("btnBack");
        EXPECT_TRUE(me.IsChecked("rbEncryptSymm")) << "the stored choice would only sign";

        me.Press("rbSign");
        me.Press("btnExecute");
        // Signing uses the hybrid option, so this change of choice turns wiping on. Execute must
        // show the page again instead of wiping at once, and a.txt is still there after Cancel.
        EXPECT_TRUE(me.IsVisible("tsStep5")) << "this choice brings another option, which is on";
        me.Press("btnCancel");
    }));
    EXPECT_TRUE(Exists("a.txt"));
}

TEST_F(Assistant, OffersNoSecondRunOnceSourcesHaveGone)
{
    WriteFile("a.txt", "mine");
    // The second name for the same content is what keeps b.txt from being wiped, while a.txt can
    // go. The run thus fails halfway, with the encrypted file made and one source gone.
    fs::create_hard_link(WriteFile("b.txt", "cannot be wiped"), Path("twin"));
    EXPECT_FALSE(Assist({"a.txt", "b.txt"}, [](User& me) {
        GoTo(me, "tsStep5");
        me.Tick("chkRemoveSource");
        me.Press("btnExecute");
        GiveNewPassword(me);
        EXPECT_THAT(me.Dismiss(), HasSubstr("b.txt"));
    }));
    EXPECT_TRUE(!Exists("a.txt") && Exists("b.txt") && Exists("a.zip.cr2"));
}

} // namespace
} // namespace tests
