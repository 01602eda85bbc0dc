/*
 * Drives the real program through its main tasks with key presses: shredding, clearing cookies,
 * encrypting and keeping passwords. The helpers wait for a window or an effect before they go on,
 * since keys go to whatever has the focus. Tests then look at the files left behind, the exit code
 * or the clipboard. A safe made in one run is opened again in a second to show that its contents
 * were stored.
 */
#include "suite/settings/encryption.h"
#include "suite/settings/safe.h"
#include "support/desktop.h"

#include <fstream>

namespace tests {
namespace {

constexpr char kPassword[] = "tq8vmz4 kwx7rj";

/// qexp from its start to its end, with the keyboard alone.
class MainRoad : public Desktop {
protected:
    /// Presses keys until they have had their effect: a window that is still busy does not take them.
    void KeysUntil(std::string_view keys, std::string_view what, const std::function<bool()>& done)
    {
        // The effect is checked before any key is sent, so nothing is pressed once it has come.
        // Keys go out at polls 0, 25, 50 and so on, which leaves a slow window time to react
        // before they are repeated.
        AwaitThat(what, [&, round = 0]() mutable {
            if (done())
                return true;
            if (round++ % 25 == 0)
                Keys(keys);
            return false;
        });
    }

    bool InFront(std::string_view title) { return Xdotool({"getwindowfocus", "getwindowname"}).starts_with(title); }

    // A new password needs `times` 2, for the entry and its repetition; an existing one needs 1.
    void EnterPassword(std::string_view title, int times)
    {
        const std::string window = AwaitWindow(title);
        for (int time = 0; time < times; ++time) {
            Type(kPassword);
            Keys("Return");
        }
        AwaitWindowGone(window);
    }

    // Returns once the password window has gone, while the program may still be working; callers
    // wait for its end or its result themselves.
    void Execute(const Arguments& command, std::string_view passwordTitle, int times)
    {
        Start(command);
        AwaitWindow("Encryption assistant");
        KeysUntil("alt+x", passwordTitle, [&] { return InFront(passwordTitle); });
        EnterPassword(passwordTitle, times);
    }

    void AwaitOpenSafe()
    {
        // The locked title begins with the same words, so the prefix alone would also accept a
        // locked safe.
        AwaitThat("the open safe", [&] { return InFront("Password safe") && !InFront("Password safe [LOCKED]"); });
    }

    /// What the button beside the entry's password copies.
    std::string CopiedPassword()
    {
        // The clipboard may still hold older text when it is read, so callers compare and try
        // again inside AwaitThat.
        Keys("alt+p Tab Tab space");
        return RunProgram({"xclip", "-out", "-selection", "clipboard"}).output;
    }

