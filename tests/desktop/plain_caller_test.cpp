#include "support/desktop.h"

namespace tests {
namespace {

using PlainCaller = Desktop;

TEST_F(PlainCaller, GetsLogonDataTwiceInARow)
{
    InstallProgram("florence"); // An on-screen keyboard, whose button is then a stop of the tab order.
    Start({"plain_caller"});
    for (const char* typed : {"alice\tsecret\t\t\tOFFICE\tblue", "bob\tother\t\t\tHOME\tred"}) {
        const std::string window = AwaitWindow("Logon");
        Type(typed);
        Keys("Return");
        AwaitWindowGone(window);
    }
    const auto [code, output] = Finish();
    EXPECT_EQ(output, "alice|secret|OFFICE|blue\nbob|other|HOME|red\n");
    EXPECT_EQ(code, 0);
}

TEST_F(PlainCaller, ItsProgressWindowAnswersWhileItsOwnThreadIsBlocked)
{
    Start({"plain_caller", "progress"});
    AwaitWindow("Encrypting");
    Keys("alt+c");
    EXPECT_EQ(Finish().output, "cancelled\n");
}

} // namespace
} // namespace tests
