#include "runtime/key_files/key_file.h"
#include "suite/clock.h"
#include "suite/safes.h"
#include "suite/settings/safe.h"
#include "support/desktop.h"

namespace tests {
namespace {

constexpr char kMasterPassword[] = "tq8vmz4 kwx7rj";
constexpr char kSecret[] = "Gl0wing-Ember-77";

/// A real X server, where any other program can read the selections.
class Selections : public Desktop {
protected:
    std::string Selection(const char* which) { return RunProgram({"xclip", "-out", "-selection", which}).output; }

    /// Whether the selection lets go of the secret within a second or two, long before the clipboard's own wipe.
    bool SoonForgotten(const char* which, std::string_view secret = kSecret)
    {
        for (const auto deadline = Clock::Now() + 2s; Clock::Now() < deadline; std::this_thread::sleep_for(50ms))
            if (Selection(which).find(secret) == std::string::npos)
                return true;
        return false;
    }

    void AwaitSelection(std::string_view text)
    {
        AwaitThat(Format("'%s' in the primary selection", text), [&] { return Selection("primary") == text; });
    }
};

TEST_F(Selections, APasswordTypedOverIsForgottenAndSoIsTheOneTaken)
{
    constexpr char kFirst[] = "First-Try-7";
    Start({"plain_caller", "passwords"});
    // The new password's dialog leads from its first box to the second, and on to the button that shows both.
    for (const auto& [title, reveal, repeat] :
         {std::tuple("Password", "Tab space", ""), {"New password", "Tab Tab space", "Return"}}) {
        const std::string window = AwaitWindow(title);
        Type(kFirst);
        Keys(Format("%s End shift+Home", reveal));
        AwaitSelection(kFirst);
        Type(kMasterPassword);
        EXPECT_TRUE(SoonForgotten("primary", kFirst)) << title << ": typed over";

        Keys("BackSpace shift+Home");
        AwaitSelection(std::string_view(kMasterPassword).substr(0, sizeof kMasterPassword - 2));
        Keys("BackSpace");
        EXPECT_TRUE(SoonForgotten("primary", "kwx")) << title << ": backspaced";

        Type(kMasterPassword);
        Keys("shift+Home");
        AwaitSelection(kMasterPassword);
        if (*repeat) {
            Keys(repeat);
            Type(kMasterPassword);
        }
        Keys("Return");
        AwaitWindowGone(window);
        EXPECT_THAT(Selection("primary"), Not(HasSubstr("kwx"))) << title << ": taken";
    }
}

TEST_F(Selections, TheGeneratorsQuestionTakesBackWhatWasSelectedOfIt)
{
    Start({"plain_caller", "generator"});
    const std::string window = AwaitWindow("Password generator");
    Keys("alt+r");
    std::string question;
    int step = 0;
    AwaitThat("the question", [&] { // The password grows as the mouse moves over the picture.
        ++step;
        Xdotool({"mousemove", "--window", window, std::to_string(290 + step * 37 % 200),
                 std::to_string(60 + step * 23 % 90)});
        std::this_thread::sleep_for(100ms);
        question = Xdotool({"getwindowfocus"});
        return question != window;
    });
    Xdotool({"mousemove", "--window", question, "60", "80", "click", "1"});
    Keys("ctrl+a");
    AwaitThat("the question in the primary selection",
              [&] { return Selection("primary").find("new password is") != std::string::npos; });
    Keys("alt+y");
    AwaitWindowGone(window);
    EXPECT_THAT(Selection("primary"), Not(HasSubstr("new password is")));
}

/// The safe program, with one entry.
class SafeSelections : public Selections {
protected:
    void SetUp() override
    {
        Selections::SetUp();
        const fs::path file = Path("safe.xml");
        ASSERT_TRUE(runtime::KeyFile::Change(&owner, file, [](runtime::KeyFile& keyFile) {
            return keyFile.SetLock(SessionKey::Random(Cipher::AesCbc), {.passwords = {Secret(kMasterPassword)}});
        }));
        Wiped<TQEXSafeCred> cred;
        TKeyMgmt::SetSafeKeyCache(Secret(kMasterPassword));
        ASSERT_TRUE(TKeyMgmt::ZEZGetSafeSessionKey(&owner, file, cred)) << ErrorText(&owner);
        SafeEntry entry;
        entry.status = TKeyMgmt::NewSafeStatus(&owner, "Home", "Bank").value();
        CopyText(entry.account.szPassword, kSecret);
        ASSERT_TRUE(TKeyMgmt::ZEZAddSafeApplication(&owner, cred, entry));
        TKeyMgmt::ResetSafeKeyCache();
        TKorvexReg::ZEZSetKorvexSafe(&owner, file);
        Write(&owner, kSafeTimeOut, 5); // Seconds: long enough for a few keys, short enough to wait for.
    }

