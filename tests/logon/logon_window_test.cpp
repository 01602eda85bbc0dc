#include "suite/machine.h"
#include "window_fixture.h"

#include "logon/file_id.h"
#include "platform/window.h"
#include "progress/records.h"
#include "suite/key_files.h"
#include "suite/locks.h"
#include "suite/texts/cards.h"
#include "suite/texts/logon.h"
#include "support/certificates.h"

#include <QApplication>
#include <QLabel>

#include <set>

namespace tests {
namespace {

TEST_F(Logon, CreatesAnAccountThatLogsOnAndLeavesNothingInTheClear)
{
    TKorvexReg::ZEZSetRegOpt(&owner, Hive::Machine, "LOGS", "LOGON.LOG", true);
    EXPECT_TRUE(LogsOn(LS_OPT_CREATE_ACCOUNT, [&](User& me) {
        me.AwaitText("lblStart", "Please insert");
        me.Screenshot("logon-wait");
        Plug();
        EnterAccount(me, "alice", "wrong");
        EXPECT_THAT(me.Dismiss(), HasSubstr(XLS_ERR_GINAWRONGPASSWORD));
        EnterAccount(me, "alice", kPassword);
        me.Answer("btnNein");
    }));
    EXPECT_THAT(KeyFile().filename().native(), testing::MatchesRegex("01[0-9A-F]{32}0E0C0A08060402\\.imk"));
    EXPECT_EQ(AccountCount(), 1);
    EXPECT_THAT(FilesContaining(kPassword), IsEmpty());
    EXPECT_THAT(FilesContaining(TokenPassword()), ElementsAre(TokenFile()));

    EXPECT_TRUE(LogsOn(LS_OPT_SESSION_LOGON, [](User& me) {
        me.Await("GUIDlgLogonAccounts");
        me.Screenshot("logon-chooser");
    }));
    EXPECT_EQ(Credential("DefaultUserName"), "alice");
    EXPECT_EQ(Credential("DefaultPassword"), kPassword);
    EXPECT_EQ(Credential("FWDAB"), "NO");
    EXPECT_EQ(Stored(Hive::User, "FLAGS", "FWRAL"), "YES");
    EXPECT_EQ(Credential("DefaultPassword", Hive::Machine), "<missing>");
    EXPECT_THAT(FilesContaining(kPassword), testing::Each(HasSubstr("registry.db")));
    EXPECT_EQ(std::distance(fs::directory_iterator(KeyFile().parent_path()), {}), 1);
    EXPECT_THAT(ReadFile(SuiteHome() / "logs/LOGON.LOG"),
                HasSubstr("create logon event for 'ANYCLIENT\\alice! | STATUS: 1"));
}

TEST_F(Logon, TheRecoveryTextStandsInForTokenAndPin)
{
    Plug();
    EXPECT_TRUE(LogsOn(LS_OPT_CREATE_ACCOUNT, [](User& me) {
        EnterAccount(me, "alice", kPassword);
        me.Answer("btnJa");
        EnterNewPassword(me, kNewPassword);
    }));
    Write(&owner, kShowLogonAccounts, false);
    const std::string text = RecoveryText([](User& me) {
        me.Enter("edtPassword", "not the PIN");
        me.Press("btnOk");
        EXPECT_THAT(me.Dismiss(), HasSubstr("does not open"));
        me.Answer("btnJa");
        me.Enter("edtPassword", kNewPassword);
        me.Press("btnOk");
    });
    EXPECT_TRUE(abort);
    EXPECT_THAT(text, Not(HasSubstr(TokenPassword())));

    Pull();
    EXPECT_TRUE(LogsOn(LS_OPT_SESSION_LOGON, [&](User& me) {
        TypeRecoveryText(me, "#../" + text.substr(4));
        EXPECT_THAT(me.Dismiss(), HasSubstr("VavuraVU is not valid!"));
        TypeRecoveryText(me, ToLower(text));
    }));
    EXPECT_EQ(Credential("DefaultPassword"), kPassword);
}

TEST_F(Logon, ATestCreatesNothingForAnUnknownToken)
{
    Plug();
    EXPECT_FALSE(LogsOn(LS_OPT_TEST_ACCOUNT, [](User& me) { EXPECT_THAT(me.Dismiss(), HasSubstr("ID: 01")); }));
    EXPECT_TRUE(fs::is_empty(SuiteFolder("accounts")));
    EXPECT_THAT(ErrorText(&owner), HasSubstr("no logon account"));

    Enrol();
    EXPECT_TRUE(Run(Window(LS_OPT_TEST_ACCOUNT), [](User& me) { EXPECT_THAT(me.Dismiss(), HasSubstr("is valid")); }));
    EXPECT_TRUE(abort);
    EXPECT_EQ(ErrorText(&owner), "");
}

TEST_F(Logon, WithTokensInSeveralReadersTheUserChoosesOne)
{
    Plug();
    Enrol();
    ASSERT_TRUE(CreateToken(&owner, ReaderFolder("Another"), CardType::AnyChip)); // Found first, and unknown.
    EXPECT_TRUE(Run(Window(LS_OPT_TEST_ACCOUNT), [](User& me) {
        me.Await("GUIDlgListview");
        EXPECT_THAT(me.Rows("lvInfo"), ElementsAre("Another", "Reader"));
        me.Screenshot("logon-reader-choice");
        me.Select("lvInfo", "Reader");
        me.Press("btnOk");
        EXPECT_THAT(me.Dismiss(), HasSubstr("is valid"));
    }));

    // Whoever declines to choose wants neither token: the window waits no more.
    EXPECT_TRUE(Run(Window(LS_OPT_TEST_ACCOUNT), [&](User& me) {
        me.Await("GUIDlgListview");
        me.Press("btnCancel");
    }));
    EXPECT_TRUE(abort);
    EXPECT_EQ(owner.errHandler.Get()->dwCode, TLSErrorRecord::kCancelled);

    // A reader whose token has been pulled meanwhile is not taken, and neither is the token that is left in.
    EXPECT_TRUE(Run(Window(LS_OPT_TEST_ACCOUNT), [&](User& me) {
        me.Await("GUIDlgListview");
        Pull();
        me.Select("lvInfo", "Reader");
        me.Press("btnOk");
        me.AwaitText("lblInfo", "\"Reader\" holds no card");
        EXPECT_THAT(me.Rows("lvInfo"), ElementsAre("Another"));
        me.Press("btnCancel");
    }));
    EXPECT_TRUE(abort);

    // A station that may not be left asks until it has its answer.
    PlugBack();
    SetMachine("system_user = yes");
    Write(&owner, kAllowLogonCancel, false);
    EXPECT_TRUE(LogsOn(LS_OPT_NORMAL_LOGON, [](User& me) {
        me.Await("GUIDlgListview");
        me.Press("btnCancel");
        me.Await("GUIDlgListview");
        me.Select("lvInfo", "Reader");
        me.Press("btnOk");
    }));
    EXPECT_EQ(TKorvexReg::ZEZGetLogonUser(&owner).value().user, "alice");
}

TEST_F(Logon, AWindowThatMayNotBeCancelledOutlastsEveryFailure)
{
    Plug();
    Enrol();
    Pull();
    SetMachine("system_user = yes");
    Write(&owner, kAllowLogonCancel, false);
    SetUserState("locked");
    EXPECT_TRUE(LogsOn(LS_OPT_NORMAL_LOGON, [&](User& me) {
        me.AwaitText("lblStart", "Please insert");
        EXPECT_FALSE(me.IsVisible("btnCancel"));
        me.Key(Qt::Key_Escape);
        me.CloseWindow();
        WriteFile(TokenFile(), "kind = chip\n");
        me.AwaitText("lblInfo", "is damaged");
        PlugBack();
        me.Dismiss();
        SetUserState("active");
        me.Answer("btnNein");
    }));
    EXPECT_EQ(TKorvexReg::ZEZGetLogonUser(&owner).value().user, "alice");
}

TEST_F(Logon, AWindowThatMayNotBeCancelledMayBeWhereItsDomainCanBeReached)
{
    fs::create_directories(Path("server"));
    SetMachine(Format("[drive N]\nfolder = %s\nkind = network\nlabel = CORP", Path("server").native()));
    SetMachine("system_user = yes");
    Write(&owner, kAllowLogonCancel, false);
    Write(&owner, kLogonDomain, "CORP");
    EXPECT_FALSE(LogsOn(LS_OPT_NORMAL_LOGON, [](User& me) {
        me.AwaitText("lblStart", "Please insert");
        me.Press("btnCancel");
    }));
    EXPECT_TRUE(abort);
    EXPECT_EQ(Read(&owner, kLogonDomain), "CORP");
}

TEST_F(Logon, ALockHoldsForATokenThatHasAccounts)
{
    Plug();
    Enrol();
    TKeyMgmt::RmvLogonCard(&owner, KeyFile(), true);
    Write(&owner, kSyncClientToServer, true);
    EXPECT_FALSE(LogsOn(LS_OPT_SESSION_LOGON, [](User& me) { EXPECT_THAT(me.Dismiss(), HasSubstr("is locked")); }));

    Write(&owner, kSyncClientToServer, false);
    EXPECT_TRUE(LogsOn());
    EXPECT_FALSE(Exists(KeyFile().native() + ".locked"));

    Write(&owner, kSyncClientToServer, true);
    KeepChooserOpen();
    EXPECT_FALSE(LogsOn(LS_OPT_SESSION_LOGON, [&](User& me) {
        me.Await("GUIDlgLogonAccounts");
        TKeyMgmt::RmvLogonCard(&owner, KeyFile(), true);
        me.Press("btnOk");
        EXPECT_THAT(me.Dismiss(), HasSubstr("is locked"));
    }));
}

TEST_F(Logon, DamageIsReportedAndCostsNoAccount)
{
    Plug();
    Enrol();
    const std::string keyFile = ReadFile(KeyFile()), token = ReadFile(TokenFile());

    WriteFile(KeyFile(), keyFile.substr(0, keyFile.size() / 2));
    for (const DWORD option : {LS_OPT_SESSION_LOGON, LS_OPT_CREATE_ACCOUNT, LS_OPT_TEST_ACCOUNT})
        EXPECT_FALSE(Run(Window(option), [&](User& me) { EXPECT_THAT(GiveUp(me), HasSubstr(KeyFile().native())); }));
    EXPECT_EQ(ReadFile(KeyFile()), keyFile.substr(0, keyFile.size() / 2));
    WriteFile(KeyFile(), keyFile);

    const std::string withoutSecret = token.substr(0, token.find("secret"));
    WriteFile(TokenFile(), withoutSecret);
    EXPECT_FALSE(LogsOn(LS_OPT_CREATE_ACCOUNT, [](User& me) { EXPECT_THAT(me.Dismiss(), HasSubstr("is damaged")); }));
    EXPECT_EQ(ReadFile(TokenFile()), withoutSecret);

    WriteFile(TokenFile(), withoutSecret + "secret = " + std::string(56, 'A'));
    EXPECT_FALSE(LogsOn(LS_OPT_SESSION_LOGON, [](User& me) { EXPECT_THAT(GiveUp(me), HasSubstr("does not open")); }));

    WriteFile(TokenFile(), token);
    EXPECT_FALSE(LogsOn(LS_OPT_CREATE_ACCOUNT, [&](User& me) {
        EnterAccount(me, "bob", "any", "NOWHERE");
        me.Answer("btnJa");
        Pull();
        EnterNewPassword(me, kNewPassword);
        EXPECT_THAT(me.Dismiss(), HasSubstr("has been removed"));
    }));
    EXPECT_FALSE(TLSSystem::IsGlobalSemaLock(kCardLock));
    EXPECT_EQ(ReadFile(KeyFile()), keyFile);
}

TEST_F(Logon, AnOldKeyFileKeepsItsAccountFileUntilItIsConverted)
{
    Plug();
    Enrol();
    const fs::path keyFile = KeyFile(), accountFile = fs::path(keyFile).replace_extension(".img");
    TKeyMgmt::LogonMoveEncDataToEncFile(&owner, keyFile, accountFile, 1);
    WriteFile(keyFile,
              std::regex_replace(ReadFile(keyFile), std::regex("<Accounts>[^]*</Accounts>|<[^<]*K_VERSION[^>]*>"), ""));

    fs::permissions(keyFile, fs::perms::owner_read);
    EXPECT_FALSE(LogsOn(LS_OPT_SESSION_LOGON, GiveUp));
    EXPECT_TRUE(Exists(accountFile));

    fs::permissions(keyFile, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(LogsOn());
    EXPECT_FALSE(Exists(accountFile));
    EXPECT_EQ(TKeyMgmt::GetParaFromXML(keyFile, "K_USERESTCRYPT"), 0);
}

TEST_F(Logon, TheChooserCreatesAnAccountInMidLogon)
{
    AddUser("bob", kNewPassword);
    Plug();
    Enrol();
    KeepChooserOpen();
    EXPECT_TRUE(LogsOn(LS_OPT_SESSION_LOGON, [](User& me) {
        me.Press("btnCreate");
        EnterAccount(me, "alice", kPassword);
        EXPECT_THAT(me.Dismiss(), HasSubstr("exists already"));
        EnterAccount(me, "bob", kNewPassword);
        me.Answer("btnNein");
        me.Select("tvLogon", "alice/ANYCLIENT {Default}");
        me.Press("btnDelete");
        me.Activate("tvLogon", "bob/ANYCLIENT");
    }));
    EXPECT_EQ(Credential("DefaultUserName"), "bob");
    EXPECT_EQ(AccountCount(), 1);
}

TEST_F(Logon, WithoutADefaultTheLastAccountIsOfferedButNotMarked)
{
    AddUser("bob", kNewPassword);
    AddUser("carol", kNewPassword);
    Plug();
    Enrol();
    Enrol("bob", kNewPassword);
    Enrol("carol", kNewPassword);
    ASSERT_TRUE(TKeyMgmt::RmvLogonAccountFromKeyFile(&owner, KeyFile(), "carol", kAnyClient));
    KeepChooserOpen();
    EXPECT_TRUE(LogsOn(LS_OPT_SESSION_LOGON, [](User& me) {
        EXPECT_THAT(me.Rows("tvLogon"), ElementsAre(HasSubstr("ID: {"), "alice/ANYCLIENT", "bob/ANYCLIENT"));
        me.Press("btnOk");
    }));
    EXPECT_EQ(Credential("DefaultUserName"), "bob");

    // Without the chooser as well.
    ASSERT_TRUE(TKeyMgmt::RmvLogonAccountFromKeyFile(&owner, KeyFile(), "bob", kAnyClient));
    Write(&owner, kShowLogonAccounts, false);
    EXPECT_TRUE(LogsOn());
    EXPECT_EQ(Credential("DefaultUserName"), "alice");
}

TEST_F(Logon, ACertificateCardLogsOnAndTakesItsKeyAlong)
{
    Write(&owner, kLogonAllowCertCard, true);
    Write(&owner, kShowLogonAccounts, false);
    const Certificate certificate = MakeCertificate("Alice");
    Plug(CardType::Certificate);
    ASSERT_TRUE(PutCertificateOnCard(&owner, TokenFile().parent_path(), certificate));
    EXPECT_TRUE(LogsOn(LS_OPT_CREATE_ACCOUNT, [](User& me) { EnterAccount(me, "alice", kPassword); }));
    EXPECT_THAT(KeyFile().filename().native(), testing::StartsWith("00"));
    EXPECT_TRUE(LogsOn());
    EXPECT_THAT(SubjectsIn(&owner), IsEmpty());

    // A card with a copied subject finds the key file, and the store has the key that opens it.
    AddCertToStore(&owner, {}, {certificate});
    fs::remove_all(TokenFile().parent_path());
    Plug(CardType::Certificate);
    PutCertificateOnCard(&owner, TokenFile().parent_path(), MakeCertificate("Alice"));
    EXPECT_FALSE(LogsOn(LS_OPT_SESSION_LOGON, [](User& me) { EXPECT_THAT(GiveUp(me), HasSubstr("another token")); }));
    EXPECT_THAT(SubjectsIn(&owner), ElementsAre("Alice"));
}

TEST_F(Logon, AStickCarriesItsKeyFileButNoJobs)
{
    PlugStick();
    Enrol();
    const fs::path onStick = KeyFile();
    EXPECT_EQ(onStick.parent_path(), Path("stick"));
    InstallSuiteProgram("job");
    const auto withJob = [text = ReadFile(onStick)](const char* argument) {
        return std::regex_replace(text, std::regex("<Accounts>"),
                                  Format("<Jobs><Job account='ANYCLIENT/alice' program='%s/job'><Argument>%s</Argument>"
                                         "</Job></Jobs><Accounts>",
                                         TKorvexReg::ZEZGetKorvexRootPath().native(), argument));
    };
    WriteFile(onStick, withJob("from the stick"));
    EXPECT_TRUE(LogsOn(LS_OPT_NORMAL_LOGON));

    Write(&owner, kUsbKeyFileOnPc, true);
    WriteFile(SuiteFolder("accounts") / onStick.filename(), withJob("from the computer"));
    EXPECT_TRUE(LogsOn(LS_OPT_NORMAL_LOGON));
    EXPECT_THAT(AwaitArgumentsOf("job"), ElementsAre("from the computer"));
}

TEST_F(Logon, TheDefaultAccountNeedsNoTokenAndIsEncryptedAtFirstUse)
{
    SetDefaultAccount();
    for (const char* keyText : {"key text", "key, of which only the start counts"}) {
        TKorvexReg::ZEZSetRegVal(&owner, Hive::Machine, "FLAGS\\FWDP1", "", keyText);
        EXPECT_TRUE(LogsOn());
        EXPECT_EQ(Stored(Hive::Machine, "FLAGS\\FWCRED", "ENC"), "YES");
        EXPECT_NE(Stored(Hive::Machine, "FLAGS\\FWCRED", "DEFAULT_PASSWORD"), kPassword);
    }

    // The error is shown, and then the run ends aborted: nobody is asked to try again.
    TLSSystem::NetUserChangePassword(&owner, "alice", "", kPassword, kNewPassword);
    EXPECT_TRUE(Run(Window(LS_OPT_SESSION_LOGON),
                    [](User& me) { EXPECT_THAT(me.Dismiss(), HasSubstr(XLS_ERR_GINAWRONGPASSWORD)); }));
    EXPECT_TRUE(abort);
    EXPECT_EQ(Credential("DefaultPassword"), kPassword);
}

TEST_F(Logon, AtTheStationOnlyItsOwnTokenDeletesAnAccount)
{
    Plug();
    Enrol();
    Pull();
    KeepChooserOpen();
    EXPECT_FALSE(LogsOn(LS_OPT_NORMAL_LOGON, [&](User& me) {
        TypeRecoveryText(me, Format("#%s#GUESS#", KeyFile().stem().native()));
        me.Press("btnDelete");
        EXPECT_THAT(me.Dismiss(), HasSubstr("does not open"));
        me.Await("GUIDlgLogonAccounts");
        me.Press("btnCancel");
    }));
    EXPECT_EQ(AccountCount(), 1);

    PlugBack();
    Run(Window(LS_OPT_NORMAL_LOGON), [](User& me) {
        me.Press("btnDelete");
        me.AwaitThat("the deletion",
                     [] { return !ReachableWindows().front()->findChild<QWidget*>("btnDelete")->isVisible(); });
        me.Press("btnCancel");
    });
    EXPECT_EQ(AccountCount(), 0);
}

TEST_F(Logon, OneUsersPinIsNotHandedOnToTheNextOnesSafe)
{
    AddUser("bob", kPassword);
    Plug();
    Enrol();
    EXPECT_TRUE(LogsOn(LS_OPT_CREATE_ACCOUNT, [](User& me) {
        EnterAccount(me, "bob", kPassword);
        me.Answer("btnJa");
        EnterNewPassword(me, kNewPassword);
    }));
    TLSSystem::DoRmvUser(&owner, "bob", "");
    KeepChooserOpen();
    EXPECT_TRUE(LogsOn(LS_OPT_SESSION_LOGON, [](User& me) {
        me.Activate("tvLogon", "bob/ANYCLIENT {Default}");
        me.Enter("edtPassword", kNewPassword);
        me.Press("btnOk");
        me.Dismiss();
        EXPECT_EQ(TKeyMgmt::GetLogon2SSOMasterPW().View(), kNewPassword);
        me.Answer("btnNein");
        me.Answer("btnJa");
        me.Activate("tvLogon", "alice/ANYCLIENT");
    }));
    EXPECT_TRUE(TKeyMgmt::GetLogon2SSOMasterPW().Empty());
}

TEST_F(Logon, AfterTheBootWaitAShutdownEndsTheWindowAndLogsNobodyOn)
{
    SetMachine("system_version = 6\nsystem_user = yes");
    Write(&owner, kAllowLogonCancel, false);
    Write(&owner, kLogonFastMode, false);
    Write(&owner, kInitTimeOut, 40);
    const auto start = Clock::Now();
    EXPECT_FALSE(LogsOn(LS_OPT_BOOT_LOGON, [&](User& me) {
        me.Press("btnShutdown");
        EXPECT_GE(Clock::Now() - start, 14s);
        EXPECT_THAT(me.Dismiss(), HasSubstr("not available"));
    }));
    EXPECT_EQ(Stored(Hive::Machine, "FLAGS", "FWSDN"), "YES");
}

TEST_F(Logon, TheStatusFlagsOfALogonInTheSessionAreTheUsersButShutdownAndRestart)
{
    EXPECT_FALSE(LogsOn(LS_OPT_SESSION_LOGON, [](User& me) {
        me.AwaitText("lblStart", XLS_TXT_INSERTSMARTCARD);
        me.Press("btnCancel");
    }));
    EXPECT_TRUE(abort);
    for (const auto& [section, name, value] : {std::tuple("SETTINGS\\GINALOGON", "FWDAB", "YES"),
                                               {"CREDENTIALS", "FWDAB", "YES"},
                                               {"FLAGS", "FWGUO", "YES"},
                                               {"", "FWGUO", "YES"},
                                               {"FLAGS", "FWFER", "NO"},
                                               {"", "FWFER", "NO"},
                                               {"FLAGS", "FWFCardReadErr", "NO"}}) {
        EXPECT_EQ(Stored(Hive::User, section, name), value) << section << "\\" << name;
        EXPECT_EQ(Stored(Hive::Machine, section, name), "<missing>") << section << "\\" << name;
    }
    EXPECT_EQ(Stored(Hive::Machine, "FLAGS", "FWSDN"), "NO");
    EXPECT_EQ(Stored(Hive::Machine, "defqex\\FLAGS\\CARDSERRESTART", "FWQEX"), "NO");
    EXPECT_EQ(Stored(Hive::Machine, "", "DEL_SECURE"), "3"); // Read once, and written as it was found missing.
}

TEST_F(Logon, ProgressTakesThePlaceOfThePromptUntilItCloses)
{
    Run(Window(LS_OPT_TEST_ACCOUNT), [&](User& me) {
        const auto report = [&](TLSUpdateData data) {
            TLSTools::LSIPCPutMessage(owner.hOwnerWnd, data, LS_DEF_PROGRESS_ONGAUGE, Delivery::Sent);
        };
        me.AwaitText("lblStart", "Please insert");
        report({.pTitleText = "Encrypting", .dwUpdateType = UpdateType::Start});
        EXPECT_EQ(me.Text("lblStart"), "Encrypting");
        report({.dwUpdateType = UpdateType::Closed});
        EXPECT_THAT(me.Text("lblStart"), HasSubstr("Please insert"));
        me.Press("btnCancel");
    });
}

TEST_F(Logon, AmongSeveralCertificatesOfACardTheChosenOneCounts)
{
    Write(&owner, kLogonAllowCertCard, true);
    Write(&owner, kShowLogonAccounts, false);
    Plug(CardType::Certificate);
    for (const auto& [subject, days] : {std::pair("Home", 60), {"Work", 30}})
        PutCertificateOnCard(&owner, TokenFile().parent_path(), MakeCertificate(subject, days));
    const auto choose = [](User& me, const char* subject) {
        me.Select("lvCert", subject);
        me.Press("btnWeiter");
    };
    EXPECT_TRUE(LogsOn(LS_OPT_CREATE_ACCOUNT, [&](User& me) {
        choose(me, "Work");
        EnterAccount(me, "alice", kPassword);
    }));
    EXPECT_FALSE(LogsOn(LS_OPT_TEST_ACCOUNT, [&](User& me) {
        choose(me, "Home");
        EXPECT_THAT(me.Dismiss(), HasSubstr("no logon account"));
    }));
    EXPECT_TRUE(LogsOn(LS_OPT_SESSION_LOGON, [&](User& me) { choose(me, "Work"); }));
    EXPECT_THAT(SubjectsIn(&owner), IsEmpty());
}

TEST_F(Logon, TheAccountsOfAKeyFileCanBeManagedWithoutItsToken)
{
    Plug();
    Enrol();
    Pull();
    KeepChooserOpen();
    const fs::path keyFile = KeyFile();
    Run(Window(LS_OPT_LIST_ACCOUNTS, keyFile.c_str()), [](User& me) {
        me.Press("btnDelete");
        me.Press("btnCancel");
    });
    EXPECT_TRUE(abort);
    EXPECT_EQ(AccountCount(), 0);
}

TEST_F(Logon, TheBootClearsOnlyTheSystemUsersKeys)
{
    Plug();
    Enrol();
    AddCertificate(&owner, "Mine");
    EXPECT_TRUE(LogsOn(LS_OPT_BOOT_LOGON));

    SetMachine("system_user = yes");
    AddCertificate(&owner, "Left over");
    AddPublicCertificate(&owner, "Public");
    EXPECT_TRUE(LogsOn(LS_OPT_BOOT_LOGON));
    EXPECT_THAT(SubjectsIn(&owner), ElementsAre("Public"));
    SetMachine("system_user = no");
    EXPECT_THAT(SubjectsIn(&owner), ElementsAre("Mine"));
}

TEST_F(Logon, EachModeSaysWhatItDoes)
{
    std::set<std::string> seen;
    for (const auto& [option, title] : {std::pair(LS_OPT_NORMAL_LOGON, "Log on to this computer"),
                                        {LS_OPT_LOCKCLIENT_LOGON, "Unlock this computer"},
                                        {LS_OPT_BOOT_LOGON, "Log on after the start"},
                                        {LS_OPT_CREATE_ACCOUNT, "Create a logon account"},
                                        {LS_OPT_TEST_ACCOUNT, "Test a token"},
                                        {LS_OPT_SHOW_VAVURAVU, "Show the recovery text"}}) {
        Run(Window(option), [&](User& me) {
            EXPECT_EQ(me.Text("lblMode"), title);
            seen.insert(me.Text("lblModeInfo"));
            me.Press("btnCancel");
            if (option == LS_OPT_LOCKCLIENT_LOGON) { // Unlocking falls back on the password.
                me.Await("GUIDlgLogon");
                me.Press("btnCancel");
            }
        });
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(Logon, AnUnknownOptionClosesAsCancelled)
{
    Write(&owner, kAllowLogonCancel, false);
    EXPECT_FALSE(Run(Window(4)));
    EXPECT_TRUE(abort);
}

TEST_F(Logon, TheRecoveryTextIsOfferedOnlyWhereATokenCarriesAKey)
{
    const Option kinds[] = {kLogonAllowCertCard, kLogonAllowAnyCard, kLogonAllowMemoryChip, kLogonAllowUsbStick,
                            kLogonAllowCdRom,    kLogonAllowRfid,    kLogonAllowBluetooth,  kLogonAllowAcos,
                            kLogonAllowMifare,   kLogonAllowDesfire};
    for (const auto& [allowed, offered] : {std::pair(kLogonAllowBluetooth, false),
                                           {kLogonAllowCdRom, false},
                                           {kLogonAllowUsbStick, true},
                                           {kLogonAllowMifare, true}}) {
        for (const Option& kind : kinds)
            Write(&owner, kind, kind.name == allowed.name);
        EXPECT_FALSE(LogsOn(LS_OPT_SESSION_LOGON, [&](User& me) {
            me.AwaitText("lblStart", XLS_TXT_INSERTSMARTCARD);
            EXPECT_EQ(me.IsVisible("btnVavuraVU"), offered) << allowed.name;
            me.Press("btnCancel");
        }));
    }
}

TEST_F(Logon, TheLogonScreensLookShowsItsPictureInPlaceOfTheCards)
{
    SetMachine("system_user = yes");
    EXPECT_FALSE(LogsOn(LS_OPT_TEST_ACCOUNT, [](User& me) {
        me.AwaitText("lblStart", XLS_TXT_INSERTSMARTCARD);
        EXPECT_TRUE(me.IsVisible("pictureBoxLogon"));
        EXPECT_FALSE(me.IsVisible("cgProgressCard"));
        EXPECT_FALSE(me.IsVisible("pnlInfoHeader")); // The border goes, and with it the title bar and its close.
        EXPECT_TRUE(me.IsVisible("lblMode"));
        me.Press("btnCancel");
    }));
}

TEST_F(Logon, AnNto1CardIsNamedWithTheCodeOfItsDigest)
{
    Plug(CardType::Nto1);
    EXPECT_TRUE(Run(Window(LS_OPT_TEST_ACCOUNT), [](User& me) {
        me.Await("GUIErrorMsg");
        me.AwaitThat("the name of the card", [] {
            const auto windows = QApplication::topLevelWidgets();
            return std::ranges::any_of(windows, [](QWidget* window) {
                const auto labels = window->findChildren<QLabel*>("lblInfo");
                return window->objectName() == "GUIDlgCredLogon" && std::ranges::any_of(labels, [](QLabel* info) {
                           return info->text().startsWith("Found DESFire card (NTO1) (14)! ID: 13");
                       });
            });
        });
        me.Dismiss();
    }));
    EXPECT_TRUE(abort);
}

TEST_F(Logon, FileIDsFollowTheRecipe)
{
    // The digests are those that md5sum gives for the code, the ATR's hex text and the start of the response.
    const auto idOf = [this](Card card, std::string_view response = "RESPONSE") {
        return GetFileIDFromCard(&owner, card, "\x3B\x02", response).value_or("refused");
    };
    EXPECT_EQ(idOf({CardType::UsbStick}), "049CC280EFBF796DBBDA78509797A59F7E0E0C0A08060402");
    EXPECT_EQ(idOf({CardType::MemoryChip}, std::string(240, 'R')), "refused");
    EXPECT_EQ(idOf({.type = CardType::Nto2, .customData = "../x"}), "refused");

    const fs::path older =
        WriteFile(SuiteFolder("accounts") / "082CC639C4BA1B4A5CC11EDA0DD8642CCD0E0C0A08060402.imk", "accounts");
    TKeyMgmt::RmvLogonCard(&owner, older, true);
    EXPECT_EQ(idOf({CardType::Acos}), "112CC639C4BA1B4A5CC11EDA0DD8642CCD0E0C0A08060402");
    EXPECT_EQ(KeyFile().stem(), idOf({CardType::Acos}));
    EXPECT_TRUE(TKeyMgmt::IsLogonLockedFile(&owner, KeyFile()));
}

} // namespace
} // namespace tests
