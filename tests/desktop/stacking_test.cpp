/*
 * Checks where the window manager puts the program's windows: pickers must lie wholly on the
 * screen at double scale, and a question must stay above the window that asked it. Tests start the
 * program, find its windows by title and compare frames or stacking positions.
 */
#include "support/desktop.h"

namespace tests {
namespace {

/// How the window manager stacks the windows of one program, and where it puts them.
class Stacking : public Desktop {
protected:
    bool IsAbove(const std::string& upper, const std::string& lower)
    {
        const std::vector<std::string> windows = StackingOrder();
        const auto position = [&](const std::string& window) { return std::ranges::find(windows, window); };
        // The list runs from bottom to top: with {a, b}, b is above a because 0 < 1. A missing
        // window has the end position, so the answer is false if either is absent.
        return position(lower) < position(upper) && position(upper) != windows.end();
    }

    /// The frame of `window` once the window manager has framed it and the program has had its turn to move it.
    QRect SettledFrame(const std::string& window)
    {
        AwaitThat("the frame", [&] { return !Frame(window).isEmpty(); });
        std::this_thread::sleep_for(500ms);
        return Frame(window);
    }
};

TEST_F(Stacking, EveryPickerFitsTheScreenAtDoubleScale)
{
    struct Picker {
        Arguments command;
        const char* title;
    };
    const QRect screen(0, 0, 1280, 720);
    for (const auto& [command, title] :
         {Picker{{"pick-folder"}, "Choose a folder"}, Picker{{"pick-files"}, "Choose files"},
          Picker{{"pick-target", Path("deep/er/notes.txt").native()}, "Save as"}}) {
        SCOPED_TRACE(title);
        // The scale is passed as an environment setting in front of the program's name.
        Arguments scaled{"QT_SCALE_FACTOR=2", "qexp"};
        scaled.insert(scaled.end(), command.begin(), command.end());
        Start(scaled);
        const QRect frame = SettledFrame(AwaitWindow(title));
        EXPECT_TRUE(screen.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        Keys("Escape");
        // Escape cancels the picker, which the program reports with exit code 1.
        EXPECT_EQ(Finish().code, 1);
    }
}

TEST_F(Stacking, TheReaderQuestionStandsAboveTheLogonWindowAndTakesTheMouse)
{
    for (const char* reader : {"Reader 1", "Reader 2"})
        ASSERT_EQ(RunProgram({"qexp", "new-token", reader}).code, 0);
    Start({"QT_SCALE_FACTOR=2", "qexp", "logon"});
    const std::string question = AwaitWindow("QEXP Security Suite");
    const std::string logon = Split(Xdotool({"search", "--onlyvisible", "--name", "^Logon"}), '\n').at(0);
    EXPECT_TRUE(IsKeptOnTop(logon));
    EXPECT_EQ(TransientFor(question), logon);
    EXPECT_TRUE(IsAbove(question, logon));

    Xdotool({"mousemove", "--window", question, "100", "300", "click", "1"});
    // Gives the window manager time to restack after the click; an immediate look could pass too
    // early.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(IsAbove(question, logon)) << "A click leaves it in front.";
    EXPECT_EQ(Xdotool({"getwindowfocus"}), question);
    Keys("Return");
    AwaitWindowGone(question);
}

} // namespace
} // namespace tests