    /// With `showIt` the password is shown and selected in its box before it is taken.
    void Unlock(bool showIt = false)
    {
        AwaitWindow("Password (");
        Type(kMasterPassword);
        if (showIt) { // A part of it, which the box does not share with the selection.
            Keys("Tab space End shift+Home shift+Right");
            AwaitThat("the typed password in the primary selection",
                      [&] { return Selection("primary") == std::string_view(kMasterPassword).substr(1); });
        }
        Keys("Return");
        AwaitThat("the open safe", [&] {
            const std::string title = Xdotool({"getwindowfocus", "getwindowname"});
            return title.starts_with("Password safe") && title.find("[LOCKED]") == std::string::npos;
        });
        std::this_thread::sleep_for(1s); // The tree is filled, and takes keys, only after the title has changed.
    }

    /// Shows the entry's password, selects it, and with `copy` copies it by its button too.
    void SelectRevealed(bool copy)
    {
        // A click on the tree below its rows, and the last row is chosen wherever the focus was.
        Xdotool({"mousemove", "--window", Xdotool({"getwindowfocus"}), "150", "450", "click", "1"});
        Keys("End alt+p Tab space ctrl+a");
        AwaitThat("the password in the primary selection", [&] { return Selection("primary") == kSecret; });
        if (copy) {
            Keys("Tab Tab space");
            AwaitThat("the password in the clipboard", [&] { return Selection("clipboard") == kSecret; });
        }
    }
};

TEST_F(SafeSelections, NoSecretIsLeftWhenAPasswordIsTakenOrMaskedTheSafeLocksOrTheWindowIsMinimisedOrCloses)
{
    Start({"qexp", "safe"});
    Unlock(true);
    EXPECT_TRUE(SoonForgotten("primary", std::string_view(kMasterPassword).substr(1))) << "taken";
    const std::string window = Xdotool({"getwindowfocus"});

    SelectRevealed(false);
    Keys("alt+p Tab space");
    EXPECT_TRUE(SoonForgotten("primary")) << "masked";

    SelectRevealed(true);
    AwaitWindow("Password (");
    EXPECT_THAT(Selection("primary"), Not(HasSubstr(kSecret))) << "locked";
    EXPECT_THAT(Selection("clipboard"), Not(HasSubstr(kSecret))) << "locked";
    Unlock();

    SelectRevealed(true);
    Xdotool({"windowminimize", window});
    EXPECT_TRUE(SoonForgotten("primary")) << "minimised";
    AwaitThat("the clipboard's wipe", [&] { return Selection("clipboard").find(kSecret) == std::string::npos; });

    Xdotool({"windowactivate", "--sync", window});
    AwaitThat("the program's end", [&] {
        Keys("alt+F4");
        std::this_thread::sleep_for(500ms);
        return HasEnded();
    });
    EXPECT_EQ(Finish().code, 0);
    for (const char* which : {"primary", "clipboard"})
        EXPECT_THAT(Selection(which), Not(HasSubstr(kSecret))) << "closed";
}

TEST_F(SafeSelections, ThePasswordBoxForgetsWhatIsTypedOverAndItsMenuCopiesOnlyIntoTheWipe)
{
    Write(&owner, kSafeTimeOut, 60); // Locking would empty the clipboard long before its wipe.
    Start({"qexp", "safe"});
    Unlock();
    SelectRevealed(false);
    Keys("Menu c"); // The box's own menu, and its Copy.
    AwaitThat("the password in the clipboard", [&] { return Selection("clipboard") == kSecret; });
    const auto copied = Clock::Now();
    AwaitThat("the clipboard's wipe", [&] { return Selection("clipboard").find(kSecret) == std::string::npos; });
    EXPECT_GT(Clock::Now() - copied, 8s);
    EXPECT_LT(Clock::Now() - copied, 15s);

    Keys("ctrl+a");
    AwaitThat("the password in the primary selection", [&] { return Selection("primary") == kSecret; });
    Type("typed over");
    EXPECT_TRUE(SoonForgotten("primary")) << "typed over";
}

} // namespace
} // namespace tests
