/*
 * Checks that the list of safes, the default safe, the shortcut and the files on disk stay in step
 * when a TGUIProp controller reads, removes, imports or unlocks safes. The tests set up registry
 * entries and real safe files, let the controller work inside Run while a script answers its
 * windows, and then look at the registry and the files again. Reading the list is more than
 * display: it also settles which safe is the default, so it has to come before a removal and again
 * after it.
 */
#include "controller/gui_prop.h"
#include "suite/machine.h"
#include "suite/settings/safe.h"
#include "suite/shortcuts.h"
#include "suite/texts/safe.h"
#include "support/safe.h"

#include <sys/stat.h>

#include <fstream>

namespace tests {
namespace {

using testing::AllOf;

/// What a write would change, even one of the same bytes.
struct FileState {
    std::string bytes;
    fs::perms mode;
    // Gives away a write in place that leaves the bytes as they were, provided the old time lies
    // far enough back.
    fs::file_time_type written;
    // Changes when a new file is moved over the old one, even if bytes, mode and time were carried
    // over.
    ino_t inode;
    // Drops when the file is replaced in that way, because the second name then keeps the old
    // file.
    nlink_t links;
    bool operator==(const FileState&) const = default;
};

// GoogleTest finds this by the type's namespace and uses it in failure messages. It prints the
// number of bytes and not the contents, which would bury the other values.
void PrintTo(const FileState& state, std::ostream* out)
{
    *out << state.bytes.size() << " bytes, mode " << std::oct << static_cast<int>(state.mode) << std::dec
         << ", written " << state.written.time_since_epoch().count() << ", inode " << state.inode << ", " << state.links
         << " links";
}

FileState StateOf(const fs::path& file)
{
    // The inode is not available from std::filesystem, hence the call to stat. If that fails, the
    // test is marked as failed and goes on with zeros.
    struct stat info {};
    EXPECT_EQ(stat(file.c_str(), &info), 0);
    std::ifstream in(file, std::ios::binary);
    return {{std::istreambuf_iterator<char>(in), {}},
            fs::status(file).permissions(),
            fs::last_write_time(file),
            info.st_ino,
            info.st_nlink};
}

/// The list of safes as the settings tab of the safe window shows it.
class KeySafes : public SafeFixture {
protected:
    struct Row {
        std::string name, file;
        // The list marks the default by the icon of the first column alone, so that is what is
        // read here.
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

    // Lists a safe without any dialog. The entry is named after the file without its extension, so
    // a.xml becomes "a".
    void List(const fs::path& file) { TKorvexReg::ZEZAddItem(&owner, Hive::User, kKeySafeList, {file.stem(), file}); }

    std::vector<std::string> Listed()
    {
        std::vector<std::string> names;
        for (const RegItem& item : TKorvexReg::ZEZGetItem(&owner, Hive::User, kKeySafeList))
            names.push_back(item.name);
        return names;
    }

    // Gives the place where the shortcut would be, whether it exists or not.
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
        // Entered in reverse, so that the order a, b below can only come from sorting.
        List(b);
        List(a);
        ASSERT_TRUE(prop.DoReadKeySafeFromReg(list, false));
        EXPECT_THAT(RowsOf(list), ElementsAre(Row{"a", a, true}, Row{"b", b, false}));
        // The new default has to be stored as well, not just marked in the list.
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
    // With a as the default, the first removal has to hand the default on to b, and the second
    // leaves nobody to take it.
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
                // Starts as true, so the false expected below has to be set by the call.
                bool cancelled = true;
                EXPECT_TRUE(prop.DoKeySafeRemove(list, &cancelled)) << ErrorText(&owner);
                EXPECT_FALSE(cancelled);
                // After a is removed, b is left and the shortcut stays. After b the list is empty
                // and the shortcut goes.
                EXPECT_EQ(Exists(Shortcut()), std::string_view(name) == "a");
                // Reading the list again is what gives the remaining safe the default before the
                // next turn.
                ASSERT_TRUE(prop.DoReadKeySafeFromReg(list, false));
            }
        },
        [](User& me) {
            // No means that the file is kept. The questions come in the order of the loop, and
            // each has to name its own safe.
            EXPECT_THAT(me.Answer("btnNein"), HasSubstr("\"a\""));
            EXPECT_THAT(me.Answer("btnNein"), HasSubstr("\"b\""));
        });
    EXPECT_THAT(Listed(), IsEmpty());
    // An empty path stands for no default.
    EXPECT_EQ(TKorvexReg::ZEZGetKorvexSafe(&owner), fs::path());
    EXPECT_EQ(PasswordsIn(a), (Passwords{{"Home/Bank", "one"}}));
    EXPECT_EQ(PasswordsIn(b), (Passwords{{"Home/Bank", "two"}}));
}

