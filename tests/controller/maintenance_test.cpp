/*
 * Covers the upkeep side of TGUIProp: switches for plug-ins and programs, the backup of key files,
 * the provider test, algorithm lists, suppressed messages and the card reader's driver. Do gives
 * an operation a controller of its own and runs it against a script, so what one call leaves to
 * the next has to be in the registry, the files or the owner. Tests that need no window call the
 * controller directly. Programs are real processes here, and their start and end have to be waited
 * for.
 */
#include "controller/gui_prop.h"
#include "suite/background.h"
#include "suite/machine.h"
#include "suite/modules.h"
#include "suite/settings/maintenance.h"
#include "suite/settings/safe.h"
#include "support/certificates.h"
#include "support/fixture.h"

namespace tests {
namespace {

class Maintenance : public Fixture {
protected:
    bool Do(const std::function<bool(TGUIProp&)>& operation, const Script& script = {})
    {
        TGUIProp prop(&owner);
        return Run([&] { return operation(prop); }, script);
    }

    /// A program of the root folder that runs until it is ended, or its home goes.
    void InstallLastingProgram(const char* name) const
    {
        const fs::path file = TKorvexReg::ZEZGetKorvexRootPath() / name;
        // A plain written file cannot be executed, hence the permissions. The shell has its own
        // path in $0 and checks ten times a second or so whether that file still exists.
        fs::permissions(WriteFile(file, "#!/bin/sh\nwhile [ -e \"$0\" ]; do sleep 0.1; done\n"), fs::perms::owner_all);
    }

