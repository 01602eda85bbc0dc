/*
 * Drives the password generator's form as a user would and checks what reaches the caller's buffer
 * and abort flag. Generate runs the form with a script; MoveMouse feeds it the movements from
 * which characters are made, until the question whether to take the password comes up. The last
 * test calls the generating function directly and counts how evenly it uses its characters.
 */
#include "safe/password_alphabet.h"
#include "suite/clock.h"
#include "support/fixture.h"

#include <QMouseEvent>
#include <QTextBrowser>

namespace tests {
namespace {

class Generator : public Fixture {
protected:
    Generator() { Clock::SetSpeed(100); }

    bool Generate(const Script& script)
    {
        return Run([&] { return LSDoInputKeyGenerator(&owner, nullptr, password, &abort); }, script);
    }

    /// Moves the mouse until that many characters are made, or the question has come up.
    static void MoveMouse(User& me, int characters)
    {
        int step = 0;
        me.AwaitThat("characters", [&] {
            const QWidget* front = ReachableWindows().at(0);
            const auto* bar = front->findChild<QProgressBar*>("pbGenerierung");
            // Without the bar the question has replaced the form in front, which ends the waiting
            // too.
            if (!bar || bar->value() >= characters)
                return true;
            ++step;
            // Each step gives another point: 50 and 41 share no factor, so the pairs repeat only
            // after 2050 steps.
            const QPointF point(1 + step % 50, 1 + step % 41);
            QMouseEvent move(QEvent::MouseMove, point, point, Qt::NoButton, {}, {});
            QApplication::sendEvent(front->findChild<QLabel*>("imgPassGen"), &move);
            return false;
        });
    }

    char password[257] = "prefilled";
    bool abort = false;
};

TEST_F(Generator, HonoursAndRemembersLengthAndClasses)
{
    EXPECT_TRUE(Generate([](User& me) {
        // 752 is the default length of 8 times 94 characters to choose from, just as 36 letters
        // and digits times 12 are expected further down.
        EXPECT_EQ(me.Value("pbSicherheit"), 752);
        me.Tick("cboxSonderzeichen", false);
        me.Tick("cboxGrossbuchstaben", false);
        EXPECT_FALSE(me.IsChecked("cboxAlle"));
        me.Press("btnCreatPwd");
        MoveMouse(me, 3);
        me.Screenshot("generator");
        me.Choose("cmbAnzahl", "12");
        // Changing the length midway does not end the run, so no second one can be started.
        EXPECT_FALSE(me.IsEnabled("btnCreatPwd"));
        MoveMouse(me, 12);
        me.Await("GUIErrorMsg");
        me.With<QTextBrowser>("redtMsg", [](QTextBrowser& message) {
            const QTextCursor shown = message.document()->find(QRegularExpression("[a-z0-9]{12}"));
            EXPECT_TRUE(shown.charFormat().fontFixedPitch()) << "l, I and | must not look alike";
        });
        me.Answer("btnJa");
    }));
    EXPECT_FALSE(abort);
    EXPECT_THAT(password, testing::MatchesRegex("[a-z0-9]{12}"));

    const std::string taken = password;
    EXPECT_TRUE(Generate([](User& me) {
        EXPECT_EQ(me.Text("cmbAnzahl"), "12");
        EXPECT_EQ(me.Value("pbSicherheit"), 36 * 12);
        me.Tick("cboxZahlen", false);
        me.Tick("cboxKleinbuchstaben", false);
        EXPECT_FALSE(me.IsEnabled("btnCreatPwd"));
        me.Tick("cboxAlle");
        // 94 * 12 would be 1128, but the bar reads no more than 1000.
        EXPECT_EQ(me.Value("pbSicherheit"), 1000);
        me.Press("btnClose");
    }));
    EXPECT_TRUE(abort) << "the text in the buffer is no new password";
    EXPECT_EQ(password, taken);
}

TEST_F(Generator, APasswordThatIsTurnedDownIsGone)
{
    Generate([](User& me) {
        me.Choose("cmbAnzahl", "2");
        me.Press("btnCreatPwd");
        MoveMouse(me, 2);
        me.Answer("btnNein");
        me.Tick("cboxZahlen", false);
        EXPECT_EQ(me.Value("pbGenerierung"), 0);
        me.Press("btnClose");
    });
    EXPECT_TRUE(abort);
    // A password had been made here, so the buffer is emptied. Closing the form without making one
    // left it alone in the test above.
    EXPECT_STREQ(password, "");
}

TEST_F(Generator, WorksWithoutAMouse)
{
    Generate([](User& me) {
        me.Press("btnCreatPwd");
        me.AwaitThat("the question", [] {
            QWidget* front = ReachableWindows().at(0);
            if (front->objectName() != "GUIDlgKeyGenerator")
                return true;
            // Each poll sends one more key press, and these take the place of mouse movements.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, {});
            QApplication::sendEvent(front->focusWidget(), &press);
            return false;
        });
        me.Answer("btnJa");
    });
    EXPECT_EQ(std::string_view(password).size(), 8u);
}

TEST(PasswordAlphabet, IsEvenlyUsedEvenWhenTheMouseStandsStill)
{
    Secret password;
    while (password.Size() < 10'000)
        DoCreatPasswort(password, {.upperCase = false, .lowerCase = false, .special = false}, 1, 2);
    // 10'000 characters over ten digits make about 1000 each. The spread of a fair draw is about
    // 30, so a deviation of 200 does not come from chance.
    for (char digit = '0'; digit <= '9'; ++digit)
        EXPECT_NEAR(std::ranges::count(password.View(), digit), 1000, 200);
}

} // namespace
} // namespace tests
