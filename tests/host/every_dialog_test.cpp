/*
 * Opens the dialogs one after another in a single process and checks that each appears, lets its
 * pages be turned and closes again. The test body hands each call to Open, which makes it either
 * through the exported function or through the wrapper's slot, while a simulated user waits for
 * the window, clears what lies above it, takes screenshots and closes it. The calls share one
 * owner, so a handle or callback left behind by one dialog would reach the next; Open checks for
 * that after each call, and the end of the test checks the reference count. A second test starts
 * this same executable again under a doubled scale.
 */
#include "qexpgui/certificates.h"
#include "qexpgui/drives.h"
#include "qexpgui/encryption.h"
#include "qexpgui/logon.h"
#include "qexpgui/settings.h"
#include "qexpgui/shredder.h"
#include "qexpgui/wrapper.h"
#include "settings/catalogue.h"
#include "suite/settings/common.h"
#include "support/certificates.h"
#include "support/fixture.h"

#include <QPointer>
#include <QStackedWidget>

namespace tests {
namespace {

// The way a dialog is called: Export uses the free function, Wrapper the member function of
// TfrmDlgWrapper.
enum class Road { Export, Wrapper };

/// Opens every dialog in one process, looks it over and closes it as the window manager would.
class EveryDialog : public Fixture, public testing::WithParamInterface<std::tuple<Road, int>> {
protected:
    // Function and slot are both compiled for both roads, so the arguments must suit the two
    // signatures alike; where they differ, the caller passes a lambda as the function. Arguments
    // are taken by value, so results come back through pointers to the test's own variables, such
    // as &abort.
    template <class Function, class Slot, class... Arguments>
    void Open(const char* form, Function function, Slot slot, Arguments... arguments)
    {
        SCOPED_TRACE(form);
        const auto [road, design] = GetParam();
        // A structured binding is not a variable of its own, so the init-capture copies it into
        // one that the lambda can hold.
        const auto call = [&, road = road] {
            road == Road::Export ? function(&owner, arguments...) : (wrapper.*slot)(&owner, arguments...);
        };
        Run(call, [&, design = design](User& user) {
            user.AwaitThat(form, [&] { return Find(form); });
            CloseWindowsAbove(user, form);
            // CloseWindowsAbove also stops when the form has gone, so this second wait tells a
            // form that stayed from one that closed together with the window above it.
            user.AwaitThat(Format("%s to stay open", form), [&] { return Find(form); });
            user.Screenshot(Format("every-%d-%s", design, form));
            LookOverEveryPage(user, Format("every-%d-%s", design, form));
            // The walk over the stacks covers those present when it begins. The settings window is
            // therefore also walked node by node through its tree.
            if (std::string_view(form) == "GUIDlgCryptProp")
                LookOverEverySettingsPage(user, Format("every-%d-%s", design, form));
            user.CloseWindow();
            AnswerNoToWhatClosingAsks(user, form);
        });
        // These run once the call has returned. They are expectations and not assertions, so one
        // dialog that leaves something behind is reported under its name and the remaining dialogs
        // are still opened.
        EXPECT_EQ(owner.hOwnerWnd, nullptr);
        EXPECT_EQ(owner.hGaugeWnd, nullptr);
        EXPECT_EQ(owner.hAltGaugeWnd, nullptr);
        EXPECT_EQ(owner.callbacks, TLSProgressCallbacks());
    }

    // Matches the object name or, as for QFileDialog, a class the window inherits. Hidden windows
    // do not count, so null means closed as well as not yet open. The text must end in a zero,
    // because inherits() reads form.data() as a C string.
    static QWidget* Find(std::string_view form)
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && (window->objectName() == Qs(form) || window->inherits(form.data())))
                return window;
        return nullptr;
    }

