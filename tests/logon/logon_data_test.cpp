#include "platform/widget_thread.h"
#include "suite/programs.h"
#include "suite/users.h"
#include "support/fixture.h"

namespace tests {
namespace {

class LogonData : public Fixture {
protected:
    auto Dialog()
    {
        return [this] {
            return LSDoInputLogon(&owner, nullptr, user, sizeof user, password, passwordSize, pDomain, sizeof domain,
                                  alias, sizeof alias, pGroup, groupSize, &abort, false, true, true, true, aliasVisible,
                                  nullptr, nullptr, pCreated);
        };
    }

    char user[65] = "before", password[257] = {}, domain[33] = {}, alias[65] = {}, group[256] = "untouched";
    DWORD passwordSize = sizeof password, groupSize = sizeof group;
    bool abort = false, created = true, aliasVisible = true;
    char* pDomain = domain;
    char* pGroup = group;
    bool* pCreated = &created;
};

TEST_F(LogonData, EnterWalksThroughTheBoxesAndReturnsThem)
{
    EXPECT_TRUE(Run(Dialog(), [](User& me) {
        me.Enter("edtTokenAlias", "blue stick");
        me.Enter("edtUsername", "jörg");
        me.Key(Qt::Key_Return);
        me.Type("pä$$");
        me.Key(Qt::Key_Return);
        me.Type("OFFICE");
        me.Screenshot("logon-data");
        me.Key(Qt::Key_Return);
    }));
    EXPECT_THAT((std::vector<std::string>{user, password, domain, alias, group}),
                ElementsAre("jörg", "pä$$", "OFFICE", "blue stick", "untouched"));
    EXPECT_FALSE(abort);
    EXPECT_FALSE(created);
}

TEST_F(LogonData, EnterOutsideTheBoxesPressesOk)
{
    EXPECT_TRUE(Run(Dialog(), [](User& me) {
        me.Enter("edtUsername", "jörg");
        me.Enter("edtPassword", "pä$$");
        me.Key("chkCreateRemoteUser", Qt::Key_Return);
    }));
    EXPECT_STREQ(user, "jörg");
    EXPECT_STREQ(password, "pä$$");
    EXPECT_FALSE(abort);
}

TEST_F(LogonData, ASmallBufferLimitsTheBoxInBytes)
{
    passwordSize = 4;
    password[4] = '#';
    pDomain = nullptr;
    pCreated = nullptr;
    EXPECT_TRUE(Run(Dialog(), [](User& me) {
        EXPECT_FALSE(me.IsEnabled("edtDomain"));
        EXPECT_FALSE(me.IsVisible("pnlCreateRemoteUser"));
        me.Enter("edtPassword", "äöx");
        me.Key(Qt::Key_Return);
    }));
    EXPECT_STREQ(password, "äx");
    EXPECT_EQ(password[4], '#');
}

TEST_F(LogonData, WithoutTheTokenAndCreationPanelsTheFormIsShorter)
{
    const auto height = [&] {
        int itsHeight = 0;
        Run(Dialog(), [&](User& me) {
            me.With<QWidget>("pnlText", [&](QWidget& text) { itsHeight = text.window()->height(); });
            me.Press("btnCancel");
        });
        return itsHeight;
    };
    const int full = height();
    aliasVisible = false;
    pCreated = nullptr;
    const int shorter = height();
    EXPECT_LT(shorter, full - 2 * QFontMetrics(QApplication::font()).height());
}

TEST_F(LogonData, EveryWayOfCancellingLeavesTheBuffersAlone)
{
    const Script ways[] = {[](User& me) { me.Press("btnCancel"); }, [](User& me) { me.Press("btnClose"); },
                           [](User& me) { me.Key(Qt::Key_Escape); }, [](User& me) { me.CloseWindow(); }};
    for (const Script& cancel : ways) {
        abort = false;
        EXPECT_FALSE(Run(Dialog(), [&](User& me) {
            me.Enter("edtUsername", "typed");
            cancel(me);
        }));
        EXPECT_TRUE(abort);
        EXPECT_STREQ(user, "before");
        EXPECT_EQ(owner.errHandler.Get()->dwCode, TLSErrorRecord::kCancelled);
        EXPECT_EQ(ErrorText(&owner), "The Process was canceled!");
    }
}

TEST_F(LogonData, CreatesTheUserInTheDefaultGroup)
{
    // A group buffer of size 0 takes nothing, and nothing around it is touched.
    for (const auto& [name, size, expected] :
         {std::tuple("alice", 256u, "SIMPLEUSERGROUP"), {"bob", 0u, "untouched"}}) {
        groupSize = size;
        created = false;
        CopyText(group, "untouched");
        EXPECT_TRUE(Run(Dialog(), [&](User& me) {
            me.Enter("edtUsername", name);
            me.Enter("edtPassword", "a-telling-password");
            me.Tick("chkCreateRemoteUser");
            me.Press("btnOk");
            EXPECT_THAT(me.Dismiss(), HasSubstr(Format("\"%s\" has been created", name)));
        }));
        EXPECT_TRUE(created);
        EXPECT_STREQ(group, expected);
        EXPECT_EQ(TLSNet::GetUserGroup(&owner, name, ""), "SIMPLEUSERGROUP");
    }
    EXPECT_THAT(FilesContaining("a-telling-password"), IsEmpty());
}

TEST_F(LogonData, ClosingAfterAFailedCreationIsACancel)
{
    pGroup = nullptr;
    EXPECT_FALSE(Run(Dialog(), [](User& me) {
        me.Enter("edtUsername", "");
        me.Tick("chkCreateRemoteUser");
        me.Press("btnOk");
        EXPECT_THAT(me.Dismiss(), HasSubstr("<NULL>"));
        me.CloseWindow();
    }));
    EXPECT_TRUE(abort);
    EXPECT_FALSE(created);
}

TEST_F(LogonData, TheKeyboardButtonStartsTheDesktopsOnScreenKeyboardWhereOneIsInstalled)
{
    HideSystemPrograms();
    EXPECT_TRUE(Run(Dialog(), [](User& me) {
        EXPECT_FALSE(me.IsEnabled("btnExtKeybd"));
        EXPECT_THAT(me.ToolTip("btnExtKeybd"), HasSubstr("available on this system"));
        me.Press("btnOk");
    }));

    const fs::path keyboard = InstallProgram("florence");
    EXPECT_FALSE(Run(Dialog(), [](User& me) {
        me.Press("btnExtKeybd");
        EXPECT_TRUE(me.IsEnabled("btnExtKeybd"));
        me.Press("btnCancel");
    }));
    EXPECT_THAT(AwaitArgumentsOf("florence"), IsEmpty());

    // A keyboard that does not start leaves the dialog as it was: no message, and the typing goes on.
    EXPECT_TRUE(Run(Dialog(), [&](User& me) {
        me.Await("GUIDlgLogon");
        fs::remove(keyboard);
        me.Press("btnExtKeybd");
        me.Enter("edtUsername", "alice");
        me.Press("btnOk");
    }));
    EXPECT_STREQ(user, "alice");
}

TEST_F(LogonData, ASilentOwnerSucceedsWithoutAWindow)
{
    owner.bSilent = true;
    EXPECT_TRUE(Run(Dialog()));
}

TEST_F(LogonData, ACallerWithItsOwnApplicationNeedsNoOwnerEitherTime)
{
    for (const char* name : {"alice", "bob"}) {
        char itsUser[65] = {}, itsPassword[257] = {}, itsDomain[33] = {}, itsAlias[65] = {};
        bool itsAbort = true;
        EXPECT_TRUE(Run(
            [&] {
                return LSDoInputLogon(nullptr, nullptr, itsUser, sizeof itsUser, itsPassword, sizeof itsPassword,
                                      itsDomain, sizeof itsDomain, itsAlias, sizeof itsAlias, nullptr, 0, &itsAbort,
                                      false, true, true, true, true, nullptr, nullptr, nullptr);
            },
            [&](User& me) {
                me.Enter("edtUsername", name);
                me.Enter("edtPassword", "secret");
                me.Enter("edtDomain", "HOME");
                me.Enter("edtTokenAlias", "red");
                me.Press("btnOk");
            }));
        EXPECT_THAT((std::vector<std::string>{itsUser, itsPassword, itsDomain, itsAlias}),
                    ElementsAre(name, "secret", "HOME", "red"));
        EXPECT_FALSE(itsAbort);
    }
}

TEST_F(LogonData, ACallFromAnotherThreadIsCarriedOver)
{
    bool result = false;
    Run([&] { RunInBackground([&] { result = Dialog()(); }); }, [](User& me) { me.Press("btnOk"); });
    EXPECT_TRUE(result);
}

} // namespace
} // namespace tests
