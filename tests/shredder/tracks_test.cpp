/*
 * Builds browser profiles by hand, lets the shredder window or the engine behind it remove tracks,
 * and then looks at which files, rows and raw bytes are left. Window tests pass Shred a script and
 * a start option, and the expectations after that call see the disk once the script has ended.
 * Other tests call the engine directly and compare its result with what happened to the files. The
 * last group covers the background page, whose intervals are read back from the registry as text.
 * The tests and the window share owner, so a setting written to it before Shred is in force when
 * the window opens.
 */
#include "controller/gui_prop.h"
#include "controller/track_options.h"
#include "shredder/shredder_fixture.h"
#include "suite/background.h"
#include "suite/locks.h"
#include "suite/machine.h"
#include "suite/settings/shredder_drives.h"
#include "suite/tracks.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace tests {
namespace {

// Both are relative, so the helpers can resolve them. The cache of the same Firefox profile lies
// under another root but has the same last folder name, ab12.default.
constexpr char kFirefox[] = ".mozilla/firefox/ab12.default";
constexpr char kChrome[] = ".config/google-chrome/Default";

// Adds the profile and database helpers. Databases are real SQLite files, because several tests
// check that cleaning leaves a database which still opens and keeps its other rows.
class ShredderTracks : public Shredder {
protected:
    /// The first column of all rows. What it writes stays in the write-ahead log, as after a browser's crash.
    std::vector<std::string> Sql(const fs::path& database, const char* sql)
    {
        // SQLite creates a missing database file but not a missing folder, and some tests call
        // this before anything else has been written to the profile.
        fs::create_directories(Path(database).parent_path());
        sqlite3* connection = nullptr;
        sqlite3_open(Path(database).c_str(), &connection);
        // Closing the last connection normally copies the log into the database and deletes it.
        // With this option set, a database in WAL mode still has its -wal file when the cleaning
        // starts.
        sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        std::vector<std::string> rows;
        const auto collect = [](void* list, int, char** values, char**) {
            static_cast<std::vector<std::string>*>(list)->emplace_back(TextOf(values[0]));
            return 0;
        };
        // EXPECT, not ASSERT: the function returns a value, and the connection still has to be
        // closed after a failed statement.
        EXPECT_EQ(sqlite3_exec(connection, sql, collect, &rows, nullptr), SQLITE_OK) << sqlite3_errmsg(connection);
        sqlite3_close(connection);
        return rows;
    }

    // Place 1 is bookmarked, place 2 merely visited, and place 3 is a download with an annotation
    // about its destination. Clearing the list of downloads must take place 3 alone, while
    // clearing the history must leave place 1 alone. The first bookmark has no place at all, as a
    // folder has none, so a NOT IN over fk without a check for NULL would match nothing.
    void MakeFirefox()
    {
        // These hold plain text, not SQLite data; the tests merely ask whether the files still
        // exist.
        for (const char* file :
             {"cookies.sqlite", "cookies.sqlite-wal", "logins.json", "key4.db", "formhistory.sqlite"})
            WriteFile(firefox / file, "content");
        WriteFile(".cache/mozilla/firefox/ab12.default/cache2/entries/0A1B", "page");
        // The page size comes first because SQLite cannot change it once the database is in WAL
        // mode. The user version is there to be found again after the cleaning, as a rebuilt
        // database could lose it.
        Sql(places, R"(PRAGMA page_size = 32768; PRAGMA journal_mode = WAL; PRAGMA user_version = 77;
            CREATE TABLE moz_origins(id INTEGER PRIMARY KEY, host);
            CREATE TABLE moz_places(id INTEGER PRIMARY KEY, url, origin_id, visit_count, last_visit_date, foreign_count DEFAULT 0);
            CREATE TABLE moz_bookmarks(id INTEGER PRIMARY KEY, fk);
            CREATE TABLE moz_historyvisits(id INTEGER PRIMARY KEY, place_id, visit_type);
            CREATE TABLE moz_anno_attributes(id INTEGER PRIMARY KEY, name);
            CREATE TABLE moz_annos(id INTEGER PRIMARY KEY, place_id, anno_attribute_id, content);
            INSERT INTO moz_origins VALUES(1, 'bookmarked.example'), (2, 'visited.example');
            INSERT INTO moz_places(id, url, origin_id) VALUES(1, 'bookmarked.example/', 1), (2, 'visited.example/', 2), (3, 'visited.example/fetched.zip', 2);
            INSERT INTO moz_bookmarks VALUES(1, NULL), (2, 1);
            INSERT INTO moz_historyvisits VALUES(1, 1, 1), (2, 2, 1), (3, 3, 7);
            INSERT INTO moz_anno_attributes VALUES(1, 'downloads/destinationFileURI');
            INSERT INTO moz_annos VALUES(1, 3, 1, 'file:///fetched.zip'))");
    }