    void CloseAndFinish()
    {
        KeysUntil("alt+F4", "the program's end", [&] { return HasEnded(); });
        EXPECT_EQ(Finish().code, 0);
    }
};

TEST_F(MainRoad, ShredsAFile)
{
    const std::string secret(4096, 's');
    // An open file stays readable after its name is gone, so this stream shows later what
    // shredding left in the data.
    std::ifstream stillOpen(WriteFile("secret.txt", secret), std::ios::binary);
    Start({"qexp", "shredder", "secret.txt"});
    AwaitWindow("Shredder");
    KeysUntil("alt+w", "the file to go", [&] { return !Exists("secret.txt"); });
    CloseAndFinish();

    const std::string left(std::istreambuf_iterator<char>(stillOpen), {});
    // Looks for a run of eight, as a single 's' could well occur in overwritten data.
    EXPECT_THAT(left, Not(HasSubstr("ssssssss")));
}

TEST_F(MainRoad, ClearsTheCookiesOfChromiumWithTheDefaultOptions)
{
    const fs::path cookies = WriteFile(".config/chromium/Default/Cookies", "session.example");
    WriteFile(".config/chromium/Default/Bookmarks", "{}");
    Start({"qexp", "shredder", "--page", "tracks"});
    AwaitWindow("Shredder");
    KeysUntil("alt+w", "the cookies to go", [&] { return !Exists(cookies); });
    CloseAndFinish();
    EXPECT_TRUE(Exists(".config/chromium/Default/Bookmarks"));
    EXPECT_THAT(FilesContaining("session.example"), IsEmpty());
}

TEST_F(MainRoad, EncryptsAFileAndDecryptsIt)
{
    Write(&owner, kZipFile, false);
    WriteFile("letter.txt", "Dear reader");
    Execute({"qexp", "encrypt", "--password", "letter.txt"}, "New password", 2);
    EXPECT_EQ(Finish().code, 0);
    // Removes the plain original, so that the search below can only find copies the program left.
    fs::remove(Path("letter.txt"));
    EXPECT_THAT(FilesContaining("Dear reader"), IsEmpty());

    Execute({"qexp", "encrypt", "letter.txt.cr2"}, "Password", 1);
    // Read while the program still runs: the decrypted copy must be gone after its end, as the
    // last line checks.
    EXPECT_EQ(ReadFile(AwaitArgumentsOf("xdg-open").at(0)), "Dear reader");
    KeysUntil("Return", "the program's end", [&] { return HasEnded(); });
    EXPECT_EQ(Finish().code, 0);
    EXPECT_THAT(FilesContaining("Dear reader"), IsEmpty());
}

TEST_F(MainRoad, StoresAPasswordAndReadsItAgain)
{
    // The entry's name can be found in the files as plain text, which shows that the entry was
    // saved; the password must not be found that way.
    const auto safeNames = [&](std::string_view name) { return !FilesContaining(name).empty(); };
    Start({"qexp", "safe"});
    KeysUntil("alt+t", "the picker", [&] { return InFront("Save as"); });
    Keys("Return");
    EnterPassword("New password", 2);
    AwaitOpenSafe();
    KeysUntil("ctrl+n", "an entry", [&] { return safeNames("New entry"); });
    AwaitThat("the password in its box", [&] {
        // Selects all before typing, so a repeated attempt replaces a half-typed password instead
        // of adding to it.
        Keys("alt+p ctrl+a");
        Type("stored-secret");
        return CopiedPassword() == "stored-secret";
    });
    CloseAndFinish();
    EXPECT_THAT(FilesContaining("stored-secret"), IsEmpty());

    Start({"qexp", "safe"});
    EnterPassword("Password (", 1);
    AwaitOpenSafe();
    AwaitThat("the stored password", [&] {
        Keys("End");
        return CopiedPassword() == "stored-secret";
    });
    CloseAndFinish();
}

TEST_F(MainRoad, TheSafeKeptOnTopOpensItsDialogsAboveItself)
{
    Write(&owner, kSafeOnTop, true);
    Start({"qexp", "safe"});
    KeysUntil("alt+t", "the picker", [&] { return InFront("Save as"); });
    Keys("Return");
    EnterPassword("New password", 2);
    AwaitOpenSafe();
    const std::string safe = Xdotool({"getwindowfocus"});
    ASSERT_TRUE(IsKeptOnTop(safe));

    std::string dialog;
    KeysUntil("alt+s Tab Return", "the safe's own dialog", [&] {
        dialog = Xdotool({"getwindowfocus"});
        // The focus query may give no window number while the focus is changing, so only a number
        // other than the safe's counts as the dialog.
        return dialog != safe && ParseNumber(dialog);
    });
    EXPECT_EQ(TransientFor(dialog), safe);
    const std::vector<std::string> windows = StackingOrder();
    // The order runs from bottom to top, so the dialog comes last.
    EXPECT_THAT(windows, ElementsAre(safe, dialog));
    EXPECT_TRUE(IsKeptOnTop(safe));
    Keys("Escape");
    AwaitWindowGone(dialog);
    CloseAndFinish();
}

} // namespace
} // namespace tests
