#include "suite/machine.h"
#include "window_fixture.h"

#include "suite/texts/logon.h"
#include "support/certificates.h"

#include <QApplication>
#include <QWidget>

namespace tests {
namespace {

TEST_F(Logon, APasswordChangedElsewhereCostsTheEntryOnlyAfterAYes)
{
    Plug();
    Enrol();
    TLSSystem::NetUserChangePassword(&owner, "alice", "", kPassword, kNewPassword);
    EXPECT_FALSE(Run(Window(LS_OPT_SESSION_LOGON), [](User& me) {
        // In the words of the user, without the numbers and names of the system's interface.
        EXPECT_THAT(me.Dismiss(), AllOf(HasSubstr(XLS_ERR_GINAWRONGPASSWORD), HasSubstr(XLS_ERR_LOGONUSER_FAILED),
                                        Not(HasSubstr("1326")), Not(HasSubstr("LogonUser"))));
        EXPECT_THAT(me.Answer("btnNein"), HasSubstr("remove the account"));
        me.Answer("btnNein");
    }));
    EXPECT_EQ(AccountCount(), 1);
    EXPECT_EQ(Credential("DefaultUserName"), "<missing>");
    EXPECT_TRUE(Read(&owner, kShowLogonAccounts));

    EXPECT_TRUE(LogsOn(LS_OPT_SESSION_LOGON, [](User& me) {
        me.Dismiss();
        me.Answer("btnJa");
        EXPECT_THAT(me.Answer("btnJa"), HasSubstr("no logon account yet"));
        EnterAccount(me, "alice", kNewPassword);
        me.Answer("btnNein");
    }));
    EXPECT_EQ(Credential("DefaultPassword"), kNewPassword);
}

TEST_F(Logon, ALockedOrDisabledUserIsToldSoAndKeepsTheEntry)
{
    Plug();
    Enrol();
    for (const auto& [state, text] :
         {std::pair("locked", "Account currently locked!"), {"disabled", "Account currently disabled!"}}) {
        SetUserState(state);
        EXPECT_FALSE(LogsOn(LS_OPT_SESSION_LOGON, [&](User& me) {
            EXPECT_THAT(me.Dismiss(), HasSubstr(text));
            EXPECT_THAT(me.Answer("btnNein"), HasSubstr("Try again?"));
        }));
    }
}

TEST_F(Logon, AnExpiredPasswordIsChangedAndStoredEvenByATest)
{
    Plug();
    Enrol();
    SetUserState("expired");
    Run(Window(LS_OPT_TEST_ACCOUNT), [](User& me) {
        me.Dismiss();
        EnterNewPassword(me, kPassword);
        EXPECT_THAT(me.Dismiss(), testing::AllOf(HasSubstr("Could not change password!"),
                                                 HasSubstr("Could not change system password!"),
                                                 HasSubstr("does not meet the length")));
        EnterNewPassword(me, kNewPassword);
        me.Dismiss();
    });
    EXPECT_TRUE(LogsOn());
    EXPECT_EQ(Credential("DefaultPassword"), kNewPassword);
    EXPECT_EQ(AccountCount(), 1);

    SetUserState("must_change");
    Write(&owner, kChangeUserPass, true);
    EXPECT_TRUE(LogsOn());
    EXPECT_TRUE(HasPassword(kNewPassword));
}

TEST_F(Logon, AGeneratedPasswordIsKeptOnlyWhenTheTokenHasIt)
{
    Plug();
    Enrol();
    Write(&owner, kAutoChangePass, true);
    const std::string keyFile = ReadFile(KeyFile());
    EXPECT_TRUE(LogsOn(LS_OPT_SESSION_LOGON, [&](User& me) {
        me.Await("GUIErrorMsg");
        WriteFile(KeyFile(), "damaged meanwhile");
        me.Answer("btnJa");
        EXPECT_THAT(me.Dismiss(), HasSubstr("Change Password failed!"));
    }));
    EXPECT_TRUE(HasPassword(kPassword));

    WriteFile(KeyFile(), keyFile);
    EXPECT_TRUE(LogsOn(LS_OPT_SESSION_LOGON, [](User& me) { me.Answer("btnJa"); }));
    const std::string generated = Credential("DefaultPassword");
    EXPECT_EQ(generated.size(), 32);
    EXPECT_TRUE(HasPassword(generated));
    EXPECT_TRUE(LogsOn()); // Once a day.
    EXPECT_EQ(Credential("DefaultPassword"), generated);
}

TEST_F(Logon, OnlyTheLockedUserUnlocks)
{
    AddUser("alice", kNewPassword, "users", "OFFICE");
    Plug();
    Enrol("alice", kNewPassword, "OFFICE");
    LockStationFor("alice");
    EXPECT_FALSE(LogsOn(LS_OPT_LOCKCLIENT_LOGON, [](User& me) {
        EXPECT_THAT(me.Dismiss(), HasSubstr("OFFICE\\ALICE cannot unlock"));
        for (const char* domain : {"OFFICE", "NOWHERE"}) {
            EnterAccount(me, nullptr, kNewPassword, domain);
            EXPECT_THAT(me.Dismiss(), HasSubstr("cannot unlock"));
        }
        me.Await("GUIDlgLogon");
        me.Press("btnCancel");
    }));
    EXPECT_EQ(Credential("DefaultPassword", Hive::Machine), "<missing>");
}

TEST_F(Logon, ATypedPasswordUnlocksOnlyWhereItCanBeChecked)
{
    LockStationFor("bob", "NOWHERE");
    EXPECT_FALSE(LogsOn(LS_OPT_LOCKCLIENT_LOGON, [](User& me) {
        me.Screenshot("logon-system");
        me.Press("btnCancel");
        EnterAccount(me, nullptr, "anything");
        EXPECT_THAT(me.Dismiss(), HasSubstr("cannot be checked"));
        me.Await("GUIDlgLogon");
        me.Press("btnCancel");
    }));

    LockStationFor("alice");
    EXPECT_TRUE(LogsOn(LS_OPT_LOCKCLIENT_LOGON, [](User& me) {
        me.Key(Qt::Key_Escape);
        EnterAccount(me, nullptr, kPassword);
    }));
    EXPECT_EQ(Credential("DefaultPassword", Hive::Machine), kPassword);
    EXPECT_EQ(Credential("autoadminlogon", Hive::Machine), "<missing>");
}

TEST_F(Logon, TheServersNewPasswordReplacesTheStoredOne)
{
    Plug();
    Enrol();
    owner.userConfig.bAutomationMode = true;
    TLSGinaAccount fresh{.szUserName = "alice"};
    CopyText(fresh.szPassword, kNewPassword);
    TKorvexReg::ZEZSetRegVal(&owner, Hive::Machine, kLogonSection, "VTR_PASSWORD", "shared");
    const fs::path file = TKeyMgmt::GetVTRClientNewCredFile(&owner);
    TKeyMgmt::EncryptLogonAccount(&owner, fresh, {Secret("shared")}, file);

    EXPECT_TRUE(LogsOn());
    EXPECT_TRUE(HasPassword(kNewPassword));
    EXPECT_FALSE(Exists(file));
    EXPECT_TRUE(LogsOn());
}

TEST_F(Logon, ANewPasswordInTheKeyFileNeedsTheServersPasswordAndTheFormerOne)
{
    Plug();
    Enrol();
    owner.userConfig.bAutomationMode = true;
    TLSSystem::NetUserChangePassword(&owner, "alice", "", kPassword, "out of step");
    const auto handOut = [&, plain = ReadFile(KeyFile())](const std::string& server, const char* former) {
        TLSGinaAccount fresh{.szUserName = "alice", .szDomain = "ANYCLIENT"};
        CopyText(fresh.szPassword, kNewPassword);
        TKorvexReg::ZEZSetRegVal(&owner, Hive::Machine, kLogonSection, "VTR_PASSWORD", server);
        ASSERT_TRUE(TKeyMgmt::EncryptLogonAccount(&owner, fresh, {Secret(server + "\n" + former)}, Path("sealed")));
        WriteFile(KeyFile(), std::regex_replace(plain, std::regex("<Account "),
                                                Format("<Account newcred='%s' ", ToHex(ReadFile("sealed")))));
    };
    for (const auto& [server, former] : {std::pair("", kPassword), {"shared", "another one"}}) {
        handOut(server, former);
        EXPECT_FALSE(LogsOn(LS_OPT_SESSION_LOGON, GiveUp));
    }
    EXPECT_TRUE(HasPassword("out of step"));

    handOut("shared", kPassword);
    EXPECT_TRUE(LogsOn());
    EXPECT_TRUE(HasPassword(kNewPassword));
    EXPECT_THAT(ReadFile(KeyFile()), testing::AllOf(HasSubstr("newcred_taken="), Not(HasSubstr("newcred="))));
    EXPECT_TRUE(LogsOn());
}

TEST_F(Logon, F10OpensTheCertificateManagerForAdministratorsOnly)
{
    AddUser("root", kNewPassword, "Administrators");
    AddOwnCertificate(&owner);
    EXPECT_FALSE(LogsOn(LS_OPT_NORMAL_LOGON, [](User& me) {
        me.AwaitText("lblStart", "Please insert");
        me.Key(Qt::Key_F10);
        EnterAccount(me, "root", "guess", "NOWHERE");
        EXPECT_THAT(me.Dismiss(), HasSubstr("cannot be checked"));
        EnterAccount(me, "alice", kPassword, ".");
        EXPECT_THAT(me.Dismiss(), HasSubstr("You need Administrator-Rights"));
        me.Await("GUIDlgCredLogon");
        me.Key(Qt::Key_F10);
        EnterAccount(me, "root", kNewPassword);
        me.Await("GUIDlgCertmgr");
        me.CloseWindow();
        me.Await("GUIDlgCredLogon");
        me.Press("btnCancel");
    }));
    EXPECT_EQ(Credential("FWDAB", Hive::Machine), "YES");
}

TEST_F(Logon, WhenTheSuiteStopsDuringTheCertificateManagerShortcutTheWindowEndsAfterIt)
{
    const auto logonWindowShown = [] {
        const auto windows = QApplication::topLevelWidgets();
        return std::ranges::any_of(windows, [](const QWidget* window) {
            return window->objectName() == "GUIDlgCredLogon" && window->isVisible();
        });
    };
    EXPECT_FALSE(LogsOn(LS_OPT_NORMAL_LOGON, [&](User& me) {
        me.AwaitText("lblStart", "Please insert");
        me.Key(Qt::Key_F10);
        me.Await("GUIDlgLogon");
        owner.bAppRuns = false;
        me.Key(Qt::Key_F10); // Only the dialog in front hears it.
        me.Enter("edtUsername", "alice");
        EXPECT_TRUE(me.Sees("GUIDlgCredLogon"));
        me.AwaitThat("the logon window behind the question", logonWindowShown);
        me.Press("btnCancel");
        me.AwaitGone("GUIDlgCredLogon");
    }));
    EXPECT_TRUE(abort);
}

TEST_F(Logon, TheExtendedCheckAlsoWantsThePassword)
{
    Plug();
    Enrol();
    Write(&owner, kExtCheckSymm, true);
    Write(&owner, kAutoChangePass, true); // It must not ask: nobody could type the generated password.
    EXPECT_TRUE(LogsOn(LS_OPT_SESSION_LOGON, [](User& me) {
        EnterAccount(me, nullptr, "guess", "NOWHERE");
        me.Dismiss();
        EnterAccount(me, nullptr, kPassword, "");
    }));

    Pull();
    SetDefaultAccount();
    EXPECT_FALSE(LogsOn(LS_OPT_SESSION_LOGON, [](User& me) {
        me.Await("GUIDlgLogon");
        me.Press("btnCancel");
    }));
}

TEST_F(Logon, WithTheExtendedCheckTheTokenAloneCannotReplaceAnExpiredPassword)
{
    Plug();
    Enrol();
    Write(&owner, kExtCheckSymm, true);
    SetUserState("expired");
    EXPECT_TRUE(LogsOn(LS_OPT_SESSION_LOGON, [](User& me) {
        EnterAccount(me, nullptr, kPassword, TLSTools::GetOwnNam().c_str());
        EXPECT_THAT(me.Dismiss(), HasSubstr("has expired"));
        EnterNewPassword(me, kNewPassword);
    }));
    Write(&owner, kExtCheckSymm, false);
    EXPECT_TRUE(LogsOn());
    EXPECT_EQ(Credential("DefaultPassword"), kNewPassword);
}

TEST_F(Logon, NeitherAnotherNameOfThisComputerNorAnEmptiedDomainSkipsTheCheck)
{
    AddUser("bob", kNewPassword, "users", "OFFICE");
    Plug();
    EXPECT_TRUE(LogsOn(LS_OPT_CREATE_ACCOUNT, [](User& me) {
        for (const char* domain : {"localhost", "\\\\localhost"}) {
            EnterAccount(me, "alice", "guess", domain);
            EXPECT_THAT(me.Dismiss(), HasSubstr(XLS_ERR_GINAWRONGPASSWORD));
        }
        EnterAccount(me, "bob", kNewPassword, "OFFICE");
        me.Answer("btnNein");
    }));
    TLSSystem::DoRmvUser(&owner, "bob", "OFFICE");
    EXPECT_FALSE(
        LogsOn(LS_OPT_SESSION_LOGON, [](User& me) { EXPECT_THAT(GiveUp(me), HasSubstr(XLS_ERR_GINAWRONGPASSWORD)); }));
}

TEST_F(Logon, TheOfflineDomainLogsOnButUnlocksNobodyElsesStation)
{
    AddUser("alice", kPassword, "users", "OFFICE");
    Plug();
    Enrol();
    TLSSystem::NetUserChangePassword(&owner, "alice", "", kPassword, kNewPassword);
    Write(&owner, kOfflineDomain, "OFFICE");
    EXPECT_TRUE(LogsOn());
    EXPECT_EQ(Credential("OfflineDomainName"), "OFFICE");

    LockStationFor("alice");
    EXPECT_FALSE(LogsOn(LS_OPT_LOCKCLIENT_LOGON,
                        [](User& me) { EXPECT_THAT(GiveUp(me), HasSubstr(XLS_ERR_GINAWRONGPASSWORD)); }));
}

TEST_F(Logon, BeforeVistaAWrongPasswordStillNeitherUnlocksNorPassesF10)
{
    AddUser("root", kNewPassword, "Administrators");
    SetMachine("system_version = 6");
    TKorvexReg::ZEZSetLogonUser(&owner, {"root", kAnyClient});
    EXPECT_FALSE(LogsOn(LS_OPT_LOCKCLIENT_LOGON, [](User& me) {
        for (const Qt::Key key : {Qt::Key_F10, Qt::Key_Escape}) {
            me.Await("GUIDlgCredLogon");
            me.AwaitText("lblStart", "Please insert");
            me.Key(key);
            EnterAccount(me, key == Qt::Key_F10 ? "root" : nullptr, "guess");
            EXPECT_THAT(me.Dismiss(), HasSubstr(XLS_ERR_GINAWRONGPASSWORD));
            me.Await("GUIDlgLogon");
            me.Press("btnCancel");
        }
    }));
}

TEST_F(Logon, AMissingUserIsAddedOnlyWhereTheSettingsAllowIt)
{
    Plug();
    Enrol();
    TLSSystem::DoRmvUser(&owner, "alice", "");
    EXPECT_FALSE(LogsOn(LS_OPT_SESSION_LOGON, GiveUp));
    Write(&owner, kAddNewUser, true);
    EXPECT_TRUE(LogsOn());
    EXPECT_EQ(TLSNet::GetUserGroup(&owner, "alice", ""), kDefaultUserGroup);
}

} // namespace
} // namespace tests
