/*
 * Installs the suite on a simulated removable drive and then starts it from there, to show that
 * the copy runs by itself. The same call fails before the drive is described and works after it.
 * The program and the safe entry have to exist before the installation, since the stick is checked
 * for both.
 */
#include "controller/gui_prop.h"
#include "suite/installation.h"
#include "suite/machine.h"
#include "suite/settings/safe.h"
#include "support/fixture.h"

namespace tests {
namespace {

using Installation = Fixture;

TEST_F(Installation, AStickGetsASuiteThatRunsWithTheSettingsAndIsNeverOverwritten)
{
    const auto install = [&](const Script& script) {
        return Run([&] { return TGUIProp(&owner).DoUSBInstall(); }, script);
    };
    const auto installOrRemove = [&](const Script& script) {
        return Run([&] { return TGUIProp(&owner).DoUSBInstallOrRemove(false); }, script);
    };
    EXPECT_FALSE(installOrRemove([](User& user) { EXPECT_THAT(user.Dismiss(), HasSubstr("No removable drive")); }));

    fs::create_directory(Path("stick"));
    SetMachine("[drive E]\nkind = removable\nfolder = " + Path("stick").native());
    InstallSuiteProgram("QEXPMgr.exe");
    TKorvexReg::ZEZAddItem(&owner, Hive::User, kKeySafeList, {"Travelling safe", "/somewhere.xml"});
    const auto confirm = [](const char* outcome) {
        return [=](User& user) {
            user.Answer("btnJa");
            EXPECT_THAT(user.Dismiss(), HasSubstr(outcome));
        };
    };
    EXPECT_TRUE(installOrRemove(confirm("start-qexp")));
    EXPECT_TRUE(Exists("stick/QEXP/root/QEXPMgr.exe") && Exists(SettingsBackupFile("stick/QEXP/root")));
    EXPECT_THAT(ReadFile("stick/QEXP/registry.db"), HasSubstr("Travelling safe"));
    // With LD_TRACE_LOADED_OBJECTS set, the dynamic loader lists the libraries it would use and
    // does not run the program. The output thus shows that the library comes from the stick and
    // not from the build.
    const Exit loaded = RunProgram({"env", "LD_TRACE_LOADED_OBJECTS=1",
                                    "LD_LIBRARY_PATH=" + Path("stick/QEXP/lib").native(), Path("stick/QEXP/bin/qexp")});
    EXPECT_THAT(loaded.output, HasSubstr("stick/QEXP/lib/libQEXPSuite.so"));
    EXPECT_EQ(RunProgram({Path("stick/QEXP/start-qexp"), "--help"}).code, 0);
    // A second installation stops at the existing one.
    EXPECT_FALSE(install(confirm("exists")));

    // A portable suite refuses this call, and its settings backup has to be there afterwards.
    owner.bPortable = true;
    EXPECT_FALSE(Run([&] { return TGUIProp(&owner).DoUSBInstallOrRemove(true); },
                     [](User& user) { EXPECT_THAT(user.Dismiss(), HasSubstr("not available")); }));
    EXPECT_TRUE(Exists(SettingsBackupFile(TKorvexReg::ZEZGetKorvexRootPath())));
}

} // namespace
} // namespace tests
