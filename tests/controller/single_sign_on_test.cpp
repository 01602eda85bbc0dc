/*
 * Exercises the single sign-on side of TGUIProp: accounts, cards, applications and the background
 * program. Where dialogs are expected, Run gets two lambdas, one making the calls and one
 * answering as the user, and the answers must follow the order in which the calls raise their
 * dialogs. Results are checked through refilled trees, stored registry values and reloaded files
 * rather than through return values alone.
 */
#include "controller/gui_prop.h"
#include "suite/background.h"
#include "suite/cards.h"
#include "suite/machine.h"
#include "suite/programs.h"
#include "suite/settings/common.h"
#include "suite/sso.h"
#include "support/safe.h"

#include <csignal>

namespace tests {
namespace {

// The bool parameter becomes the kUseSSOCache setting, so each body has to hold whether writes go
// straight to disk or are held back.
class SingleSignOn : public SafeFixture, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        Write(&owner, kUseSSOCache, GetParam());
        // Secret is hidden: dialogs and lists show only Mail and Shop, yet the loaded
        // configuration still holds it at index 1, which puts Shop at index 2.
        WriteFile(TKorvexReg::GetSSOConfigFile(&owner), "[Mail]\nCaption = Sign in\n[Secret]\nHidden = 1\n[Shop]\n");
    }

    static void ChooseAndFill(User& me, std::string_view application, std::string_view password)
    {
        me.Select("lvInfo", application);
        EXPECT_THAT(me.Rows("lvInfo"), ElementsAre("Mail", "Shop"));
        me.Press("btnOk");
        me.Await("GUIDlgLogon");
        // The field must start empty, so a password typed for an earlier account is not offered
        // for the next one.
        EXPECT_EQ(me.Text("edtPassword"), "");
        me.Enter("edtPassword", password);
        me.Press("btnOk");
    }

    static void Name(User& me, std::string_view user)
    {
        me.Enter("edtUsername", user);
        me.Press("btnOk");
    }

    // Flattens the tree with each parent ahead of its children; depth is lost, so expected lists
    // read as card or account followed by what belongs to it.
    static std::vector<std::string> Nodes(const TreeView& tree)
    {
        std::vector<std::string> texts;
        for (const Item* node : tree.AllItems())
            texts.push_back(node->Text());
        return texts;
    }

    void InsertCard(std::string_view reader)
    {
        // Clearing the parent folder removes whatever lay beside this reader too, so an earlier
        // card does not linger there.
        fs::remove_all(ReaderFolder(reader).parent_path());
        fs::create_directories(ReaderFolder(reader));
        // A failed ASSERT in a helper leaves only the helper; the calling test carries on.
        ASSERT_TRUE(CreateToken(&owner, ReaderFolder(reader), CardType::AnyChip));
    }
};

TEST_P(SingleSignOn, AccountsAreAddedCopiedAndRemoved)
{
    Run(
        [&] {
            TGUIProp prop(&owner);
            TreeView tree("tree", "");
            EXPECT_TRUE(prop.DoReadSSOAccountsFromReg(tree));
            EXPECT_TRUE(prop.DoAddSSOAccount(tree, true));
            EXPECT_TRUE(prop.DoAddSSOAccount(tree, true));
            // Refilling the tree shows what was stored and resets the selection to ann, the
            // account that the next two calls work on.
            prop.DoReadSSOAccountsFromReg(tree);
            EXPECT_TRUE(prop.DoAddSSOApplication(tree));
            // With false the selected account is copied: cid receives Mail and Shop from ann,
            // before ann loses Mail below.
            EXPECT_TRUE(prop.DoAddSSOAccount(tree, false));
            prop.DoReadSSOAccountsFromReg(tree);
            tree.Select(tree.At(0)->Children().at(0));
            EXPECT_TRUE(prop.DoRmvSSOApplication(tree));
        },
        [](User& me) {
            Name(me, "ann");
            me.Select("lvInfo", "Mail");
            me.Press("btnOk");
            me.Enter("edtPassword", "ann's mail");
            me.Press("btnOk");
            // The new password is asked for once, after the first account; later additions in this
            // Run reuse it.
            EnterNewPassword(me);

            // Account names are compared without regard to case, so ANN collides with ann and the
            // name is asked for again.
            Name(me, "ANN");
            EXPECT_THAT(me.Dismiss(), HasSubstr("exists already"));
            Name(me, "bob");
            ChooseAndFill(me, "Mail", "bob's mail");

            // Mail is refused because ann already has it, and the same call then lets the user
            // choose Shop.
            me.Select("lvInfo", "Mail");
            me.Press("btnOk");
            EXPECT_THAT(me.Dismiss(), HasSubstr("allready exist"));
            ChooseAndFill(me, "Shop", "ann's shop");
            Name(me, "cid");
        });
    // Both of ann's passwords contain this text, so one search shows that neither lies readable on
    // disk.
    EXPECT_THAT(FilesContaining("ann's"), IsEmpty());

    Run(
        [&] {
            TGUIProp prop(&owner);
            TreeView tree("tree", "");
            EXPECT_TRUE(prop.DoReadSSOAccountsFromReg(tree));
            ASSERT_THAT(Nodes(tree), ElementsAre("ann", "Shop", "bob", "Mail", "cid", "Mail", "Shop"));
            // Only application nodes carry this tag: index 0 is ann's Shop and index 1 is bob's
            // Mail.
            EXPECT_STREQ(tree.Tags<SSOAccount>().at(1)->account.szPassword, "bob's mail");
        },
        [](User& me) { EnterPassword(me); });
}