    // Calls the engine without a window. The callback takes whatever arguments it is given and
    // answers true every time, so a false result does not come from a cancel here.
    bool Remove(TrackTarget target, DWORD kinds)
    {
        return TLSBrowser(&owner, [](auto&&...) { return true; }).DoRemoveAllTracks(target, kinds, 1);
    }

    // Members are initialised in the order of their declaration, and places is made from firefox,
    // so it has to stay behind it.
    const fs::path firefox = kFirefox, chrome = kChrome, places = firefox / "places.sqlite";
};

// The script never opens the page with the choices, so the run has to work out the defaults
// itself: cookies, cache and the list of downloads go, while passwords, form history and ordinary
// visits stay.
TEST_F(ShredderTracks, ARunThatNeverSawThePageUsesItsDefaults)
{
    MakeFirefox();
    Shred(
        {},
        [](User& me) {
            Do(me, "btnSubWipeInternet");
            me.Screenshot("shredder-tracks-done");
            EXPECT_THAT(me.Rows("tvProgress1"), Contains("Internet tracks (FireFox) OK!"));
        },
        kShredderTracks);

    // The -wal file must go along with its database, since it can hold the same cookies.
    EXPECT_FALSE(Exists(firefox / "cookies.sqlite") || Exists(firefox / "cookies.sqlite-wal"));
    EXPECT_FALSE(Exists(".cache/mozilla/firefox/ab12.default/cache2"));
    EXPECT_TRUE(Exists(firefox / "logins.json") && Exists(firefox / "formhistory.sqlite"));
    // The name occurs in the address of place 3 and in its annotation, and both were left in the
    // write-ahead log. The search therefore comes back empty only if the log has been dealt with
    // as well as the tables.
    EXPECT_THAT(FilesContaining("fetched.zip"), IsEmpty());
    // Asked after the search for bytes, because opening a database in WAL mode can itself create
    // files beside it. Visits 1 and 2 are still joined to their places; visit 3 is gone.
    EXPECT_THAT(Sql(places, "SELECT url FROM moz_places p JOIN moz_historyvisits ON place_id = p.id"),
                ElementsAre("bookmarked.example/", "visited.example/"));
}

TEST_F(ShredderTracks, EachPageHasATitleOfItsOwnAndNoColumnEndsInAColon)
{
    Shred({}, [](User& me) {
        const std::vector<std::string> titles = me.Rows("tvFunc");
        // A set drops duplicates, so the sizes are equal only when no title occurs twice.
        EXPECT_EQ(std::set(titles.begin(), titles.end()).size(), titles.size()) << Join(titles, ", ");
        // The search for children also reaches lists on pages that are not showing, so no page has
        // to be opened for this.
        me.With<QWidget>("tabWipe", [](QWidget& pages) {
            for (const QTreeWidget* list : pages.findChildren<QTreeWidget*>())
                for (int column = 0; column < list->columnCount(); ++column)
                    EXPECT_FALSE(list->headerItem()->text(column).endsWith(':'))
                        << Utf8(list->objectName()) << ": " << Utf8(list->headerItem()->text(column));
        });
    });
}

// Choices are stored before a run starts. If that fails, a run would follow choices the user
// cannot find again later, so the window reports the failure and leaves the files alone.
TEST_F(ShredderTracks, NothingRunsWhenTheChoicesCannotBeStored)
{
    MakeFirefox();
    const auto script = [&](User& me) {
        // The tick is taken off before the triggers exist, so the first write they can refuse is
        // the one made by the button.
        Do(me, "lblSubWipeInternet");
        me.TickRow("tvWipeInternet", "Cookies", false);
        // RAISE(ABORT) makes each insert into or update of the table fail with an error, while
        // reading goes on working.
        Sql(SuiteHome() / "registry.db", R"(
            CREATE TRIGGER no_insert BEFORE INSERT ON registry BEGIN SELECT RAISE(ABORT, 'full'); END;
            CREATE TRIGGER no_update BEFORE UPDATE ON registry BEGIN SELECT RAISE(ABORT, 'full'); END)");
        me.Press("btnWipe");
        EXPECT_THAT(me.Dismiss(), HasSubstr("could not be stored"));
        // Checked inside the script, before the second press removes the file.
        EXPECT_TRUE(Exists(firefox / "cookies.sqlite"));
        me.TickRow("tvWipeInternet", "Cookies"); // As it is stored, so nothing needs to be written.
        me.Press("btnWipe");
    };
    Shred({}, script, kShredderTracks);
    EXPECT_FALSE(Exists(firefox / "cookies.sqlite"));
}

TEST_F(ShredderTracks, TheChosenRowStaysChosenWhenTheTreeIsBuiltAgain)
{
    MakeFirefox();
    // Gives the parent's text with the row's, such as "browser/kind", because a bare "Cookies"
    // could belong to any browser in the tree. A row at the top gives its own text, and no
    // selection gives an empty string. The text is copied while the tree is at hand, so no pointer
    // to a row outlives a rebuild.
    const auto selected = [](User& me) {
        std::string path;
        me.With<ItemView>("tvWipeInternet", [&](ItemView& tree) {
            const Item* row = tree.SelectedItem();
            path = !row ? "" : row->Parent() ? row->Parent()->Text() + "/" + row->Text() : row->Text();
        });
        return path;
    };
    Shred(
        {},
        [&](User& me) {
            Do(me, "lblSubWipeInternet");
            me.Select("tvWipeInternet", "Cookies");
            Do(me, "tbbtnUpdate");
            EXPECT_EQ(selected(me), Format("%s/%s", XLS_TXT_FIREFOX, XLS_CHK_DEL_COOKIES));
        },
        kShredderTracks);
}

TEST_F(ShredderTracks, HistoryGoesWithoutATraceAndBookmarksStay)
{
    MakeFirefox();
    // The log is switched on for the last check, which looks for the entry about the passwords.
    Write(&owner, kShredderLog, true);
    // Opened before the run, this descriptor stays with the old file even if the cleaning puts a
    // new one in its place. Old contents that were merely unlinked would still be readable through
    // it.
    const FileDescriptor witness(open(Path(places).c_str(), O_RDONLY));
    Shred(
        {},
        [](User& me) {
            Do(me, "lblSubWipeInternet");
            EXPECT_THAT(me.CheckedRows("tvWipeInternet"),
                        ElementsAre("Recently used files", "Cookies", "Cache", "List of downloads"));
            me.TickRow("tvWipeInternet", "History and open tabs");
            me.TickRow("tvWipeInternet", "Saved passwords");
            // Cookies are ticked by default. Taking the tick off shows below that a choice can
            // also spare something.
            me.TickRow("tvWipeInternet", "Cookies", false);
            me.Screenshot("shredder-tracks");
            Do(me, "tbWipeInternet");
        },
        kShredderTracks);

    // This host also stands in moz_origins and in the address of the download, so removing place 2
    // alone would not be enough.
    EXPECT_THAT(FilesContaining("visited.example"), IsEmpty());
    // One MiB holds 32 pages of 32768 bytes, while the six small tables and the schema fill about
    // seven. One read thus covers the whole old file.
    std::string old(1 << 20, '\0');
    // A read of nothing would make the next check pass without having looked at any byte.
    EXPECT_GT(witness.Read(old), 0);
    EXPECT_THAT(old, Not(HasSubstr("visited.example")));
    // The four statements yield one list: the bookmarked place, a count of no visits, the user
    // version from MakeFirefox and the result of the integrity check.
    EXPECT_THAT(
        Sql(places,
            "SELECT url FROM moz_places p JOIN moz_bookmarks ON fk = p.id; SELECT count(*) FROM moz_historyvisits; "
            "PRAGMA user_version; PRAGMA integrity_check"),
        ElementsAre("bookmarked.example/", "0", "77", "ok"));
    EXPECT_FALSE(Exists(firefox / "logins.json"));
    EXPECT_TRUE(Exists(firefox / "key4.db") && Exists(firefox / "cookies.sqlite"));
    // The text ends at the opening bracket, so whatever the entry puts behind it does not matter
    // here.
    EXPECT_THAT(ReadFile(SuiteHome() / "logs/SHREDDER.LOG"),
                HasSubstr(Format("wipe internet entries | Firefox | Passwords | file '%s' [",
                                 Path(firefox / "logins.json").native())));
}

TEST_F(ShredderTracks, AProfileInUseIsReportedAndTheOtherBrowsersGoOn)
{
    MakeFirefox();
    const FileDescriptor lock(open(WriteFile(firefox / ".parentlock", "").c_str(), O_WRONLY));
    // All zero but the type: start 0 and length 0 cover the whole file to its end. The process id
    // has to be 0 for a lock of this kind.
    struct flock whole {};
    whole.l_type = F_WRLCK;
    // An ordinary record lock would not conflict with requests from the same process, and the
    // window runs in the test's own. A lock on the open file description does conflict there. It
    // lasts until the descriptor is closed at the end of the test.
    ASSERT_EQ(fcntl(lock.Get(), F_OFD_SETLK, &whole), 0);
    WriteFile(chrome / "Network/Cookies", "content");

    Shred(
        {},
        [](User& me) {
            // Even with this box ticked, the window must stay after a failure, or the script could
            // not read the rows below.
            me.Tick("chkCloseSchredder");
            Do(me, "btnWipe");
            // The three matchers need three different rows, in any order, and further rows may
            // stand between them.
            EXPECT_THAT(me.Rows("tvProgress1"),
                        testing::IsSupersetOf(
                            {HasSubstr("(FireFox) FAILED!"), HasSubstr("is in use"), HasSubstr("(Chrome) OK!")}));
        },
        kShredderTracks);
    EXPECT_TRUE(Exists(firefox / "cookies.sqlite"));
    EXPECT_FALSE(Exists(chrome / "Network/Cookies"));
}

TEST_F(ShredderTracks, OnceCancelledTheEngineIsToldToStop)
{
    // A database without a journal is cleaned without a single report of progress: only the engine's question
    // before each file can stop it.
    Sql(places, R"(CREATE TABLE moz_places(id INTEGER PRIMARY KEY, url, foreign_count DEFAULT 0);
        CREATE TABLE moz_bookmarks(id INTEGER PRIMARY KEY, fk);
        CREATE TABLE moz_historyvisits(id INTEGER PRIMARY KEY, place_id, visit_type);
        CREATE TABLE moz_anno_attributes(id INTEGER PRIMARY KEY, name);
        CREATE TABLE moz_annos(id INTEGER PRIMARY KEY, place_id, anno_attribute_id, content);
        INSERT INTO moz_places(id, url) VALUES(1, 'visited.example/fetched.zip');
        INSERT INTO moz_anno_attributes VALUES(1, 'downloads/destinationFileURI');
        INSERT INTO moz_annos VALUES(1, 1, 1, 'file:///fetched.zip'))");
    // Kept to show that a cancelled run has changed no byte of the database.
    const std::string before = ReadFile(places);
    // The table must have an entry for Firefox, as the result is dereferenced at once. From here
    // on the name hides the fixture's path, but places has already been made from that.
    const TrackSource& firefox = *std::ranges::find(kTrackSources, TrackTarget::Firefox, &TrackSource::target);
    // Each attempt gets its own property object, control and report, so the second one inherits
    // nothing from the cancelled one except what owner holds.
    const auto remove = [&] {
        TGUIProp prop(&owner);
        WipeControl control;
        JobReport report(&owner, control);
        return Run([&] { return prop.DoRemoveTracks(firefox, {}, report); });
    };

    // Set before the start, so the engine has to ask before it touches the first file.
    owner.bGlobalAbort = true;
    EXPECT_FALSE(remove());
    EXPECT_EQ(owner.errHandler.Get()->dwCode, TLSErrorRecord::kCancelled);
    // Compared inside EXPECT_TRUE so that a difference does not print two binary files.
    EXPECT_TRUE(ReadFile(places) == before);

    owner.bGlobalAbort = false;
    // The same call succeeds once the flag is down, so nothing but the flag stopped the first one.
    EXPECT_TRUE(remove()) << ErrorText(&owner);
    EXPECT_THAT(FilesContaining("fetched.zip"), IsEmpty());
}

TEST_F(ShredderTracks, OnlyALockWhoseProcessIsGoneIsStale)
{
    const std::string host = TLSTools::GetOwnNam();
    // Chromium's lock is a symbolic link whose target reads host-process. The first mark names
    // this running test. The second names another host, whose processes cannot be looked up here,
    // and the third names no process at all; such locks have to be respected. The last names this
    // host with 99999999, which is above the 4194304 Linux allows, so no process can have it.
    const std::pair<std::string, bool> marks[] = {{Format("%s-%d", host, getpid()), false},
                                                  {"elsewhere-99999999", false},
                                                  {"garbage", false},
                                                  {host + "-99999999", true}};
    const fs::path cookies = WriteFile(chrome / "Cookies", "content"),
                   lock = Path(".config/google-chrome/SingletonLock");
    // The stale mark has to come last: it is the one that lets the cookies go, and the rounds
    // before it need the file to be there.
    for (const auto& [mark, stale] : marks) {
        // A link cannot be created over an existing name. Removing a link leaves its target alone,
        // and a missing one, as in the first round, is no error.
        fs::remove(lock);
        fs::create_symlink(mark, lock);
        EXPECT_EQ(Remove(TrackTarget::GoogleChrome, kTrackCookies), stale) << mark;
        EXPECT_EQ(Exists(cookies), !stale);
    }
}

TEST_F(ShredderTracks, EachChromiumBrowserLosesOnlyWhatIsChosen)
{
    // Opera's profile is its configuration folder itself, while the others keep theirs one level
    // further down, under names such as Default or Profile 2.
    const std::pair<TrackTarget, fs::path> browsers[] = {
        {TrackTarget::GoogleChrome, ".config/google-chrome/Profile 2"},
        {TrackTarget::Brave, ".config/BraveSoftware/Brave-Browser/Default"},
        {TrackTarget::MSEdge, ".config/microsoft-edge/Default"},
        {TrackTarget::Opera, ".config/opera"}};
    for (const auto& [target, profile] : browsers) {
        // Profiles of earlier rounds are still there, so this also shows that one browser is not
        // taken for another.
        EXPECT_FALSE(TLSBrowser::IsInstalled(target));
        // What must go ends in ".example", and what must stay does not. One search for that ending
        // thus covers both databases, and the rows that remain are then read one table at a time.
        Sql(profile / "History",
            "CREATE TABLE urls AS SELECT 'visited.example' AS url; CREATE TABLE downloads AS SELECT 'file'");
        Sql(profile / "Web Data", "CREATE TABLE autofill AS SELECT 'typed.example' AS value;"
                                  "CREATE TABLE autofill_profiles AS SELECT 'street.example' AS street_address;"
                                  "CREATE TABLE credit_cards AS SELECT 'holder.example' AS name_on_card;"
                                  "CREATE TABLE keywords AS SELECT 'engine'");
        WriteFile(profile / "Bookmarks", "{}");
        WriteFile(profile / "Login Data", "content");

        EXPECT_TRUE(Remove(target, kTrackHistory | kTrackFormData)) << ErrorText(&owner);
        EXPECT_THAT(FilesContaining(".example"), IsEmpty());
        EXPECT_THAT(Sql(profile / "History", "SELECT * FROM downloads"), ElementsAre("file"));
        EXPECT_THAT(Sql(profile / "Web Data", "SELECT * FROM keywords"), ElementsAre("engine"));
        EXPECT_TRUE(Exists(profile / "Bookmarks") && Exists(profile / "Login Data"));
    }
}

TEST_F(ShredderTracks, ChromiumLosesItsCookiesAndCacheWithTheDefaultOptions)
{
    // An ordinary package, a Snap and a Flatpak: the cache moves along with the configuration, so
    // each pair names both places. Installations of earlier rounds stay on the disk, so later runs
    // meet several of them.
    const std::pair<fs::path, fs::path> installations[] = {
        {".config/chromium/Default", ".cache/chromium/Default"},
        {"snap/chromium/common/chromium/Profile 1", "snap/chromium/common/.cache/chromium/Profile 1"},
        {".var/app/org.chromium.Chromium/config/chromium/Default",
         ".var/app/org.chromium.Chromium/cache/chromium/Default"}};
    for (const auto& [profile, cache] : installations) {
        Sql(profile / "Cookies", "CREATE TABLE cookies AS SELECT 'session.example' AS host_key");
        WriteFile(cache / "Cache/Cache_Data/data_0", "page.example");
        WriteFile(profile / "Bookmarks", "{}");
        Shred(
            {},
            [](User& me) {
                Do(me, "btnSubWipeInternet");
                EXPECT_THAT(me.Rows("tvProgress1"), Contains("Internet tracks (Chrome) OK!"));
            },
            kShredderTracks);
        EXPECT_FALSE(Exists(profile / "Cookies")) << profile;
        EXPECT_FALSE(Exists(cache / "Cache")) << cache;
        EXPECT_TRUE(Exists(profile / "Bookmarks")) << profile;
        EXPECT_THAT(FilesContaining(".example"), IsEmpty());
    }
}

// The folder behind both links really has a file called Cookies, so an engine that followed
// Network would find and wipe it. The result is false because what was asked for has not been
// done.
TEST_F(ShredderTracks, ALinkInAProfileIsNeitherFollowedNorCalledDone)
{
    const fs::path outside = WriteFile("outside/Cookies", "mine");
    fs::create_directories(Path(chrome));
    for (const char* name : {"Cache", "Network"})
        fs::create_directory_symlink(outside.parent_path(), Path(chrome / name));
    EXPECT_FALSE(Remove(TrackTarget::GoogleChrome, kTrackCache));
    EXPECT_FALSE(Remove(TrackTarget::GoogleChrome, kTrackCookies));
    EXPECT_EQ(ReadFile(outside), "mine");
}

using ShredderBackground = Shredder;

TEST_F(ShredderBackground, IntervalsAndDefaultsAreStored)
{
    // Joins the six stored values in this order, so one string shows the state of the whole page.
    const auto stored = [this] {
        std::vector<std::string> values;
        for (const char* name : {"WIPETEMP_DEF_TIME", "WIPERINTERNET_DEF_TIME", "WIPETRACKS_DEF_TIME",
                                 "WIPERBIN_DEF_TIME", "WIPEDRIVES_DEF_TIME", "WIPE_CLOSE_BROWSER"})
            values.push_back(Stored(Hive::User, kWipeDriveSection, name));
        return Join(values, " ");
    };
    // Written before the window opens. It comes back as the third value, which shows that opening
    // the page does not reset what it was not asked to change.
    Write(&owner, kBackgroundDesktop, 20);
    Shred(
        {},
        [](User& me) {
            me.Choose("cmbBackGroundTemp", "0 (OFF)");
            me.Screenshot("shredder-background");
        },
        kShredderBackground);
    // The script has no step for saving: the choice of 0 must have been stored by the time the
    // window is gone.
    EXPECT_EQ(stored(), "0 120 20 600 7 YES");
    Shred(
        {},
        [](User& me) {
            EXPECT_EQ(me.Text("cmbBackGroundTemp"), "0 (OFF)");
            Do(me, "toolStripWipeBackgroundDefault");
        },
        kShredderBackground);
    // The reset turns 0 and 20 into 240 and YES into NO. The other three already had their
    // defaults.
    EXPECT_EQ(stored(), "240 120 240 600 7 NO");
}

TEST_F(ShredderBackground, ASwitchedOffFunctionShowsItsIntervalAndKeepsIt)
{
    // The function is switched off in the configuration, not in the window, so its box is disabled
    // but still has to show the stored 60. The reset must pass it by, although the default would
    // be 240.
    owner.userConfig.bWipeTemp = false;
    Write(&owner, kBackgroundTemp, 60);
    Shred(
        {},
        [](User& me) {
            EXPECT_EQ(me.Text("cmbBackGroundTemp"), "60");
            EXPECT_FALSE(me.IsEnabled("cmbBackGroundTemp"));
            Do(me, "toolStripWipeBackgroundDefault");
            EXPECT_EQ(me.Text("cmbBackGroundTemp"), "60");
        },
        kShredderBackground);
    EXPECT_EQ(Stored(Hive::User, kWipeDriveSection, "WIPETEMP_DEF_TIME"), "60");
}

TEST_F(ShredderBackground, StartingNeedsTheServiceAndTheProgram)
{
    Clock::SetSpeed(10);
    // Two things are missing at first, and the tool tip names the service. In the second round the
    // service is there, so the reason has to change to the program.
    for (const auto& [machine, reason] : {std::pair{"", "control service"}, {"control_service = yes", "program"}}) {
        SetMachine(machine);
        Shred(
            {},
            [&](User& me) {
                EXPECT_FALSE(me.IsEnabled("toolStripWipeBackgroundStart"));
                EXPECT_THAT(me.ToolTip("toolStripWipeBackgroundStart"),
                            testing::AllOf(HasSubstr("Not available on this system"), HasSubstr(reason)));
                // The overview has buttons of its own for the same start, which must be disabled
                // for the same reason.
                GoTo(me, XLS_TXT_WIPE_OVERVIEW);
                EXPECT_FALSE(me.IsEnabled("btnPlayWipeBackground"));
                EXPECT_FALSE(me.IsEnabled("tbStartBackground"));
            },
            kShredderBackground);
    }

    // The machine of the second round is still set, so the service is present and the program was
    // the last thing missing.
    InstallBackgroundProgram(kWipeBackground);
    Shred(
        {},
        [](User& me) {
            Do(me, "btnPlayWipeBackground");
            me.AwaitText("tbStartBackground", "Stop");
            EXPECT_TRUE(me.IsEnabled("btnStopWipeBackground"));
        },
        kShredderOverview);
    EXPECT_THAT(AwaitArgumentsOf(kWipeBackground.FileName()), ElementsAre("/WIPEBACKGROUND"));
}

} // namespace
} // namespace tests