TEST_F(KeySafes, AnImportWritesItsFileOnlyWhenItGoesAheadWithAChangedOption)
{
    const fs::path listed = Path("a.xml"), stranger = Path("b.xml"), twin = Path("twin.xml");
    MakeSafe(listed, {{"Home/Bank", "one"}});
    MakeSafe(stranger, {{"Home/Bank", "two"}});
    // As another program may have left it: line ends of its own, readable by others, with a second name.
    std::string crlf;
    // Turns each line end into CR LF. An import that read the safe and wrote it back would hardly
    // reproduce these, so the bytes would show it.
    for (const char c : ReadFile(stranger))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    WriteFile(stranger, crlf);
    fs::permissions(stranger,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // Thirty hours back, so that a write during the test is certain to change the time.
    fs::last_write_time(stranger, fs::file_time_type::clock::now() - std::chrono::hours(30));
    fs::create_hard_link(stranger, twin);
    const FileState before = StateOf(stranger);
    // Makes sure that the second name exists, since the comparison of links would mean little
    // otherwise.
    ASSERT_EQ(before.links, 2);
    List(listed);

    struct Case {
        const char* name; ///< "a" is listed already.
        bool tick;
        // Decides the expected result and the cancel flag, and whether the script still has a
        // refusal to dismiss.
        bool goesAhead;
    };
    // The name "a" is refused with and without the option ticked, and "b" is accepted with the
    // option untouched. The ticked case matters most: the option must not be written to the file
    // before the name has been accepted.
    for (const Case& attempt : {Case{"a", false, false}, {"a", true, false}, {"b", false, true}}) {
        SCOPED_TRACE(testing::Message() << attempt.name << attempt.tick);
        Run(
            [&] {
                TGUIProp prop(&owner);
                bool cancelled = true;
                EXPECT_EQ(prop.DoKeySafeImport(stranger, &cancelled, nullptr), attempt.goesAhead);
                EXPECT_EQ(cancelled, !attempt.goesAhead);
            },
            [&](User& me) {
                me.Enter("edtDisplayName", attempt.name);
                if (attempt.tick)
                    me.Tick("chkOpenExplorer");
                me.Press("btnAddImage");
                if (attempt.goesAhead)
                    return;
                // The dialog stays open for another name.
                EXPECT_THAT(me.Dismiss(), HasSubstr("The safe \"a\" is in the list already."));
                me.Press("btnCancel");
            });
        // Compared after each attempt with the state before the first, so the failing attempt is
        // the one named in the trace.
        EXPECT_EQ(StateOf(stranger), before);
    }
    EXPECT_THAT(Listed(), ElementsAre("a", "b"));
}

TEST_F(KeySafes, RemovingASafeWithItsFileWipesEveryCopyOfItButNotThoseOfOthers)
{
    // Both safes are called a.xml, so their backups can be told apart only by something more than
    // the file name.
    const fs::path a = Path("a.xml"), otherA = Path("other/a.xml");
    fs::create_directory(otherA.parent_path());
    MakeSafe(a, {{"Home/Bank", "one"}});
    MakeSafe(otherA, {{"Home/Bank", "two"}});
    List(a);
    TKorvexReg::ZEZSetKorvexSafe(&owner, a);
    // Each opens with a password that the safe has had: the daily backups, one of an earlier day, what a restore
    // has replaced, and the backup that the window proposes.
    for (const fs::path& safe : {a, otherA}) {
        ASSERT_TRUE(TLSFile::CreateDayBackup(&owner, safe));
        const fs::path today = TLSFile::DayBackupsOf(safe).at(0);
        const std::string name = today.filename().native();
        // Puts an x before the extension of today's backup, so a name ending in 1.xml.bak gives
        // one ending in 1x.xml.bak. The safe then has two day backups, the second standing for
        // another day.
        fs::copy_file(today, today.parent_path() / name.substr(0, name.find(".xml.bak")).append("x.xml.bak"));
        fs::copy_file(safe, TLSFile::ReplacedSafePath(safe));
        fs::copy_file(safe, safe.native() + ".bak");
    }
    // Without these copies the checks for empty lists after the removal would pass for no reason.
    ASSERT_EQ(TLSFile::DayBackupsOf(a).size(), 2);
    ASSERT_EQ(TLSFile::ReplacedSafesOf(a).size(), 1);
    // Recorded before the removal, to be compared with what is left of the other safe's backups.
    const std::vector<fs::path> kept = TLSFile::DayBackupsOf(otherA);
    std::string question;
    Run(
        [&] {
            TGUIProp prop(&owner);
            ListView list("lvKeySafe", "", {{"name"}, {"file"}, {"algorithm"}});
            ASSERT_TRUE(prop.DoReadKeySafeFromReg(list, false));
            bool cancelled = true;
            EXPECT_TRUE(prop.DoKeySafeRemove(list, &cancelled)) << ErrorText(&owner);
        },
        [&](User& me) {
            // Yes means that the file goes too, and then the password is required. The text is
            // kept and checked after Run.
            question = me.Answer("btnJa");
            EnterPassword(me);
        });
    // The user has to learn before agreeing that the copy beside the safe and those in the backup
    // folder go as well.
    EXPECT_THAT(question, AllOf(HasSubstr("a.xml.bak"), HasSubstr(SuiteFolder("backups").native())));
    EXPECT_FALSE(Exists(a) || Exists("a.xml.bak"));
    EXPECT_THAT(TLSFile::DayBackupsOf(a), IsEmpty());
    EXPECT_THAT(TLSFile::ReplacedSafesOf(a), IsEmpty());
    EXPECT_EQ(TLSFile::DayBackupsOf(otherA), kept);
    EXPECT_EQ(kept.size(), 2);
    EXPECT_EQ(TLSFile::ReplacedSafesOf(otherA).size(), 1);
    EXPECT_EQ(PasswordsIn(Path("other/a.xml.bak")), (Passwords{{"Home/Bank", "two"}}));
}

TEST_F(KeySafes, AnEmptySafeFileIsSaidToBeEmptyWithItsNewestBackupBeforeANewSafeIsMade)
{
    const fs::path safe = Path("mine.xml");
    MakeSafe(safe, {{"Home/Bank", "one"}});
    TKorvexReg::ZEZSetKorvexSafe(&owner, safe);
    ASSERT_TRUE(TLSFile::CreateDayBackup(&owner, safe));
    const fs::path backup = TLSFile::DayBackupsOf(safe).at(0);
    std::string notices;
    // The first round has a day backup to point to. It is deleted at the end of that round, so the
    // second notice must not name one.
    for (const bool withBackup : {true, false}) {
        // The file exists but has no content. In the second round this empties the safe that the
        // first one has just made.
        WriteFile(safe, "");
        Run(
            [&] {
                TGUIProp prop(&owner);
                Wiped<TQEXSafeCred> cred;
                EXPECT_TRUE(prop.DoUnlockKeySafe({}, cred)) << ErrorText(&owner);
            },
            [&](User& me) {
                // The order matters: the notice has to come before the window for the new
                // password, while the user can still think of the backup.
                notices = me.Dismiss();
                me.Await("GUIDlgPasswordChange");
                EnterNewPassword(me);
            });
        EXPECT_THAT(notices, HasSubstr(Format("%s is empty", safe.native())));
        EXPECT_EQ(notices.find(backup.native()) != std::string::npos, withBackup) << notices;
        // The new safe opens and holds no entries, so the backup is offered by name but not put
        // back unasked.
        EXPECT_THAT(PasswordsIn(safe), IsEmpty());
        // In the second round the file is gone already; remove then returns false and does not
        // throw.
        fs::remove(backup);
    }
}

} // namespace
} // namespace tests
