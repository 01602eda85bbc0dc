#include "controller/gui_prop.h"
#include "suite/machine.h"
#include "suite/settings/safe.h"
#include "suite/shortcuts.h"
#include "suite/texts/safe.h"
#include "support/safe.h"

namespace tests {
namespace {

/// The list of safes as the settings tab of the safe window shows it.
class KeySafes : public SafeFixture {
protected:
    struct Row {
        std::string name, file;
        bool isDefault;
        bool operator==(const Row&) const = default;
    };

    static std::vector<Row> RowsOf(const ListView& list)
    {
        std::vector<Row> rows;
        for (const Item* row : list.TopItems())
            rows.push_back({row->Text(0), row->Text(1), row->icon(0).name() == "favorite"});
        return rows;
    }

    void List(const fs::path& file) { TKorvexReg::ZEZAddItem(&owner, Hive::User, kKeySafeList, {file.stem(), file}); }

    std::vector<std::string> Listed()
    {
        std::vector<std::string> names;
        for (const RegItem& item : TKorvexReg::ZEZGetItem(&owner, Hive::User, kKeySafeList))
            names.push_back(item.name);
        return names;
    }

    fs::path Shortcut() { return TKorvexReg::ZEZGetKorvexUserPath() / Format("%s.desktop", XLS_TXT_BZN_SAFE); }
};

TEST_F(KeySafes, TheListAlwaysHasADefault)
{
    const fs::path mine = Path("mine.xml"), a = Path("a.xml"), b = Path("b.xml");
    Run([&] {
        TGUIProp prop(&owner);
        ListView list("lvKeySafe", "", {{"name"}, {"file"}, {"algorithm"}});

        // A default safe that is not listed yet starts the list.
        TKorvexReg::ZEZSetKorvexSafe(&owner, mine);
        ASSERT_TRUE(prop.DoReadKeySafeFromReg(list, false));
        EXPECT_THAT(RowsOf(list), ElementsAre(Row{"mine", mine, true}));

        // A default that is no longer listed gives way to the selected row, and the list comes sorted.
        TKorvexReg::ZEZRmvItem(&owner, Hive::User, kKeySafeList, {"mine", mine});
        List(b);
        List(a);
        ASSERT_TRUE(prop.DoReadKeySafeFromReg(list, false));
        EXPECT_THAT(RowsOf(list), ElementsAre(Row{"a", a, true}, Row{"b", b, false}));
        EXPECT_EQ(TKorvexReg::ZEZGetKorvexSafe(&owner), a);
        EXPECT_EQ(list.Selected<SafeRow>()->name, "a");

        // The selection survives a refresh.
        list.Select(list.At(1));
        ASSERT_TRUE(prop.DoReadKeySafeFromReg(list, false));
        EXPECT_EQ(list.Selected<SafeRow>()->name, "b");
    });
}

TEST_F(KeySafes, RemovingTheEntryKeepsTheFileAndTheLastOneTakesTheDefaultAlong)
{
    const fs::path a = Path("a.xml"), b = Path("b.xml");
    MakeSafe(a, {{"Home/Bank", "one"}});
    MakeSafe(b, {{"Home/Bank", "two"}});
    List(a);
    List(b);
    TKorvexReg::ZEZSetKorvexSafe(&owner, a);
    Run(
        [&] {
            TGUIProp prop(&owner);
            ListView list("lvKeySafe", "", {{"name"}, {"file"}, {"algorithm"}});
            ASSERT_TRUE(prop.DoReadKeySafeFromReg(list, false));
            TKorvexReg::CreateKeySafeShortCutMyFiles(&owner, false);
            ASSERT_TRUE(Exists(Shortcut()));
            for (const char* name : {"a", "b"}) {
                list.Select(list.Find([&](const Item& row) { return row.Text() == name; }));
                bool cancelled = true;
                EXPECT_TRUE(prop.DoKeySafeRemove(list, &cancelled)) << ErrorText(&owner);
                EXPECT_FALSE(cancelled);
                EXPECT_EQ(Exists(Shortcut()), std::string_view(name) == "a");
                ASSERT_TRUE(prop.DoReadKeySafeFromReg(list, false));
            }
        },
        [](User& me) {
            EXPECT_THAT(me.Answer("btnNein"), HasSubstr("\"a\""));
            EXPECT_THAT(me.Answer("btnNein"), HasSubstr("\"b\""));
        });
    EXPECT_THAT(Listed(), IsEmpty());
    EXPECT_EQ(TKorvexReg::ZEZGetKorvexSafe(&owner), fs::path());
    EXPECT_EQ(PasswordsIn(a), (Passwords{{"Home/Bank", "one"}}));
    EXPECT_EQ(PasswordsIn(b), (Passwords{{"Home/Bank", "two"}}));
}

TEST_F(KeySafes, AnImportThatIsRefusedLeavesItsFileAsItWas)
{
    const fs::path listed = Path("a.xml"), stranger = Path("b.xml");
    MakeSafe(listed, {{"Home/Bank", "one"}});
    MakeSafe(stranger, {{"Home/Bank", "two"}});
    List(listed);
    const std::string before = ReadFile(stranger);
    Run(
        [&] {
            TGUIProp prop(&owner);
            bool cancelled = true;
            EXPECT_FALSE(prop.DoKeySafeImport(stranger, &cancelled, nullptr));
            EXPECT_FALSE(cancelled);
        },
        [](User& me) {
            me.Enter("edtDisplayName", "a");
            me.Tick("chkOpenExplorer");
            me.Press("btnAddImage");
            EXPECT_THAT(me.Dismiss(), HasSubstr("The safe \"a\" is in the list already."));
        });
    EXPECT_EQ(ReadFile(stranger), before);
    EXPECT_THAT(Listed(), ElementsAre("a"));
}

TEST_F(KeySafes, RemovingASafeWithItsFileWipesItsDailyBackupsButNotThoseOfOthers)
{
    const fs::path a = Path("a.xml"), otherA = Path("other/a.xml");
    fs::create_directory(otherA.parent_path());
    MakeSafe(a, {{"Home/Bank", "one"}});
    MakeSafe(otherA, {{"Home/Bank", "two"}});
    List(a);
    TKorvexReg::ZEZSetKorvexSafe(&owner, a);
    for (const fs::path& safe : {a, otherA})
        ASSERT_TRUE(TLSFile::CreateDayBackup(&owner, safe));
    // One of an earlier day.
    const fs::path today = TLSFile::DayBackupsOf(a).at(0);
    const std::string name = today.filename().native();
    fs::copy_file(today, today.parent_path() / name.substr(0, name.find(".xml.bak")).append("x.xml.bak"));
    ASSERT_EQ(TLSFile::DayBackupsOf(a).size(), 2);
    const std::vector<fs::path> kept = TLSFile::DayBackupsOf(otherA);
    Run(
        [&] {
            TGUIProp prop(&owner);
            ListView list("lvKeySafe", "", {{"name"}, {"file"}, {"algorithm"}});
            ASSERT_TRUE(prop.DoReadKeySafeFromReg(list, false));
            bool cancelled = true;
            EXPECT_TRUE(prop.DoKeySafeRemove(list, &cancelled)) << ErrorText(&owner);
        },
        [](User& me) {
            me.Answer("btnJa");
            EnterPassword(me);
        });
    EXPECT_FALSE(Exists(a));
    EXPECT_THAT(TLSFile::DayBackupsOf(a), IsEmpty());
    EXPECT_EQ(TLSFile::DayBackupsOf(otherA), kept);
    EXPECT_EQ(kept.size(), 1);
}

TEST_F(KeySafes, AnEmptySafeFileIsSaidToBeEmptyWithItsNewestBackupBeforeANewSafeIsMade)
{
    const fs::path safe = Path("mine.xml");
    MakeSafe(safe, {{"Home/Bank", "one"}});
    TKorvexReg::ZEZSetKorvexSafe(&owner, safe);
    ASSERT_TRUE(TLSFile::CreateDayBackup(&owner, safe));
    const fs::path backup = TLSFile::DayBackupsOf(safe).at(0);
    std::string notices;
    for (const bool withBackup : {true, false}) {
        WriteFile(safe, "");
        Run(
            [&] {
                TGUIProp prop(&owner);
                Wiped<TQEXSafeCred> cred;
                EXPECT_TRUE(prop.DoUnlockKeySafe({}, cred)) << ErrorText(&owner);
            },
            [&](User& me) {
                notices = me.Dismiss();
                me.Await("GUIDlgPasswordChange");
                EnterNewPassword(me);
            });
        EXPECT_THAT(notices, HasSubstr(Format("%s is empty", safe.native())));
        EXPECT_EQ(notices.find(backup.native()) != std::string::npos, withBackup) << notices;
        EXPECT_THAT(PasswordsIn(safe), IsEmpty());
        fs::remove(backup);
    }
}

} // namespace
} // namespace tests
