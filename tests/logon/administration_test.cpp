#include "logon_fixture.h"
#include "suite/machine.h"

#include "controller/gui_prop.h"
#include "controller/logon_accounts.h"
#include "settings/option_tables.h"
#include "suite/logon.h"
#include "support/certificates.h"

namespace tests {
namespace {

class LogonAdministration : public TokenFixture {
protected:
    std::vector<std::string> Listed()
    {
        TGUIProp(&owner).DoListLogonAccounts(tree);
        return Texts();
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Item* node : tree.AllItems())
            texts.push_back(node->Text());
        return texts;
    }

    void Remove(int node, bool bCard, const Script& script)
    {
        Listed();
        tree.Select(tree.AllItems().at(node));
        Run([&] { TGUIProp(&owner).DoRemoveLogonAccountOrCard(tree, bCard, true, false, true); }, script);
    }

    TreeView tree{"tvLogonAccounts", "Accounts"};
};

TEST_F(LogonAdministration, ListsLocksAndRemoves)
{
    AddUser("bob", kNewPassword);
    Plug();
    Enrol();
    Enrol("bob", kNewPassword);
    const std::string token = Format("Any chip card ID: {%s}", KeyFile().stem().native());
    EXPECT_THAT(Listed(), ElementsAre(token, "ANYCLIENT/alice", "ANYCLIENT/bob"));

    Remove(1, false, [](User& me) { me.Answer("btnNein"); });
    Remove(1, false, [](User& me) {
        me.Answer("btnJa");
        EXPECT_THAT(me.Answer("btnJa"), HasSubstr("delete the user \"alice\""));
    });
    EXPECT_THAT(Listed(), ElementsAre(token, "ANYCLIENT/bob"));
    EXPECT_EQ(TKeyMgmt::GetLogonLastLogonAccount(KeyFile()), 1);
    EXPECT_FALSE(TLSSystem::DoesUserExist(&owner, "alice", ""));

    Write(&owner, kSyncClientToServer, true);
    Remove(0, true, [](User& me) { me.Answer("btnJa"); });
    EXPECT_THAT(Listed(), ElementsAre("LOCKED - " + token));

    Remove(0, true, [](User& me) {
        me.Answer("btnJa");
        me.Answer("btnNein");
    });
    EXPECT_TRUE(fs::is_empty(SuiteFolder("accounts")));
    EXPECT_TRUE(TLSSystem::DoesUserExist(&owner, "bob", ""));
}

TEST_F(LogonAdministration, ARememberedYesDeletesNoUserThatAStickNames)
{
    PlugStick();
    Enrol();
    TKorvexReg::ZEZSetRegOpt(&owner, Hive::User, "SETTINGS", "MSG_RMVACCOUNT", false);
    TKorvexReg::ZEZSetRegOpt(&owner, Hive::User, "SETTINGS", "MSG_RMVACCOUNT_DEFANS", true);
    Remove(0, true, [](User& me) {
        me.Answer("btnJa");
        EXPECT_THAT(me.Answer("btnNein"), HasSubstr("delete the user"));
    });
    EXPECT_TRUE(TLSSystem::DoesUserExist(&owner, "alice", ""));
}

TEST_F(LogonAdministration, TheChosenCertificateGoesToTheComputerWithoutItsKey)
{
    AddCertificate(&owner, "First");
    AddCertificate(&owner, "Second");
    AddPublicCertificate(&owner, "Foreign");
    EXPECT_FALSE(TGUIProp(&owner).DoExecuteAddSysCerts(false, true));
    EXPECT_TRUE(Run([&] { return TGUIProp(&owner).DoExecuteAddSysCerts(true, false); },
                    [](User& me) {
                        const auto rows = me.Rows("lvInfo");
                        ASSERT_THAT(rows, UnorderedElementsAre(HasSubstr("First"), HasSubstr("Second")));
                        me.Activate("lvInfo", rows[rows[1].ends_with("Second")]);
                    }));
    const Certificates added = OpenCertDatabase(&owner, MachineStore("MY")).value().certificates;
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0].Subject(), "Second");
    EXPECT_FALSE(added[0].IsPVKCert());
}

