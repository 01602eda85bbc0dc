/*
 * Takes the data drive operations of TGUIProp through their dialogs and checks the key files,
 * registry entries and messages that result. Do builds a new controller for a call, reads the
 * stored drives into the shared list and runs the operation on the selected row while a script
 * answers the windows in order. State that must last from one step to the next therefore lies in
 * the registry, in the files or in that list. The steps of a test build on each other and cannot
 * be reordered. For drives on a server, a local folder is served over FTP, so the results can be
 * checked on disk.
 */
#include "controller/drives_fixture.h"
#include "suite/cards.h"
#include "suite/machine.h"
#include "suite/passwords.h"
#include "suite/settings/algorithms.h"
#include "support/certificates.h"
#include "support/servers.h"

namespace tests {
namespace {

class DataDrives : public DrivesFixture {
protected:
    DataDrives() : DrivesFixture("SHAREDDRIVE") {}

    // Adds a drive with the password that Opens tries by default. A failed ASSERT leaves this
    // helper but not the calling test, which goes on without the drive.
    void Add(std::string_view name, const fs::path& folder)
    {
        ASSERT_TRUE(Do(&TGUIProp::DoSharedDriveAdd, [&](User& user) {
            Describe(user, name, folder);
            EnterNewPassword(user);
        }));
    }

