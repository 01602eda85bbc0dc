#include "runtime/key_files/key_file.h"
#include "suite/clock.h"
#include "suite/safes.h"
#include "suite/settings/safe.h"
#include "support/desktop.h"

namespace tests {
namespace {

constexpr char kMasterPassword[] = "tq8vmz4 kwx7rj";
constexpr char kSecret[] = "Gl0wing-Ember-77";

/// The safe program on a real X server, where any other program can read the selections.
class SafeSelections : public Desktop {
protected:
    void SetUp() override
    {
        Desktop::SetUp();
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

    std::string Selection(const char* which) { return RunProgram({"xclip", "-out", "-selection", which}).output; }

    /// Whether the selection lets go of the secret within a second or two, long before the clipboard's own wipe.
    bool SoonForgotten(const char* which, std::string_view secret = kSecret)
    {
        for (const auto deadline = Clock::Now() + 2s; Clock::Now() < deadline; std::this_thread::sleep_for(50ms))
            if (Selection(which).find(secret) == std::string::npos)
                return true;
        return false;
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

} // namespace
} // namespace tests
