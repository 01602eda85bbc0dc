/*
 * Plays a user who adds, mounts, imports, changes, removes and checks partition drives through
 * TGUIProp, and compares what the commands return and say with what they leave in the files, the
 * registry and CRYPTDRIVE.LOG. Most tests first call Make, which leaves the drive "Work" with its
 * parts, key and INI file in the folder "one", then disturb the files and run a command. The
 * script given to Do answers the windows in the order in which they open, so a message added to a
 * command, or dropped from it, has to be followed in the script.
 */
#include "controller/drives_fixture.h"
#include "suite/machine.h"
#include "suite/texts/common.h"

namespace tests {
namespace {

constexpr char kHelper[] = "QEXPCallerX64.exe";

class PartitionDrives : public DrivesFixture {
protected:
    PartitionDrives() : DrivesFixture("CRYPTDRIVE")
    {
        // The tests read the outcome of a command from this log: STATUS: 1 after success, STATUS:
        // 0 after a refusal or failure.
        TKorvexReg::ZEZSetRegOpt(&owner, Hive::Machine, "LOGS", "CRYPTDRIVE.LOG", true);
    }

    /// "Work", in the folder "one", with its key and its parts.
    void Make(DWORD parts)
    {
        // At a part size of 1 the size equals the number of parts, so Make(3) gives w.img.0 to
        // w.img.2 and a list row that shows "3".
        TLSDriveImage drive{.szName = "Work", .szDrive = "W:", .dwSize = parts, .dwPartSize = 1, .dwParts = parts};
        SetImagePath(&owner, drive, Path("one/w.img"));
        for (DWORD part = 0; part < parts; ++part)
            WriteFile(ImagePart(drive, part), Format("part %d", part));
        // The record comes first because the key is made for a drive given by its name. A failing
        // ASSERT leaves Make alone; the test that called it goes on.
        ASSERT_TRUE(TKorvexReg::ZEZAddDriveImage(&owner, drive) && TKorvexReg::ZEZPutDriveImageToINI(&owner, drive));
        Run([&] { TKeyMgmt::ZEZOnCreateNewSecurityObject(&owner, SecurityObject::PartitionDrive, "Work"); },
            [](User& user) { EnterNewPassword(user); });
    }

    std::vector<std::string> FilesIn(const fs::path& folder) const
    {
        // A directory is read in no fixed order, and the set sorts the names so that tests can
        // compare them with ElementsAre. The iterator throws if the folder is missing.
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(Path(folder)))
            names.insert(entry.path().filename());
        return {names.begin(), names.end()};
    }

    fs::path Image() { return TKorvexReg::ZEZGetDriveImage(&owner).at(0).szImage; }

