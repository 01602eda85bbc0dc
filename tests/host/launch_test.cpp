#include "host/launch.h"
#include "suite/machine.h"
#include "suite/modules.h"
#include "support/fixture.h"

#include <sys/stat.h>

namespace tests {
namespace {

using Launching = Fixture;

TEST_F(Launching, RunningOutOfMemoryShowsTheFatalBoxAndFails)
{
    const auto launch = [&] {
        return Launch({"STA_DoTest", "the test window", "Could not execute GUI::Test!"}, &owner,
                      [](TLSOwner* itsOwner) -> bool {
                          itsOwner->hAltGaugeWnd = reinterpret_cast<HWND>(7);
                          throw std::bad_alloc();
                      });
    };
    EXPECT_FALSE(Run(launch, [](User& user) {
        user.AwaitText("qt_msgbox_label", "Could not execute GUI::Test! \nHeapSize = ");
        user.CloseWindow();
    }));
    EXPECT_EQ(owner.errHandler.Get()->sContext, "Could not open the test window (STA_DoTest)!");
    EXPECT_EQ(owner.hAltGaugeWnd, nullptr);
}

TEST_F(Launching, AnUnusableSuiteFileIsShownInABoxWhereThereIsADisplay)
{
    const fs::path machine = WriteFile(SuiteHome() / "machine.ini", "administrator yes");
    bool shown = false;
    const auto launch = [&] {
        return Launch({"STA_DoTest", "the test window", "Could not execute GUI::Test!"}, &owner,
                      [&](TLSOwner*) { return shown = true; });
    };
    EXPECT_FALSE(Run(launch, [](User& user) {
        user.AwaitText("qt_msgbox_label", "machine.ini is damaged");
        user.AwaitText("qt_msgbox_label", "Mend that file or move it away");
        user.CloseWindow();
    }));
    EXPECT_FALSE(shown);
    EXPECT_THAT(ErrorText(&owner), HasSubstr("machine.ini is damaged"));
    EXPECT_EQ(ReadFile(machine), "administrator yes");
}

TEST_F(Launching, ADamagedUserConfigurationKeepsEveryWindowClosedAndIsLeftAsItLies)
{
    const fs::path file = TKorvexReg::ZEZGetKorvexRootPath() / "UserConfig.XML";
    const std::string cutShort = R"(<UserConfig><Pages bGeneral="NO" bShredder="NO"/>)";
    WriteFile(file, cutShort);
    bool shown = false;
    const auto launch = [&] {
        return Launch({"STA_DoTest", "the test window", "Could not execute GUI::Test!"}, &owner,
                      [&](TLSOwner*) { return shown = true; });
    };
    EXPECT_FALSE(Run(launch, [](User& user) {
        user.AwaitText("qt_msgbox_label", "UserConfig.XML is damaged");
        user.CloseWindow();
    }));
    EXPECT_FALSE(shown);
    EXPECT_THAT(ErrorText(&owner), HasSubstr("UserConfig.XML is damaged"));
    EXPECT_EQ(ReadFile(file), cutShort);

    // Nor does a switch of the settings window write over what the administrator may still mend.
    EXPECT_FALSE(TKorvexReg::DoCheckAndAddUserConfigXML(&owner, &TLSUserConfig::bDataDrivePlugIn, false));
    EXPECT_EQ(ReadFile(file), cutShort);
}

TEST_F(Launching, WhateverStandsInTheUserConfigurationsPlaceIsDamagedUnlessItIsAWholeDocument)
{
    const fs::path file = TKorvexReg::ZEZGetKorvexRootPath() / "UserConfig.XML";
    const auto damaged = [&] {
        TLSOwner checked;
        return !CheckSuiteState(&checked) && ErrorText(&checked).find("UserConfig.XML is damaged") != std::string::npos;
    };
    EXPECT_TRUE(CheckSuiteState(&owner)) << "no file, no restriction";

    const std::pair<const char*, std::string> contents[] = {
        {"random bytes", std::string("\x8f\x02<\xff\x00UserConfig\x1b", 16)},
        {"another document", "<Settings><Pages bGeneral='NO'/></Settings>"},
        {"empty", ""},
    };
    for (const auto& [kind, content] : contents) {
        WriteFile(file, content);
        EXPECT_TRUE(damaged()) << kind;
        EXPECT_EQ(ReadFile(file), content) << kind;
    }
    fs::remove(file);

    // A FIFO would hold every window until somebody wrote into it.
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    EXPECT_TRUE(damaged()) << "FIFO";
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_TRUE(damaged()) << "folder";
    fs::remove(file);
    fs::create_symlink(file.parent_path() / "gone.xml", file);
    EXPECT_TRUE(damaged()) << "dangling link";
    fs::remove(file);

    WriteFile(file, "<?xml version='1.0'?>\n<UserConfig><Pages bGeneral='NO'/></UserConfig>\n");
    EXPECT_TRUE(CheckSuiteState(&owner)) << ErrorText(&owner);
}

bool ThrowingLauncher(TLSOwner*, HWND)
{
    throw std::bad_alloc();
}

TEST_F(Launching, AnExportThatRunsOutOfMemoryEndsTheProcessAsAFailure)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto call = [&] { return Export("LSDoTest", "Could not execute GUI::Test!", ThrowingLauncher, &owner); };
    EXPECT_EXIT(Run(call,
                    [](User& user) {
                        user.AwaitText("qt_msgbox_label", "Could not execute GUI::Test! \nHeapSize = ");
                        std::fputs("box shown", stderr);
                        user.CloseWindow();
                    }),
                testing::ExitedWithCode(2), "box shown");
}

TEST_F(Launching, AnExportTracesItsEntryAndItsResult)
{
    setenv("QEXP_TRACE", "3", 1);
    const Finally untraced([] { unsetenv("QEXP_TRACE"); });
    owner.bSilent = true;
    bool abort = false;
    EXPECT_TRUE(LSDoInputLogon(&owner, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, &abort,
                               false, true, true, true, true, nullptr, "Office 'VPN'", nullptr));
    const std::string trace = ReadFile(SuiteHome() / "logs" / "trace.log");
    EXPECT_THAT(trace, HasSubstr("IN: LSDoInputLogon: pCaption = 'Office 'VPN''\n"));
    EXPECT_THAT(trace, HasSubstr("OUT: LSDoInputLogon: RetVal = 1\n"));

    // An answer is no success flag: the trace says that the call succeeded.
    EXPECT_EQ(LSDoInputImportSave(&owner, nullptr, 0, "", ""), tag_TLSEvent::Cancel);
    EXPECT_THAT(ReadFile(SuiteHome() / "logs" / "trace.log"), HasSubstr("OUT: LSDoInputImportSave: RetVal = 1\n"));
}

TEST_F(Launching, TheUserConfigurationIsLoadedOnceAndOnlyIntoTheProcessOwner)
{
    TLSOwner* process = GetLSOwnerHandle();
    const ScopedValue config(process->userConfig, TLSUserConfig());
    const ScopedValue loaded(process->bUserConfigLoaded, false);
    const fs::path file = TKorvexReg::ZEZGetKorvexRootPath() / "UserConfig.XML";

    WriteFile(file, R"(<UserConfig><Options dwMinPasswordLength="14" bMayShowPassword="NO"/></UserConfig>)");
    EXPECT_EQ(ResolveOwner(&owner)->userConfig.dwMinPasswordLength, 10);
    EXPECT_EQ(ResolveOwner(nullptr)->userConfig.dwMinPasswordLength, 14);
    EXPECT_FALSE(process->userConfig.bMayShowPassword);

    WriteFile(file, R"(<UserConfig><Options dwMinPasswordLength="3"/></UserConfig>)");
    EXPECT_EQ(ResolveOwner(nullptr)->userConfig.dwMinPasswordLength, 14);
}

} // namespace
} // namespace tests
