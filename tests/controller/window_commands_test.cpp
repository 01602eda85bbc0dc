/*
 * Runs the update and installation commands from several windows against a loopback server and a
 * folder that plays a removable drive. Windows lists how to open each window, how to reach its
 * commands and which buttons to press; Press plays one such row from opening to closing. The
 * server offers a newer version whose digest does not match its setup, so an update gets as far as
 * the download and is then refused.
 */
#include "qexpgui/exports.h"
#include "qexpgui/settings.h"
#include "qexpgui/shredder.h"
#include "settings/catalogue.h"
#include "suite/installation.h"
#include "suite/machine.h"
#include "suite/settings/maintenance.h"
#include "support/fixture.h"
#include "support/servers.h"

namespace tests {
namespace {

/// The update and installation commands, as each window that offers them runs them.
class WindowCommands : public Fixture {
protected:
    struct Window {
        const char* name;
        std::function<bool()> open;
        /// Brings the commands into view, as the user would.
        std::function<void(User&)> reach;
        const char* updateButton;
        const char* installButton; ///< Null where the window offers none.
    };

    WindowCommands()
    {
        // m_server and stick are initialised before this body runs, so their address and path can
        // go into the machine's description.
        SetMachine(Format("update_address = %s/suite/latest/info.txt\n[drive E]\nkind = removable\nfolder = %s",
                          m_server.Address("http"), stick.native()));
        Write(&owner, kUpdateInterval, 0); // No window checks on its own at its start.
        fs::create_directory(stick);
    }

    std::vector<Window> Windows()
    {
        // Two rows share this opener: one uses the button seen at once, the other first goes to
        // the administration page.
        const auto settings = [this] {
            return LSDoInputCryptProp(&owner, nullptr, SettingsGroup::kAll, 0, SettingsAction::kNone, false);
        };
        // Finds the page by the id kept in the node's tag, so the test does not depend on the
        // caption or position of the node.
        const auto onAdministrationPage = [](User& me) {
            me.With<ItemView>("tvProp", [](ItemView& tree) {
                tree.Select(
                    tree.Find([](const Item& node) { return *node.Tag<PageId>() == PageId::AdministrationOptions; }));
            });
        };
        // The safe has no default yet, so it first asks which one to take.
        const auto withoutSafe = [](User& me) {
            me.Await("GUIImportSave");
            me.Press("btnCancel");
        };
        // An empty third field means that the commands are in view as soon as the window opens.
        return {
            {"safe", [this] { return LSDoInputSafe(&owner, nullptr, nullptr, nullptr, 0); }, withoutSafe,
             "tbbtnChkUpdate", "toolStripButtonUSBStick"},
            {"shredder",
             [this] { return LSDoInputSchredder(&owner, nullptr, nullptr, 0, kShredderOverview, 0, nullptr, nullptr); },
             {},
             "tbbtnChkUpdate",
             "tbUSBInstall"},
            {"settings", settings, {}, "tbbtnChkUpdate", nullptr},
            {"settings, administration page", settings, onAdministrationPage, "tbAdminUpdate", "tbUSBInstall"},
        };
    }

    /// Opens the window, presses the button, lets `answer` deal with what comes, and closes the window.
    void Press(const Window& window, const char* button, const std::function<void(User&)>& answer)
    {
        SCOPED_TRACE(window.name);
        Run(window.open, [&](User& me) {
            // Calling an empty std::function would throw, so rows without a way to go are skipped
            // here.
            if (window.reach)
                window.reach(me);
            me.Press(button);
            answer(me);
            me.CloseWindow();
        });
    }

    const fs::path stick = Path("stick");
    // Counted in the server's handler and read by the test, hence atomic. It is declared before
    // m_server so that it outlives the handler.
    std::atomic<int> setupsServed = 0;

private:
    const LoopbackServer m_server = HttpServer([this](const std::string& path) {
        if (path == "/suite/latest/info.txt")
            return HttpOk("[zez]\r\nver=9999\r\nsetup=setup.exe\r\nmd5=00000000000000000000000000000000\r\n");
        if (path != "/suite/setup.exe")
            return std::string("HTTP/1.1 404 Not Found\r\n\r\n");
        // Counts requests for the setup alone, not those for the description.
        ++setupsServed;
        return HttpOk("#!/bin/sh\ntouch \"$0.ran\"\n");
    });
};

TEST_F(WindowCommands, EachWindowsUpdateCommandFetchesTheSetupAndRefusesAWrongOne)
{
    int served = 0;
    for (const Window& window : Windows()) {
        Press(window, window.updateButton, [](User& me) {
            EXPECT_THAT(me.Answer("btnJa"), HasSubstr("A newer version"));
            EXPECT_THAT(me.Dismiss(), HasSubstr("PROGRAMUPDATE FAILED!"));
        });
        // Expects exactly one more download per window: 1 after the first, 2 after the second. A
        // window that refused without fetching, or fetched twice, would fail here.
        EXPECT_EQ(setupsServed, ++served) << window.name;
        // The served script contains "touch", so a refused setup left behind under any name would
        // be found.
        EXPECT_THAT(FilesContaining("touch"), IsEmpty());
    }
}

TEST_F(WindowCommands, EachWindowsInstallationCommandPutsTheSuiteOnTheStick)
{
    for (const Window& window : Windows()) {
        if (!window.installButton)
            continue;
        Press(window, window.installButton, [](User& me) {
            me.Answer("btnJa");
            EXPECT_THAT(me.Dismiss(), HasSubstr("start-qexp"));
        });
        EXPECT_TRUE(Exists(stick / "QEXP/start-qexp")) << window.name;
        EXPECT_TRUE(Exists(SettingsBackupFile(TKorvexReg::ZEZGetKorvexRootPath())));
        // Each window has to install afresh; otherwise the program file left by the one before
        // would satisfy the check.
        fs::remove_all(stick / "QEXP");
    }
}

} // namespace
} // namespace tests
