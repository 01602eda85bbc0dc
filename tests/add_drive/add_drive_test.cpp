/*
 * Plays a user in the add-drive dialog and checks what the dialog leaves behind. The tests share
 * one path: set up files, registered drives and the drive record, run the dialog with a script
 * that types and presses buttons, then compare the record and the key file's parameters. The
 * record is both input and output, so its state before a run decides what the dialog shows and
 * changes.
 */
#include "add_drive/drive_proposals.h"
#include "qexpgui/drives.h"
#include "suite/key_files.h"
#include "suite/machine.h"
#include "support/fixture.h"

#include <QComboBox>
#include <QLineEdit>

namespace tests {
namespace {

class AddDrive : public Fixture {
protected:
    /// True when the dialog was confirmed.
    bool Edit(AddDriveOption option, const Script& script)
    {
        // Cancelling shows only here. The call itself has to return true either way, so a failing
        // dialog is not mistaken for a cancelled one.
        bool abort = false;
        EXPECT_TRUE(Run([&] { return LSDoInputAddDrive(&owner, nullptr, &drive, option, &abort); }, script));
        return !abort;
    }

    // Googletest builds a new fixture for each test, so this starts out fresh there, but not
    // between two dialogs of the same test.
    TLSDriveImage drive;
};

TEST_F(AddDrive, ProposesWhatIsFreeAndKeepsANewDriveWithinItsLimits)
{
    // Three numbers are taken in three ways: 00 by an image, 01 by a key file alone, and 02 by a
    // registered drive. The first free name is therefore ZEZDrv03.
    const fs::path folder = TKorvexReg::ZEZGetKorvexUserPath();
    WriteFile(folder / "ZEZDrv00.img", "");
    WriteFile(folder / "ZEZDrv01.imk", "");
    TLSDriveImage other{.szName = "Other", .szDrive = "d:"};
    SetImagePath(&owner, other, folder / "ZEZDrv02.img");
    TKorvexReg::ZEZAddDriveImage(&owner, other);
    // Takes the letter E, as the other drive takes D in spite of its lower case, which leaves F:
    // as the expected proposal.
    SetMachine("[drive E]\nfolder = " + home.native());

    EXPECT_TRUE(Edit(kNewPartitionDrive, [&](User& user) {
        EXPECT_EQ(user.Text("edtDisplayName"), "ZEZDrv03");
        user.Screenshot("add-partition-drive");
        // Leads to two messages from one press: a question that names the limit of 1000000 MB, and
        // after a yes the complaint about free space. The dialog stays open, so the script can go
        // on.
        user.Enter("edtPartionSize", "9999999");
        user.Press("btnAddImage");
        EXPECT_THAT(user.Answer("btnJa"), HasSubstr("1000000 MB"));
        EXPECT_THAT(user.Dismiss(), HasSubstr("not enough free space"));

        // Given without an ending and in a folder that does not exist yet. The dialog adds .img,
        // derives the .imk beside it and makes the folder.
        user.Enter("edtImageFile", Path("new/work").native());
        user.Enter("edtPartionSize", "500");
        user.With<QComboBox>("cmbPartials", [](QComboBox& box) { box.setCurrentText("4"); });
        user.Press("btnAddImage");
        EXPECT_THAT(user.Dismiss(), HasSubstr("1000 MB"));
    }));
    EXPECT_EQ(drive.szImage, Path("new/work.img"));
    EXPECT_EQ(drive.szKeyFile, Path("new/work.imk"));
    EXPECT_STREQ(drive.szDrive, "F:");
    // The 500 that was entered has been raised to the minimum of 1000, and 1000 / 4 parts gives
    // 250 for each.
    EXPECT_EQ(std::tuple(drive.dwSize, drive.dwParts, drive.dwPartSize), std::tuple(1000, 4, 250));
    EXPECT_TRUE(Exists("new"));
    // The limit itself still fits into one part: 4096 gives 1, and 5000 gives 2.
    EXPECT_EQ(std::pair(PartsNeededOnFat(4096), PartsNeededOnFat(5000)), std::pair(1u, 2u));
}

TEST_F(AddDrive, ImportFindsAFreeNameAndKeepsTheSizeOfASmallDrive)
{
    drive = {.szName = "Archive", .dwSize = 50, .dwPartSize = 0};
    SetImagePath(&owner, drive, WriteFile("old.img", "data"));
    // Registering the drive is what makes its own name taken, so the import has to find another:
    // "Archive" becomes "1chive".
    TKorvexReg::ZEZAddDriveImage(&owner, drive);
    TKeyMgmt::SetParaToXML(&owner, drive.szKeyFile, kOpenExplorerParameter, 1);

    EXPECT_TRUE(Edit(kImportPartitionDrive, [](User& user) {
        EXPECT_FALSE(user.IsEnabled("edtImageFile"));
        user.Tick("chkOpenExplorer", false);
        user.Press("btnAddImage");
    }));
    EXPECT_STREQ(drive.szName, "1chive");
    // An import does not apply the minimum of 1000 that a new partition drive gets, as the size
    // describes an image that exists already.
    EXPECT_EQ(std::pair(drive.dwSize, drive.dwPartSize), std::pair(50u, 0u));
    EXPECT_EQ(TKeyMgmt::GetParaFromXML(drive.szKeyFile, kOpenExplorerParameter), 0);
}

TEST_F(AddDrive, RefusesNamesThatSteerPathsAndChangesNothingWhenCancelled)
{
    drive = {.szName = "Mine"};
    SetDriveField(&owner, drive.szImage, home.native());
    SetDriveField(&owner, drive.szKeyFile, Path("Mine.xml").native());
    TKeyMgmt::SetParaToXML(&owner, drive.szKeyFile, kOpenReadOnlyParameter, 0);

    EXPECT_FALSE(Edit(kModifyKeySafe, [](User& user) {
        user.Screenshot("add-safe");
        user.Tick("chkOpenExplorer");
        user.Enter("edtDisplayName", "../other");
        user.Press("btnAddImage");
        EXPECT_THAT(user.Dismiss(), HasSubstr("cannot be used as a name"));
        // The name has to be mended first, or the next press would stop at it again and never
        // reach the check of the path.
        user.Enter("edtDisplayName", "Other");
        user.Enter("edtImageFile", "/" + std::string(250, 'x'));
        user.Press("btnAddImage");
        EXPECT_THAT(user.Dismiss(), HasSubstr("too long"));
        user.Press("btnCancel");
    }));
    // "Other" was an acceptable name when the dialog was cancelled, so this shows that typed
    // values reach the record only on confirmation.
    EXPECT_STREQ(drive.szName, "Mine");
    EXPECT_EQ(TKeyMgmt::GetParaFromXML(drive.szKeyFile, kOpenReadOnlyParameter), 0);

    // Return in the name field confirms like the button. The image, which was set to the home
    // folder, then becomes the key file's path.
    EXPECT_TRUE(Edit(kModifyKeySafe, [](User& user) { user.Key("edtDisplayName", Qt::Key_Return); }));
    EXPECT_EQ(drive.szImage, Path("Mine.xml"));
    // An unknown option makes the call itself return false, unlike a cancelled dialog, which
    // returns true and sets its abort flag.
    EXPECT_FALSE(Run([&] { return LSDoInputAddDrive(&owner, nullptr, &drive, 10, nullptr); }));
}

TEST_F(AddDrive, SaysWhatIsMissingAndTakesAnExistingDriveWhateverItsSize)
{
    struct Case {
        AddDriveOption option;
        const char* field;
        const char* named;
    };
    // The first element spells out Case so that the list's type can be deduced; the others convert
    // to it. The same field edtImageFile is called "Image file" for a partition drive but "Folder"
    // for a data drive.
    for (const auto& [option, field, named] : {Case{kNewPartitionDrive, "edtDisplayName", "\"Name\""},
                                               {kNewPartitionDrive, "edtImageFile", "\"Image file\""},
                                               {kNewPartitionDrive, "edtPartionSize", "\"Size (MB)\""},
                                               {kNewDataDrive, "edtImageFile", "\"Folder\""},
                                               {kNewKeySafe, "edtDisplayName", "\"Name\""}}) {
        SCOPED_TRACE(field);
        drive = {.szName = "Mine"};
        EXPECT_FALSE(Edit(option, [&](User& user) {
            user.Enter(field, "");
            user.Press("btnAddImage");
            EXPECT_THAT(user.Dismiss(), HasSubstr(named));
            // After the message is closed, the cursor has to be in the field that was missing, not
            // merely in the dialog.
            user.With<QLineEdit>(field, [](QLineEdit& box) { EXPECT_EQ(box.window()->focusWidget(), &box); });
            user.Press("btnCancel");
        }));
    }

    // The size of a drive that exists is not the user's to give, and an old description may lack it.
    drive = {.szName = "Old", .szDrive = "E:", .dwSize = 0};
    SetImagePath(&owner, drive, WriteFile("old.img", "data"));
    EXPECT_TRUE(Edit(kModifyPartitionDrive, [](User& user) { user.Press("btnAddImage"); }));
    EXPECT_EQ(drive.szImage, Path("old.img"));
    // Neither refused as missing nor raised to the minimum of 1000 that a new drive gets.
    EXPECT_EQ(drive.dwSize, 0);
}

} // namespace
} // namespace tests
