/*
 * Covers the dialogs that return a choice: the list, import or create, open or save, and the file
 * and folder pickers. Results come back through caller-owned buffers and flags, so the cases
 * preset or clear these before a Run and compare them afterwards. A Run without a script stands
 * for a dialog that must finish by itself or not appear at all. The recurring rule is that a
 * cancel, a timeout and a value too long for its buffer stay distinguishable.
 */
#include "suite/clock.h"
#include "support/fixture.h"

#include <QFileDialog>

namespace tests {
namespace {

class ListDialog : public Fixture {
protected:
    auto Dialog(const char* pDefault = nullptr)
    {
        // Hands out pointers to the fixture's members, so a test may change timeOut, record or
        // entries up to the moment Run calls this.
        return [=, this] {
            return LSDoInputDlgListView(&owner, nullptr, entries.data(), entries.size(), selected, &abort, &timeOut,
                                        pDefault, "Which reader is to be used?", &cancel, &record, nullptr, nullptr,
                                        nullptr);
        };
    }

    std::vector<tag_TLSLngFil> entries{{"A"}, {"B"}, {"C"}};
    // Receives the chosen text; cleared between runs so that an old answer cannot pass for a new
    // one.
    char selected[kPathSize] = {};
    DWORD timeOut = 0;
    bool abort = false, cancel = false;
    TLSErrorInf record;
};

TEST_F(ListDialog, LeftAloneItPicksTheDefault)
{
    // Speeds up the clock so that the timeout of 2 passes quickly. Without a script, only the
    // timeout can close the dialog.
    Clock::SetSpeed(50);
    timeOut = 2;
    EXPECT_TRUE(Run(Dialog("b")));
    // The default "b" is matched without regard to case, and the entry's own spelling is returned.
    EXPECT_STREQ(selected, "B");
    EXPECT_FALSE(abort);
}

TEST_F(ListDialog, TheChoiceIsProposedAgainAndFinallyNotAskedFor)
{
    record = {.szSection = "CARDS", .szValueName = "READER"};
    timeOut = 500;
    Run(Dialog(), [](User& me) {
        me.Screenshot("list");
        me.Select("lvInfo", "C");
        // After a selection no countdown is on view, although timeOut is 500.
        EXPECT_FALSE(me.IsVisible("lblTimer"));
        me.Press("btnOk");
    });
    // The first script selects nothing, so "C" must already be proposed when it unticks the box
    // and confirms. The second is empty: the remembered choice has to come back without a dialog.
    for (const Script& script : {Script([](User& me) {
                                     me.Tick("chkbShowNext", false);
                                     me.Press("btnOk");
                                 }),
                                 Script()}) {
        selected[0] = 0;
        EXPECT_TRUE(Run(Dialog(), script));
        EXPECT_STREQ(selected, "C");
    }

    // A remembered choice that the buffer cannot hold, as from an edited registry, is not handed out in part.
    TKorvexReg::ZEZSetRegVal(&owner, Hive::User, "CARDS", "READER_DEFLVANSRSP", std::string(600, 'r'));
    selected[0] = 0;
    // Still returns true, so a caller has to look at the buffer to learn that nothing was chosen.
    EXPECT_TRUE(Run(Dialog()));
    EXPECT_STREQ(selected, "");
    EXPECT_STREQ(record.szAnswer, "");
}

TEST_F(ListDialog, ACancelOrAnEntryThatDoesNotFitAborts)
{
    // Fills the whole array and leaves no terminating zero, so the entry cannot be treated as an
    // ordinary C string.
    std::ranges::fill(entries[0].szText, 'x');
    Clock::SetSpeed(50);
    // Three ways to the same end: confirming the oversized first entry, pressing cancel, and
    // raising the caller's cancel flag while the dialog is open. atomic_ref makes that write
    // atomic although the flag is a plain bool.
    const Script ways[] = {[](User& me) { me.Press("btnOk"); }, [](User& me) { me.Press("btnCancel"); },
                           [&](User&) { std::atomic_ref(cancel).store(true); }};
    for (const Script& way : ways) {
        abort = false;
        EXPECT_TRUE(Run(Dialog(), way));
        EXPECT_TRUE(abort);
        EXPECT_STREQ(selected, "");
    }
}

TEST_F(ListDialog, ActivatingAFileOpensItsFolderAndAnythingElseChooses)
{
    const fs::path file = WriteFile("keys/blue.imk", "");
    // The entry now names an existing file. Activating it opens the folder and leaves the dialog
    // up, or the second activation would find no list.
    CopyText(entries[0].szText, file.native());
    Run(Dialog(), [&](User& me) {
        me.Activate("lvInfo", file.native());
        me.Activate("lvInfo", "B");
    });
    EXPECT_STREQ(selected, "B");
    EXPECT_THAT(AwaitArgumentsOf("xdg-open"), ElementsAre(Path("keys")));
}

using FileChoice = Fixture;

TEST_F(FileChoice, ImportOrCreate)
{
    const auto dialog = [this](DWORD option, const char* importText = "Import an existing safe") {
        return [=, this] { return LSDoInputImportSave(&owner, nullptr, option, importText, "Create a new safe"); };
    };
    // The option decides what is preselected: confirming untouched gives ImportFile for 0 and
    // CreateFile for 2.
    EXPECT_EQ(Run(dialog(0), [](User& me) { me.Screenshot("import"), me.Key(Qt::Key_Return); }),
              tag_TLSEvent::ImportFile);
    EXPECT_EQ(Run(dialog(2), [](User& me) { me.Press("btnForward"); }), tag_TLSEvent::CreateFile);
    EXPECT_EQ(Run(dialog(2), [](User& me) { me.Press("btnCancel"); }), tag_TLSEvent::Cancel);
    // An empty text ends in Cancel without a dialog, just as a user's cancel does; only the
    // recorded error code tells them apart.
    EXPECT_EQ(Run(dialog(2, "")), tag_TLSEvent::Cancel);
    EXPECT_EQ(owner.errHandler.Get()->dwCode, 1000);
}

TEST_F(FileChoice, OpenOrSaveStaysOpenWhenThePickerIsCancelled)
{
    char target[kPathSize] = {};
    // Both start as true, so finding them false after the first run proves that the dialog wrote
    // them.
    bool save = true, abort = true;
    const auto dialog = [&] { return LSDoInputOpenOrSave(&owner, nullptr, "/mail/report.pdf", target, &save, &abort); };
    Run(dialog, [](User& me) { me.Screenshot("open-or-save"), me.Press("btnOpen"); });
    EXPECT_FALSE(save || abort);
    Run(dialog, [](User& me) { me.Key(Qt::Key_Escape); });
    EXPECT_TRUE(!save && abort);
    Run(dialog, [](User& me) {
        me.Press("btnSave");
        EXPECT_EQ(me.Text("fileNameEdit"), "report.pdf");
        // Closes only the picker. The second press of btnSave works because the dialog beneath is
        // still there.
        me.CloseWindow();
        me.Press("btnSave");
        me.Pick("kept.pdf");
    });
    EXPECT_TRUE(save && !abort);
    EXPECT_EQ(target, Path("kept.pdf"));
}

class Pickers : public Fixture {
protected:
    // Goes in as the starting path and comes out as the chosen one.
    char name[kPathSize] = {};
    bool abort = false;
};

TEST_F(Pickers, TheFolderPickerStartsBesideAFile)
{
    // Starts from a file, so the picker has to open in folder "a" for the bare name "b" to be
    // found.
    CopyText(name, WriteFile("a/file.txt", "").native());
    fs::create_directory(Path("a/b"));
    const auto picker = [&] { return LSAskSelectDir(&owner, name, &abort, nullptr); };
    EXPECT_TRUE(Run(picker, [](User& me) { me.Pick("b"); }));
    EXPECT_FALSE(Run(picker, [](User& me) { me.CloseWindow(); }));
    EXPECT_TRUE(abort);
    // The closed picker left the earlier choice in place, and a cancel is not reported as an
    // error.
    EXPECT_EQ(name, Path("a/b"));
    EXPECT_EQ(ErrorText(&owner), "");
}

TEST_F(Pickers, ChosenFilesAreAddedAndALinkStaysALink)
{
    WriteFile("Makefile", "");
    fs::create_symlink(WriteFile("precious.txt", ""), Path("link"));
    TLSStringList files{"before"};
    // Several names are typed in Qt's own form, each in quotes. They are appended behind "before",
    // and the link is returned under its own path instead of its target's.
    EXPECT_TRUE(Run([&] { return LSAskSelectFiles(&owner, nullptr, &files, true, &abort, nullptr); },
                    [](User& me) { me.Pick(R"("Makefile" "link")"); }));
    EXPECT_THAT(files, ElementsAre("before", Path("Makefile"), Path("link")));
}

/// The names that a picker lists in its folder.
std::vector<std::string> Listed(User& me)
{
    std::vector<std::string> names;
    // The cast relies on this edit belonging to Qt's own QFileDialog, whose inner widgets carry
    // these object names.
    me.With<QWidget>("fileNameEdit", [&](QWidget& edit) {
        auto* picker = static_cast<QFileDialog*>(edit.window());
        const auto* view = picker->findChild<QAbstractItemView*>("listView");
        // Rows are counted below the view's root index, since the model is a tree and its top
        // level is not the folder on show.
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            names.push_back(Utf8(view->model()->index(row, 0, view->rootIndex()).data().toString()));
    });
    return names;
}

TEST_F(Pickers, SavingMakesTheFolderAndAddsTheExtension)
{
    // Neither folder exists yet. The extension is passed with its dot here and without it in the
    // next test; both forms must work.
    CopyText(name, Path("new/folder/list.txt").native());
    EXPECT_TRUE(Run([&] { return LSDoFileSaveAs(&owner, nullptr, name, ".txt", &abort); },
                    [](User& me) {
                        EXPECT_THAT(me.Text("fileTypeCombo"), HasSubstr("TXT - FILES (*.txt *.TXT)"));
                        me.Pick("other");
                    }));
    EXPECT_EQ(name, Path("new/folder/other.txt"));
}

TEST_F(Pickers, TheExtensionIsMatchedWhateverItsCase)
{
    for (const char* file : {"a.txt", "B.TXT", "c.Txt", "d.txt.gz", "e.pdf"})
        WriteFile(Format("notes/%s", file), "");
    CopyText(name, Path("notes/new.txt").native());
    Run([&] { return LSDoFileSaveAs(&owner, nullptr, name, "txt", &abort); },
        [](User& me) {
            std::vector<std::string> listed;
            // Gives up after 200 waits of 10 ms, about two seconds, so a list that stays empty
            // fails the expectation instead of hanging.
            for (int attempt = 0; attempt < 200 && listed.empty(); ++attempt) // The folder is read in the background.
                if ((listed = Listed(me)).empty())
                    std::this_thread::sleep_for(10ms);
            EXPECT_THAT(listed, testing::UnorderedElementsAre("a.txt", "B.TXT", "c.Txt"));
            me.CloseWindow();
        });
}

TEST_F(Pickers, APathThatDoesNotFitIsRefusedNotCut)
{
    // Each part is 250 characters, short enough for a usual file name, but together they exceed
    // what the name buffer holds.
    const fs::path deep = Path(std::string(250, 'a')) / std::string(250, 'b');
    fs::create_directories(deep);
    EXPECT_FALSE(Run([&] { return LSDoAskFileSaveAs(&owner, nullptr, name, nullptr, &abort); },
                     [&](User& me) {
                         me.Pick(deep / "archive.zip");
                         EXPECT_THAT(me.Dismiss(), HasSubstr("too long"));
                     }));
    EXPECT_STREQ(name, "");
    // The refusal is an error with a message, not a cancel, so the flag stays false.
    EXPECT_FALSE(abort);
}

} // namespace
} // namespace tests
