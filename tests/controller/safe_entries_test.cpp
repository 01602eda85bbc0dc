/*
 * Opens a small password-protected safe as the safe window does, changes its entry tree through
 * TGUIProp, and then reads the file again to see what was really stored. OnOpenSafe does the
 * unlocking and listing, in that order, and hands the command object, the credentials and the tree
 * to the body of a test. Tree, current group and file must stay in step, so the tests look at more
 * than one of them after a change.
 */
#include "controller/gui_prop.h"
#include "controller/safe_entry_view.h"
#include "look/sso_editor.h"
#include "suite/settings/common.h"
#include "suite/sso.h"
#include "support/safe.h"

#include <QPlainTextEdit>

namespace tests {
namespace {

/// The entry tree of an open safe, as the safe window's commands change it.
class SafeEntries : public SafeFixture {
protected:
    void SetUp() override
    {
        MakeSafe(file, {{"Home/Bank", "b4nk"}, {"Home/Mail", "home-mail"}, {"Work/Mail", "work"}});
    }

    /// Runs `body` on the opened and listed safe.
    void OnOpenSafe(const std::function<void(TGUIProp&, TQEXSafeCred&, TreeView&)>& body, const Script& more = {})
    {
        // The command and the user's script run against each other: the password entered here
        // answers DoUnlockKeySafe, and `more` answers whatever the body brings up later. If
        // unlocking or listing fails, the ASSERT returns from this lambda and the body is not run.
        Run(
            [&] {
                TGUIProp prop(&owner);
                Wiped<TQEXSafeCred> cred;
                TreeView tree("tvBezeichnung", "");
                ASSERT_TRUE(prop.DoUnlockKeySafe(file, cred));
                ASSERT_TRUE(prop.DoListKeySafe(group, cred, tree, false));
                body(prop, cred, tree);
            },
            [&](User& me) {
                EnterPassword(me);
                if (more)
                    more(me);
            });
    }

    static Item& Node(const TreeView& tree, const std::string& path)
    {
        // A group is found by its bare name, as "Home", an entry by group and name, as
        // "Home/Bank". After a rename only the new path leads to the node; a path that leads
        // nowhere throws, so no test works on a null node.
        Item* node = tree.Find(
            [&](const Item& each) { return (each.Parent() ? each.Parent()->Text() + '/' : "") + each.Text() == path; });
        if (!node)
            throw std::runtime_error("No node " + path);
        return *node;
    }

    const fs::path file = Path("safe.xml");
    std::string group;
};

TEST_F(SafeEntries, NewNamesAreNumberedAndAGroupTakesItsEntriesAlongWhenRenamedOrRemoved)
{
    OnOpenSafe([&](TGUIProp& prop, TQEXSafeCred& cred, TreeView& tree) {
        // New entries go into the current group, which the commands also update when that group is
        // renamed or removed.
        group = "Home";
        // The first name is free; the second call finds it taken and has to add the number.
        for (const char* name : {"New entry", "New entry (1)"}) {
            const Item* added = prop.DoAddNewSafeItem(cred, group, tree, TQEXLogonSAFE::Kind::Entry);
            ASSERT_TRUE(added);
            EXPECT_EQ(added->Text(), name);
        }
        ASSERT_TRUE(prop.DoRenameSafeItem(cred, group, tree, Node(tree, "Home"), "Private"));
        EXPECT_EQ(group, "Private");
        // Only the case changes, so the entry must not be taken for a duplicate of itself.
        ASSERT_TRUE(prop.DoRenameSafeItem(cred, group, tree, Node(tree, "Private/Bank"), "bank"));
        EXPECT_EQ(PasswordsIn(file), (Passwords{{"Private/Mail", "home-mail"},
                                                {"Private/New entry", ""},
                                                {"Private/New entry (1)", ""},
                                                {"Private/bank", "b4nk"},
                                                {"Work/Mail", "work"}}));
        EXPECT_STREQ(TKeyMgmt::ZEZGetSafeConfig(&owner, file, "bank").value().szDisplayName, "bank");
        // The current group itself is removed, so another one has to become current; "Work" is the
        // one left.
        ASSERT_TRUE(prop.DoRmvSafeItem(cred, group, tree, Node(tree, "Private"), false));
        EXPECT_EQ(group, "Work");
    });
    EXPECT_EQ(PasswordsIn(file), (Passwords{{"Work/Mail", "work"}}));
}

TEST_F(SafeEntries, AReadOnlyFileOpensReadOnlyAndRefusesEveryChange)
{
    fs::permissions(file, fs::perms::owner_read);
    const std::string before = ReadFile(file);
    OnOpenSafe([&](TGUIProp& prop, TQEXSafeCred& cred, TreeView& tree) {
        EXPECT_TRUE(cred.bReadOnly && cred.bWriteProtected);
        EXPECT_FALSE(prop.DoAddNewSafeItem(cred, group, tree, TQEXLogonSAFE::Kind::Group));
        EXPECT_FALSE(prop.DoRenameSafeItem(cred, group, tree, Node(tree, "Home"), "Private"));
        EXPECT_FALSE(prop.DoRmvSafeItem(cred, group, tree, Node(tree, "Home/Bank"), false));
        // Two groups and three entries: a refused command must not leave its change in the tree
        // either.
        EXPECT_EQ(tree.AllItems().size(), 5);
    });
    // The bytes are compared, so opening and listing may not rewrite the file.
    EXPECT_EQ(ReadFile(file), before);
}

TEST_F(SafeEntries, AnEditThatTheDiskRefusesIsNotCalledSaved)
{
    // The cache is off so that a save has to go to the disk and meet its error there.
    Write(&owner, kUseSafeCache, false);
    std::vector<std::string> shown;
    OnOpenSafe(
        [&](TGUIProp& prop, TQEXSafeCred& cred, TreeView& tree) {
            Item& bank = Node(tree, "Home/Bank");
            QLineEdit user, password, execute;
            QPlainTextEdit note;
            ListView list("lvCred", "");
            // The view holds pointers to the widgets, which therefore have to live as long as it
            // does.
            SafeEntryView view{&user, &password, &execute, &note, &list};
            SSOOptionsPanel options("SSOInfo", true);
            ASSERT_TRUE(prop.DoShowCurSafeItem(cred, bank, view));
            ASSERT_TRUE(prop.DoShowSSOSafeInfo(cred, &bank, options));
            // The edits come after both calls that show the entry, since those fill the widgets
            // from the safe.
            password.setText("changed");
            options.edtCaption->setText("Bank login");
            // Lasts until the end of the body and so covers both saves. It must not start earlier,
            // where it could disturb the preparation.
            const FullDisk full;
            EXPECT_FALSE(prop.DoSaveCurSafeItem(cred, bank, view));
            EXPECT_FALSE(prop.DoSafeSSOSafeInfo(cred, bank, options));
            prop.DiscardKeySafeCache();
        },
        [&](User& me) {
            // Expects one box for each of the two saves. The texts are checked after Run, in the
            // order of the saves.
            for (int box = 0; box < 2; ++box)
                shown.push_back(me.Dismiss());
        });
    EXPECT_THAT(shown, ElementsAre(HasSubstr("Could not save KeySafe - entry!"),
                                   HasSubstr("Could not save KeySafe-SSO-Info!")));
    EXPECT_EQ(PasswordsIn(file).at("Home/Bank"), "b4nk");
}

} // namespace
} // namespace tests
