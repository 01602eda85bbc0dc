/*
 * Checks the conditions that decide whether a dialog is shown at all, and what its caller gets
 * when it is not. A silent owner gets success without a window, except for a password, which is
 * still asked for. A safe that is switched off reports failure and abort, while settings barred to
 * the user report success after a notice. The last test covers a logon window that is not modal
 * and yet holds its caller until the owner stops running.
 */
#include "qexpgui/certificates.h"
#include "qexpgui/drives.h"
#include "qexpgui/encryption.h"
#include "qexpgui/logon.h"
#include "qexpgui/settings.h"
#include "qexpgui/shredder.h"
#include "suite/settings/options.h"
#include "support/fixture.h"

namespace tests {
namespace {

using Gates = Fixture;

// Run gets no user for the calls in the table, so nothing here would answer a window that opened
// in spite of the silence.
TEST_F(Gates, ASilentOwnerGetsSuccessFromEveryGatedDialogWithoutAWindow)
{
    owner.bSilent = true;
    bool abort = false, flag = false;
    char text[kPathSize] = {}, name[kPathSize] = "report.pdf";
    DWORD count = 0, noTimeOut = 0;
    int index = 0;
    tag_TLSLngFil file;
    CopyText(file.szText, WriteFile("work/report.pdf", "%PDF").native());
    TLSDriveImage drive;
    TLSCryptCert stranger{.szSubject = "Stranger", .szDisplayName = "Stranger"};
    TLSList signatures;
    TLSPostLogon accounts[2] = {{.szFileID = "1234", .szUserName = "alice"}}, *pAccounts = accounts;
    DWORD accountCount = 1;

    // The lambdas capture the locals above by reference and run in the loop below, within the same
    // scope. The text beside each one names the failing call in the trace.
    const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
        {"about", [&] { return LSDoShowAbout(&owner, nullptr, nullptr); }},
        {"add drive", [&] { return LSDoInputAddDrive(&owner, nullptr, &drive, kNewPartitionDrive, &abort); }},
        {"certificate manager",
         [&] { return LSDoInputDlgCertificateMgr(&owner, nullptr, nullptr, &count, nullptr, kCertMgrManage, &abort); }},
        {"certificate check",
         [&] { return LSDoInputCheckCertificate(&owner, nullptr, "CERTIFICATES\\TEST", &stranger, 1, &abort); }},
        {"logon window", [&] { return LSDoInputZEZLogon(&owner, nullptr, LS_OPT_TEST_ACCOUNT, &abort, nullptr); }},
        {"status", [&] { return LSDoInputDlgCRLInfo(&owner, nullptr, &stranger, 1, nullptr); }},
        {"assistant", [&] { return LSDoInputCryptJux(&owner, nullptr, &file, 1, kCryptJuxDefault, &abort); }},
        {"settings", [&] { return LSDoInputCryptProp(&owner, nullptr, SettingsGroup::kAll, 0, 0, false); }},
        {"card key", [&] { return LSDoInputSmartCard(&owner, nullptr, text, 257, false, &abort, "Backup"); }},
        {"file properties",
         [&] {
             return LSDoInputFileProperties(&owner, nullptr, name, "Documents", 2048, 0, "", "", "", &flag, &flag,
                                            &abort);
         }},
        {"find",
         [&] {
             return LSDoInputFindFile(&owner, nullptr, &file, 1, nullptr, nullptr, nullptr, 0, 0, false, &abort,
                                      nullptr, nullptr, nullptr, true, nullptr);
         }},
        {"generator", [&] { return LSDoInputKeyGenerator(&owner, nullptr, text, &abort); }},
        {"logon data",
         [&] {
             return LSDoInputLogon(&owner, nullptr, text, 65, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, &abort,
                                   false, true, true, true, true, nullptr, nullptr, &flag);
         }},
        {"accounts",
         [&] {
             return LSDoInputLogonAccounts(&owner, nullptr, name, "1234", &pAccounts, &accountCount, &index, &noTimeOut,
                                           &abort, nullptr, nullptr, nullptr, true, nullptr);
         }},
        {"open or save", [&] { return LSDoInputOpenOrSave(&owner, nullptr, file.szText, text, &flag, &abort); }},
        {"safe", [&] { return LSDoInputSafe(&owner, nullptr, &abort, nullptr, 0); }},
        {"shredder",
         [&] {
             return LSDoInputSchredder(&owner, nullptr, nullptr, 0, kShredderOverview, kStoredWipeLevel, nullptr,
                                       &abort);
         }},
        {"self-signed", [&] { return LSDoInputCreateCertificate(&owner, nullptr, "Bob", nullptr, nullptr, 1, 0, 0); }},
        {"signatures", [&] { return LSDoShowSigInfo(&owner, nullptr, &signatures, &abort); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(Run(call));
    }
    // Stands apart from the table because it returns an event and not a bool. Silence counts as
    // agreeing to this question and to those that follow it.
    EXPECT_EQ(LSDoInputYesNoAll(&owner, nullptr, "Caption", "Replace it?", &abort, nullptr), tag_TLSEvent::YesToAll);

    // A password is asked for all the same: the caller cannot go on without one.
    EXPECT_FALSE(
        Run([&] { return LSDoInputPassword(&owner, nullptr, text, 257, &abort, "Backup", nullptr, nullptr, false); },
            [](User& me) {
                // The owner is still silent here, so the arrival of this window is itself part of
                // the check. Cancelling it must give false and set the abort flag.
                me.Await("GUIDlgPassword");
                me.Press("btnCancel");
            }));
    EXPECT_TRUE(abort);
}

// Unlike silence, a switched-off safe is no success: the caller gets false together with the abort
// flag, and no window opens that a user would have to close.
TEST_F(Gates, ASafeThatIsSwitchedOffIsNeitherShownNorOpened)
{
    owner.userConfig.bSafeEnabled = false;
    bool abort = false;
    EXPECT_FALSE(Run([&] { return LSDoInputSafe(&owner, nullptr, &abort, nullptr, 0); }));
    EXPECT_TRUE(abort);
}

TEST_F(Gates, SettingsForAdministratorsOnlyTurnOthersAwayWithANotice)
{
    // Both lines are needed: the first restricts the settings to administrators, the second makes
    // this user not one of them.
    Write(&owner, kSettingsForAdminsOnly, true);
    SetMachine("administrator = no");
    // The call returns true although the settings stay closed, so a caller cannot tell a refusal
    // from the result. The notice is what shows it.
    EXPECT_TRUE(Run([&] { return LSDoInputCryptProp(&owner, nullptr, SettingsGroup::kAll, 0, 0, false); },
                    [](User& me) { EXPECT_THAT(me.Dismiss(), HasSubstr("Only administrators")); }));
}

/// The visible window of this class; null when there is none.
QWidget* Showing(const char* className)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == className)
            return window;
    return nullptr;
}

// The result of the call is of no interest here. What counts is the order: the window appears,
// stays while the owner runs, and goes when it stops.
TEST_F(Gates, AModelessLogonWindowKeepsItsCallerWaitingUntilTheSuiteStops)
{
    // Has to be stored before the call, which is then expected to open the window without making
    // it modal.
    TKorvexReg::ZEZSetRegVal(&owner, Hive::Machine, "", "FWLOGONCALLOPT", "SHOWWINDOW");
    bool abort = false;
    Run([&] { return LSDoInputZEZLogon(&owner, nullptr, LS_OPT_TEST_ACCOUNT, &abort, nullptr); },
        [&](User& me) {
            me.AwaitThat("a modeless logon window", [] {
                const QWidget* window = Showing("GUIDlgCredLogon");
                // Asks for a window that is visible and not modal, so a modal one would let this
                // wait run out.
                return window && !window->isModal();
            });
            // Cleared after the window has been seen. Any earlier, it could close before the first
            // wait had found it.
            owner.bAppRuns = false;
            me.AwaitThat("the logon window to close", [] { return !Showing("GUIDlgCredLogon"); });
        });
}

} // namespace
} // namespace tests