TEST_P(SingleSignOn, ACardsStateReachesOnlyThatCardsAccounts)
{
    Run(
        [&] {
            const fs::path keyFile = TKorvexReg::GetSSOKeyFile(&owner);
            const auto applications = TKeyMgmt::ZEZLoadSingleSignOnConfig(&owner, TKorvexReg::GetSSOConfigFile(&owner));
            // Indexes 0 and 2 are Mail and Shop, stepping over the hidden Secret.
            for (const TLSSingleSignOnINI& application : {applications->at(0), applications->at(2)})
                ASSERT_TRUE(TKeyMgmt::ZEZAddSingleSignOnApplication(&owner, keyFile, "ann", application, {}));
            auto mail = TKeyMgmt::GetAllApplicationsFromSingleSignOnKeyFile(&owner, keyFile, "ann")->front();
            // Only Mail gets a card number; Shop keeps none and is therefore grouped under NOCARD.
            CopyText(mail.szCardNumber, "AAAA");
            TKeyMgmt::ZEZSetStatusSingleSignOn(&owner, keyFile, mail);

            TGUIProp prop(&owner);
            TreeView tree("tree", "");
            prop.DoReadSSOCardsFromReg(tree, nullptr);
            ASSERT_THAT(Nodes(tree), ElementsAre("AAAA", "ann", "Mail", "NOCARD", "ann", "Shop"));
            // The refill left the first node, AAAA, selected, so the lock must show there and not
            // on NOCARD.
            EXPECT_TRUE(prop.DoWriteSSOCardProp(*tree.Selected<TQEXCardSSO>(), SSOState::Locked, "lost"));
            prop.DoReadSSOCardsFromReg(tree, nullptr);
            EXPECT_EQ(tree.At(0)->Tag<TQEXCardSSO>()->dwCardState, SSOState::Locked);
            EXPECT_EQ(tree.At(1)->Tag<TQEXCardSSO>()->dwCardState, SSOState::Active);

            InsertCard("first");
            // Moves the accounts of the selected card, AAAA, to the inserted one, which the next
            // call also makes the admin card.
            EXPECT_TRUE(prop.DoChgSSOCard(tree));
            EXPECT_TRUE(prop.DoResetSSOAdminCard());
            EXPECT_TRUE(TKeyMgmt::IsSSOAdminCard(&owner));
            InsertCard("second");
            // The answer depends on the card now inserted, not on whether an admin card was ever
            // set.
            EXPECT_FALSE(TKeyMgmt::IsSSOAdminCard(&owner));

            std::string adminCard;
            prop.DoReadSSOCardsFromReg(tree, &adminCard);
            tree.Select(tree.Find([](const Item& node) { return node.Text() == "NOCARD"; }));
            EXPECT_TRUE(prop.DoRmvSSOCard(tree));
            prop.DoReadSSOCardsFromReg(tree, nullptr);
            // The first card is both admin card and new owner of Mail, so its number heads the
            // list; Shop went with NOCARD.
            EXPECT_THAT(Nodes(tree), ElementsAre(adminCard, "ann", "Mail"));
        },
        [](User& me) { EnterNewPassword(me); });
}

