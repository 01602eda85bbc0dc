#pragma once

#include "qexpgui/settings.h"
#include "settings/catalogue.h"
#include "suite/clock.h"
#include "suite/settings/safe.h"
#include "support/fixture.h"

namespace tests {

/// Adds the settings window to another fixture.
template <class Base>
class WithSettings : public Base {
protected:
    WithSettings()
    {
        Clock::SetSpeed(20);
        this->owner.userConfig.bOnlineUpdate = false;
        Write(&this->owner, kSSOActive,
              false); // Without a value, the first visit switches it on and asks for a restart.
    }

    auto Window(DWORD start = 0, DWORD action = SettingsAction::kNone, DWORD show = SettingsGroup::kAll)
    {
        return [=, this] { return LSDoInputCryptProp(&this->owner, nullptr, show, start, action, false); };
    }

    /// Opens the window, plays `script` on that page, and closes the window.
    void OnPage(PageId page, const typename Base::Script& script)
    {
        EXPECT_TRUE(this->Run(Window(), [&](User& me) {
            Open(me, page);
            script(me);
            Leave(me);
        }));
    }

    /// Some pages have the same caption, so nodes go by their tag.
    static void Open(User& me, PageId page)
    {
        AwaitAnyPage(me);
        me.With<ItemView>("tvProp", [page](ItemView& tree) {
            tree.Select(tree.Find([page](const Item& node) { return *node.Tag<PageId>() == page; }));
        });
    }

    /// The name of the page in front, once the window is at rest.
    static std::string ShownPage(User& me)
    {
        AwaitAnyPage(me);
        std::string name;
        me.With<QTabWidget>("tabSettings", [&](QTabWidget& tabs) { name = Utf8(tabs.currentWidget()->objectName()); });
        return name;
    }

    static void Leave(User& me)
    {
        AwaitAnyPage(me);
        me.CloseWindow();
    }

private:
    static void AwaitAnyPage(User& me)
    {
        me.AwaitThat("a page", [] {
            const auto windows = ReachableWindows();
            const auto* tree = windows.empty() ? nullptr : windows.front()->findChild<QTreeWidget*>("tvProp");
            return tree && tree->isEnabled() && windows.front()->findChild<QTabWidget*>("tabSettings")->count() > 0;
        });
    }
};

using SettingsFixture = WithSettings<Fixture>;

} // namespace tests
