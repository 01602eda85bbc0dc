/*
 * Checks that the wait overlay keeps moving and closes on time while the application that called
 * it is blocked. Two dumps of its window, taken 600 ms apart, must differ.
 */
#include "support/desktop.h"

namespace tests {
namespace {

using WaitOverlay = Desktop;

TEST_F(WaitOverlay, TurnsAndGoesOnTimeWhileItsCallersOwnApplicationIsBlocked)
{
    Start({"qt_caller", "9"});
    std::string window;
    AwaitThat("the overlay", [&] {
        const auto found = Split(Xdotool({"search", "--onlyvisible", "--name", "^Saving the settings$"}), '\n');
        window = found.empty() ? "" : found.front();
        return ParseNumber(window).has_value();
    });
    const Milliseconds shown = Clock::Now();

    std::this_thread::sleep_for(300ms); // Until it has been drawn, in any case.
    const std::string before = RunProgram({"xwd", "-silent", "-id", window}).output;
    std::this_thread::sleep_for(600ms);
    const std::string after = RunProgram({"xwd", "-silent", "-id", window}).output;
    // A failed dump would be short, and comparing two of those would prove nothing.
    ASSERT_GT(before.size(), 10'000u) << before;
    EXPECT_NE(before, after) << "The ring stands still.";

    AwaitWindowGone(window);
    EXPECT_LT(Clock::Now() - shown, 6s);
    // Must be asked before Finish, which collects the output of the whole run.
    EXPECT_FALSE(HasEnded()) << "It went only when its caller woke up.";
    EXPECT_THAT(Finish().output, HasSubstr("asked\nready 1\n"));
}

} // namespace
} // namespace tests