TEST_F(LogonAdministration, APasswordIsShownAndChangedOnlyWithItsOwnToken)
{
    Plug();
    Enrol();
    TLSLogonAccountProp properties{.szUserName = "alice", .szDomain = "ANYCLIENT"};
    ASSERT_TRUE(TKeyMgmt::LogonGetProperties(&owner, KeyFile(), properties, true));
    EXPECT_STREQ(properties.account.szPassword, kPassword);

    CopyText(properties.account.szPassword, kNewPassword);
    CopyText(properties.szTokenAlias, "blue");
    Pull();
    Plug();
    EXPECT_FALSE(TKeyMgmt::LogonSetProperties(&owner, KeyFile(), properties, true));
    PlugBack();
    EXPECT_TRUE(TKeyMgmt::LogonSetProperties(&owner, KeyFile(), properties, true));

    EXPECT_THAT(Listed(), ElementsAre(HasSubstr("{ALIAS: blue}"), "ANYCLIENT/alice {ALIAS: blue}"));
    ASSERT_TRUE(TKeyMgmt::LogonGetProperties(&owner, KeyFile(), properties, true));
    EXPECT_STREQ(properties.account.szPassword, kNewPassword);
}

TEST_F(LogonAdministration, TheModuleNeedsTheControlService)
{
    EXPECT_FALSE(Run([&] { return TGUIProp(&owner).DoSetLogonStatus(true); },
                     [](User& me) { EXPECT_THAT(me.Dismiss(), HasSubstr("not available")); }));
    SetMachine("control_service = yes");
    EXPECT_TRUE(TGUIProp(&owner).DoSetLogonStatus(true));
    Plug();
    TGUIProp(&owner).DoListLogonStatus(tree);
    EXPECT_THAT(Texts(),
                testing::IsSupersetOf({"LOGON: <ACTIVE>", "SERVICE: <INSTALLED>", "CURRENT CARD READER: READER"}));
    EXPECT_TRUE(TGUIProp(&owner).DoSetLogonStatus(false));
    EXPECT_FALSE(TKorvexReg::ZEZGetLogonStatus(&owner));
}

TEST_F(LogonAdministration, TheStatusNamesThisSystemAndOnlyWhatThereIs)
{
    TGUIProp(&owner).DoListLogonStatus(tree);
    const std::vector<std::string> lines = Texts();
    const auto system = std::ranges::find_if(lines, [](const std::string& line) { return line.starts_with("OS: <"); });
    ASSERT_NE(system, lines.end());
    EXPECT_THAT(*system, Not(HasSubstr("WINDOWS")));
    EXPECT_THAT(*system, Not(HasSubstr("UNKNOWN")));
    EXPECT_THAT(lines, Contains("CURRENT CARD READER: <PLEASE INSERT YOUR CARD OR TOKEN>"));
    for (const std::string& line : lines)
        EXPECT_THAT(line, Not(testing::AnyOf(HasSubstr("UNKOWN"), HasSubstr("ATR"))));

    const OptionTable options = LogonOptions(owner.userConfig);
    std::vector<std::string> shown;
    for (const OptionGroup& group : options)
        for (const OptionNode& node : group.nodes)
            if (node.shown)
                shown.push_back(node.label);
    EXPECT_THAT(shown, Each(Not(HasSubstr("Ctrl+Alt+Del"))));
}

TEST_F(LogonAdministration, ALogonRunDoesNotEndTheCallingProgram)
{
    EXPECT_TRUE(Run([&] { return TGUIProp(&owner).DoLogon(LS_OPT_TEST_ACCOUNT, &abort); },
                    [](User& me) { me.Press("btnCancel"); }));
    EXPECT_TRUE(abort);
    EXPECT_TRUE(TLSSystem::IsAppRun(&owner));
}

TEST_F(LogonAdministration, OnlyABlankCardGetsAKey)
{
    WriteFile(TokenFile(), "kind = acos\natr = 3B02\nsecret = none\n");
    std::string key;
    Run([&] { TGUIProp(&owner).DoWriteKeySet2Card(); },
        [&](User& me) {
            me.Answer("btnJa");
            me.AwaitText("redtMsg", "Create a key for");
            key = TokenPassword();
            me.Answer("btnJa");
            EXPECT_THAT(me.Dismiss(), HasSubstr("has a key already"));
            me.Answer("btnNein");
        });
    EXPECT_EQ(TokenPassword(), key);
}

} // namespace
} // namespace tests