TEST_P(SingleSignOn, AWriteThatTheDiskRefusesFailsAndStaysPending)
{
    const fs::path keyFile = TKorvexReg::GetSSOKeyFile(&owner);
    const auto stateOfAnn = [&] {
        return TKeyMgmt::GetAllApplicationsFromSingleSignOnKeyFile(&owner, keyFile, "ann")->front().dwAccountState;
    };
    Run(
        [&] {
            const auto applications = TKeyMgmt::ZEZLoadSingleSignOnConfig(&owner, TKorvexReg::GetSSOConfigFile(&owner));
            ASSERT_TRUE(TKeyMgmt::ZEZAddSingleSignOnApplication(&owner, keyFile, "ann", applications->at(0), {}));
            auto status = TKeyMgmt::GetAllApplicationsFromSingleSignOnKeyFile(&owner, keyFile, "ann")->front();
            status.dwAccountState = SSOState::Locked;
            TGUIProp prop(&owner);
            {
                // The disk is full only while this object lives, so the closing brace decides
                // which writes can succeed.
                const FullDisk full;
                // With the cache the write comes later, and fails there.
                EXPECT_EQ(prop.DoWriteSSOAccountProp(status, nullptr), GetParam());
                // Fails in both modes: without the cache, the change refused a moment ago is still
                // pending and is tried again.
                EXPECT_FALSE(prop.DoWriteSSOCache());
            }
            EXPECT_TRUE(prop.DoWriteSSOCache());
        },
        [](User& me) {
            EnterNewPassword(me);
            // One message is answered in either mode, although without the cache two calls return
            // false.
            EXPECT_THAT(me.Dismiss(), HasSubstr("could not be saved"));
        });
    // Forgetting the key makes the next Run ask for the password again, so the locked state is
    // read back from the file.
    TKeyMgmt::ResetSSOKeyCache();
    Run([&] { EXPECT_EQ(stateOfAnn(), SSOState::Locked); }, [](User& me) { EnterPassword(me); });
}

TEST_P(SingleSignOn, WritingTheListedApplicationsKeepsTheHiddenOnes)
{
    const fs::path config = TKorvexReg::GetSSOConfigFile(&owner);
    Run([&] {
        TGUIProp prop(&owner);
        ListView list("list", "");
        ASSERT_TRUE(prop.DoReadSSOApplicationsFromReg(list, SignOnConfig::SSO));
        TLSSingleSignOnINI mail = *list.Selected<TLSSingleSignOnINI>();
        mail.iTabs = 3;
        // Passes Mail alone, so Secret can survive only if the writer keeps hidden entries that it
        // was not given.
        EXPECT_TRUE(TKeyMgmt::ZEZWriteSingleSignOnConfig(&owner, config, {&mail, 1}));
        list.Select(list.At(1));
        EXPECT_TRUE(prop.DoRmvSSOApplication(list, SignOnConfig::SSO, false));
    });
    const auto stored = TKeyMgmt::ZEZLoadSingleSignOnConfig(&owner, config).value();
    // Shop is gone, leaving Mail and Secret; the ASSERT also guards the indexing below.
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].iTabs, 3);
    EXPECT_STREQ(stored[0].szCaption, "Sign in");
    EXPECT_STREQ(stored[1].szName, "Secret");
}

INSTANTIATE_TEST_SUITE_P(Cache, SingleSignOn, testing::Bool());

class Background : public Fixture {
protected:
    void SetUp() override
    {
        SetMachine("control_service = yes");
        Clock::SetSpeed(20);
    }

    /// Starts a script that notes its process id, ignores every request, and gives up after a minute.
    int StartStubborn(const fs::path& program)
    {
        // The rename makes the id file appear complete, so a reader never sees half a number. The
        // loop lasts 600 times 0.1 seconds, but runs out quickly once the file is deleted.
        WriteFile(program, "#!/bin/sh\necho $$ > \"$HOME/id.new\"; mv \"$HOME/id.new\" \"$HOME/id\"\n"
                           "for i in $(seq 600); do [ -e \"$HOME/id\" ] && sleep 0.1; done\n");
        fs::permissions(program, fs::perms::owner_all);
        // Without this the wait below could pick up the id of an earlier script; it also lets that
        // script finish.
        fs::remove(Path("id"));
        EXPECT_TRUE(TLSTools::StartProcess(&owner, {program}));
        while (!Exists("id"))
            std::this_thread::yield();
        const std::string id(Trimmed(ReadFile("id")));
        // Registers the process as the background program, whatever path it was started from.
        TKorvexReg::ZEZSetRegVal(&owner, Hive::Machine, "SSO", "SSOBACKGROUND_ID", id);
        return std::stoi(id);
    }

