/*
 * Tests drags out of the program and drops into a list without a real desktop. Source overrides
 * the virtual calls that a drag makes, so ExecuteFile and ExecuteText meet a scripted target:
 * DoDragDrop keeps the dragged data, asks for it during the move, then sets released and may ask
 * again. Drop works the other way and sends hand-made Qt events to the list's viewport. The
 * prepared list shows which files were fetched, and in what order.
 */
#include "drag_and_drop/drag_source.h"
#include "platform/widget_thread.h"
#include "support/fixture.h"

#include <QDropEvent>

namespace tests {
namespace {

/// A source whose desktop is played by the test.
struct Source : TLSDragSrc {
    using TLSDragSrc::TLSDragSrc;

    bool PrepareFile(const PLSDragItem& item, DWORD, DWORD) override
    {
        prepared.push_back(item.originalFileName);
        return item.originalFileName != "/safe/damaged";
    }

    bool AskExisitingFile(std::string_view) override { return replace; }
    bool GetDragReady() const override { return released; }

    Qt::DropAction DoDragDrop(std::unique_ptr<QMimeData> dragged, Qt::DropActions) override
    {
        // The data must be kept before Offered is called, which reads it. The first request comes
        // while released is still false, so it must yield nothing and prepare nothing; the second
        // comes after the release and may prepare.
        data = std::move(dragged);
        whileMoving = Offered();
        EXPECT_THAT(prepared, IsEmpty());
        released = outcome != Qt::IgnoreAction;
        if (targetAsksAtOnce)
            Offered();
        return outcome;
    }

    TLSStringList Offered() const { return FromUriList(data->data(kUriList).toStdString()); }

    bool replace = true, released = false, targetAsksAtOnce = true;
    Qt::DropAction outcome = Qt::MoveAction;
    std::unique_ptr<QMimeData> data;
    TLSStringList prepared, whileMoving;
};

class DragAndDrop : public Fixture {
protected:
    /// Whether the list took the drop.
    bool Drop(const std::string& uriList)
    {
        QMimeData data;
        data.setData(kUriList, QByteArray::fromStdString(uriList));
        QDragEnterEvent enter({1, 1}, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::ShiftModifier);
        QDropEvent drop({1, 1}, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(list.viewport(), &enter);
        QCoreApplication::sendEvent(list.viewport(), &drop);
        // With Shift held and both actions possible, Qt proposes a move, so a copy here shows that
        // the target chose it itself.
        return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
    }

    ListView list{"lvFiles", "Files"};
};

TEST_F(DragAndDrop, FilesArePreparedOnceAndOnlyWhenDropped)
{
    for (const bool replace : {true, false}) {
        Source source(&owner, &list);
        // With true the target asks within the drag and again through Offered below; with false
        // its first request after the release comes when ClearFiles has already run.
        source.replace = source.targetAsksAtOnce = replace;
        source.AddFile("/tmp/a b", "/safe/first");
        source.AddFile("/tmp/A B", "/safe/other");
        source.AddFile("/tmp/a b", "/safe/second");
        EXPECT_EQ(source.ExecuteFile(), TLSDragResult::Dropped);
        source.ClearFiles();

        EXPECT_THAT(source.whileMoving, IsEmpty());
        EXPECT_THAT(source.Offered(), ElementsAre("/tmp/a b", "/tmp/A B"));
        // Two entries share the target "/tmp/a b". Replacing prepares each of the three sources
        // once; declining leaves out /safe/first. "/tmp/A B" differs in case and counts as another
        // target.
        EXPECT_EQ(Join(source.prepared, " "),
                  replace ? "/safe/first /safe/other /safe/second" : "/safe/other /safe/second");
    }
}

TEST_F(DragAndDrop, ACancelPreparesNothingAndAFailureStopsTheRest)
{
    Source source(&owner, &list);
    EXPECT_EQ(source.ExecuteFile(), TLSDragResult::Nothing);
    source.AddFile("/tmp/a", "/safe/damaged");
    source.AddFile("/tmp/b", "/safe/whole");
    source.outcome = Qt::IgnoreAction;
    EXPECT_EQ(source.ExecuteFile(), TLSDragResult::NotDropped);
    EXPECT_THAT(source.Offered(), IsEmpty());

    source.outcome = Qt::CopyAction;
    // The target accepts, but the first file cannot be prepared, so the drag counts as not dropped
    // and /safe/whole is never tried.
    EXPECT_EQ(source.ExecuteFile(), TLSDragResult::NotDropped);
    EXPECT_THAT(source.prepared, ElementsAre("/safe/damaged"));
}

TEST_F(DragAndDrop, TextIsOfferedAsPlainText)
{
    Source source(&owner, &list);
    EXPECT_EQ(source.ExecuteText(""), TLSDragResult::Nothing);
    EXPECT_EQ(source.ExecuteText("pä$$"), TLSDragResult::Dropped);
    EXPECT_EQ(source.data->data("text/plain"), "pä$$");
}

TEST_F(DragAndDrop, ADropYieldsTheLocalPathsThatExistAndFit)
{
    const fs::path odd = WriteFile("50% \xff\n#.txt", "");
    const fs::path tooLong = WriteFile(Path(std::string(250, 'a')) / std::string(250, 'b') / "c", "");
    std::optional<TLSStringList> dropped;
    AcceptDroppedFiles(&owner, &list, [&](const TLSStringList& paths) { dropped = paths; });

    // After formatting, %%00x is %00x, an encoded NUL inside a path. The three entries, another
    // host, the NUL and a web address, must yield no path.
    const std::string foreign =
        Format("file://elsewhere%s\r\nfile://%s%%00x\r\nhttps://example.org/\r\n", home.native(), home.native());
    Run(
        [&] {
            ASSERT_TRUE(Drop(ToUriList({odd, Path("gone"), tooLong, home}) + foreign));
            PumpUntil([&] { return dropped.has_value(); });
        },
        [](User& me) { EXPECT_THAT(me.Dismiss(), HasSubstr("too long")); });
    EXPECT_THAT(dropped, testing::Optional(ElementsAre(odd, home)));

    list.setAcceptDrops(false);
    EXPECT_FALSE(Drop(ToUriList({home})));
}

TEST_F(DragAndDrop, ADropHandleTakesNoDropsOnceItsSourceHasGone)
{
    {
        Source source(&owner, &list);
        source.SetDropHandle(&list);
        EXPECT_TRUE(Drop(ToUriList({home})));
    }
    // The list outlives the source, so its drop handling must end with the source.
    EXPECT_FALSE(Drop(ToUriList({home})));
}

} // namespace
} // namespace tests