    // Changes name and place together and agrees to the move. Where the command refuses before it
    // asks, a test has to call Describe itself.
    void AskToMove(User& user) const
    {
        Describe(user, "Moved", "two/m.img");
        EXPECT_THAT(user.Answer("btnJa"), HasSubstr("will be moved"));
    }
};

TEST_F(PartitionDrives, ANewDriveIsUsableEvenWhereNothingCanMountIt)
{
    EXPECT_TRUE(Do(&TGUIProp::DoCryptDriveAdd, [&](User& user) {
        // Quotes, a dollar sign, parentheses and a percent sign mean something to a shell or a
        // desktop entry, so the name shows below whether each step quotes it properly. The path
        // lacks its extension, which the command adds: "one/w" is listed as one/w.img.
        Describe(user, "a \"b\" $(c)%", "one/w");
        user.Answer("btnJa");
        EXPECT_THAT(user.Dismiss(), HasSubstr("not available"));
        EnterNewPassword(user);
    }));
    EXPECT_THAT(FirstRow(5), ElementsAre("a \"b\" $(c)%", "D:", "2000", Path("one/w.img"), "SYMM - AES (256 bit)"));
    // The key and the INI file exist, but no image: the drive is registered although the helper
    // program is missing.
    EXPECT_THAT(FilesIn("one"), ElementsAre("w.imk", "w.ini"));
    EXPECT_THAT(Log("CRYPTDRIVE.LOG"), HasSubstr("add new partition drive object 'a \"b\" $(c)%'! | STATUS: 1"));
    // No shortcut starts a program that is not there, neither among the user's files nor where the user asks.
    EXPECT_FALSE(
        Exists(TKorvexReg::ZEZGetKorvexUserPath() / Format("a \"b\" $(c)%% (%s).desktop", XLS_GLOBAL_CRYPTDRIVE)));
    EXPECT_FALSE(Do([&](TGUIProp& prop, ListView& view,
                        bool*) { return prop.DoCryptDriveShortCut(view, false, false, Path("links")); },
                    [](User& user) { EXPECT_THAT(user.Dismiss(), HasSubstr("not available")); }));
    EXPECT_FALSE(Exists("links"));

    InstallSuiteProgram(kHelper);
    EXPECT_TRUE(Do([&](TGUIProp& prop, ListView& view, bool*) {
        return prop.DoCryptDriveMount(view, nullptr, true) &&
               prop.DoCryptDriveShortCut(view, false, false, Path("links"));
    }));
    // The name must reach the program as one argument, without a change to any character.
    EXPECT_THAT(AwaitArgumentsOf(kHelper), ElementsAre("a \"b\" $(c)%", "/MOUNT"));
    // An Exec line is escaped twice: a quote becomes \" for the argument and then \\" for the
    // file's text, and a percent sign is doubled because a single one starts a field code.
    EXPECT_THAT(ReadFile("links/Close a \"b\" $(c)%.desktop"), HasSubstr(R"(exe" "a \\"b\\" \\$(c)%%" "/UNMOUNT")"));

    EXPECT_FALSE(Do(&TGUIProp::DoCryptDriveAdd, [&](User& user) {
        Describe(user, "Second", "one/w");
        EXPECT_THAT(user.Dismiss(), HasSubstr("already"));
    }));
    EXPECT_THAT(Log("CRYPTDRIVE.LOG"), HasSubstr("'Second'! | STATUS: 0"));
}

TEST_F(PartitionDrives, ImportFollowsTheFilesAndRefusesANameThatSteersPaths)
{
    // Picks the file, confirms the image and says no to the question that follows.
    const auto import = [&](const char* file) {
        return Do(&TGUIProp::DoCryptDriveImport, [&](User& user) {
            user.Pick(Path(file));
            user.Press("btnAddImage");
            user.Answer("btnNein");
        });
    };
    Make(2);
    // Takes the drive off the list but leaves its files. With the folder renamed as well, the
    // import can succeed only by going by where the picked file lies now.
    TKorvexReg::ZEZRmvDriveImage(&owner, "Work");
    fs::rename(Path("one"), Path("carried"));
    EXPECT_TRUE(import("carried/w.imk"));
    EXPECT_EQ(Image(), Path("carried/w.img"));

    // The link gives the listed drive a second path, so comparing path texts would let it in
    // twice.
    fs::create_directory_symlink(Path("carried"), Path("alias"));
    EXPECT_FALSE(Do(&TGUIProp::DoCryptDriveImport, [&](User& user) {
        user.Pick(Path("alias/w.ini"));
        EXPECT_THAT(user.Dismiss(), HasSubstr("in the list already"));
    }));

    // A single image of 3 MiB with neither INI file nor key. The import renames it to part 0 and
    // writes the INI file beside it.
    WriteFile("old/Legacy.img", std::string(3 << 20, 'x'));
    EXPECT_TRUE(import("old/Legacy.img"));
    EXPECT_THAT(FilesIn("old"), ElementsAre("Legacy.img.0", "Legacy.ini"));
    EXPECT_THAT(ImageFiles(*TKorvexReg::ZEZFindDriveImage(&owner, "Legacy")), ElementsAre(Path("old/Legacy.img.0")));
    EXPECT_THAT(Log("CRYPTDRIVE.LOG"), HasSubstr("import partition drive object 'Legacy'! | STATUS: 1"));

    WriteFile("notes.txt", "mine");
    WriteFile("lone.imk", "key");
    const std::pair<const char*, const char*> strangers[] = {{"notes.txt", "belongs to no partition drive"},
                                                             {"lone.imk", "lone.ini, is missing"}};
    for (const auto& [stranger, answer] : strangers)
        EXPECT_FALSE(Do(&TGUIProp::DoCryptDriveImport, [&](User& user) {
            user.Pick(Path(stranger));
            // The message has to name the picked file and the reason, not pass on the system's
            // bare error text.
            EXPECT_THAT(user.Dismiss(), testing::AllOf(HasSubstr(Path(stranger).native()), HasSubstr(answer),
                                                       Not(HasSubstr("No such file"))));
        }));
    EXPECT_EQ(ReadFile("notes.txt"), "mine");

    // The name is read from a file that anyone may have written, and names become parts of paths:
    // this one would climb two folders up.
    TLSDriveImage hostile{.szName = "../../x", .dwSize = 1};
    SetImagePath(&owner, hostile, Path("bad.img"));
    TKorvexReg::ZEZPutDriveImageToINI(&owner, hostile);
    EXPECT_FALSE(Do(&TGUIProp::DoCryptDriveImport, [&](User& user) {
        user.Pick(Path("bad.ini"));
        EXPECT_THAT(user.Dismiss(), HasSubstr("cannot be used as a name"));
    }));
}

TEST_F(PartitionDrives, AMoveIsWholeOrLeavesTheDriveWhereItWas)
{
    Make(3);
    // Three parts need m.img.0 to m.img.2 at the target, so only the last one is taken. The
    // refusal must come before the question about moving.
    WriteFile("two/m.img.2", "a stranger's");
    EXPECT_FALSE(Do(&TGUIProp::DoCryptDriveModify, [&](User& user) {
        Describe(user, "Moved", "two/m.img");
        EXPECT_THAT(user.Dismiss(), HasSubstr("m.img.2"));
    }));

    fs::remove(Path("two/m.img.2"));
    fs::rename(Path("one/w.img.1"), Path("aside"));
    // Part 0 can still be copied and part 1 cannot, so the failure comes with work already done
    // that has to be taken back.
    fs::create_directory(Path("one/w.img.1")); // Cannot be copied.
    EXPECT_FALSE(Do(&TGUIProp::DoCryptDriveModify, [&](User& user) {
        AskToMove(user);
        user.Dismiss();
    }));
    EXPECT_THAT(FilesIn("two"), IsEmpty());
    EXPECT_EQ(Image(), Path("one/w.img"));
    EXPECT_THAT(Log("CRYPTDRIVE.LOG"), HasSubstr("modify partition drive object 'Moved'! | STATUS: 0"));

    fs::remove(Path("one/w.img.1"));
    fs::rename(Path("aside"), Path("one/w.img.1"));
    EXPECT_TRUE(Do(&TGUIProp::DoCryptDriveModify, [&](User& user) {
        AskToMove(user);
        user.Answer("btnNein");
    }));
    EXPECT_THAT(FilesIn("one"), IsEmpty());
    EXPECT_THAT(FilesIn("two"), ElementsAre("m.img.0", "m.img.1", "m.img.2", "m.imk", "m.ini"));
    // Looks into a part from the middle, since the right file names alone would not show that the
    // parts kept their order.
    EXPECT_TRUE(ReadFile("two/m.img.1") == "part 1" && Opens("two/m.imk"));
    EXPECT_THAT(FirstRow(3), ElementsAre("Moved", "W:", "3"));
}

TEST_F(PartitionDrives, AMoveThatIsCancelledHalfWayIsUndone)
{
    Make(kMaxImageParts);
    QTimer canceller; // It fires whenever the gauge lets the windows work.
    // The flag is set only once the first part has arrived, so the cancel falls into the copying
    // and not before it. The largest number of parts leaves enough work for that.
    QObject::connect(&canceller, &QTimer::timeout, [&] { owner.bGlobalAbort = Exists("two/m.img.0"); });
    canceller.start(0);
    EXPECT_FALSE(Do(&TGUIProp::DoCryptDriveModify, [&](User& user) { AskToMove(user); }));
    EXPECT_TRUE(aborted);
    EXPECT_THAT(FilesIn("two"), IsEmpty());
    // The parts, the key and the INI file.
    EXPECT_EQ(FilesIn("one").size(), kMaxImageParts + 2);
    EXPECT_EQ(Image(), Path("one/w.img"));
}

TEST_F(PartitionDrives, ADriveWhoseMediumIsUnpluggedIsNeitherMovedNorReportedAsDeleted)
{
    Make(1);
    fs::rename(Path("one"), Path("unplugged"));
    fs::create_directory(Path("one")); // The mount point stays.
    EXPECT_FALSE(Do(&TGUIProp::DoCryptDriveModify, [&](User& user) {
        Describe(user, "Moved", "two/m.img");
        EXPECT_THAT(user.Dismiss(), HasSubstr("plugged in"));
    }));
    EXPECT_FALSE(Do(&TGUIProp::DoCryptDriveRemove, [&](User& user) {
        // With true the files are to be deleted too, which cannot be done while they are out of
        // reach. With false, as at the end of this test, only the record goes, and that works
        // without the medium.
        ConfirmRemoval(user, true);
        EXPECT_THAT(user.Dismiss(), HasSubstr("plugged in"));
    }));
    EXPECT_EQ(Image(), Path("one/w.img"));
    EXPECT_TRUE(Do(&TGUIProp::DoCryptDriveRemove, [](User& user) { ConfirmRemoval(user, false); }));
}

TEST_F(PartitionDrives, RemovalKeepsKeyAndRecordWhileAnyPartStays)
{
    Make(2);
    const auto removeAll = [&](const char* password, bool fails) {
        return Do(&TGUIProp::DoCryptDriveRemove, [&](User& user) {
            ConfirmRemoval(user, true);
            EnterPassword(user, password);
            if (fails)
                user.Dismiss();
        });
    };
    EXPECT_FALSE(removeAll("wrong", true));
    // Two parts, the key and the INI file: a wrong password deletes nothing.
    EXPECT_EQ(FilesIn("one").size(), 4u);

    fs::remove(Path("one/w.img.1"));
    // Puts a folder with something in it where part 1 was, which cannot be deleted like a file.
    WriteFile("one/w.img.1/obstacle", "");
    EXPECT_FALSE(removeAll(kGoodPassword, true));
    // The key has to outlive every part, because a part left without it could not be opened any
    // more.
    EXPECT_TRUE(Exists("one/w.imk") && list.Count() == 1);
    EXPECT_THAT(Log("CRYPTDRIVE.LOG"), Not(HasSubstr("STATUS: 1")));

    fs::remove_all(Path("one/w.img.1"));
    EXPECT_TRUE(removeAll(kGoodPassword, false));
    EXPECT_THAT(FilesIn("one"), IsEmpty());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_THAT(Log("CRYPTDRIVE.LOG"), HasSubstr("remove partition drive object 'Work'! | STATUS: 1"));
}

TEST_F(PartitionDrives, TheCheckMountsRunsTheCheckerAndCanBeCancelled)
{
    const auto check = [](TGUIProp& prop, ListView& view, bool*) { return prop.DoCryptDriveCheck(view, true); };
    const auto install = [&](const char* name, const std::string& script) {
        // The plain cd goes to the home folder, from which the scripts' relative names such as
        // one/w.imk are found.
        const fs::path file = WriteFile(TKorvexReg::ZEZGetKorvexRootPath() / name, "#!/bin/sh\ncd\n" + script);
        fs::permissions(file, fs::perms::owner_all);
    };
    Make(1);
    SetMachine("[drive W]\nfolder = " + Path("mounted").native());
    EXPECT_FALSE(Do(check, [](User& user) { EXPECT_THAT(user.Dismiss(), HasSubstr("open the drive first")); }));

    // Nothing else differs from the call before, yet the check now gets as far as looking for the
    // helper program.
    TKeyMgmt::SetParaToXML(&owner, Path("one/w.imk"), kOpenExplorerParameter, 1);
    EXPECT_FALSE(Do(check, [](User& user) { EXPECT_THAT(user.Dismiss(), HasSubstr("not available")); }));

    // Stands in for the helper: it keeps a copy of the key file as it finds it, and makes or
    // removes the drive's folder according to its second argument.
    install(kHelper, "cp one/w.imk seen.imk; if [ $2 = /MOUNT ]; then mkdir mounted; else rmdir mounted; fi");
    InstallSuiteProgram("CHKDSK.EXE");
    EXPECT_TRUE(Do(check));
    EXPECT_THAT(AwaitArgumentsOf("CHKDSK.EXE"), ElementsAre("W:", "/R", "/F", "/X"));
    EXPECT_THAT(AwaitArgumentsOf("xdg-open"), ElementsAre(Path("mounted")));
    // The copy shows the parameter switched off while the helper ran, although it was set to 1
    // above.
    EXPECT_EQ(TKeyMgmt::GetParaFromXML(Path("seen.imk"), kOpenExplorerParameter), 0);

    // A checker that does not end by itself within the test. With exec, sleep takes the place of
    // the shell, so no child is left behind when the process is ended.
    install("CHKDSK.EXE", "exec sleep 1000");
    EXPECT_FALSE(Do(check, [](User& user) { user.Press("btnCancel"); }));
    // The parameter is back at 1 even after a cancelled check.
    EXPECT_EQ(TKeyMgmt::GetParaFromXML(Path("one/w.imk"), kOpenExplorerParameter), 1);
}

} // namespace
} // namespace tests