    /// Brings each page of the window's stacks to the front in turn, as its tabs or its tree would.
    static void LookOverEveryPage(User& user, const std::string& name)
    {
        // A QPointer turns null when its widget is destroyed, so a stack that vanishes during the
        // walk fails its wait by name and is not touched.
        std::vector<QPointer<QStackedWidget>> stacks;
        // The condition does the work itself and returns true to be met at once; evaluating it
        // again would append the same stacks a second time.
        user.AwaitThat("a window", [&] {
            const QWidget* window = ReachableWindows().front();
            for (QStackedWidget* stack : window->findChildren<QStackedWidget*>())
                stacks.emplace_back(stack);
            return true;
        });
        for (std::size_t stack = 0; stack < stacks.size(); ++stack) {
            int pages = 0, shown = 0;
            user.AwaitThat("its pages", [&] { return stacks[stack] && (pages = stacks[stack]->count(), true); });
            // The comma yields true after the assignment, since the index 0 of a first page would
            // otherwise read as "not yet". An empty stack gives count 0 and index -1, and the loop
            // below is skipped.
            user.AwaitThat("its page", [&] { return stacks[stack] && (shown = stacks[stack]->currentIndex(), true); });
            for (int page = 0; page < pages; ++page) {
                SCOPED_TRACE(Format("stack %d, page %d", int(stack), page));
                user.AwaitThat("its page",
                               [&] { return stacks[stack] && (stacks[stack]->setCurrentIndex(page), true); });
                // With design 8, the third page of the first stack in GUIDlgLogon becomes
                // "every-8-GUIDlgLogon-0-2".
                user.Screenshot(Format("%s-%d-%d", name, int(stack), page));
            }
            // Puts back the page shown at first, so that the later stacks and the closing of the
            // window find this one as it was.
            user.AwaitThat("its page", [&] { return stacks[stack] && (stacks[stack]->setCurrentIndex(shown), true); });
        }
    }

    /// The settings window shows one group of pages at a time, chosen in its tree.
    static void LookOverEverySettingsPage(User& user, const std::string& name)
    {
        for (const PageInfo& page : AllPages()) {
            if (page.id == PageId::RunAsAdmin) // It starts the window anew.
                continue;
            SCOPED_TRACE(page.name);
            bool listed = false;
            user.With<ItemView>("tvProp", [&](ItemView& tree) {
                // The tag is dereferenced unchecked, so each node the search visits must carry a
                // PageId.
                Item* node = tree.Find([&](const Item& any) { return *any.Tag<PageId>() == page.id; });
                if ((listed = node != nullptr))
                    tree.Select(node);
            });
            if (!listed)
                continue;
            // Selecting a node may take a while to show its page: the picture waits until the
            // settings window is in front with its tree enabled. The name is compared first,
            // because another window in front need not have a tvProp to dereference.
            user.AwaitThat("the page", [] {
                const QWidget* front = ReachableWindows().front();
                return front->objectName() == "GUIDlgCryptProp" && front->findChild<QWidget*>("tvProp")->isEnabled();
            });
            user.Screenshot(Format("%s-%s", name, page.name));
        }
    }

    /// Having seen a page may make closing ask something, as whether to restart.
    static void AnswerNoToWhatClosingAsks(User& user, std::string_view form)
    {
        user.AwaitThat(Format("%s to close", form), [&] {
            const auto windows = ReachableWindows();
            // The click is queued, so it runs from the event loop after this condition has
            // returned and not in the middle of it.
            if (!windows.empty() && windows.front()->objectName() == "GUIErrorMsg")
                if (auto* no = windows.front()->findChild<QPushButton*>("btnNein"); no && no->isVisible())
                    QMetaObject::invokeMethod(no, &QPushButton::click, Qt::QueuedConnection);
            return !Find(form);
        });
    }

    /// Some windows begin with a question or a gauge.
    static void CloseWindowsAbove(User& user, std::string_view form)
    {
        for (bool inFront = false; !inFront;) {
            bool gauge = false;
            // Both flags are set in one evaluation, so they describe the same moment. The
            // condition returns true at once, and the waiting is done by the outer loop.
            user.AwaitThat(form, [&] {
                inFront = !Find(form) || ReachableWindows().front() == Find(form);
                gauge = !inFront && ReachableWindows().front()->objectName() == "GUIDlgProgress";
                return true;
            });
            // A gauge is left to finish by itself: the loop merely looks again until it has gone
            // or something else is in front.
            if (!inFront && !gauge)
                user.CloseWindow();
        }
    }

    // Takes a reference to the owner, which the count at the end of the test includes. As a member
    // of the derived class it is built after the fixture's owner and destroyed before it.
    TfrmDlgWrapper wrapper{&owner, nullptr};
};

