/*
 * Tests the forms that ask for a password, alone and with its repetition, and above all the
 * scrambler, which mixes decoys into what the box shows. Ask and AskNew run a form on the
 * fixture's buffer, size, abort flag and name while a script plays the user; the desktop tests
 * start the real program on an X server and read its output instead. Throughout, the result must
 * consist of the real keys alone, and a cancel must leave the caller's buffer untouched. RealKeys,
 * which collects those keys, is also tested by itself.
 */
#include "platform/virtual_keys.h"
#include "platform/window.h"
#include "safe/real_keys.h"
#include "suite/clock.h"
#include "suite/passwords.h"
#include "suite/settings/passwords.h"
#include "suite/tags.h"
#include "suite/texts/common.h"
#include "support/desktop.h"

#include <QClipboard>
#include <QKeyEvent>

namespace tests {
namespace {

constexpr char kGoodPassword[] = "tq8vmz4 kwx7rj";

class Passwords : public Fixture {
protected:
    bool Ask(const Script& script)
    {
        return Run(
            [&] { return LSDoInputPassword(&owner, nullptr, password, size, &abort, name, nullptr, nullptr, false); },
            script);
    }

    // algorithmValue names the value under CRYPT that the form's list of algorithms shows and
    // stores.
    bool AskNew(const Script& script, const char* algorithmValue = nullptr)
    {
        return Run(
            [&] {
                return LSDoInputPasswordChange(&owner, nullptr, password, size, &abort, name, nullptr, nullptr, true,
                                               "CRYPT", algorithmValue);
            },
            script);
    }

    static void TypeTwice(User& me, std::string_view first, std::string_view second)
    {
        me.Enter("edtPassword1", first);
        me.Enter("edtPassword2", second);
        me.Key(Qt::Key_Return);
    }

    /// Waits until the box shows more than `typed` characters.
    static void AwaitDecoys(User& me, const char* box, qsizetype typed)
    {
        me.AwaitThat("decoys",
                     [=] { return ReachableWindows().at(0)->findChild<QLineEdit*>(box)->text().size() > typed; });
    }

    /// The scrambler's box ignores the clicks of a double click that began before the form was there.
    static void AwaitStartUp(User& me)
    {
        me.Await("GUIDlgPassword");
        std::this_thread::sleep_for(Clock::RealTime(Milliseconds(QApplication::doubleClickInterval())) + 100ms);
    }

    static void AwaitActive(User& me)
    {
        me.AwaitThat("the focus", [] { return QApplication::activeWindow(); });
    }

