/*
 * Carries out what a user can do with data drives, from adding one to restoring its files. A drive
 * is a RegItem of name and folder in the user's hive. Its key file, certificate list and FTP
 * access go by its name, so a rename has to take them all along. The operations run in
 * DriveOperation and stop at the first step that fails. Key files are put in place before
 * DoSaveSharedDriveConnection writes the entry, because it checks the key file first. What follows
 * a stored entry (shortcut, key for a new drive, list display) can no longer make the operation
 * fail.
 */
#include "suite/data_drives.h"

#include "controller/drive_list.h"
#include "controller/operation.h"
#include "look/pickers.h"
#include "platform/item_view.h"
#include "progress/gauge.h"
#include "suite/drives.h"
#include "suite/folders.h"
#include "suite/messages.h"
#include "suite/network.h"
#include "suite/removal.h"
#include "suite/shortcuts.h"
#include "suite/texts/common.h"
#include "suite/texts/drives.h"

namespace QEXPGUI {
namespace {

constexpr auto kKind = SecurityObject::DataDrive;

std::vector<RegItem> Listed(TLSOwner* owner)
{
    return TKorvexReg::ZEZGetItem(owner, Hive::User, kDataDriveList);
}

/// No selection counts as a cancel.
std::optional<RegItem> SelectedDrive(TLSOwner* owner, const ItemView& view)
{
    const DriveRow* row = view.Selected<DriveRow>();
    // The row's tag holds only the name, so the folder is read afresh from the registry. A drive
    // that has left the registry since the rows were filled is treated like no selection.
    auto drive = row ? TKorvexReg::ZEZFindItem(owner, Hive::User, kDataDriveList, row->name) : std::nullopt;
    if (!drive)
        FailCancelled(owner);
    return drive;
}

// Counts up until no listed name begins with the proposal, whatever its case. If the plain text
// and the one ending in " (1)" are listed, the result ends in " (2)". The lambda holds `name` by
// reference, so each round tests the newest proposal. After number 1000 the loop ends with that
// name, taken or not; the save still checks for namesakes.
std::string ProposeName(TLSOwner* owner)
{
    const std::vector<RegItem> listed = Listed(owner);
    std::string name = XLS_TXT_NEW_CONNECT;
    const auto startsWithName = [&](const RegItem& one) { return EqualsNoCase(one.name.substr(0, name.size()), name); };
    for (int number = 1; number <= 1000 && std::ranges::any_of(listed, startsWithName); ++number)
        name = Format("%s (%d)", XLS_TXT_NEW_CONNECT, number);
    return name;
}

// Passes the drive through the dialog in a TLSDriveImage. Only name and folder come back, as they
// stand in the record after the dialog. Nullopt covers a field that could not be set, a failed
// dialog and a cancel alike.
std::optional<RegItem> Edit(TLSOwner* owner, const RegItem& drive, const fs::path& keyFile, AddDriveOption option)
{
    TLSDriveImage record;
    const bool edited = SetDriveField(owner, record.szName, drive.name) &&
                        SetDriveField(owner, record.szImage, drive.value) &&
                        SetDriveField(owner, record.szKeyFile, keyFile.native()) && EditDrive(owner, record, option);
    return edited ? std::optional(RegItem{record.szName, record.szImage}) : std::nullopt;
}

// Equal spelling is enough. Otherwise the file system decides, which also recognises links and
// other spellings of one place. If it cannot tell, for instance because neither path exists, the
// error is dropped and the two count as different. Works for files as well as folders.
bool IsSameFolder(const fs::path& first, const fs::path& second)
{
    std::error_code ignored;
    return first == second || fs::equivalent(first, second, ignored);
}

// A drive without FTP access has nothing to rename and succeeds. The old record must go before the
// new one is stored: when both names are the same, the reverse order would delete what was just
// written.
bool RenameFtpAccess(TLSOwner* owner, std::string_view name, std::string_view newName)
{
    const auto access = TKorvexReg::ZEZGetFTPAccess(owner, name);
    return !access ||
           (TKorvexReg::ZEZRmvFTPAccess(owner, name) && TKorvexReg::ZEZSetFTPAccess(owner, newName, *access));
}

// The key file lies in the drive's folder and bears the drive's name: a drive "Docs" in D:\Safe
// has D:\Safe\Docs plus kKeyFileExtension.
fs::path NamedKeyFile(const RegItem& drive)
{
    return fs::path(drive.value) / (drive.name + kKeyFileExtension);
}

/// Lists `drive` in place of `former`, with all that goes by its name. A new drive is its own `former`.
bool DoSaveSharedDriveConnection(TLSOwner* owner, const RegItem& drive, const RegItem& former)
{
    // Runs ahead of the transaction, so a key file that is turned down leaves the registry
    // untouched. A key file that moves with its drive must be at the new place by now.
    if (const fs::path keyFile = NamedKeyFile(drive); !TKeyMgmt::CheckDDriveKeyFile(owner, keyFile, keyFile.native()))
        return false;
    return RegistryTransaction(owner, [&] {
        // Read inside the transaction because the list is written back as a whole: entries missing
        // from an older copy would be lost.
        std::vector<RegItem> listed = Listed(owner);
        // The end for a new drive, which is then appended. A changed drive overwrites its former
        // entry, so the order of the list stays.
        const auto place = std::ranges::find(listed, former);
        // Leaving out `former` lets a drive keep its name or change only its case. The folder
        // check below leaves it out for the same reason.
        const auto isNamesake = [&](const RegItem& one) { return one != former && EqualsNoCase(one.name, drive.name); };
        if (std::ranges::any_of(listed, isNamesake))
            return FailNameTaken(owner, drive.name);
        // Two entries would share one key file, and moving either would take it from the other.
        for (const RegItem& other : listed)
            if (other != former && IsSameFolder(other.value, drive.value))
                return Fail(owner, Format(XLS_ERR_PLACE_LISTED_ALREADY, other.name));
        (place == listed.end() ? listed.emplace_back() : *place) = drive;
        // For an unchanged name the certificate step has nothing to do, and the FTP step stores
        // again what it has just removed.
        return TKorvexReg::ZEZSetItem(owner, Hive::User, kDataDriveList, listed) &&
               RenameCertificateList(owner, kKind, former.name, drive.name) &&
               RenameFtpAccess(owner, former.name, drive.name);
    });
}

// Deletes what goes by the drive's name and then the entry itself, in one transaction. Deletes no
// file in the drive's folder; for that, DoSharedDriveRemove calls DoRemoveDDriveData beforehand.
bool DoRmvConnection(TLSOwner* owner, const RegItem& drive)
{
    return RegistryTransaction(owner, [&] {
        return RemoveCertificateList(owner, kKind, drive.name) && TKorvexReg::ZEZRmvFTPAccess(owner, drive.name) &&
               TKorvexReg::ZEZRmvItem(owner, Hive::User, kDataDriveList, drive);
    });
}

/// Once the key's copy is in use. Encrypted files that stay behind keep their key, and a folder goes only if empty.
void ClearAway(TLSOwner* owner, const fs::path& formerKeyFile)
{
    const fs::path folder = formerKeyFile.parent_path();
    TLSDirFile walker(owner, [](const FileInfo& entry) { return !EqualsNoCase(entry.Extension(), kImageExtension); });
    // The folder is tried only after the key file is gone, since that file alone would keep it
    // from being empty.
    if (walker.CountFiles(folder) && TLSFile::RmvFile(owner, formerKeyFile, kKeyFileWipeLevel))
        TLSFile::RmvDir(owner, folder);
}

/// For a drive that lies on a server, or is going to. The old key file stays where it is.
bool CopyKeyOverNetwork(TLSOwner* owner, const RegItem& former, const fs::path& keyFile, const RegItem& drive)
{
    const bool fromServer = TLSFile::IsFTPAdress(former.value), toServer = TLSFile::IsFTPAdress(drive.value);
    // The two lambdas are nested because both ends may lie on servers: the outer one gets a path
    // for the target, the inner one a path for the source, and the work is done while both are at
    // hand.
    const KeyFileWork copyTo = [&](const fs::path& target) {
        // No source means nothing to copy, which is a success. A source without a target is
        // copied. If both exist, they must be the same key file, so that a different key at the
        // target is never overwritten here.
        const KeyFileWork copyFrom = [&](const fs::path& source) {
            if (!TLSFile::FileExists(source) || !TLSFile::FileExists(target))
                return !TLSFile::FileExists(source) || TLSFile::CpyFile(owner, source, target);
            return TKeyMgmt::IsSameKeyFile(source, target) || Fail(owner, XLS_ERR_OTHER_KEY_FILE_AT_TARGET);
        };
        if (!fromServer)
            return copyFrom(keyFile);
        // A server whose address has changed no longer answers under the old one.
        return (toServer && TLSFile::FileExists(target)) ||
               TKeyMgmt::WithKeyFileOnServer(owner, former, former.name, copyFrom);
    };
    // The former name is passed for the new address too, because the FTP access is renamed only by
    // the save that follows this copy.
    return toServer ? TKeyMgmt::WithKeyFileOnServer(owner, drive, former.name, copyTo) : copyTo(NamedKeyFile(drive));
}

/// Stores the changed drive, and takes its key file along. After a failure the drive works as it did.
bool ChangeDrive(TLSOwner* owner, const RegItem& former, const fs::path& keyFile, const RegItem& drive)
{
    if (TLSFile::IsFTPAdress(former.value) || TLSFile::IsFTPAdress(drive.value))
        return CopyKeyOverNetwork(owner, former, keyFile, drive) && DoSaveSharedDriveConnection(owner, drive, former);

    // From here on both folders are local or on a network path, and the key file can be handled
    // directly.
    const fs::path target = NamedKeyFile(drive);
    const bool stays = IsSameFolder(former.value, drive.value);
    // Without a key file, or with one whose place and name stay as they are, only the entry
    // changes. An empty `keyFile` ends up here as well.
    if (!TLSFile::FileExists(keyFile) || (stays && target.filename() == keyFile.filename()))
        return DoSaveSharedDriveConnection(owner, drive, former);

    // The user may have copied the folder beforehand.
    const bool isThere = !stays && TKeyMgmt::IsSameKeyFile(keyFile, target);
    // Within one folder the key file is renamed. For another folder it is copied, so the former
    // place keeps a working key until the entry is stored. If this step fails, the method returns
    // before the undo below, which would otherwise touch a target that was not written here.
    if (!isThere && !(stays ? TLSFile::MovFile(owner, keyFile, target) : TLSFile::CpyFile(owner, keyFile, target)))
        return false;
    // The old key file is cleared away only after the save, when no entry depends on it any more.
    if (DoSaveSharedDriveConnection(owner, drive, former)) {
        if (!stays && !IsSameFolder(keyFile, target)) // The target may be no more than a link to it.
            ClearAway(owner, keyFile);
        return true;
    }
    // Undoes the step above. A key file the user had put at the target is left alone. Errors go to
    // an owner of their own, so that they do not replace the reason why the save failed.
    TLSOwner quiet;
    if (stays)
        TLSFile::MovFile(&quiet, target, keyFile);
    else if (!isThere)
        TLSFile::RmvFile(&quiet, target);
    return false;
}

/// The reports of a gauge that says one thing throughout.
FileProgress ProgressOf(Gauge& gauge, std::string_view message)
{
    gauge.record.dwAnimation = Animation::Work;
    gauge.Say(message);
    // The returned function holds the gauge by reference, so the gauge must outlive the work that
    // reports to it. Both callers keep it as a local until that work is over.
    return [&gauge](std::string_view file) { return gauge.Step(1, 1, file); };
}

/// The last steps of adding a drive. They give true, whatever becomes of them.
bool FinishSharedDrive(TGUIProp& prop, ListView& lvConnections, std::string_view name)
{
    // Neither is needed for the entry: the drive gets a key when it is next saved.
    TKorvexReg::CreateSharedDriveShortCutMyFiles(prop.Owner(), name, false);
    TLSError::StdErrorMsg(prop.Owner(), TKeyMgmt::ZEZOnCreateNewSecurityObject(prop.Owner(), kKind, name),
                          XLS_ERR_DRIVE_HAS_NO_KEY);
    return ShowDrives(prop, lvConnections, kDataDrives, name);
}

} // namespace

bool TGUIProp::DoSharedDriveAdd(ListView& lvConnections, bool* pbAbort)
{
    return DriveOperation("DoSharedDriveAdd", XLS_ERR_CONNECTION_NOT_SAVED, pbAbort, [&] {
        const std::string name = ProposeName(m_pLSOwner);
        // The proposed folder is one named after the drive in the user's path. The key file is
        // empty, because a new drive gets its key only in FinishSharedDrive.
        const auto drive = Edit(m_pLSOwner, {name, TKorvexReg::ZEZGetKorvexUserPath() / name}, {}, kNewDataDrive);
        // Passing the drive as its own former makes the save append it and leaves nothing to
        // rename.
        return drive && DoSaveSharedDriveConnection(m_pLSOwner, *drive, *drive) &&
               FinishSharedDrive(*this, lvConnections, drive->name);
    });
}

bool TGUIProp::DoSharedDriveImport(ListView& lvConnections, bool* pbAbort)
{
    return DriveOperation("DoSharedDriveImport", XLS_ERR_CONNECTION_NOT_SAVED, pbAbort, [&] {
        std::string folder;
        if (!DoBrowseForLocalPath(folder))
            return FailCancelled(m_pLSOwner);
        const auto keyFiles = TKeyMgmt::GetDDriveKeyFilesIn(folder);
        if (keyFiles.empty())
            return Fail(m_pLSOwner, Format(XLS_ERR_NO_DATA_DRIVE_KEY_FILE, folder));
        // The first key file supplies the proposal: its name without extension becomes the drive's
        // name, and the chosen folder its location.
        const fs::path& keyFile = keyFiles.front();
        const RegItem found{keyFile.stem(), folder};
        // Must be created before the dialog opens, because it notes the value that the dialog may
        // change. From then on each return without Kept(true) puts that value back.
        KeyFileOption option(keyFile, kOpenReadOnlyParameter);
        const auto drive = Edit(m_pLSOwner, found, keyFile, kImportDataDrive);
        if (!drive)
            return false;
        // Among several key files, only its name tells which is the drive's.
        if (keyFiles.size() > 1 && drive->name != found.name)
            return Fail(m_pLSOwner, Format(XLS_ERR_SEVERAL_DATA_DRIVE_KEY_FILES, folder));
        return option.Kept(DoSaveSharedDriveConnection(m_pLSOwner, *drive, *drive)) &&
               FinishSharedDrive(*this, lvConnections, drive->name);
    });
}

bool TGUIProp::DoSharedDriveModify(ListView& lvConnections, bool* pbAbort)
{
    return DriveOperation("DoSharedDriveModify", XLS_ERR_CONNECTION_NOT_SAVED, pbAbort, [&] {
        const auto former = SelectedDrive(m_pLSOwner, lvConnections);
        if (!former)
            return false;
        // An empty path stands for a key file that could not be found. The option is then left
        // alone, and ChangeDrive only stores the entry.
        const fs::path keyFile = TKeyMgmt::ZEZGetKeyFile(m_pLSOwner, kKind, former->name).value_or("");
        KeyFileOption option(keyFile, kOpenReadOnlyParameter);
        const auto drive = Edit(m_pLSOwner, *former, keyFile, kModifyDataDrive);
        // Kept also hears of a cancelled dialog. When ChangeDrive fails, it has already tried to
        // put the key file back under its old path by the time the option's destructor looks for
        // it there.
        if (!option.Kept(drive && ChangeDrive(m_pLSOwner, *former, keyFile, *drive)))
            return false;
        // Deals with the shortcut of the former name first. FinishSharedDrive then makes the one
        // for the current name, which may be the same, so the order matters.
        TKorvexReg::CreateSharedDriveShortCutMyFiles(m_pLSOwner, former->name, true);
        return FinishSharedDrive(*this, lvConnections, drive->name);
    });
}

bool TGUIProp::DoSharedDriveRemove(ListView& lvConnections, bool* pbAbort)
{
    return DriveOperation("DoSharedDriveRemove", "Could not remove connection!", pbAbort, [&] {
        const auto drive = SelectedDrive(m_pLSOwner, lvConnections);
        // A drive on an optical disc is treated like a cancel, before any question is asked.
        if (!drive || TLSTools::IsCDRomDrive(drive->value))
            return FailCancelled(m_pLSOwner);
        const auto removal = AskRemoval(m_pLSOwner, drive->name, drive->name, drive->value);
        if (!removal)
            return false;
        if (removal == Removal::WithData) {
            // Both checks come before the first deletion: the drive must be removable, and its
            // session key must be obtained. Removing only the entry needs neither.
            if (!TKorvexTools::CheckDDriveIsRemovable(m_pLSOwner, *drive) ||
                !TKeyMgmt::DoGetDDriveSessionKey(m_pLSOwner, *drive))
                return false;
            // The data goes before the entry. If this fails, the drive is still listed and the
            // removal can be tried again.
            if (!TKorvexTools::DoRemoveDDriveData(m_pLSOwner, *drive))
                return AddDefError(m_pLSOwner, XLS_ERR_REMOVE_DIRECTORY_FAILED);
        }
        if (!DoRmvConnection(m_pLSOwner, *drive))
            return false;
        TKorvexReg::CreateSharedDriveShortCutMyFiles(m_pLSOwner, drive->name, true);
        // No name is given, so the list looks for the row selected before. As that drive is gone,
        // the first row is selected instead.
        return ShowDrives(*this, lvConnections, kDataDrives, {});
    });
}

bool TGUIProp::DoSharedDriveChangePass(ListView& lvConnections, bool* pbAbort)
{
    return DriveOperation("DoSharedDriveChangePass", XLS_ERR_DRIVE_CHANGE_PW, pbAbort, [&] {
        const auto drive = SelectedDrive(m_pLSOwner, lvConnections);
        // The password change needs only the name; the list is shown again with the same drive
        // selected.
        return drive && TKeyMgmt::DoChangePassObject(m_pLSOwner, kKind, drive->name) &&
               ShowDrives(*this, lvConnections, kDataDrives, drive->name);
    });
}

bool TGUIProp::DoSharedDriveReset(ItemView& connections, bool* pbAbort)
{
    return DriveOperation("DoSharedDriveReset", "The drive could not be reset.", pbAbort, [&] {
        const auto drive = SelectedDrive(m_pLSOwner, connections);
        if (!drive)
            return false;
        TLSError::StdHinweisMsg(m_pLSOwner, XLS_INFO_CLOSE_REFERENCE);
        Gauge gauge(m_pLSOwner, kGaugeEncrypt);
        // The working folders are cleaned up only after the locks have been removed, and both
        // steps must succeed for the reset to count.
        const bool ok = TKorvexTools::DoRemoveDDriveLocks(m_pLSOwner, *drive, ProgressOf(gauge, XLS_INFO_READ)) &&
                        DoCleanUpDDrive(drive->name);
        // A cancel has reset nothing, and is no reset that failed either.
        if (ok || !WasCancelled(m_pLSOwner))
            LS_SECURE_LOG(m_logSharedDrive, "reset drive '%s'! | STATUS: %d", drive->name, ok);
        return ok;
    });
}

bool TGUIProp::DoSharedDriveRestore(ItemView& connections, bool* pbAbort)
{
    return DriveOperation("DoSharedDriveRestore", "The drive could not be restored.", pbAbort, [&] {
        const auto drive = SelectedDrive(m_pLSOwner, connections);
        if (!drive)
            return false;
        TLSError::StdHinweisMsg(m_pLSOwner, XLS_INFO_CLOSE_REFERENCE);
        std::string saved;
        if (!DoBrowseForLocalPath(saved))
            return false;
        Gauge gauge(m_pLSOwner, kGaugeEncrypt);
        const bool ok =
            TKeyMgmt::DoRestoreDDriveImage(m_pLSOwner, *drive, saved, ProgressOf(gauge, XLS_INFO_RESTORE_DATA));
        // As with a reset, a cancelled restore leaves no line in the log, while success and
        // failure do.
        if (ok || !WasCancelled(m_pLSOwner))
            LS_SECURE_LOG(m_logSharedDrive, "restore drive '%s'! | STATUS: %d", drive->name, ok);
        return ok;
    });
}

bool TGUIProp::DoCleanUpDDrive(std::string_view label)
{
    return Operation("DoCleanUpDDrive", [&] {
        // The label becomes the last part of the paths below, so it is checked before a folder is
        // built from it.
        if (!CheckDriveName(m_pLSOwner, label))
            return false;
        for (const char* kind : {"out", "open"}) {
            // For a label "Docs" the first folder is zez/drive/out/Docs below the temporary path.
            const fs::path folder = TLSFile::GetTmpPth() / "zez/drive" / kind / label;
            if (!TLSFile::DirExist(folder))
                break;
            if (!TKorvexTools::DoCleanUpOperation(m_pLSOwner, folder, m_UserConfig.bWorkingFolderCleanUp))
                return false;
        }
        return true;
    });
}

} // namespace QEXPGUI