TEST_P(EveryDialog, OpensFitsAndCloses)
{
    using W = TfrmDlgWrapper;
    // The design has to be stored before the first dialog is built.
    Write(&owner, kUserDesign, std::get<int>(GetParam()));

    constexpr HWND window = nullptr;
    // Keeps the type nullptr_t on its way through Open and so converts to whichever pointer a
    // dialog takes. A plain 0 would arrive as an int, which does not.
    constexpr auto none = nullptr;
    // The dialogs write their results here and the test reads none of them back, which is why one
    // buffer or flag can serve several parameters.
    bool abort = false, flag = false;
    char text[kPathSize] = {}, name[kPathSize] = "report.pdf";
    constexpr DWORD size = 257;
    DWORD count = 0, kind = kCredentialPassword, noTimeOut = 0;
    int index = 0;
    tag_TLSLngFil file, folder;
    CopyText(file.szText, WriteFile("work/report.pdf", "%PDF").native());
    CopyText(folder.szText, Path("work").native());
    // This and the records below are passed by address, so they must live until the last Open has
    // returned.
    TLSErrorInf question{.dwKind = MessageKind::Question};
    TLSStringList names;
    TLSDriveImage drive;
    TLSCryptCert alice = AddOwnCertificate(&owner), stranger{.szSubject = "Stranger", .szDisplayName = "Stranger"};
    TSigInfo signature{.szFile = "/work/report.pdf.sgn", .signer = {.szSubject = "Stranger"}};
    TLSList signatures{&signature};
    // The array has room for two accounts but the count says one, so the second entry stays empty.
    TLSPostLogon accounts[2] = {{.szFileID = "1234", .szUserName = "alice"}}, *pAccounts = accounts;
    DWORD accountCount = 1;

    Open("GUIAboutKorvex", LSDoShowAbout, &W::DoInputAbout, window, none);
    Open("GUIErrorMsg", LSDoInputErrorMsg, &W::DoInputErrorMsg, window, "Caption", none, none, none, "Go on?",
         &question);
    Open("GUIYesNoAll", LSDoInputYesNoAll, &W::DoInputYesNoAll, window, "Caption", "Replace it?", &abort, none);
    Open("GUIImportSave", LSDoInputImportSave, &W::DoInputImportSave, window, 1u, "Import a safe", "Create a safe");
    Open("GUIDlgListview", LSDoInputDlgListView, &W::DoInputDlgListView, window, &file, 1u, text, &abort, &noTimeOut,
         none, "Choose one.", none, none, none, none, none);
    Open("GUIDlgOpenOrSave", LSDoInputOpenOrSave, &W::DoInputOpenOrSave, window, file.szText, text, &flag, &abort);
    // The file choosers are known by their class and not by an object name, hence the same form
    // name four times.
    Open("QFileDialog", LSAskSelectDir, &W::DoLSAskSelectDir, text, &abort, none);
    Open("QFileDialog", LSAskSelectFiles, &W::DoLSAskSelectFiles, window, &names, true, &abort, none);
    Open("QFileDialog", LSDoFileSaveAs, &W::DoLSDoFileSaveAs, window, text, ".txt", &abort);
    Open("QFileDialog", LSDoAskFileSaveAs, &W::DoLSDoAskFileSaveAs, window, text, file.szText, &abort);

    Open("GUIDlgPassword", LSDoInputPassword, &W::DoInputPassword, window, text, size, &abort, "Backup", none, none,
         false);
    Open("GUIDlgPasswordChange", LSDoInputPasswordChange, &W::DoInputPasswordChange, window, text, size, &abort,
         "Backup", none, none, false, none, none);
    Open("GUIDlgKeyGenerator", LSDoInputKeyGenerator, &W::DoInputKeyGenerator, window, text, &abort);

    Open("GUIDlgSchredder", LSDoInputSchredder, &W::DoInputSchredder, window, none, 0u, kShredderOverview,
         kStoredWipeLevel, none, &abort);
    Open("GUIDlgAddDrive", LSDoInputAddDrive, &W::DoInputAddDrive, window, &drive, kNewPartitionDrive, &abort);
    Open("GUIDlgFindFile", LSDoInputFindFile, &W::DoInputFindFile, window, &folder, 1u, none, none, none, 0u, 0u, false,
         &abort, none, none, none, true, none);
    Open("GUIDlgFileProperties", LSDoInputFileProperties, &W::DoInputFileProperties, window, name, "Documents", 2048u,
         0u, "2024-03-01", "2024-03-02", "2024-03-03", &flag, &flag, &abort);
    Open("GUIDlgCryptProp", LSDoInputCryptProp, &W::DoInputCryptProp, window, SettingsGroup::kAll, 0u, 0u, false);

    Open("GUIDlgLogon", LSDoInputLogon, &W::DoInputLogon, window, text, size, text, size, text, size, text, size, none,
         0u, &abort, false, true, true, true, true, none, none, &flag);
    Open("GUIDlgLogonAccounts", LSDoInputLogonAccounts, &W::DoInputLogonAccounts, window, name, "1234", &pAccounts,
         &accountCount, &index, &noTimeOut, &abort, none, none, none, true, none);
    Open("GUIDlgCredProvider", LSDoInputCredProvider, &W::DoInputCredProvider, window, text, size, &kind, false, &abort,
         "Backup", none, none, true, none, none);
    Open("GUIDlgDoSmartCard", LSDoInputSmartCard, &W::DoInputSmartCard, window, text, size, false, &abort, "Backup");
    Open("GUIDlgCredLogon", LSDoInputZEZLogon, &W::DoInputZEZLogon, window, LS_OPT_TEST_ACCOUNT, &abort, none);

    Open("GUIDlgCryptJux", LSDoInputCryptJux, &W::DoInputCryptJux, window, &file, 1u, kCryptJuxDefault, &abort);
    Open("GUIDlgSigInfo", LSDoShowSigInfo, &W::DoShowSigInfo, window, &signatures, &abort);
    Open("GUIDlgCheckCert", LSDoInputCheckCertificate, &W::DoInputCheckCertificate, window, "CERTIFICATES\\TEST",
         &stranger, 1u, &abort);
    Open("GUIDlgSelfCert", LSDoInputCreateCertificate, &W::DoInputCreateCertificate, window, "Bob", none, none, 1u,
         kRsa2048, 0u);
    Open("GUIDlgCrlInfo", LSDoInputDlgCRLInfo, &W::DoInputDlgCRLInfo, window, &alice, 1u, none);

    // One slot takes a parameter more than its export, and one has no export.
    const auto manager = [](TLSOwner* itsOwner, HWND parent, auto records, auto* number, auto store, DWORD mode,
                            bool* pbAbort, bool) {
        // Drops the last bool, which the slot alone receives.
        return LSDoInputDlgCertificateMgr(itsOwner, parent, records, number, store, mode, pbAbort);
    };
    Open("GUIDlgCertmgr", manager, &W::DoInputDlgCertificateMgr, window, none, &count, none, kCertMgrManage, &abort,
         false);
    // Without an export both roads end in the wrapper, so this dialog is opened the same way for
    // all four parameters.
    const auto donate = [this](TLSOwner* itsOwner, auto... rest) { return wrapper.DoInputDonate(itsOwner, rest...); };
    Open("GUIDonate", donate, &W::DoInputDonate, window, none, true);

    Open("GUIDlgSafe", LSDoInputSafe, &W::DoInputKeySafe, window, &abort, none, 0u);
    // Clearing the running state closes a logon window, so the one opened above must not have left
    // it cleared on the shared owner.
    EXPECT_TRUE(TLSSystem::IsAppRun(&owner)) << "The safe would not have stayed open after the logon window.";
    // AddRef returns the new count: one for the test, one for the wrapper and one for this very
    // call. A dialog that kept a reference would make it 4. The Release below gives back the one
    // taken here.
    EXPECT_EQ(owner.AddRef(), 3) << "Only the test and the wrapper may still hold the owner.";
    owner.Release();
}