    char password[257] = {};
    // Counted in bytes and with the terminator, so a text may take one byte less.
    DWORD size = sizeof password;
    const char* name = nullptr;
    bool abort = false;
};

TEST_F(Passwords, ReturnsWhatWasTypedAsFarAsItFits)
{
    // With 4 bytes there is room for three: ä takes two, ö would need two more and is skipped, and
    // x still fits. With 1 byte there is room for the terminator alone.
    for (const auto& [bufferSize, typed, expected] :
         {std::tuple(257u, "abc", "abc"), {257u, "Grüße €", "Grüße €"}, {4u, "äöxy", "äx"}, {1u, "abc", ""}}) {
        size = bufferSize;
        std::ranges::fill(password, '#');
        EXPECT_TRUE(Ask([&](User& me) {
            me.Await("GUIDlgPassword");
            me.Type(typed);
            me.Key(Qt::Key_Return);
        }));
        EXPECT_STREQ(password, expected);
        EXPECT_FALSE(abort);
        // The byte behind the given size must still be the filler. At full size there is no such
        // byte in the array, so the first half of the condition keeps the index within bounds.
        EXPECT_TRUE(size == sizeof password || password[size] == '#');
    }
}

TEST_F(Passwords, CancellingLeavesTheBufferAndNoError)
{
    CopyText(password, "before");
    name = "A name of thirty characters...";
    owner.bSilent = true;
    Write(&owner, kUseScrambler, true);
    EXPECT_FALSE(Ask([&](User& me) {
        // The title keeps 24 of the name's 30 characters and adds dots, while the label below has
        // the full name.
        EXPECT_EQ(me.Title(), "Password (A name of thirty charact...)");
        EXPECT_THAT(me.Text("lblInfo"), HasSubstr(name));
        me.AwaitThat("the owner's window", [&] { return IsWindow(owner.hOwnerWnd); });
        me.Type("abandoned");
        me.Key(Qt::Key_Escape);
    }));
    EXPECT_TRUE(abort);
    EXPECT_STREQ(password, "before");
    EXPECT_EQ(ErrorText(&owner), "");
    EXPECT_EQ(owner.hOwnerWnd, nullptr);

    EXPECT_TRUE(Ask([](User& me) { me.Press("btnOk"); }));
    EXPECT_STREQ(password, "before") << "no real key was typed";

    // Not even the terminator fits, so the call fails; abort is false, which tells this apart from
    // a cancel.
    size = 0;
    EXPECT_FALSE(Ask({}));
    EXPECT_FALSE(abort);
}

TEST_F(Passwords, TheScramblerYieldsOnlyTheRealKeys)
{
    Clock::SetSpeed(40);
    EXPECT_TRUE(Ask([](User& me) {
        // Typed into the plain form, which the switch to the scrambler replaces. None of it may
        // turn up in the result.
        me.Type("forgotten");
        AwaitStartUp(me);
        me.Press("chkUseScrambler");
        me.AwaitThat("the new form", [] { return !ReachableWindows().empty(); });
        EXPECT_TRUE(me.IsChecked("chkUseScrambler"));
        EXPECT_FALSE(me.IsVisible("btnExtKeybd"));
        AwaitActive(me);
        me.Type("Ab");
        // Two keys were typed and at least seven characters are shown, so five or more of them are
        // decoys.
        AwaitDecoys(me, "edtPassword", 6);
        me.Key(Qt::Key_Exclam, Qt::ShiftModifier);
        me.Key(Qt::Key_5, Qt::KeypadModifier);
        me.Type("x");
        // Has to take back the x, the last real key, even if decoys stand behind it in the box.
        me.Key(Qt::Key_Backspace);
        me.Screenshot("password");
        me.Key(Qt::Key_Return);
    }));
    EXPECT_STREQ(password, "Ab!5");
    EXPECT_EQ(Stored(Hive::User, "CRYPT", "FWSAMP1"), "YES");
}

TEST_F(Passwords, ADoubleClickSwitchesTheScramblerOnlyOnce)
{
    CopyText(password, "before");
    EXPECT_FALSE(Ask([](User& me) {
        AwaitStartUp(me);
        me.Type("abandoned");
        me.Press("chkUseScrambler");
        me.AwaitThat("the new form", [] { return !ReachableWindows().empty(); });
        me.Press("chkUseScrambler"); // The second click of the double click.
        EXPECT_TRUE(me.IsChecked("chkUseScrambler"));
        EXPECT_TRUE(me.Sees("GUIDlgPassword"));
        me.Key(Qt::Key_Escape);
    }));
    EXPECT_TRUE(abort);
    EXPECT_STREQ(password, "before") << "neither the switch nor the cancel takes a password";
    EXPECT_EQ(Stored(Hive::User, "CRYPT", "FWSAMP1"), "YES");
}

TEST_F(Passwords, DecoysNeverBecomeThePasswordWhenAnotherProgramStopsThem)
{
    Clock::SetSpeed(40);
    Write(&owner, kUseScrambler, true);
    EXPECT_TRUE(Ask([&](User& me) {
        AwaitActive(me);
        me.Type("one");
        AwaitDecoys(me, "edtPassword", 6);
        EXPECT_TRUE(TLSTools::LSIPCPutMessage(owner.hOwnerWnd, std::uint64_t{0}, 0, Delivery::Sent));
        // Once the message has stopped the decoys the text stands still and grows by just the
        // typed keys. The decoys already shown stay in the box, so the result cannot be read from
        // there.
        const std::string shown = me.Text("edtPassword");
        me.Type("twothreefour");
        EXPECT_EQ(me.Text("edtPassword"), shown + "twothreefour");
        me.Press("btnOk");
    }));
    EXPECT_STREQ(password, "onetwothreefour");
}

TEST_F(Passwords, DecoysFillNoMoreThanAQuarterOfTheBox)
{
    Clock::SetSpeed(40);
    Write(&owner, kUseScrambler, true);
    size = 9; // Eight characters, of which decoys may take two.
    EXPECT_TRUE(Ask([&](User& me) {
        AwaitActive(me);
        me.Type("a");
        AwaitDecoys(me, "edtPassword", 1);
        std::this_thread::sleep_for(Clock::RealTime(Milliseconds(80 * 50))); // Fifty ticks, fifty chances for more.
        // One typed key and one decoy: after fifty more ticks the box still holds two characters,
        // and the keys typed next find room.
        EXPECT_EQ(me.Text("edtPassword").size(), 2u);
        me.Type("bcd");
        me.Press("btnOk");
    }));
    EXPECT_STREQ(password, "abcd");
}

TEST_F(Passwords, PictureKeysTypeTheSameWithAndWithoutTheScrambler)
{
    for (const bool scrambler : {false, true}) {
        // The eight pictures give 24 characters. Decoys must not get between them, so both rounds
        // expect the same text.
        Write(&owner, kUseScrambler, scrambler);
        *password = '\0';
        EXPECT_TRUE(Ask([](User& me) {
            for (int picture = 1; picture <= 8; ++picture)
                me.Press(Format("imgPass%d", picture));
            me.Press("btnOk");
        }));
        EXPECT_STREQ(password, "k7q3vmxb9r2h5zdwj4f8t6pg");
    }
}

TEST_F(Passwords, ARecoveryTextIsShownButNeverScrambled)
{
    // With this name the form shows the text openly and bars the scrambler, although the setting
    // asks for it.
    name = "logon vavuravu";
    Write(&owner, kUseScrambler, true);
    EXPECT_TRUE(Ask([](User& me) {
        EXPECT_FALSE(me.IsEnabled("chkUseScrambler"));
        me.Type("A-1");
        me.With<QLineEdit>("edtPassword", [](QLineEdit& box) { EXPECT_EQ(box.displayText(), "A-1"); });
        me.Press("btnPasswortSichtbar");
        // Three marks for three characters: no decoys were added.
        me.With<QLineEdit>("edtPassword", [](QLineEdit& box) { EXPECT_EQ(box.displayText(), "***"); });
        me.Press("btnOk");
    }));
    EXPECT_STREQ(password, "A-1");
}

using PasswordOnDesktop = Desktop;

TEST_F(PasswordOnDesktop, TheScramblerKnowsRealKeysAtAnySpeed)
{
    Write(&owner, kUseScrambler, true);
    Start({"qexp", "password", "--print"});
    AwaitWindow("Password");
    Keys("shift+a b shift+1 x BackSpace");
    // Without a delay the keys come as fast as xdotool can send them, and none may be lost or
    // taken for a decoy.
    Xdotool({"type", "--delay", "0", "0123456789qwertyuiop"});
    Keys("Return");
    const Exit exit = Finish();
    EXPECT_EQ(exit.code, 0);
    EXPECT_THAT(exit.output, testing::EndsWith("Ab!0123456789qwertyuiop\n"));
}

/// The scrambled box and the plain one on a real X server, typed to by the same keys.
TEST_F(PasswordOnDesktop, TheSameKeysGiveTheSamePasswordWithAndWithoutTheScrambler)
{
    // typed is entered as text and keys by the names of single keys. In the first row these are +
    // and * from the keypad, A, ! and a Q made by Caps Lock, which is then off again for the
    // space. In the second the dead keys join with e and a to ê and á.
    const struct {
        const char* layout;
        const char* typed;
        const char* keys;
        const char* password;
    } cases[] = {
        {"us", "pass-word.1;x", "KP_Add KP_Multiply shift+a shift+1 Caps_Lock q Caps_Lock space",
         "pass-word.1;x+*A!Q "},
        // AltGr, and a dead key that only the next one turns into a character.
        {"de", "zy-ü@€ß#", "dead_circumflex e dead_acute a", "zy-ü@€ß#êá"},
    };
    for (const auto& [layout, typed, keys, password] : cases)
        for (const bool scrambler : {false, true}) {
            ASSERT_EQ(RunProgram({"setxkbmap", layout}).code, 0);
            Write(&owner, kUseScrambler, scrambler);
            Start({"qexp", "password", "--print"});
            AwaitWindow("Password");
            Type(typed);
            Keys(keys);
            Keys("Return");
            const Exit exit = Finish();
            EXPECT_EQ(exit.code, 0);
            EXPECT_THAT(exit.output, testing::EndsWith(std::string(password) + "\n")) << layout << scrambler;
        }
}

TEST_F(PasswordOnDesktop, NothingPastedIntoAScrambledBoxChangesThePassword)
{
    Write(&owner, kUseScrambler, true);
    // xclip stays to serve its selection, and ends with the X server.
    for (const char* which : {"clipboard", "primary"})
        ASSERT_EQ(RunProgram({"sh", "-c", Format("printf pasted | xclip -selection %s", which)}).code, 0);
    Start({"qexp", "password", "--print"});
    const std::string window = AwaitWindow("Password");
    Type("pw");
    Keys("ctrl+v shift+Insert");
    // The middle button pastes the primary selection under X, whereas the two key combinations
    // before it ask for a paste from the keyboard.
    Xdotool({"mousemove", "--window", window, "220", "81", "click", "2"});
    // Shows that the box still takes keys afterwards; a paste would stand between pw and x.
    Type("x");
    Keys("Return");
    const Exit exit = Finish();
    EXPECT_EQ(exit.code, 0);
    EXPECT_THAT(exit.output, testing::EndsWith("pwx\n"));
}

TEST(RealKeys, TakeWhatABoxTakesAsFarAsItFits)
{
    // Each row holds what a key event carries and what it should type. Text alone does not decide:
    // Ctrl+Shift+V carries a V and Tab a tab character, yet both must type nothing, while the
    // keypad's and AltGr's modifiers do no harm.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        const char* typed;
    } cases[] = {
        {Qt::Key_Minus, {}, "-", "-"},
        {Qt::Key_Plus, Qt::KeypadModifier, "+", "+"},
        {Qt::Key_A, {}, "A", "A"}, // Caps Lock
        {Qt::Key_At, Qt::GroupSwitchModifier, "@", "@"},
        {Qt::Key_V, Qt::ControlModifier, "\x16", ""},
        {Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, "V", ""},
        {Qt::Key_Insert, Qt::ShiftModifier, "", ""},
        {Qt::Key_Tab, {}, "\t", ""},
        {Qt::Key_Left, {}, "", ""},
    };
    for (const auto& [key, modifiers, text, typed] : cases) {
        RealKeys keys(257);
        keys.Type(TypedText(QKeyEvent(QEvent::KeyPress, key, modifiers, Qs(text))));
        EXPECT_EQ(keys.Text().View(), typed) << key;
    }

