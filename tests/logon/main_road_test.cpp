#include "logon_fixture.h"
#include "support/desktop.h"

namespace tests {
namespace {

/// A token, an account for it, and a logon with it: qexp on a real X server, with the keyboard alone.
class LogonRoad : public Desktop {
protected:
    /// A visible window whose title matches, other than `former`, brought to the front: a dialog may open behind the
    /// logon window, which stays on top.
    std::string AwaitNext(std::string_view title, const std::string& former = {})
    {
        std::string window;
        AwaitThat(Format("the next window \"%s\"", title), [&] {
            window.clear();
            for (const std::string& found :
                 Split(Xdotool({"search", "--onlyvisible", "--name", std::string(title)}), '\n'))
                if (found != former && ParseNumber(found))
                    window = found;
            return !window.empty() && RunProgram({"xdotool", "windowactivate", "--sync", window}).code == 0;
        });
        return window;
    }

    /// Presses keys until the window has gone: a window that is still busy does not take them.
    void KeysUntilGone(const std::string& window, std::string_view keys)
    {
        AwaitThat("a window to close", [&, round = 0]() mutable {
            if (RunProgram({"xdotool", "getwindowname", window}).code != 0)
                return true;
            if (round++ % 25 == 0)
                Keys(keys);
            return false;
        });
    }
};

TEST_F(LogonRoad, CreatesAnAccountForANewTokenAndLogsOnWithIt)
{
    ASSERT_EQ(RunProgram({"qexp", "new-token"}).code, 0);

    Start({"qexp", "logon", "--create"});
    const std::string data = AwaitNext("^Logon$"); // The logon data, before the window that it is for.
    Type("alice");
    Keys("Tab");
    Type(kPassword);
    Keys("alt+a alt+o"); // The user is created with the account.
    const std::string created = AwaitNext("QEXP Security Suite", data);
    KeysUntilGone(created, "Return");
    // The question bears the logon window's title, and either goes with the answer.
    KeysUntilGone(AwaitWindow("Logon ("), "alt+n"); // No PIN.
    EXPECT_EQ(Finish().code, 0);
    EXPECT_EQ(TKeyMgmt::LogonGetKeyFiles(&owner).size(), 1);
    EXPECT_THAT(FilesContaining(kPassword), IsEmpty());

    Start({"qexp", "logon"});
    KeysUntilGone(AwaitNext("Suite: Logon"), "Return");
    EXPECT_EQ(Finish().code, 0);
    EXPECT_EQ(Stored(Hive::User, "CREDENTIALS", "DefaultUserName"), "alice");
    EXPECT_EQ(Stored(Hive::User, "CREDENTIALS", "DefaultPassword"), kPassword);
}

} // namespace
} // namespace tests
