/*
 * Plays scripted users against the about and donate dialogs and checks what arrives at xdg-open,
 * in the stored settings and at the helper program. Dialog and Donate only build callables; a
 * dialog opens when Run calls one, with the script acting on it. Each case therefore sets the
 * machine's settings, licence files and language before its Run.
 */
#include "suite/language.h"
#include "suite/loader.h"
#include "suite/machine.h"
#include "suite/scope.h"
#include "suite/texts/common.h"
#include "support/fixture.h"

namespace tests {
namespace {

using testing::AnyOf;
using testing::EndsWith;
using testing::StartsWith;

class About : public Fixture {
protected:
    auto Dialog()
    {
        return [this] { return LSDoShowAbout(&owner, nullptr, nullptr); };
    }

    // A true showSure opens the window even after the user has switched it off, and hides the box
    // that does so.
    auto Donate(bool showSure)
    {
        return [=, this] { return TKorvexDyn::DYN_DoShowDonate(&owner, nullptr, showSure); };
    }
};

TEST_F(About, LinksLeadWhereTheInstallationSays)
{
    SetMachine("[addresses]\nhomepage = https://example.org\ndonate = https://example.org/give\nmail = hi@example.org");
    const fs::path licence = WriteFile(TKorvexReg::ZEZGetKorvexRootPath() / "Licenceagreement.pdf", "");
    // Each entry lists the controls to press and the one target expected from them. btnDonate is
    // pressed twice, so the first press must leave the dialog open and the button usable.
    const std::pair<std::vector<const char*>, std::string> links[] = {
        {{"linkHomepage"}, "https://example.org"},
        {{"pictureBoxEMail"}, "mailto:hi@example.org"},
        {{"tbbtnDSGVO"}, licence},
        {{"btnDonate", "btnDonate"}, "https://example.org/give"}};
    EXPECT_TRUE(Run(Dialog(), [&](User& me) {
        me.Screenshot("about");
        for (const auto& [controls, target] : links) {
            for (const char* control : controls)
                me.Press(control);
            // HasRun comes first so that arguments are not awaited before any run. The comparison
            // is repeated because the last arguments may still be those of the previous link.
            me.AwaitThat(target, [&] { return HasRun("xdg-open") && AwaitArgumentsOf("xdg-open").back() == target; });
        }
        // The settings above name no support address, so the button stays visible but disabled and
        // its tooltip says why.
        EXPECT_FALSE(me.IsEnabled("btnSupport"));
        EXPECT_THAT(me.ToolTip("btnSupport"), HasSubstr("names no address"));
        me.Press("btnWeiter");
    }));
}

TEST_F(About, WhatTheInstallationDoesNotNameIsNotOffered)
{
    Run(Dialog(), [](User& me) {
        for (const char* control : {"pictureBoxEMail", "btnDonate", "btnSupport", "tbbtnDSGVO", "btnFacebook"}) {
            EXPECT_FALSE(me.IsEnabled(control)) << control;
            EXPECT_THAT(me.ToolTip(control), HasSubstr("Not available on this system")) << control;
        }
        EXPECT_EQ(me.Text("linkHomepage"), "Korvex");
        me.Press("btnWeiter");
    });
    Run(Donate(true), [](User& me) {
        EXPECT_FALSE(me.IsEnabled("btnDonate"));
        me.Press("btnWeiter");
    });
}

TEST_F(About, WebLinksCanBeSwitchedOff)
{
    SetMachine("[addresses]\nhomepage = https://example.org");
    // With this value the homepage shrinks to its plain name although an address is set, and the
    // two buttons are hidden rather than disabled.
    owner.userConfig.dwLinkOptions = 6;
    Run(Dialog(), [](User& me) {
        EXPECT_EQ(me.Text("linkHomepage"), "Korvex");
        EXPECT_FALSE(me.IsVisible("btnFacebook") || me.IsVisible("btnTwitter"));
        me.Press("btnClose");
    });
}

TEST_F(About, TheTitleNamesTheSystemAndTheLicenceFollowsTheLanguage)
{
    // Not the version number that the suite believes in, but the system as it names itself.
    SetMachine("[machine]\nsystem_version = 10");
    Run(Dialog(), [&](User& me) {
        EXPECT_EQ(me.Title(),
                  Format("%s (ADMIN) - %s - %s", XLS_PROGRAM_NAME, TLSTools::GetSystemName(), FLS_GETBUILDVER()));
        me.Press("btnWeiter");
    });
    EXPECT_THAT(TLSTools::GetSystemName(), Not(AnyOf(IsEmpty(), HasSubstr("WINDOWS"), StartsWith(" "), EndsWith(" "))));

    const fs::path licence = WriteFile(TKorvexReg::ZEZGetKorvexRootPath() / "Lizenzvereinbarung.pdf", "");
    // Copied into a string first, since setenv may invalidate the pointer that getenv returned.
    const std::string language(TextOf(std::getenv("LANG")));
    setenv("LANG", "de_DE.UTF-8", 1);
    // Puts the language back even when the test is left early, as later tests share the
    // environment.
    const Finally restore([&] { setenv("LANG", language.c_str(), 1); });
    Run(Dialog(), [&](User& me) {
        me.Press("tbbtnDSGVO");
        me.AwaitThat(licence.native(),
                     [&] { return HasRun("xdg-open") && AwaitArgumentsOf("xdg-open").back() == licence; });
        me.Press("btnWeiter");
    });
}

TEST_F(About, DonateStaysAwayOnceSwitchedOffUnlessAskedFor)
{
    Run(Donate(false), [](User& me) {
        me.Tick("chkbShowNext", false);
        me.Screenshot("donate");
        me.Press("btnWeiter");
    });
    // No script is given, so this passes only if no dialog waits for an answer.
    EXPECT_TRUE(Run(Donate(false)));
    Run(Donate(true), [](User& me) {
        EXPECT_FALSE(me.IsVisible("chkbShowNext"));
        me.Press("btnWeiter");
    });
    // Showing the window on request has not switched it on again.
    EXPECT_EQ(Stored(Hive::User, "", "DLGDONATESHOWNEXT"), "NO");

    // Once the helper program is installed, the request goes to it, so no script is needed here.
    InstallSuiteProgram(CallerProgram());
    EXPECT_TRUE(Run(Donate(true)));
    EXPECT_THAT(AwaitArgumentsOf(CallerProgram()), ElementsAre("/DONATEDLGASADMIN"));
}

} // namespace
} // namespace tests