    RealKeys small(4);
    // Three bytes are free. ä takes two, ö is refused and x fills the last; Backspace then removes
    // x and not the refused ö. € needs three bytes and is refused as well, and y fits.
    for (const char* text : {"ä", "ö", "x", "", "€", "y"}) // Backspace for the empty one.
        *text ? void(small.Type(Qs(text))) : small.Backspace();
    EXPECT_EQ(small.Text().View(), "äy");
}

TEST_F(Passwords, ANewPasswordMustBeRepeatedAndHardToGuess)
{
    EXPECT_TRUE(AskNew([](User& me) {
        TypeTwice(me, kGoodPassword, "something else");
        EXPECT_EQ(me.Dismiss(), XLS_INFO_PW_WRONG_REPEATED);
        // Only the first entry comes back: one OK must not confirm what was never typed twice.
        me.AwaitText("edtPassword1", kGoodPassword);
        EXPECT_EQ(me.Text("edtPassword2"), "");
        // The second box is empty now, so this counts as a wrong repetition again.
        me.Press("btnOk");
        EXPECT_EQ(me.Dismiss(), XLS_INFO_PW_WRONG_REPEATED);
        // One is long but easy to guess, the other mixes its characters but is short. Both stay
        // below 30 and are refused even when repeated correctly.
        for (const char* weak : {"password1234", "x9#Kq!2v"}) {
            me.Enter("edtPassword1", weak);
            EXPECT_LT(me.Value("pbQuali"), 30);
            TypeTwice(me, weak, weak);
            EXPECT_EQ(me.Dismiss(), XLS_INFO_PW_BADQUALITY);
        }
        me.Enter("edtPassword1", std::string(kGoodPassword) + " 0u5 yh3n gd6 l1c9e");
        EXPECT_EQ(me.Text("lblQualiProzent"), "100%");
        TypeTwice(me, kGoodPassword, kGoodPassword);
    }));
    EXPECT_STREQ(password, kGoodPassword);
}

TEST_F(Passwords, APasteNeverBecomesANewScrambledPassword)
{
    Write(&owner, kUseScrambler, true);
    owner.userConfig.dwLengthWithoutQualityTest = 0; // Any password will do.
    EXPECT_TRUE(AskNew([](User& me) {
        QApplication::clipboard()->setText("pasted");
        // Both boxes get the same attempts to paste, so a paste that got through would pass as a
        // correct repetition. Only the w typed last may remain.
        for (const char* box : {"edtPassword1", "edtPassword2"}) {
            me.Key(box, Qt::Key_V, Qt::ControlModifier);
            me.Key(box, Qt::Key_Insert, Qt::ShiftModifier);
            me.Key(box, Qt::Key_W);
        }
        me.Key("edtPassword2", Qt::Key_Return);
    }));
    EXPECT_STREQ(password, "w");
}

TEST_F(Passwords, EnterConfirmsANewPasswordFromAnywhereButTheFirstBox)
{
    EXPECT_TRUE(AskNew([](User& me) {
        me.Enter("edtPassword1", kGoodPassword);
        // In the first box Enter just moves on to the second, where the next text goes. From the
        // checkbox it confirms.
        me.Key("edtPassword1", Qt::Key_Return);
        me.Type(kGoodPassword);
        me.Key("chkUseScrambler", Qt::Key_Return);
    }));
    EXPECT_STREQ(password, kGoodPassword);
}

TEST_F(Passwords, AScrambledSecondAttemptBuildsOnTheFirst)
{
    Write(&owner, kUseScrambler, true);
    EXPECT_TRUE(AskNew([](User& me) {
        TypeTwice(me, "tq8vm", "tq8vm");
        me.Dismiss();
        for (int box = 0; box < 2; ++box) {
            me.Await("GUIDlgPasswordChange");
            // The rest of kGoodPassword after "tq8vm". The result is the whole of it, so both
            // boxes must have kept the real keys of the refused attempt, unlike after a wrong
            // repetition, which empties the second box.
            me.Type("z4 kwx7rj");
            me.Key(Qt::Key_Return);
        }
    }));
    EXPECT_STREQ(password, kGoodPassword);
}

TEST_F(Passwords, ARefusedPasswordNeverReachesTheCaller)
{
    CopyText(password, "before");
    EXPECT_FALSE(AskNew([](User& me) {
        TypeTwice(me, "weak", "weak");
        me.Dismiss();
        me.Press("btnCancel");
    }));
    EXPECT_TRUE(abort);
    // Neither the refused password nor an empty text has replaced what the caller had.
    EXPECT_STREQ(password, "before");
}

TEST_F(Passwords, TheAlgorithmIsStoredAndLeavingTwoPasswordsCancels)
{
    const auto stored = [&](const char* value) { return Stored(Hive::User, "CRYPT", value); };
    AskNew(
        [](User& me) {
            EXPECT_EQ(me.Text("toolStripComboBoxPass"), "SYMM - AES (256 bit)");
            me.Choose("toolStripComboBoxPass", "SYMM - AES (256 bit) 4Eye-System");
            me.Enter("edtPassword1", kGoodPassword);
            me.Screenshot("new-password");
            me.Press("btnCancel");
        },
        "ENC_ALG_FILE");
    // The choice is stored when it is made, so the cancel does not undo it.
    EXPECT_EQ(stored("ENC_ALG_FILE"), "SYMM - AES (256 bit) 4Eye-System");

    // Going from two passwords to one ends the form by itself: the script presses no button, and
    // the call returns false with the new algorithm stored.
    EXPECT_FALSE(AskNew([](User& me) { me.Choose("toolStripComboBoxPass", "CBC"); }, "ENC_ALG_FILE"));
    EXPECT_EQ(stored("ENC_ALG_FILE"), "SYMM - AES - CBC (256 bit)");

    // This value offers no algorithms for two passwords. One that was stored all the same is
    // replaced by its form for one password, and the call cancels without any input.
    TKorvexReg::ZEZSetRegVal(&owner, Hive::User, "CRYPT", "ENC_ALG_SSO", "SYMM - AES (256 bit) 4Eye-System");
    EXPECT_FALSE(AskNew({}, "ENC_ALG_SSO"));
    EXPECT_TRUE(abort);
    EXPECT_EQ(stored("ENC_ALG_SSO"), "SYMM - AES (256 bit)");

    AskNew(
        [](User& me) {
            EXPECT_FALSE(me.IsVisible("toolStripComboBoxPass"));
            me.Press("btnCancel");
        },
        "ENC_ALG_LOGON");
}

TEST_F(Passwords, EachKindOfObjectOffersItsOwnAlgorithms)
{
    const std::vector<std::string> basic{"SYMM - AES (256 bit)", "SYMM - AES (256 bit) & BlowFish (448 bit)",
                                         "SYMM - BlowFish (448 bit)"},
        modes{"SYMM - AES - CBC (256 bit)", "SYMM - AES - CFB (256 bit)"},
        fourEye{"SYMM - AES (256 bit) & BlowFish (448 bit) 4Eye-System", "SYMM - AES (256 bit) 4Eye-System",
                "SYMM - BlowFish (448 bit) 4Eye-System"};
    // The list is expected in one order that ignores case, whichever groups it is made of.
    const auto sorted = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        std::ranges::sort(all, {}, [](const std::string& text) { return Qs(text).toLower(); });
        return all;
    };
    // Files and key safes offer all eight, drives leave out the two modes and SSO the three for
    // two passwords. The second name is written in small letters to show that case does not
    // matter.
    for (const auto& [valueName, offered] : {std::pair("ENC_ALG_FILE", sorted({basic, modes, fourEye})),
                                             {"enc_alg_keysafe", sorted({basic, modes, fourEye})},
                                             {"ENC_ALG_CRYPTDRIVE", sorted({basic, fourEye})},
                                             {"ENC_ALG_SSO", sorted({basic, modes})},
                                             {"ENC_ALG_LOGON", {}}}) {
        // Stays empty when the list is hidden, which is what the logon value expects.
        std::vector<std::string> listed;
        AskNew(
            [&](User& me) {
                if (me.IsVisible("toolStripComboBoxPass"))
                    me.With<QComboBox>("toolStripComboBoxPass", [&](QComboBox& list) {
                        for (int row = 0; row < list.count(); ++row)
                            listed.push_back(Utf8(list.itemText(row)));
                    });
                me.Press("btnCancel");
            },
            valueName);
        EXPECT_EQ(listed, offered) << valueName;
    }
}

TEST_F(Passwords, TheKeySystemIsSwitchedOnlyWhenTheCallerCanBeTold)
{
    // sizeof counts the tag's terminator, so this is one byte too few. The caller could not be
    // told, and the system has to stay as it is.
    size = sizeof kKeySystemSwitchTag - 1;
    AskNew([](User& me) {
        me.Press("btnChangeSymmSystem");
        me.Dismiss();
        me.Press("btnCancel");
    });
    EXPECT_STREQ(password, "");
    EXPECT_EQ(TKorvexReg::ZEZGetSymmSystem(&owner), SymmSystem::Password);

    // Now the tag just fits. The button closes the form as a cancel, and the tag in the buffer
    // tells the caller that the system was switched.
    ++size;
    EXPECT_FALSE(AskNew([](User& me) { me.Press("btnChangeSymmSystem"); }));
    EXPECT_TRUE(abort);
    EXPECT_STREQ(password, kKeySystemSwitchTag);
    EXPECT_EQ(TKorvexReg::ZEZGetSymmSystem(&owner), SymmSystem::SmartCard);
}

} // namespace
} // namespace tests