    // A process starts and ends with some delay, so its state is awaited and not checked once. The
    // action is empty because the waiting is done on the user's side.
    void AwaitRunning(const char* name, bool running)
    {
        const auto isSo = [&] { return TLSTools::GetProcessIDFromFile(name).has_value() == running; };
        Run([] {}, [&](User& user) { user.AwaitThat(name, isSo); });
    }
};

TEST_F(Maintenance, SwitchesSayWhatThisSystemLacksAndStayOff)
{
    // The lambdas fill in the further arguments, so that each switch can be called with the
    // controller and on or off.
    const std::pair<const char*, std::function<bool(TGUIProp&, bool)>> switches[] = {
        {"ExplorerPlugIn", &TGUIProp::DoSetOLEStatus},
        {"SharedDrive", &TGUIProp::DoSetSharedDrivePlugIn},
        {"CryptDrive", &TGUIProp::DoSetCryptDriveStatus},
        {"OutlookAddIn", [](TGUIProp& prop, bool on) { return prop.DoSetRovizErorStatus(on, true); }},
        {"Manager", [](TGUIProp& prop, bool on) { return prop.DoSetManagerStatus(on, true, false); }},
    };
    for (const auto& [name, set] : switches) {
        EXPECT_FALSE(Do([&](TGUIProp& prop) { return set(prop, true); },
                        [&](User& user) {
                            EXPECT_THAT(user.Dismiss(), testing::AllOf(HasSubstr(name), HasSubstr("not available")));
                        }));
        EXPECT_FALSE(owner.userConfig.bDataDrivePlugIn || TKorvexReg::IsManagerStatusActive());
        // Switching off what is not there succeeds, and without a message, since no script is
        // given to dismiss one.
        EXPECT_TRUE(Do([&](TGUIProp& prop) { return set(prop, false); })) << name;
    }
}

TEST_F(Maintenance, ThePlugInsSwitchIsStoredBesideTheAdministratorsRestrictions)
{
    // The restriction stands in the same file that the switch is going to write to, so writing
    // must add to the file and not replace it.
    WriteFile(TKorvexReg::ZEZGetKorvexRootPath() / "UserConfig.XML",
              "<UserConfig><Options bMayShowPassword='NO'/></UserConfig>");
    owner.bPortable = true;
    EXPECT_TRUE(Do([](TGUIProp& prop) { return prop.DoSetSharedDrivePlugIn(true) && prop.m_bRebootNeeded; }));
    // A new owner has nothing in memory yet, so both values have to come from the file.
    TLSOwner next;
    TKorvexReg::DoGetUserConfigXML(&next, nullptr);
    EXPECT_TRUE(next.userConfig.bDataDrivePlugIn && !next.userConfig.bMayShowPassword);
}

TEST_F(Maintenance, AProgramIsNeverEndedAgainstTheUsersAnswer)
{
    const std::tuple<const char*, bool (*)(), std::function<bool(TGUIProp&, bool, bool)>> programs[] = {
        {"SharedDriveX64.exe", TKorvexReg::IsSharedDriveAutostart, &TGUIProp::DoSetSharedDriveAutostart},
        {"QEXPMgrX64.exe", TKorvexReg::IsManagerStatusActive,
         [](TGUIProp& prop, bool on, bool ask) { return prop.DoSetManagerStatus(on, true, ask); }},
    };
    Clock::SetSpeed(20);
    for (const auto& [name, startsWithDesktop, set] : programs) {
        // Sets the switch with questions allowed and gives the one answer that is expected.
        const auto answer = [&](bool on, const char* button) {
            return Do([&](TGUIProp& prop) { return set(prop, on, true); }, [&](User& user) { user.Answer(button); });
        };
        InstallLastingProgram(name);
        // Yes starts the program at once, besides entering it for the start of the desktop.
        EXPECT_TRUE(answer(true, "btnJa") && startsWithDesktop());
        AwaitRunning(name, true);
        // No spares the running program, but it is still taken out of the desktop's start.
        EXPECT_TRUE(answer(false, "btnNein") && !startsWithDesktop());
        EXPECT_TRUE(answer(false, "btnJa")) << "It still runs, so the question comes again.";
        AwaitRunning(name, false);
    }
}

TEST_F(Maintenance, TheBackupKeepsKeyFilesOfOneNameApartAndTellsOfFailures)
{
    // Two different safes with the same file name, which would overwrite each other in one folder.
    TKorvexReg::ZEZSetItem(&owner, Hive::User, kKeySafeList,
                           {{"A", WriteFile("a/safe.xml", "first")}, {"B", WriteFile("b/safe.xml", "second")}});
    WriteFile("backup/safe.xml", "older");
    // The second run has to recognise the copies of the first by their contents, or it would add a
    // safe (4).xml.
    for (int run = 0; run < 2; ++run)
        EXPECT_TRUE(Do(&TGUIProp::DoSaveAllKeyFiles, [&](User& user) { user.Pick(Path("backup")); }));
    // Joined in this order, the contents show that the older file kept its name and that the two
    // safes became (2) and (3).
    EXPECT_EQ(ReadFile("backup/safe.xml") + ReadFile("backup/safe (2).xml") + ReadFile("backup/safe (3).xml"),
              "olderfirstsecond");
    EXPECT_FALSE(Exists("backup/safe (4).xml"));

    // A named pipe exists but is no regular file, and opening it to read would wait for a writer
    // that does not come.
    ASSERT_EQ(RunProgram({"mkfifo", Path("pipe.xml")}).code, 0);
    TKorvexReg::ZEZAddItem(&owner, Hive::User, kKeySafeList, {"C", Path("pipe.xml")});
    TKorvexReg::ZEZAddItem(&owner, Hive::User, kKeySafeList, {"D", Path("unplugged/safe.xml")});
    // Both failures appear in one message, so the first must not end the backup.
    EXPECT_FALSE(Do(&TGUIProp::DoSaveAllKeyFiles, [&](User& user) {
        user.Pick(Path("backup"));
        EXPECT_THAT(user.Dismiss(), testing::AllOf(HasSubstr("pipe.xml"), HasSubstr("unplugged")));
    }));
}

TEST_F(Maintenance, TheProviderTestUsesTheStoredAlgorithms)
{
    AddOwnCertificate(&owner);
    // Picks Alice's certificate and expects two messages, first about encryption and then about
    // signing.
    const auto test = [&](const char* verdict) {
        return Do(&TGUIProp::DoCSPTest, [&](User& user) {
            user.Select("lvCert", "Alice");
            user.Press("btnWeiter");
            EXPECT_THAT(user.Dismiss(), testing::AllOf(HasSubstr("Encryption for \"Alice\""), HasSubstr(verdict)));
            EXPECT_THAT(user.Dismiss(), testing::AllOf(HasSubstr("Signing as \"Alice\""), HasSubstr(verdict)));
        });
    };
    EXPECT_TRUE(test("works."));
    Write(&owner, kEncryptionOid, kOidRc4);
    Write(&owner, kSignatureOid, kOidMd5);
    EXPECT_TRUE(test("works."));
    Write(&owner, kEncryptionOid, "1.2.3.4");
    EXPECT_FALSE(test("does not work"));
}

TEST_F(Maintenance, AlgorithmListsAreMatchedAndStoredByWholeIdentifiers)
{
    QComboBox cipher, digest;
    // The second identifier is that of AES-256 with a 0 added, and it stands before it in the
    // list. A comparison of beginnings would settle on row 1 where row 2 is right.
    cipher.addItems({"Nameless", R"(Longer ("2.16.840.1.101.3.4.1.420"))", R"(AES-256 ("2.16.840.1.101.3.4.1.42"))",
                     R"(RC4 ("1.2.840.113549.3.4"))"});
    digest.addItems({R"(SHA-1 ("1.2.840.113549.1.1.5"))", R"(SHA-256 ("2.16.840.1.101.3.4.2.1"))",
                     R"(MD5 ("1.2.840.113549.2.5"))"});
    TGUIProp prop(&owner);
    EXPECT_TRUE(prop.DoReadRSA_OIDs(&cipher, &digest));
    EXPECT_EQ(std::pair(cipher.currentIndex(), digest.currentIndex()), std::pair(2, 1));
    // Reading the lists also stores the choice when there was none before.
    EXPECT_EQ(Stored(Hive::Machine, "CRYPT", "ENC_RSA_OID"), kOidAes256);

    // An older choice, once made, is kept.
    Write(&owner, kEncryptionOid, kOidRc4);
    Write(&owner, kSignatureOid, kOidMd5);
    EXPECT_TRUE(prop.DoReadRSA_OIDs(&cipher, &digest));
    EXPECT_EQ(std::pair(cipher.currentIndex(), digest.currentIndex()), std::pair(3, 2));

    cipher.setCurrentIndex(0);
    digest.setCurrentIndex(0);
    // The first cipher has no identifier, so nothing may be saved, not even the digest, which
    // would be valid on its own.
    EXPECT_FALSE(prop.DoSaveRSA_OIDs(&cipher, &digest));
    EXPECT_EQ(Read(&owner, kSignatureOid), kOidMd5);
    // A null list is left out, and the other is saved by itself.
    EXPECT_TRUE(prop.DoSaveRSA_OIDs(nullptr, &digest));
    EXPECT_EQ(Stored(Hive::Machine, "CRYPT", "SIG_RSA_OID"), kOidSha1WithRsa);
}

TEST_F(Maintenance, SuppressedMessagesComeBackOnlyWithTheDefaults)
{
    TKorvexReg::ZEZSetRegOpt(&owner, Hive::User, "SHREDDER", "MSG_WIPEONSSD", false);
    TKorvexReg::ZEZSetRegOpt(&owner, Hive::Machine, "LOGS", "LOGON.LOG", true);
    // Joins both options into one text, so NOYES means that the message is suppressed and the log
    // is on.
    const auto state = [&] {
        return Stored(Hive::User, "SHREDDER", "MSG_WIPEONSSD") + Stored(Hive::Machine, "LOGS", "LOGON.LOG");
    };
    TGUIProp prop(&owner);
    EXPECT_TRUE(prop.DoReactivateAllMessages(false) && state() == "NOYES");
    // With the defaults both options turn round: the message comes back and the log goes off.
    EXPECT_TRUE(prop.DoReactivateAllMessages(true) && state() == "YESNO");
}

TEST_F(Maintenance, OnlyALibraryWithTheCardReadersFunctionsIsTakenAsItsDriver)
{
    const fs::path programs = Utf8(QCoreApplication::applicationDirPath());
    const fs::path driver = TKorvexReg::ZEZGetKorvexRootPath() / "libreader.so";
    // The real driver lies in the root folder, where the search has to find it. The other library
    // loads as well but lacks the functions of a reader.
    fs::copy_file(programs / "../lib/libcard_reader.so", driver);
    fs::copy_file(programs / "../lib/libQEXPSuite.so", Path("other.so"));
    QLabel label;
    EXPECT_TRUE(
        Do([&](TGUIProp& prop) { return prop.DoFindCT32DLL(label, true); }, [](User& user) { user.Answer("btnJa"); }));
    EXPECT_FALSE(Do([&](TGUIProp& prop) { return prop.DoSelectCT32DLL(label); },
                    [&](User& user) {
                        user.Pick(Path("other.so"));
                        EXPECT_THAT(user.Dismiss(), HasSubstr("NOT A VALID CT32-DLL"));
                    }));
    // The refused library must replace neither the name shown nor the stored driver.
    EXPECT_EQ(Utf8(label.text()), driver);
    EXPECT_EQ(Read(&owner, kCardTerminalDriver), driver);
}

} // namespace
} // namespace tests
