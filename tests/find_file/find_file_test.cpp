/*
 * Drives the find window through a scripted user against real folders, loopback FTP servers and
 * sealed data drives. FindFile hands its settings to LSDoInputFindFile and itself as the callback
 * context; Show and Open run that call beside a script, and Note logs what the callbacks receive.
 * Scripts fill boxes and press buttons, then usually wait for the search to end before they read
 * rows. FindInDataDrive adds a small sealed drive and its key, so that the inherited helpers work
 * there unchanged.
 */
#include "find_file/criteria.h"
#include "platform/widget_thread.h"
#include "suite/drive_names.h"
#include "suite/machine.h"
#include "suite/scope.h"
#include "support/fixture.h"
#include "support/servers.h"

#include <sys/stat.h>

namespace tests {
namespace {

using Names = std::vector<std::string>;

TEST(NamePatterns, MatchAsTheUserMeansThem)
{
    using enum NamePattern::PlainWord;
    const struct {
        const char* patterns;
        NamePattern::PlainWord plainWord;
        const char* name;
        bool matches;
    } cases[] = {
        {"", Contains, "any", true},
        {"*.*", Contains, "no dot", true},
        {"port", Contains, "REPORT.txt", true},
        {"port", BeginsWith, "report.txt", false},
        {"über", BeginsWith, "ÜBERsicht", true},
        {"one; two", Contains, "a two b", true},
        {"one;two", Contains, "a one b", true},
        {"*.txt;two", Contains, "a two b", true},
        {"*.txt", Contains, "a.txt.bak", false},
        {"?.c", Contains, "ä.c", true},
        {"a[1].c", Contains, "a1.c", false},
        {"a\\*", Contains, "a\\b\nc", true},
    };
    // A pattern with a wildcard must cover the whole name even under Contains, so *.txt refuses
    // a.txt.bak, while a plain word follows plainWord. Brackets and the backslash stand for
    // themselves, and a star also spans a line break.
    for (const auto& [patterns, plainWord, name, matches] : cases)
        EXPECT_EQ(NamePattern(patterns, plainWord).Matches(name), matches) << patterns << " on " << name;
}

TEST(TextScanners, FindATextThatLiesAcrossPieces)
{
    TextScanner scanner("grün");
    // One byte at a time splits the two bytes of Ü over two calls, and \xff is not valid UTF-8.
    // The scanner must carry its state over: the N of the last piece completes the word, in
    // another case.
    for (const char byte : std::string_view("\xff es GRÜ"))
        EXPECT_FALSE(scanner.Feed({&byte, 1}));
    EXPECT_TRUE(scanner.Feed("Nt"));
}

class FindFile : public Fixture {
protected:
    bool Show(const Names& places, const Script& script)
    {
        // A null script is handed on as it is, for calls that should fail before a window opens.
        // Otherwise the added end waits for a running search first, because btnCancel would merely
        // stop it.
        return Open(
            places, !script ? script : [&](User& me) {
                script(me);
                AwaitIdle(me);
                me.Press("btnCancel");
            });
    }

    /// For a script that closes the window itself.
    bool Open(const Names& places, const Script& script)
    {
        std::vector<tag_TLSLngFil> folders;
        for (const std::string& place : places)
            CopyText(folders.emplace_back().szText, place);
        return Run(
            [&] {
                // Run must end before folders does, since the call gets a pointer into it. The
                // names Open and Delete here pick the static callbacks, and this comes back to
                // them as self.
                return LSDoInputFindFile(&owner, nullptr, folders.data(), folders.size(), displayName, key.c_str(),
                                         "../Team", method, 32, false, &abort, Open, Delete, this, false, nullptr);
            },
            script);
    }

    static void AwaitIdle(User& me)
    {
        me.With<QWidget>("btnSearch", [](QWidget&) {});
    }

    static Names Listed(User& me, int column = 0)
    {
        AwaitIdle(me);
        return me.Rows("lvFiles", column);
    }

    static Names Search(User& me, std::string_view names, std::string_view content = {})
    {
        // Both boxes are set each time, so leaving out content clears what an earlier search
        // typed. The text is converted in the capture, so the closure owns its own copy.
        for (const auto& [box, text] : {std::pair("edtFileName", names), {"edtContent", content}})
            me.With<QLineEdit>(box, [text = Qs(text)](QLineEdit& edit) { edit.setText(text); });
        me.Press("btnSearch");
        return Listed(me);
    }

