/*
 * Checks how TGUIProp manages certificate stores per server, tests whether a computer can be
 * reached, and imports a user's own certificate from a file. The store lists are refilled from the
 * registry after changes, so they show what was saved.
 */
#include "certificates/certificate_fixture.h"
#include "controller/gui_prop.h"
#include "suite/machine.h"

namespace tests {
namespace {

class SmallPki : public CertificateFixture {
protected:
    static std::vector<std::string> Rows(const ListView& list)
    {
        std::vector<std::string> rows;
        std::ranges::transform(list.TopItems(), std::back_inserter(rows), [](const Item* row) { return row->Text(); });
        return rows;
    }

    // Shared by the steps of a test; each read replaces their rows.
    ListView all{"all", ""}, selected{"selected", ""};
};

TEST_F(SmallPki, StoresMoveBetweenTheTwoLists)
{
    TGUIProp controller(&owner);
    EXPECT_TRUE(controller.DoAddSmallPKIDefaultStoreToReg());
    EXPECT_TRUE(controller.DoReadSmallPKIStoresFromReg("localhost", all, selected));
    EXPECT_THAT(Rows(all), ElementsAre("ROOT", "CA", "TRUST"));
    EXPECT_FALSE(controller.DoAddSmallPKIStoreToReg("localhost", all)) << "nothing is selected";

    all.Select(all.At(1));
    selected.Select(selected.At(0));
    // Backslashes and case in the server name do not matter: this adds CA to the same entry as
    // "localhost".
    EXPECT_TRUE(controller.DoAddSmallPKIStoreToReg("\\\\LOCALHOST\\", all));
    EXPECT_TRUE(controller.DoRmvSmallPKIStoreFromReg("localhost", selected));
    // An unreachable server yields the same list as the local one.
    for (const char* server : {"localhost", "unreachable"}) {
        EXPECT_TRUE(controller.DoReadSmallPKIStoresFromReg(server, all, selected));
        EXPECT_THAT(Rows(selected), ElementsAre("CA"));
    }

    SetMachine("administrator = no");
    // A new controller is created after the rights change, and its read disables both lists.
    TGUIProp restricted(&owner);
    restricted.DoReadSmallPKIStoresFromReg("localhost", all, selected);
    all.Select(all.At(0));
    // The add is reached only when both lists are disabled, and must then fail despite a
    // selection.
    EXPECT_FALSE(all.isEnabled() || selected.isEnabled() || restricted.DoAddSmallPKIStoreToReg("localhost", all));
}

TEST_F(SmallPki, AnotherComputerIsReportedOffline)
{
    TGUIProp controller(&owner);
    EXPECT_TRUE(Run([&] { return controller.DoCheckRemoteRegServer("localhost"); }));
    EXPECT_FALSE(Run([&] { return controller.DoCheckRemoteRegServer("\\\\faraway"); },
                     [](User& me) {
                         EXPECT_THAT(me.Dismiss(),
                                     HasSubstr("The server \"faraway\" cannot be reached.\n\nServer OFFLINE"));
                     }));
}

TEST_F(SmallPki, AnOwnCertificateIsImportedOnceButNotBeforeItWorked)
{
    TGUIProp controller(&owner);
    const TLSCryptCert alice = MakeCertificate("Alice").Reference({});
    const auto imports = [&](const char* key) {
        const bool ok = controller.DoCheckForOwnCertToImportFromPFXFile(key, alice);
        // Removing the certificate again means that a later success proves a fresh import, not a
        // leftover.
        return ok && !SubjectsIn(&owner).empty() && RmvCertFromStore(&owner, {}, Named("Alice").Identity());
    };
    const fs::path file = WriteFile(TKorvexReg::ZEZGetKorvexCTRLPath() / "Alice", "damaged");
    const auto written = fs::last_write_time(file);
    EXPECT_FALSE(controller.DoCheckForOwnCertToImportFromPFXFile("CERTIFICATES\\OWN\\me", alice));

    Issue("Alice");
    OpenSsl(Format("pkcs12 -export -in Alice.crt -inkey Alice.key -passout pass: -out %s", file.native()));
    // Gives the good file the damaged one's time, so the import below works only if the failed
    // attempt was not remembered as done.
    fs::last_write_time(file, written);
    EXPECT_FALSE(imports("CERTIFICATES\\KEYSAFE"));
    EXPECT_TRUE(imports("CERTIFICATES\\OWN\\me"));
    // Same file time as the import just made, so it is skipped, even under another key and with
    // the store empty.
    EXPECT_FALSE(imports("CERTIFICATES\\SIGNATURE\\me"));
    // One second newer counts as a new file.
    fs::last_write_time(file, written + 1s);
    EXPECT_TRUE(imports("CERTIFICATES\\SIGNATURE\\me"));
}

} // namespace
} // namespace tests