    // Reads the registry and not the list control, so a test sees what was stored and not merely
    // what is shown.
    std::vector<RegItem> Listed() { return TKorvexReg::ZEZGetItem(&owner, Hive::User, kDataDriveList); }
};

TEST_F(DataDrives, ANewDriveGetsAnEntryAKeyAndAShortcutButNeverAnothersName)
{
    Add("New data drive (1)", "one");
    EXPECT_THAT(FirstRow(3), ElementsAre("New data drive (1)", Path("one"), kUsualAlgorithm));
    // The key file lies in the drive's folder and is named after the drive, with .imk added.
    EXPECT_TRUE(Opens("one/New data drive (1).imk"));
    // The shortcut is found by the command in it, which passes the drive's name as a quoted
    // argument. ElementsAre with one matcher also demands that there is exactly one such file.
    EXPECT_THAT(FilesContaining("SharedDriveX64.exe\" \"New data drive (1)\""), ElementsAre(HasSubstr(".desktop")));

    EXPECT_FALSE(Do(&TGUIProp::DoSharedDriveAdd, [&](User& user) {
        // The proposed name takes the next free number: (1) is in use, so (2) is offered.
        EXPECT_EQ(user.Text("edtDisplayName"), "New data drive (2)");
        // Names are compared without regard to case, so capitals do not make this one free.
        Describe(user, "NEW DATA DRIVE (1)");
        EXPECT_THAT(user.Dismiss(), HasSubstr("Another drive"));
    }));
    EXPECT_FALSE(Do(&TGUIProp::DoSharedDriveAdd, [&](User& user) {
        // Here the name is free but the folder is not: "one/." is another spelling of "one", so
        // paths have to be compared by what they mean and not letter by letter.
        Describe(user, "Twin", "one/.");
        EXPECT_THAT(user.Dismiss(), HasSubstr("in the list already"));
    }));
    EXPECT_THAT(Listed(), ElementsAre(RegItem{"New data drive (1)", Path("one")}));

    // Without this right the removal ends before it asks anything. That is why no script is given
    // and the reason is read from the owner.
    owner.userConfig.bMayManageSafes = false;
    EXPECT_FALSE(Do(&TGUIProp::DoSharedDriveRemove));
    EXPECT_EQ(ErrorText(&owner), "ACCESS DENIED!");
}

TEST_F(DataDrives, AMoveTakesKeyAndCertificatesAlongAndLeavesStrangersFiles)
{
    Add("Team", "one");
    const TLSCryptCert bob = AddPublicCertificate(&owner, "Bob");
    // The certificates are stored under the drive's name. They have to follow both renamings, from
    // Team to Crew and from Crew to Gang, to be found at the end.
    TKorvexReg::ZEZSetCert(&owner, CertList::Of(CertList::kDataDrive, "Team"), {&bob, 1});
    WriteFile("one/stranger.txt", "mine");
    const auto modify = [&](const char* name, const char* folder) {
        return Do(&TGUIProp::DoSharedDriveModify, [&](User& user) { Describe(user, name, folder); });
    };

    fs::create_directory(Path("two"));
    fs::copy(Path("one/Team.imk"), Path("two/Crew.imk")); // The user may have copied it beforehand.
    // The same key waiting under the new name is no conflict. The old key file goes, while the
    // folder stays because of the file in it that is not the drive's.
    EXPECT_TRUE(modify("Crew", "two"));
    EXPECT_TRUE(!Exists("one/Team.imk") && Exists("one/stranger.txt"));
    EXPECT_TRUE(modify("Crew", "three"));
    // Folder two held nothing but the key, so it goes along with it, unlike folder one.
    EXPECT_FALSE(Exists("two"));
    // Only the name changes here. The slash at the end must not make "three/" a different folder,
    // and the key file is renamed where it lies.
    EXPECT_TRUE(modify("Gang", "three/"));
    // Data in a subfolder counts too. The next move brings the key to four but leaves one in
    // three, without which data.img could no longer be opened.
    WriteFile("three/sub/data.img", "encrypted");
    EXPECT_TRUE(modify("Gang", "four"));
    EXPECT_TRUE(Exists("three/Gang.imk") && !Exists("three/Crew.imk")) << "Data that stays keeps its key.";

    EXPECT_TRUE(Opens("four/Gang.imk"));
    EXPECT_THAT(SubjectsOf(TKorvexReg::ZEZGetCert(&owner, CertList::Of(CertList::kDataDrive, "Gang"))),
                ElementsAre("Bob"));

    // A different key at the destination stops the move, in contrast to the copied one above.
    // Overwriting it would lock away whatever it belongs to, so its bytes and the entry must both
    // stay as they were.
    WriteFile("five/Gang.imk", "another key");
    EXPECT_FALSE(Do(&TGUIProp::DoSharedDriveModify, [&](User& user) {
        Describe(user, "Gang", "five");
        user.Dismiss();
    }));
    EXPECT_EQ(ReadFile("five/Gang.imk"), "another key");
    EXPECT_THAT(Listed(), ElementsAre(RegItem{"Gang", Path("four")}));
}

TEST_F(DataDrives, OnlyTheRightPasswordRemovesTheDataAndAnEntryCanBeImportedAgain)
{
    Add("Team", "one");
    // The second answer is no, so the entry goes but the folder and its key remain for the import
    // below.
    EXPECT_TRUE(Do(&TGUIProp::DoSharedDriveRemove, [](User& user) { ConfirmRemoval(user, false); }));
    EXPECT_TRUE(list.Count() == 0 && !list.isEnabled());
    // The import takes its key from the picked folder. The new name goes to the entry alone: the
    // file is still called Team.imk afterwards.
    EXPECT_TRUE(Do(&TGUIProp::DoSharedDriveImport, [&](User& user) {
        user.Pick(Path("one"));
        Describe(user, "Renamed");
    }));

    EXPECT_FALSE(Do(&TGUIProp::DoSharedDriveRemove, [](User& user) {
        ConfirmRemoval(user, true);
        EnterPassword(user, "wrong");
        EXPECT_THAT(user.Dismiss(), HasSubstr("password is wrong"));
    }));
    // A wrong password is a failure and not a cancel, so the abort flag stays false.
    EXPECT_TRUE(!aborted && Exists("one/Team.imk") && Listed().size() == 1);

    // This folder lies inside that of the first drive, so removing the first with its data would
    // destroy the key of the second. The refusal names that key and comes before the password is
    // asked for.
    Add("Inner", "one/inner");
    // With the list emptied, no selection is left over from adding Inner, and the removals below
    // act on the first drive.
    list.Clear();
    EXPECT_FALSE(Do(&TGUIProp::DoSharedDriveRemove, [&](User& user) {
        ConfirmRemoval(user, true);
        EXPECT_THAT(user.Dismiss(), HasSubstr("Inner.imk"));
    }));
    // Once the inner folder is moved away, nothing stands in the way. The entry of Inner still
    // names the old place and must survive the removal of the other drive.
    fs::rename(Path("one/inner"), Path("elsewhere"));
    EXPECT_TRUE(Do(&TGUIProp::DoSharedDriveRemove, [](User& user) {
        ConfirmRemoval(user, true);
        EnterPassword(user);
    }));
    EXPECT_FALSE(Exists("one"));
    EXPECT_THAT(Listed(), ElementsAre(RegItem{"Inner", Path("one/inner")}));
}

TEST_F(DataDrives, RemovalWithDataRefusesWhatItWouldMissOrMustNotTake)
{
    // Tries to remove the drive with its data and returns the message that stops it. The script
    // enters no password, so each refusal has to come before that question.
    const auto refusal = [&] {
        std::string message;
        EXPECT_FALSE(Do(&TGUIProp::DoSharedDriveRemove, [&](User& user) {
            ConfirmRemoval(user, true);
            message = user.Dismiss();
        }));
        return message;
    };
    Add("Team", "one");
    // This key is in no entry, so it can be found only by searching the folder and what lies below
    // it.
    WriteFile("one/sub/unlisted.imk", "another key");
    EXPECT_THAT(refusal(), HasSubstr("unlisted.imk"));
    // A folder that cannot be found may be on a medium that is not connected. The entry must not
    // be dropped as if the data had been removed.
    fs::rename(Path("one"), Path("unplugged"));
    EXPECT_THAT(refusal(), HasSubstr("No such file"));
    // Following the link would empty a folder elsewhere, so a link in place of the drive's folder
    // is refused as well.
    fs::create_directory_symlink(Path("unplugged"), Path("one"));
    EXPECT_THAT(refusal(), HasSubstr("is a link"));
    EXPECT_EQ(Listed().size(), 1u);
}

TEST_F(DataDrives, DataThatCannotBeRemovedKeepsItsKey)
{
    Add("Team", "ftp/team");
    // The listing names stuck.img, which does not exist on disk, so the folder cannot be emptied
    // completely.
    const auto server = FtpServer(Path("ftp"), {.extraListing = "type=file; stuck.img\r\n"});
    // The drive was made locally; its entry now leads to the same folder by way of the server.
    TKorvexReg::ZEZSetItem(&owner, Hive::User, kDataDriveList, {{"Team", server.Address("ftp") + "/team"}});
    EXPECT_FALSE(Do(&TGUIProp::DoSharedDriveRemove, [](User& user) {
        ConfirmRemoval(user, true);
        EnterPassword(user);
        EXPECT_THAT(user.Dismiss(), HasSubstr("Remove Directory failed!"));
    }));
    // The key has to be the last thing to go. Had it been deleted before the data failed, whatever
    // remained would be unreadable.
    EXPECT_TRUE(Exists("ftp/team/Team.imk") && Listed().size() == 1);
}

TEST_F(DataDrives, AKeyOfAnotherKindInTheFolderIsNeitherAdoptedNorMoved)
{
    const fs::path folder = TKorvexReg::ZEZGetKorvexUserPath();
    // The key of another kind gets a different password, so the last check can tell that it is
    // still the same key.
    Run([&] { TKeyMgmt::ZEZOnCreateNewSecurityObject(&owner, SecurityObject::Quarvel, ""); },
        [](User& user) { EnterNewPassword(user, kOtherGoodPassword); });
    EXPECT_FALSE(Do(&TGUIProp::DoSharedDriveImport, [&](User& user) {
        user.Pick(folder);
        EXPECT_THAT(user.Dismiss(), HasSubstr("no key file of a data drive"));
    }));
    // A drive of this name would have QUARVEL.imk as its key file, which is exactly the file that
    // is there already.
    EXPECT_FALSE(Do(&TGUIProp::DoSharedDriveAdd, [&](User& user) {
        Describe(user, "QUARVEL", folder);
        EXPECT_THAT(user.Dismiss(), HasSubstr("not the key file of a data drive"));
    }));
    // Sharing the folder is allowed as long as the names differ. The move must then take Team.imk
    // alone.
    Add("Team", folder);
    EXPECT_TRUE(Do(&TGUIProp::DoSharedDriveModify, [&](User& user) { Describe(user, "Team", "two"); }));
    EXPECT_TRUE(Opens("two/Team.imk") && Opens(folder / "QUARVEL.imk", kOtherGoodPassword));
}

TEST_F(DataDrives, AKeyIsNeverLockedToACertificateWhosePrivateKeyIsMissing)
{
    Add("Team", "one");
    // Only the public part of Alice's certificate is present. A key locked to it could not be
    // opened again, so the change is refused after the old password, and the file keeps opening
    // with that one.
    TKorvexReg::ZEZSetRegUsrEncCrt(&owner, AddPublicCertificate(&owner, "Alice"));
    Write(&owner, kEncAlgSharedDrive, "HYBRID - BlowFish (448 bit)");
    EXPECT_FALSE(Do(&TGUIProp::DoSharedDriveChangePass, [](User& user) {
        EnterPassword(user);
        EXPECT_THAT(user.Dismiss(), HasSubstr("private key"));
    }));
    EXPECT_TRUE(Opens("one/Team.imk"));
}

TEST_F(DataDrives, AKeyChangesFromPasswordToPasswordToCertificateAndBack)
{
    using TKeyMgmt::KeyChange;
    // Compares the algorithm that is set now with the way the key file is locked, and names the
    // change that leads from one to the other.
    const auto possible = [&] { return TKeyMgmt::GetPossibleKeyChange(&owner, SecurityObject::DataDrive, "Team"); };
    Add("Team", "one");
    // From password to password, the old one is asked for first and then the new one.
    EXPECT_TRUE(Do(&TGUIProp::DoSharedDriveChangePass, [](User& user) {
        EnterPassword(user);
        EnterNewPassword(user, kOtherGoodPassword);
    }));
    EXPECT_FALSE(Opens("one/Team.imk"));

    AddOwnCertificate(&owner);
    Write(&owner, kEncAlgSharedDrive, "HYBRID - BlowFish (448 bit)");
    EXPECT_EQ(possible(), KeyChange::Symm2Hybrid);
    // The way to the certificate needs the old password but no new one.
    EXPECT_TRUE(Do(&TGUIProp::DoSharedDriveChangePass, [](User& user) { EnterPassword(user, kOtherGoodPassword); }));
    EXPECT_EQ(FirstRow(3).back(), "HYBRID - BlowFish (448 bit)");

    Write(&owner, kEncAlgSharedDrive, kUsualAlgorithm);
    EXPECT_EQ(possible(), KeyChange::Hybrid2Symm);
    // The certificate opens the key without a question, so the first window is already the one for
    // the new password. Cancelling there sets the abort flag, which a wrong password does not.
    EXPECT_FALSE(Do(&TGUIProp::DoSharedDriveChangePass, [](User& user) { user.Press("btnCancel"); }));
    EXPECT_TRUE(aborted);
    EXPECT_TRUE(Do(&TGUIProp::DoSharedDriveChangePass, [](User& user) { EnterNewPassword(user); }));
    EXPECT_TRUE(Opens("one/Team.imk"));
}

TEST_F(DataDrives, AKeyFromATokenOpensToThatTokenAlone)
{
    const fs::path token = ReaderFolder("Reader") / kTokenFileName;
    // Unlike Opens, this runs without a script. The key has to open with what the token gives, for
    // nobody types a password.
    const auto opens = [&] {
        return Run([&] { return TKeyMgmt::DoGetSessionKey(&owner, Path("one/Team.imk"), "Team").has_value(); });
    };
    TKorvexReg::ZEZSetSymmSystem(&owner, SymmSystem::SmartCard);
    ASSERT_TRUE(CreateToken(&owner, token.parent_path(), CardType::AnyChip));
    EXPECT_TRUE(Do(&TGUIProp::DoSharedDriveAdd, [&](User& user) { Describe(user, "Team", "one"); }));

    TKorvexReg::ZEZSetSymmSystem(&owner, SymmSystem::Password); // The key file itself says what to ask for.
    EXPECT_TRUE(opens()) << ErrorText(&owner);
    // The new token has the same place and type as the old one but does not fit the key, so the
    // key depends on the contents of the token.
    fs::remove(token);
    ASSERT_TRUE(CreateToken(&owner, token.parent_path(), CardType::AnyChip));
    EXPECT_FALSE(opens());
}

TEST_F(DataDrives, ResetRemovesLocksAndWorkingCopiesAndRestoreBringsBackWhatIsMissing)
{
    TKorvexReg::ZEZSetRegOpt(&owner, Hive::Machine, "LOGS", "SHAREDDRIVE.LOG", true);
    Add("Team", "one");
    // The lock in capitals and in a subfolder has to be found, while .lckx merely begins like a
    // lock and has to stay.
    for (const char* name : {"one/sub/a.LCK", "one/b.lckx", "one/c.img"})
        WriteFile(name, "saved");
    const fs::path working = WriteFile(TLSFile::GetTmpPth() / "zez/drive/out/Team/plain.txt", "plain");
    // The copy is taken before the reset and so still holds the lock, which the restore must not
    // bring back.
    fs::copy(Path("one"), Path("saved"), fs::copy_options::recursive);

    EXPECT_TRUE(Do(&TGUIProp::DoSharedDriveReset, [](User& user) { user.Dismiss(); }));
    EXPECT_TRUE(!Exists("one/sub/a.LCK") && Exists("one/b.lckx") && !Exists(working));

    // Makes one file missing and one newer than its saved copy: the restore has to return the
    // first and leave the second alone.
    fs::remove(Path("one/b.lckx"));
    WriteFile("one/c.img", "newer");
    EXPECT_TRUE(Do(&TGUIProp::DoSharedDriveRestore, [&](User& user) {
        user.Dismiss();
        user.Pick(Path("saved"));
        EnterPassword(user);
    }));
    EXPECT_TRUE(Exists("one/b.lckx") && ReadFile("one/c.img") == "newer" && !Exists("one/sub/a.LCK"));
    EXPECT_THAT(Log("SHAREDDRIVE.LOG"), testing::AllOf(HasSubstr("reset drive 'Team'! | STATUS: 1"),
                                                       HasSubstr("restore drive 'Team'! | STATUS: 1")));

    // Enough locks to keep the reset busy until the timer has had its turn.
    for (int lock = 0; lock < 2000; ++lock)
        WriteFile(Format("one/locks/%d.lck", lock), "");
    QTimer canceller; // It fires whenever the gauge lets the windows work.
    QObject::connect(&canceller, &QTimer::timeout, [&] { owner.bGlobalAbort = true; });
    // With an interval of zero the timer fires whenever events are processed, so the abort flag is
    // raised in the middle of the reset.
    canceller.start(0);
    EXPECT_FALSE(Do(&TGUIProp::DoSharedDriveReset, [](User& user) { user.Dismiss(); }));
    canceller.stop();
    EXPECT_TRUE(aborted && Exists("one/locks"));
    EXPECT_THAT(Log("SHAREDDRIVE.LOG"), Not(HasSubstr("STATUS: 0"))) << "A cancel is no reset that failed.";
}

TEST_F(DataDrives, AKeyIsMadeAndChangedOnAnFtpServerAndFollowsTheDriveBothWays)
{
    fs::create_directories(Path("ftp/one"));
    fs::create_directories(Path("ftp/two"));
    const auto server = FtpServer(Path("ftp"));
    // The address is typed into the field directly, because Describe would send a given place
    // through Path as a local one.
    const auto placeAt = [&](User& user, const char* folder) {
        user.Enter("edtImageFile", server.Address("ftp") + folder);
        Describe(user, "Team");
    };
    EXPECT_TRUE(Do(&TGUIProp::DoSharedDriveAdd, [&](User& user) {
        placeAt(user, "/one");
        EnterNewPassword(user, kOtherGoodPassword);
    }));
    EXPECT_FALSE(Do(&TGUIProp::DoSharedDriveChangePass, [&](User& user) {
        EnterPassword(user, kOtherGoodPassword);
        // Changes the file on the server between the two passwords, as another user might. The
        // change must notice this before it writes, or it would overwrite the other's work.
        WriteFile("ftp/one/Team.imk", ReadFile("ftp/one/Team.imk") + "\n");
        EnterNewPassword(user);
        EXPECT_THAT(user.Dismiss(), HasSubstr("somebody else"));
    }));
    // The refused attempt left the added line end in place. The key still opens with it, and this
    // time nobody interferes.
    EXPECT_TRUE(Do(&TGUIProp::DoSharedDriveChangePass, [](User& user) {
        EnterPassword(user, kOtherGoodPassword);
        EnterNewPassword(user);
    }));

    // From the server to a local folder, then back to another folder of the server, with a new
    // name each time.
    EXPECT_TRUE(Do(&TGUIProp::DoSharedDriveModify, [&](User& user) { Describe(user, "Crew", "local"); }));
    EXPECT_TRUE(Do(&TGUIProp::DoSharedDriveModify, [&](User& user) { placeAt(user, "/two"); }));
    // The backup has to fetch the key from the server, and its copy lands in the home folder as
    // Team.imk.
    EXPECT_TRUE(Run([&] { return TGUIProp(&owner).DoSaveAllKeyFiles(); }, [&](User& user) { user.Pick(home); }));
    EXPECT_TRUE(Opens("ftp/two/Team.imk") && Opens("Team.imk"));
    EXPECT_TRUE(Do(&TGUIProp::DoSharedDriveModify, [&](User& user) { Describe(user, "Crew", "local"); }));
    // Keys pass through here on their way to and from the server, and no working copy may be left
    // behind.
    EXPECT_TRUE(fs::is_empty(TLSFile::GetTmpPth()));
}

TEST_F(DataDrives, ADriveOnAnFtpServerIsResetRestoredAndRemovedThere)
{
    Add("Team", "ftp/team");
    WriteFile("ftp/team/sub/a.lck", "");
    const auto server = FtpServer(Path("ftp"));
    TKorvexReg::ZEZSetItem(&owner, Hive::User, kDataDriveList, {{"Team", server.Address("ftp") + "/team"}});

    EXPECT_TRUE(Do(&TGUIProp::DoSharedDriveReset, [](User& user) { user.Dismiss(); }));
    // For a drive on a server the list shows this in place of an algorithm.
    EXPECT_EQ(FirstRow(3).back(), "< Unknown >");
    EXPECT_FALSE(Exists("ftp/team/sub/a.lck"));

    WriteFile("saved/new/lost.img", "saved");
    WriteFile("saved/sub/kept.img", "saved");
    WriteFile("ftp/team/sub/kept.img", "newer");
    // The key file of a saved copy need not bear the drive's name, so the restore has to accept it
    // under any other.
    fs::copy(Path("ftp/team/Team.imk"), Path("saved/Other name.imk"));
    EXPECT_TRUE(Do(&TGUIProp::DoSharedDriveRestore, [&](User& user) {
        user.Dismiss();
        user.Pick(Path("saved"));
        EnterPassword(user);
    }));
    // The missing file arrives together with its folder, which the server did not have either.
    EXPECT_TRUE(ReadFile("ftp/team/new/lost.img") == "saved" && ReadFile("ftp/team/sub/kept.img") == "newer");

    EXPECT_TRUE(Do(&TGUIProp::DoSharedDriveRemove, [](User& user) {
        ConfirmRemoval(user, true);
        EnterPassword(user);
    }));
    EXPECT_FALSE(Exists("ftp/team"));
}

} // namespace
} // namespace tests
