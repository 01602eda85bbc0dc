/*
 * Runs a TGUIProp controller against background events, a list and a program start. The calls that
 * need a user go through Run, whose second function plays that user while the first one works.
 */
#include "controller/gui_prop.h"
#include "suite/notify.h"
#include "support/fixture.h"

namespace tests {
namespace {

using ControllerCore = Fixture;

TEST_F(ControllerCore, EveryListeningControllerHearsOfSavedSettings)
{
    TGUIProp first(&owner), second(&owner);
    DWORD events = NotifyEvent::kSafeEntrySaved;
    // A saved safe entry must not ask for a refresh. The check also shows the flag starts out
    // false, so that a later true comes from the settings event.
    first.OnLSNotify(events);
    EXPECT_FALSE(first.m_bRefreshNeeded);

    first.DoGuiPropStartLSNotifyThread();
    second.DoGuiPropStartLSNotifyThread();
    Run([] { DoSetLSNotifyEvent(NotifyEvent::kSettingsSaved, true); },
        [&](User& me) {
            me.AwaitThat("both flags", [&] { return first.m_bRefreshNeeded && second.m_bRefreshNeeded; });
        });
}

TEST_F(ControllerCore, ARowIsFoundInAnyCaseButSelectedOnlyInAnEnabledList)
{
    TGUIProp prop(&owner);
    ListView list("list", "List");
    list.Add({"Alpha"});
    const Item& beta = list.Add({"Beta"});
    list.setEnabled(false);
    // The result tells whether a row matched, not whether it was selected, so it is true here
    // although the list is disabled.
    EXPECT_TRUE(prop.DoLVSelectItem(list, "BETA"));
    EXPECT_EQ(list.SelectedItem(), nullptr);
    list.setEnabled(true);
    EXPECT_FALSE(prop.DoLVSelectItem(list, ""));
    EXPECT_TRUE(prop.DoLVSelectItem(list, "beta"));
    EXPECT_EQ(list.SelectedItem(), &beta);
}

TEST_F(ControllerCore, AFailedStartIsShownButIsNoFailureOfTheOperation)
{
    TGUIProp prop(&owner);
    EXPECT_TRUE(Run([&] { return prop.DoShellExecute(""); },
                    [](User& me) { EXPECT_THAT(me.Dismiss(), HasSubstr("Execute Program failed!")); }));
}

} // namespace
} // namespace tests