    static void DeleteRow(User& me, std::string_view row)
    {
        me.Select("lvFiles", row);
        me.Key("lvFiles", Qt::Key_Delete);
        me.Answer("btnJa");
    }

    static bool Open(void* self, HWND, const char* path, bool, bool, void*)
    {
        return static_cast<FindFile*>(self)->Note("open", path);
    }

    static bool Delete(void* self, const char* path, bool, void*)
    {
        return static_cast<FindFile*>(self)->Note("delete", path);
    }

    bool Note(std::string_view verb, const fs::path& path)
    {
        // The call is logged before the wait, so a script can see it while callbacksHang still
        // holds the callback back. The result is read after the wait, so callbacksSucceed may
        // change until then.
        calls.push_back(Format("%s %s", verb, path.lexically_relative(home).native()));
        PumpUntil([this] { return !callbacksHang; });
        return callbacksSucceed;
    }

    const char* displayName = nullptr;
    std::string key;
    DWORD method = static_cast<DWORD>(Cipher::AesCbc);
    bool abort = true;
    std::atomic<bool> callbacksSucceed = true;
    std::atomic<bool> callbacksHang = false;
    Names calls;
};

TEST_F(FindFile, SearchesByNameAndContentWithoutHanging)
{
    // The N lies at offset 262,141, so "Nee" ends exactly at 256 KiB and "dle" follows behind it.
    // A reader that takes pieces of that size must join them to find the word.
    WriteFile("a/report.txt", std::string(256 * 1024 - 3, ' ') + "Needle");
    WriteFile("a/sub/old report.doc", "hay");
    WriteFile("b/notes", "a NEEDLE");
    // Opening a pipe for reading blocks while it has no writer, so a content search that did so
    // here would hang.
    mkfifo("a/pipe", 0600);
    fs::create_symlink("..", "a/sub/loop");
    EXPECT_TRUE(Show({Path("a/"), Path("b")}, [this](User& me) {
        EXPECT_THAT(me.Text("lblInfo"), HasSubstr("in 'a', 'b'"));
        EXPECT_THAT(Search(me, ""),
                    UnorderedElementsAre("report.txt", "old report.doc", "notes", "pipe", "sub", "loop"));
        me.Screenshot("find-file");
        EXPECT_THAT(Search(me, "REPORT"), UnorderedElementsAre("report.txt", "old report.doc"));
        EXPECT_THAT(Search(me, "", "needle"), ElementsAre("report.txt", "notes"));
        EXPECT_EQ(me.Text("lblObjects"), "2 objects");
        me.Activate("lvFiles", "notes");
        EXPECT_THAT(AwaitArgumentsOf("xdg-open"), ElementsAre(Path("b/notes")));
    }));
    EXPECT_FALSE(abort);
}

TEST_F(FindFile, DeletesExactlyWhatWasChosenAfterSorting)
{
    WriteFile("a/foo/inside", "1");
    WriteFile("a/foobar", std::string(900, 'x'));
    WriteFile("a/large", std::string(2000, 'x'));
    WriteFile("a/moved/secret", "22");
    WriteFile("outside/secret", "keep");
    Show({Path("a")}, [](User& me) {
        Search(me, "");
        // The files have 2000, 900, 2 and 1 bytes, so one click puts the largest first, with the
        // folders after the files. Deletion must follow the entry in the row, not its position
        // before the sort.
        me.ClickColumn("lvFiles", 2);
        EXPECT_THAT(Listed(me), ElementsAre("large", "foobar", "secret", "inside", "foo", "moved"));
        DeleteRow(me, "large");
        // The row of foo/inside must go with its folder, but foobar must stay although its path
        // begins with the same letters.
        DeleteRow(me, "foo");
        EXPECT_THAT(Listed(me), ElementsAre("foobar", "secret", "moved"));

        // Somebody puts a link in a folder's place after the search.
        fs::rename("a/moved", "elsewhere");
        // The target is relative to the folder a, so the old path a/moved/secret now leads to
        // outside/secret. Deleting through it would destroy a file that the search never found.
        fs::create_symlink("../outside", "a/moved");
        DeleteRow(me, "secret");
        EXPECT_THAT(me.Dismiss(), HasSubstr("Not all files"));
        EXPECT_THAT(Listed(me), Contains("secret"));
    });
    EXPECT_FALSE(Exists("a/large") || Exists("a/foo"));
    EXPECT_TRUE(Exists("a/foobar"));
    EXPECT_EQ(ReadFile("outside/secret"), "keep");
}

TEST_F(FindFile, SearchesAndDeletesOnAnFtpServer)
{
    WriteFile("served/pub/a 100%.txt", "a needle");
    WriteFile("served/pub/sub/b.txt", "hay");
    const LoopbackServer server = FtpServer(Path("served"), {.user = "anonymous"});
    Show({server.Address("ftp") + "/pub/"}, [&](User& me) {
        EXPECT_THAT(Search(me, "*.TXT", "needle"), ElementsAre("a 100%.txt"));
        me.Activate("lvFiles", "a 100%.txt");
        EXPECT_THAT(AwaitArgumentsOf("xdg-open"), ElementsAre(server.Address("ftp") + "/pub/a%20100%25.txt"));
        EXPECT_THAT(Search(me, ""), UnorderedElementsAre("a 100%.txt", "b.txt", "sub"));
        DeleteRow(me, "sub");
        me.AwaitText("lblObjects", "1 objects");
    });
    EXPECT_FALSE(Exists("served/pub/sub"));
    EXPECT_THAT(FilesContaining("a needle"), testing::SizeIs(1));
}

TEST_F(FindFile, ListsWhatItFindsWhileItStillSearches)
{
    WriteFile("served/a.txt", "");
    WriteFile("served/slow/b.txt", "");
    std::atomic<bool> held = true;
    const LoopbackServer server =
        FtpServer(Path("served"), {.beforeListing = [&](const fs::path& folder) {
                      while (held && folder.lexically_relative(Path("served")).native().starts_with("slow"))
                          std::this_thread::sleep_for(10ms);
                  }});
    Show({server.Address("ftp")}, [&](User& me) {
        // Runs even if an exception ends the script. Otherwise the server would go on waiting for
        // held to become false.
        const Finally release([&] { held = false; });
        me.Press("btnSearch");
        const auto end = std::chrono::steady_clock::now() + 10s;
        // Listed would wait for the end of the search, which cannot come while held is set, so the
        // rows are polled directly, for about ten seconds at most.
        while (me.Rows("lvFiles").empty() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(20ms);
        EXPECT_THAT(me.Rows("lvFiles"), ElementsAre("a.txt"));
        EXPECT_THAT(me.Text("btnCancel"), HasSubstr("Cancel"));
        held = false;
        EXPECT_THAT(Listed(me), ElementsAre("a.txt", "b.txt", "slow"));
    });
}

TEST_F(FindFile, SaysWhatCannotBeSearched)
{
    EXPECT_FALSE(Show({}, {}));
    WriteFile("there/file", "");
    Show({Path("missing"), Path("there")}, [](User& me) {
        me.Key("edtFileName", Qt::Key_Return);
        EXPECT_THAT(me.Dismiss(), HasSubstr("Search files and folders failed!"));
        EXPECT_THAT(Listed(me), ElementsAre("file"));
    });
}

TEST_F(FindFile, CancelStopsTheSearchAndTheCloseButtonsCloseTheWindowOnceItHasStopped)
{
    // Growing the empty file to 1 TiB writes no data on file systems with sparse files, yet
    // reading it takes so long that each way of stopping finds the search still running.
    fs::resize_file(WriteFile("a/endless", ""), 1ULL << 40);
    const struct {
        Script stop;
        bool closes;
    } ways[] = {
        {[](User& me) { me.Press("btnCancel"); }, false},
        {[](User& me) { me.Key(Qt::Key_Escape); }, false},
        {[](User& me) { me.CloseWindowWhen("GUIDlgFindFile", [] { return IsLockedNow("edtFileName"); }); }, true},
        {[](User& me) { me.Press("btnClose"); }, true},
    };
    for (const auto& [stop, closes] : ways) {
        abort = false;
        Open({Path("a")}, [&](User& me) {
            me.Enter("edtContent", "needle");
            me.Press("btnSearch");
            me.AwaitText("btnCancel", "Cancel");
            stop(me);
            if (!closes) {
                EXPECT_THAT(Listed(me), IsEmpty());
                me.Press("btnCancel");
            }
            // Nobody else closes windows before the script has ended: the window must go by itself.
            me.AwaitGone("GUIDlgFindFile");
        });
        EXPECT_TRUE(abort);
        EXPECT_FALSE(owner.bGlobalAbort);
        EXPECT_EQ(owner.hOwnerWnd, nullptr);
    }
}

TEST_F(FindFile, RestartsAsAdministratorWithItsFoldersAsTheyAre)
{
    SetMachine("administrator = no");
    InstallSuiteProgram(CallerProgram());
    tag_TLSLngFil folder{"/a \"b\" $c"};
    Run(
        [&] {
            return LSDoInputFindFile(&owner, nullptr, &folder, 1, nullptr, nullptr, nullptr, 0, 0, false, nullptr,
                                     nullptr, nullptr, nullptr, false, nullptr);
        },
        [](User& me) { me.Press("tbbtnRunAsAdmin"); });
    EXPECT_THAT(AwaitArgumentsOf(CallerProgram()), ElementsAre(folder.szText, "/FINDFILE"));
}

TEST_F(FindFile, ASearchLeavesARestartThatCannotWorkDisabled)
{
    SetMachine("administrator = no");
    WriteFile("a/file", "");
    Show({Path("a")}, [](User& me) {
        // Unlike the test above, this one installs no program to restart. A search locks controls
        // and unlocks them afterwards, and that must not enable this button.
        EXPECT_FALSE(me.IsEnabled("tbbtnRunAsAdmin"));
        EXPECT_THAT(Search(me, ""), ElementsAre("file"));
        EXPECT_FALSE(me.IsEnabled("tbbtnRunAsAdmin"));
    });
}

class FindInDataDrive : public FindFile {
protected:
    FindInDataDrive()
    {
        displayName = "/Data drives";
        key = ToHex(sessionKey.bytes.View());
        // The sealed document maps names on disk to plain ones and records a file's state and
        // user. The spellings differ between document and disk: the entry 00000001.IMG belongs to
        // 00000001.img, and in d1 the entry 00000002.img belongs to 00000002_IMG.
        WriteNames("drive/~LSINF01.DAT", {{"F", "00000001.IMG", TxtToINI("Budget.txt")},
                                          {"S", "00000001.IMG", kOpenTag},
                                          {"U", "00000001.IMG", "carol"},
                                          {"F", "d1", TxtToINI("Letters")}});
        WriteSealed("drive/00000001.img", "a needle");
        WriteNames("drive/d1/_LSINF01.DAT", {{"F", "00000002.img", TxtToINI("Old budget.txt")}});
        WriteSealed("drive/d1/00000002_IMG", "hay");
        // Neither document names this file, so it must stay out of the results although it
        // contains the search word.
        WriteFile("drive/stranger.txt", "needle");
    }

    void WriteSealed(const fs::path& path, std::string_view plain)
    {
        WriteFile(path, *Seal(&owner, sessionKey, plain));
    }

    void WriteNames(const fs::path& path, const std::vector<std::array<std::string, 3>>& values)
    {
        TXmlAPI document(&owner);
        document.New("zez");
        for (const auto& [prefix, name, value] : values)
            document.PPPS(Format("zez.%s%s", prefix, TxtToINI(name)), value);
        WriteSealed(path, document.ToText());
    }

    const SessionKey sessionKey = SessionKey::Random(Cipher::AesCbc);
};

TEST_F(FindInDataDrive, ShowsPlainNamesAndLeavesOpeningAndDeletingToTheCaller)
{
    Show({Path("drive")}, [this](User& me) {
        EXPECT_THAT(Search(me, "budget"), ElementsAre("Budget.txt"));
        EXPECT_THAT(Search(me, "", "NEEDLE"), ElementsAre("Budget.txt"));
        EXPECT_THAT(Search(me, ""), ElementsAre("Budget.txt", "Old budget.txt", "Letters"));
        EXPECT_THAT(Listed(me, 1), ElementsAre("../Team", "../Team/Letters", "../Team"));
        EXPECT_THAT(FilesContaining(TxtToINI("Budget.txt")), IsEmpty());
        me.Screenshot("find-file-drive");

        me.Activate("lvFiles", "Budget.txt");
        EXPECT_THAT(me.Answer("btnJa"), HasSubstr("\"carol\" has this file open"));
        me.AwaitThat("the call", [this] { return calls.size() == 1; });
        EXPECT_THAT(Listed(me, 5), ElementsAre(TLSTools::GetUsrNam(), kClosedTag, ""));
        DeleteRow(me, "Letters");
        // Two deletions are confirmed, but the log shows one call for them and Letters is still
        // listed at the end: the folder stays and the file goes.
        DeleteRow(me, "Old budget.txt");
        me.AwaitText("lblObjects", "2 objects");
        callbacksSucceed = false;
        DeleteRow(me, "Budget.txt");
        EXPECT_THAT(Listed(me), ElementsAre("Budget.txt", "Letters"));
    });
    EXPECT_THAT(calls,
                ElementsAre("open drive/00000001.img", "delete drive/d1/00000002_IMG", "delete drive/00000001.img"));
    EXPECT_TRUE(Exists("drive/d1/00000002_IMG"));
}

TEST_F(FindInDataDrive, WorksOnAnFtpServer)
{
    const fs::path file = "drive/d1/_LSINF01.DAT";
    const std::string sealed = ReadFile(file);
    // Just the backup is left on the server. The search must read the names from it and put it
    // back under the proper name, byte for byte.
    fs::rename(Path(file), Path(file) += ".bak");
    const LoopbackServer server = FtpServer(Path("drive"));
    Show({server.Address("ftp")}, [](User& me) {
        EXPECT_THAT(Search(me, "", "hay"), ElementsAre("Old budget.txt"));
        EXPECT_THAT(Listed(me, 1), ElementsAre("../Team/Letters"));
    });
    EXPECT_EQ(ReadFile(file), sealed);
}

TEST_F(FindInDataDrive, WorkThatIgnoresCancelLeadsToTheOfferToEndTheTask)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Clock::SetSpeed(100);
    const auto endTask = [](User& me, const char* answer) {
        me.Press("btnCancel");
        me.AwaitText("btnCancel", "End task");
        me.Press("btnCancel");
        me.Answer(answer);
    };
    EXPECT_EXIT(Show({Path("drive")},
                     [&](User& me) {
                         try {
                             Search(me, "old");
                             callbacksHang = true;
                             me.Activate("lvFiles", "Old budget.txt");
                             me.AwaitText("btnCancel", "Cancel");
                             endTask(me, "btnNein");
                             me.AwaitText("btnCancel", "Close");
                             // EXPECT_EXIT looks for this word, which is printed only if the first
                             // answer has left the process alive.
                             std::fputs("kept", stderr);
                             endTask(me, "btnJa");
                             // The condition is never true: the second answer should end the
                             // process with code 0 during the wait. If it does not, the user gives
                             // up and exit code 1 fails the test.
                             me.AwaitThat("the end", [] { return false; });
                         } catch (const User::GaveUp&) {
                             std::_Exit(1);
                         }
                     }),
                testing::ExitedWithCode(0), "kept");
}

TEST_F(FindInDataDrive, TheBackupReplacesOnlyAMissingOrEmptyInformationFile)
{
    const fs::path file = "drive/~LSINF01.DAT";
    const std::string sealed = ReadFile(file);
    fs::rename(file, "drive/~LSINF01.DAT.bak");
    Show({Path("drive")}, [&](User& me) {
        for (int round = 0; round < 2; ++round) {
            EXPECT_THAT(Search(me, "budget"), ElementsAre("Budget.txt"));
            EXPECT_EQ(ReadFile(file), sealed);
            // The first round finds the file missing and the second finds it empty; each search
            // must restore it from the backup. The large file further down is neither, so it must
            // keep its size although the names still appear.
            fs::resize_file(file, 0);
        }
        // Too large to be read: permissions would not stop a test that runs as root.
        fs::resize_file(file, 65 << 20);
        EXPECT_THAT(Search(me, "budget"), ElementsAre("Budget.txt"));
        EXPECT_EQ(fs::file_size(file), 65 << 20);
    });
}

TEST_F(FindInDataDrive, AWrongKeyIsToldOnceAndLeavesInternalNames)
{
    key = ToHex(RandomBytes(32).View());
    Show({Path("drive")}, [](User& me) {
        me.Press("btnSearch");
        // Two documents cannot be opened with this key, the one in drive and the one in d1, but
        // just one message is dismissed before the rows are read.
        EXPECT_THAT(me.Dismiss(), HasSubstr("Data drives (../Team)"));
        EXPECT_THAT(Listed(me), ElementsAre("00000001.img", "00000002_IMG", "d1"));
    });
    // With method 0 the key cannot be used, and the call must fail without needing a script.
    method = 0;
    EXPECT_FALSE(Show({Path("drive")}, {}));
}

} // namespace
} // namespace tests