// The scale applies to the whole process, so another process opens them all, on a screen of 640x360 logical pixels.
using DoubleScale = Fixture;

TEST_F(DoubleScale, EveryDialogAndPageFitsTheScreenWithItsButtonsInView)
{
    // Qt reads this variable when an application starts, so setting it affects the child process
    // and not the one running now.
    setenv("QT_SCALE_FACTOR", "2", 1);
    // The link leads to this test executable. The filter names the first tuple below, Export with
    // design 8, so it has to follow any renaming or reordering there.
    const Exit exit = RunProgram(
        {fs::read_symlink("/proc/self/exe"), "--gtest_filter=RoadsAndDesigns/EveryDialog.OpensFitsAndCloses/0"});
    // Programs started by later tests must not inherit the scale.
    unsetenv("QT_SCALE_FACTOR");
    EXPECT_EQ(exit.code, 0) << exit.output;
}

// Each road runs with two designs and each design once. The position in this list is the number at
// the end of the test's name.
INSTANTIATE_TEST_SUITE_P(RoadsAndDesigns, EveryDialog,
                         testing::Values(std::tuple(Road::Export, 8), std::tuple(Road::Wrapper, 2),
                                         std::tuple(Road::Export, 4), std::tuple(Road::Wrapper, 16)));

} // namespace
} // namespace tests
