#include "controller/drive_list.h"
#include "controller/image_move.h"
#include "controller/operation.h"
#include "look/pickers.h"
#include "platform/item_view.h"
#include "platform/widget_thread.h"
#include "progress/gauge.h"
#include "suite/drives.h"
#include "suite/folders.h"
#include "suite/messages.h"
#include "suite/modules.h"
#include "suite/programs.h"
#include "suite/removal.h"
#include "suite/scope.h"
#include "suite/shortcuts.h"
#include "suite/texts/common.h"
#include "suite/texts/drives.h"

namespace QEXPGUI {
namespace {

constexpr auto kKind = SecurityObject::PartitionDrive;
constexpr char kMount[] = "/MOUNT";
constexpr char kUnmount[] = "/UNMOUNT";

/// No selection counts as a cancel.
std::optional<TLSDriveImage> SelectedDrive(TLSOwner* owner, const ListView& list)
{
    const DriveRow* row = list.Selected<DriveRow>();
    const auto drive = row ? TKorvexReg::ZEZFindDriveImage(owner, row->name) : std::nullopt;
    if (!drive)
        FailCancelled(owner);
    return drive;
}

/// Writes the audit line, unless the user has cancelled, and hands the outcome on.
bool Audited(TLSOwner* owner, const TLSLog& log, std::string_view verb, const TLSDriveImage& drive, bool ok)
{
    if (ok || !WasCancelled(owner))
        LS_SECURE_LOG(log, "%s partition drive object '%s'! | STATUS: %d", verb, drive.szName, ok);
    return ok;
}

bool IsMounted(const TLSDriveImage& drive)
{
    return TKorvexReg::IsCryptDriveMounted(drive.szDrive);
}

/// Waits for a program of the root folder while the windows stay alive. A cancel in `gauge` ends the program.
bool RunToItsEnd(TLSOwner* owner, std::string_view program, const Arguments& arguments, Gauge* gauge = nullptr)
{
    return RunSuiteProgram(owner, program, arguments, [&] {
        TLSTools::ProcessMsg();
        return TLSSystem::IsAppRun(owner) && (!gauge || gauge->Update());
    });
}

/// Has the helper mount or unmount the drive, and makes sure that it did.
bool SetMounted(TLSOwner* owner, const TLSDriveImage& drive, bool mount)
{
    if (IsMounted(drive) == mount)
        return true;
    return RunToItsEnd(owner, DriveHelperProgram(owner), {drive.szName, mount ? kMount : kUnmount}) &&
           (IsMounted(drive) == mount || Fail(owner, mount ? Format(XLS_ERR_NOT_MOUNTED, drive.szName)
                                                           : Format(XLS_ERR_NOT_UNMOUNTED, drive.szName)));
}

/// Registers `drive` in place of the one called `former`, if there is one.
bool DoSaveCryptDriveConnection(TLSOwner* owner, const TLSDriveImage& drive, std::string_view former = {})
{
    return RegistryTransaction(owner, [&] {
        if (!former.empty() &&
            !(TKorvexReg::ZEZRmvDriveImage(owner, former) && RenameCertificateList(owner, kKind, former, drive.szName)))
            return false;
        // A namesake with the same image is this very drive. Replacing any other would lose it.
        const auto namesake = TKorvexReg::ZEZFindDriveImage(owner, drive.szName);
        if (namesake && FieldText(namesake->szImage) != drive.szImage)
            return FailNameTaken(owner, drive.szName);
        return TKorvexReg::ZEZAddDriveImage(owner, drive);
    });
}

/// An image in one file, from before there were parts and information files.
std::optional<TLSDriveImage> DescribeOldImage(TLSOwner* owner, const fs::path& image)
{
    TLSDriveImage drive;
    drive.dwSize = static_cast<DWORD>(std::max<std::uint64_t>(TLSFile::FileSize(image).value_or(0) / kMegabyte, 1));
    drive.dwPartSize = drive.dwSize;
    const bool fits = SetDriveField(owner, drive.szName, image.stem().native()) && SetImagePath(owner, drive, image);
    return fits ? std::optional(drive) : std::nullopt;
}

std::optional<fs::path> PickDriveFile(TLSOwner* owner)
{
    std::vector<std::string> filters;
    for (const char* extension : {kKeyFileExtension, ".ini", kImageExtension})
        filters.push_back(Format("%s %s (*%s)", XLS_TXT_DRIVEIMAGE, XLS_TXT_DATEI, extension));
    return PickFileToOpen(owner, XLS_GLOBAL_CRYPTDRIVE, TKorvexReg::ZEZGetKorvexUserPath(), filters);
}

bool RegisterOldImage(TLSOwner* owner, const TLSDriveImage& drive)
{
    if (!TLSFile::MovFile(owner, drive.szImage, ImagePart(drive, 0)))
        return false;
    if (DoSaveCryptDriveConnection(owner, drive))
        return true;
    TLSOwner quiet;
    TLSFile::MovFile(&quiet, ImagePart(drive, 0), drive.szImage);
    return false;
}

bool RemoveDrive(TLSOwner* owner, const TLSDriveImage& drive)
{
    const auto removal = AskRemoval(owner, drive.szName, XLS_GLOBAL_CRYPTDRIVE, drive.szImage);
    const bool withData = removal == Removal::WithData;
    if (!removal || (withData && !CheckDriveIsWithinReach(owner, drive)))
        return false;
    if (withData && TLSFile::FileExists(drive.szKeyFile) &&
        !TKeyMgmt::DoGetSessionKey(owner, drive.szKeyFile, drive.szName))
        return false;
    if (!SetMounted(owner, drive, false) || (withData && !RemoveDriveFiles(owner, drive)))
        return false;
    return RegistryTransaction(owner, [&] {
        return RemoveCertificateList(owner, kKind, drive.szName) && TKorvexReg::ZEZRmvDriveImage(owner, drive.szName);
    });
}

bool ChangeDrive(TLSOwner* owner, const TLSDriveImage& former, TLSDriveImage& drive)
{
    KeyFileOption option(former.szKeyFile, kOpenExplorerParameter);
    if (!SetMounted(owner, former, false) || !EditDrive(owner, drive, kModifyPartitionDrive))
        return false;
    if (!EqualsNoCase(drive.szName, former.szName) && TKorvexReg::ZEZFindDriveImage(owner, drive.szName))
        return FailNameTaken(owner, drive.szName);
    const auto store = [&] { return DoSaveCryptDriveConnection(owner, drive, former.szName); };
    if (fs::path(drive.szImage).lexically_normal() != fs::path(former.szImage).lexically_normal())
        return option.Kept(MoveDriveFiles(owner, former, drive, store));
    return option.Kept(SetDriveField(owner, drive.szKeyFile, former.szKeyFile) && store());
}

bool CheckFileSystem(TLSOwner* owner, const TLSDriveImage& drive, bool showGauge)
{
    if (!SetMounted(owner, drive, false) || !SetMounted(owner, drive, true))
        return false;
    std::optional<Gauge> gauge;
    if (showGauge) {
        gauge.emplace(owner, kGaugeInit).record.dwAnimation = Animation::Work;
        gauge->Say(XLS_INFO_INIT);
    }
    return RunToItsEnd(owner, "CHKDSK.EXE", {drive.szDrive, "/R", "/F", "/X"}, gauge ? &*gauge : nullptr);
}

/// The last steps of adding a drive. They give true, whatever becomes of them.
bool FinishCryptDrive(TGUIProp& prop, ListView& lvConnections, const TLSDriveImage& drive)
{
    // The drive works without these two, as one on a read-only medium must.
    TKorvexReg::ZEZPutDriveImageToINI(prop.Owner(), drive);
    TKorvexReg::CreateCryptDriveShortCutMyFiles(prop.Owner(), drive, false);
    ShowDrives(prop, lvConnections, kPartitionDrives, drive.szName);

    // At the first mount the helper makes the key along with the image.
    const bool mounts = TLSError::StdAskMsg(prop.Owner(), {XLS_GLOBAL_CRYPTDRIVE, XLS_ASK_MOUNTDRIVE}) &&
                        prop.DoCryptDriveMount(lvConnections, &drive, true);
    // A new key would not open an image that exists already.
    if (!mounts && !HasDriveFiles(drive))
        TLSError::StdErrorMsg(prop.Owner(),
                              TKeyMgmt::ZEZOnCreateNewSecurityObject(prop.Owner(), kKind, drive.szName) &&
                                  TKeyMgmt::SetParaToXML(prop.Owner(), drive.szKeyFile, kOpenExplorerParameter, 1),
                              XLS_ERR_DRIVE_HAS_NO_KEY);
    return ShowDrives(prop, lvConnections, kPartitionDrives, drive.szName);
}

} // namespace

bool TGUIProp::DoCryptDriveAdd(ListView& lvConnections, bool* pbAbort)
{
    return DriveOperation("DoCryptDriveAdd", XLS_ERR_CONNECTION_NOT_SAVED, pbAbort, [&] {
        TLSDriveImage drive;
        if (!EditDrive(m_pLSOwner, drive, kNewPartitionDrive))
            return false;
        const bool taken = HasDriveFiles(drive) || TKorvexReg::ZEZIsSameDriveImage(m_pLSOwner, drive.szImage);
        const bool stored = taken ? Fail(m_pLSOwner, Format(XLS_ERR_DRIVE_EXISTS, drive.szImage))
                                  : DoSaveCryptDriveConnection(m_pLSOwner, drive);
        return Audited(m_pLSOwner, m_logCryptDrive, "add new", drive, stored) &&
               FinishCryptDrive(*this, lvConnections, drive);
    });
}

bool TGUIProp::DoCryptDriveImport(ListView& lvConnections, bool* pbAbort)
{
    return DriveOperation("DoCryptDriveImport", XLS_ERR_CONNECTION_NOT_SAVED, pbAbort, [&] {
        const auto file = PickDriveFile(m_pLSOwner);
        if (!file)
            return FailCancelled(m_pLSOwner);
        const bool isOld = TLSTools::IsExtension(*file, kImageExtension);
        if (!isOld && !TLSTools::IsExtension(*file, kKeyFileExtension) && !TLSTools::IsExtension(*file, ".ini"))
            return Fail(m_pLSOwner, Format(XLS_ERR_NO_DRIVE_FILE, file->native()));
        if (!isOld && !TLSFile::FileExists(InfoFileOf(*file)))
            return Fail(m_pLSOwner, Format(XLS_ERR_NO_DRIVE_INFO_FILE, file->native(), InfoFileOf(*file).native()));
        auto drive = isOld ? DescribeOldImage(m_pLSOwner, *file)
                           : TKorvexReg::ZEZGetDriveImageFromINI(m_pLSOwner, InfoFileOf(*file));
        // Two records would share the files, and moving or removing either would take them from the other.
        if (drive && TKorvexReg::ZEZIsSameDriveImage(m_pLSOwner, drive->szImage))
            return Fail(m_pLSOwner, Format(XLS_ERR_IMAGE_LISTED_ALREADY, drive->szImage));
        if (!drive)
            return false;
        KeyFileOption option(drive->szKeyFile, kOpenExplorerParameter);
        if (!EditDrive(m_pLSOwner, *drive, kImportPartitionDrive))
            return false;
        const bool stored =
            option.Kept(isOld ? RegisterOldImage(m_pLSOwner, *drive) : DoSaveCryptDriveConnection(m_pLSOwner, *drive));
        return Audited(m_pLSOwner, m_logCryptDrive, "import", *drive, stored) &&
               FinishCryptDrive(*this, lvConnections, *drive);
    });
}

bool TGUIProp::DoCryptDriveRemove(ListView& lvConnections, bool* pbAbort)
{
    return DriveOperation("DoCryptDriveRemove", "Could not remove connection!", pbAbort, [&] {
        const auto drive = SelectedDrive(m_pLSOwner, lvConnections);
        if (!drive || !Audited(m_pLSOwner, m_logCryptDrive, "remove", *drive, RemoveDrive(m_pLSOwner, *drive)))
            return false;
        TKorvexReg::CreateCryptDriveShortCutMyFiles(m_pLSOwner, *drive, true);
        return ShowDrives(*this, lvConnections, kPartitionDrives, {});
    });
}

bool TGUIProp::DoCryptDriveModify(ListView& lvConnections, bool* pbAbort)
{
    return DriveOperation("DoCryptDriveModify", XLS_ERR_CONNECTION_NOT_SAVED, pbAbort, [&] {
        const auto former = SelectedDrive(m_pLSOwner, lvConnections);
        if (!former)
            return false;
        TLSDriveImage drive = *former;
        if (!Audited(m_pLSOwner, m_logCryptDrive, "modify", drive, ChangeDrive(m_pLSOwner, *former, drive)))
            return false;
        TKorvexReg::CreateCryptDriveShortCutMyFiles(m_pLSOwner, *former, true);
        return FinishCryptDrive(*this, lvConnections, drive);
    });
}

bool TGUIProp::DoCryptDriveChangePass(ListView& lvConnections, bool* pbAbort)
{
    return DriveOperation("DoCryptDriveChangePass", XLS_ERR_DRIVE_CHANGE_PW, pbAbort, [&] {
        const auto drive = SelectedDrive(m_pLSOwner, lvConnections);
        return drive && TKeyMgmt::DoChangePassObject(m_pLSOwner, kKind, drive->szName) &&
               ShowDrives(*this, lvConnections, kPartitionDrives, drive->szName);
    });
}

bool TGUIProp::DoCryptDriveMount(ListView& lvConnections, const TLSDriveImage* pLSDriveItem, bool bMount)
{
    const char* failure = bMount ? "The drive could not be mounted." : "The drive could not be unmounted.";
    return Operation("DoCryptDriveMount", failure, [&] {
        const bool named = pLSDriveItem && *pLSDriveItem->szName;
        const auto drive = named ? TKorvexReg::ZEZFindDriveImage(m_pLSOwner, FieldText(pLSDriveItem->szName))
                                 : SelectedDrive(m_pLSOwner, lvConnections);
        if (!drive)
            return FailCancelled(m_pLSOwner);
        if (!StartSuiteProgram(m_pLSOwner, DriveHelperProgram(m_pLSOwner), {drive->szName, bMount ? kMount : kUnmount}))
            return false;
        if (!named)
            lvConnections.SelectedItem()->SetIcon(PartitionDriveIcon(*drive));
        return true;
    });
}

bool TGUIProp::DoCryptDriveShortCut(ListView& lvConnections, bool bRemove, bool bDesktop, const fs::path& path)
{
    return Operation("DoCryptDriveShortCut", "The drive's shortcuts could not be changed.", [&] {
        const auto drive = SelectedDrive(m_pLSOwner, lvConnections);
        if (drive && !bRemove && !IsSuiteProgramInstalled(DriveHelperProgram(m_pLSOwner)))
            return FailNotAvailable(m_pLSOwner, ProgramRole(DriveHelperProgram(m_pLSOwner)));
        const fs::path root = TKorvexReg::ZEZGetKorvexRootPath();
        const fs::path folder = bDesktop       ? TShellAPI::GetShellFolder(ShellFolder::Desktop)
                                : path.empty() ? TKorvexReg::ZEZGetKorvexUserPath() / "Drive Images"
                                               : path;
        const auto apply = [&](const char* verb, const char* action, const char* icon) {
            const std::string name = Format("%s %s", verb, drive->szName);
            const Arguments command{root / DriveHelperProgram(m_pLSOwner), drive->szName, action};
            return bRemove ? TShellAPI::RmvLink(m_pLSOwner, folder, name)
                           : TShellAPI::CreateLink(m_pLSOwner, folder, name, {command, drive->szImage, root, icon});
        };
        return drive && apply(XLS_TXT_OPEN, kMount, "media-mount") && apply(XLS_TXT_CLOSE, kUnmount, "media-eject");
    });
}

bool TGUIProp::DoCryptDriveCheck(ListView& lvConnections, bool bShowGauge)
{
    if (!m_bHKLMWrite || !m_UserConfig.bMayManageSafes)
        return false;
    return Operation("DoCryptDriveCheck", "Check / Repair failed!", [&] {
        const auto drive = SelectedDrive(m_pLSOwner, lvConnections);
        const int opensExplorer = drive ? TKeyMgmt::GetParaFromXML(drive->szKeyFile, kOpenExplorerParameter) : -1;
        if (!drive)
            return FailCancelled(m_pLSOwner);
        if (opensExplorer == -1 && !IsMounted(*drive))
            return Fail(m_pLSOwner, XLS_ERR_CHECK_NEEDS_OPEN_DRIVE);

        // A file manager that opened the drive would keep it busy.
        const auto setOpensExplorer = [&](int value) {
            if (TLSOwner quiet; opensExplorer > 0)
                TKeyMgmt::SetParaToXML(&quiet, drive->szKeyFile, kOpenExplorerParameter, value);
        };
        setOpensExplorer(0);
        const Finally restore([&] { setOpensExplorer(opensExplorer); });
        if (!CheckFileSystem(m_pLSOwner, *drive, bShowGauge))
            return false;
        if (const auto mounted = FindDrive(drive->szDrive); mounted && IsMounted(*drive))
            TShellAPI::ShellCmd(m_pLSOwner, mounted->folder.native());
        return true;
    });
}

} // namespace QEXPGUI
