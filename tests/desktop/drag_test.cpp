#include "support/desktop.h"

namespace tests {
namespace {

TEST_F(Desktop, ASearchResultIsDraggedIntoAnotherProgram)
{
    for (int number = 10; number < 60; ++number) // Enough for a row to lie in the middle of the screen.
        WriteFile(Format("folder/file %d", number), "");
    Start({"drop_target"});
    AwaitWindow("Drop target");
    QProcess search;
    search.start("env", {"QT_QPA_PLATFORM=xcb", "qexp", "find", Qs(Path("folder").native())});
    const std::string window = AwaitWindow("Search results");
    Keys("Return");

    // Again and again: the rows may not be there yet, and a busy program may miss a quick drag.
    AwaitThat("the drop", [&] {
        Xdotool({"windowactivate", window, "mousemove", "640", "400", "mousedown", "1"});
        for (const char* x : {"600", "400", "40", "30"})
            Xdotool({"mousemove", x, "400", "sleep", "0.1"});
        Xdotool({"mouseup", "1", "sleep", "0.3"});
        return HasEnded();
    });
    EXPECT_THAT(Finish().output, testing::ContainsRegex("file:///.*/folder/file%20[0-9][0-9]\r\n"));
    search.kill();
    search.waitForFinished();
}

} // namespace
} // namespace tests