    bool Control(bool test, bool start, const Script& script = {})
    {
        return Run([&] { return TGUIProp(&owner).DoStartStopSSOBackground(test, start, &runs); }, script);
    }

    // Filled by Control, so read it only after the call, as "Control(...) && runs" does.
    bool runs = false;
};

TEST_F(Background, AStubbornProgramIsEndedButAStrangerWithItsIdIsNot)
{
    // Right file name and registered id, but outside the suite's root folder, so stopping must
    // succeed without touching it.
    const int stranger = StartStubborn(Path(kSSOBackground.FileName()));
    EXPECT_TRUE(Control(false, false));
    EXPECT_FALSE(runs);
    // Signal 0 delivers nothing and only tells whether the process exists.
    EXPECT_EQ(kill(stranger, 0), 0);

    StartStubborn(TKorvexReg::ZEZGetKorvexRootPath() / kSSOBackground.FileName());
    // With test set, the state is only reported; the program is still there for the next call to
    // end.
    EXPECT_TRUE(Control(true, false) && runs);
    EXPECT_TRUE(Control(false, false));
    EXPECT_FALSE(runs);
    EXPECT_EQ(Stored(Hive::Machine, "SSO", "SSOBACKGROUND"), "NO");
}

TEST_F(Background, StartingNeedsTheProgramAndAPortableSuiteTouchesNothing)
{
    owner.bPortable = true;
    EXPECT_TRUE(Control(false, true));
    // Success is reported although nothing was started or stored.
    EXPECT_EQ(Stored(Hive::Machine, "SSO", "SSOBACKGROUND"), "<missing>");

    owner.bPortable = false;
    EXPECT_FALSE(Control(false, true, [](User& me) { EXPECT_THAT(me.Dismiss(), HasSubstr("stop sso service!")); }));
    // A program that ends at once has not started anything.
    InstallSuiteProgram(kSSOBackground.FileName());
    EXPECT_FALSE(Control(false, true, [](User& me) { EXPECT_THAT(me.Dismiss(), HasSubstr("does not run")); }));
    EXPECT_FALSE(runs);
    InstallBackgroundProgram(kSSOBackground);
    EXPECT_TRUE(Control(false, true) && runs);
    EXPECT_THAT(AwaitArgumentsOf(kSSOBackground.FileName()), Contains("/SSOBACKGROUND"));
    EXPECT_TRUE(Control(false, false));
    EXPECT_FALSE(runs);
}

TEST_F(Background, SwitchingOnNeedsTheRightsAndTheProgramOrLeavesTheModuleOff)
{
    const auto turn = [&](bool on, const Script& script = {}) {
        return Run([&] { return TGUIProp(&owner).DoSetSSOStatus(on); }, script);
    };
    const auto switchedOn = [&] { return Stored(Hive::Machine, "SSO", "EXECUTESINGLESIGNON"); };
    EXPECT_FALSE(turn(true, [](User& me) {
        EXPECT_THAT(me.Dismiss(),
                    testing::AllOf(HasSubstr("stays off"), HasSubstr(ProgramRole(kSSOBackground.FileName()))));
    }));
    // A failed switch-on stores NO explicitly instead of leaving the value missing.
    EXPECT_EQ(switchedOn(), "NO");
    EXPECT_EQ(Stored(Hive::Machine, "SSO", "SSOBACKGROUND"), "NO");

    InstallSuiteProgram(kSSOBackground.FileName());
    EXPECT_FALSE(turn(true, [](User& me) { EXPECT_THAT(me.Dismiss(), HasSubstr("does not run")); }));
    EXPECT_EQ(switchedOn(), "NO");

    InstallBackgroundProgram(kSSOBackground);
    EXPECT_TRUE(turn(true));
    EXPECT_EQ(switchedOn(), "YES");
    EXPECT_TRUE(TLSSystem::LSFindWindow(kSSOBackground));

    SetMachine("control_service = yes\nadministrator = no");
    EXPECT_FALSE(turn(false, [](User& me) { EXPECT_THAT(me.Dismiss(), HasSubstr("only with administrator rights")); }));
    // The refused switch-off must leave the earlier YES in place.
    EXPECT_EQ(switchedOn(), "YES");
}

} // namespace
} // namespace tests
