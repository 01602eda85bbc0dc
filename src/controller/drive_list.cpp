/*
 * Fills the lists of data drives and partition drives and supplies the steps that the operations
 * on both kinds share. DriveOperation is the frame: it checks the user's right, runs the
 * operation's body and tells a cancel from a failure. Within a body, EditDrive and AskRemoval ask
 * the user, KeyFileOption guards an option in the key file, and the certificate helpers follow a
 * rename or removal. ShowDrives comes last and fills the list again through
 * DoReadConnectionsFromReg. A cancel is recorded on the TLSOwner, which is where DriveOperation
 * finds it.
 */
#include "controller/drive_list.h"

#include "controller/operation.h"
#include "platform/item_view.h"
#include "suite/drives.h"
#include "suite/loader.h"
#include "suite/messages.h"
#include "suite/network.h"
#include "suite/scope.h"
#include "suite/settings/algorithms.h"
#include "suite/texts/common.h"
#include "suite/texts/drives.h"

namespace QEXPGUI {
namespace {

/// That of the key file or, while there is none, the one that it will get.
std::string AlgorithmText(TLSOwner* owner, const std::optional<fs::path>& keyFile, const TextSetting& setting)
{
    // Stays empty without a key file path or when the algorithm cannot be determined; the text
    // then says unknown, in angle brackets.
    std::optional<Algorithm> algorithm;
    if (keyFile)
        algorithm = TLSFile::FileExists(*keyFile) ? TKeyMgmt::ZEZGetEncAlgFromKeyFile(*keyFile)
                                                  : TKeyMgmt::GetSymmMethodeFromXML(owner, *keyFile, setting);
    return algorithm ? algorithm->Name() : Format("< %s >", XLS_TXT_UNKNOWN);
}

const char* DataDriveIcon(std::string_view location)
{
    // The first match wins, so an FTP address is settled before the location is tested as a drive.
    return TLSFile::IsFTPAdress(location)       ? "folder-remote"
           : TLSTools::IsCDRomDrive(location)   ? "media-optical"
           : TLSTools::IsNetworkDrive(location) ? "folder-network"
                                                : "folder-locked";
}

void ListDataDrives(TLSOwner* owner, ListView& list)
{
    for (const auto& [name, location] : TKorvexReg::ZEZGetItem(owner, Hive::User, kDataDriveList)) {
        const auto keyFile = TKeyMgmt::ZEZGetKeyFile(owner, SecurityObject::DataDrive, name);
        // The tag carries the name, by which the operations find the drive again whatever the
        // columns show.
        list.Add({name, location, AlgorithmText(owner, keyFile, kEncAlgSharedDrive)}, DataDriveIcon(location))
            .SetTag(DriveRow{name});
    }
}

void ListPartitionDrives(TLSOwner* owner, ListView& list)
{
    // Column 2 shows the size as text but sorts by the number. As text, 1000 would come before
    // 200.
    for (const TLSDriveImage& drive : TKorvexReg::ZEZGetDriveImage(owner))
        list.Add({drive.szName, drive.szDrive, Format("%d", drive.dwSize), drive.szImage,
                  AlgorithmText(owner, drive.szKeyFile, kEncAlgCryptDrive)},
                 PartitionDriveIcon(drive))
            .SetSortKey(2, drive.dwSize)
            .SetTag(DriveRow{drive.szName});
}

/// Those of the two hives that this user can change.
std::vector<Hive> WritableHives()
{
    // May come out empty. The std::ranges::all_of calls over it then give true, so a user without
    // write access to either hive does not fail for that reason.
    std::vector hives{Hive::User, Hive::Machine};
    std::erase_if(hives, std::not_fn(TKorvexReg::GetRegAccess));
    return hives;
}

} // namespace

bool ShowDrives(TGUIProp& prop, ListView& lvConnections, std::string_view regKey, std::string_view itemName)
{
    // The result is ignored, since an empty list already gives false, as after the last drive was
    // removed. The error it leaves is cleared, so that the finished operation does not appear to
    // have failed.
    prop.DoReadConnectionsFromReg(lvConnections, regKey, itemName);
    ClearLSError(prop.Owner());
    return true;
}

const char* PartitionDriveIcon(const TLSDriveImage& drive)
{
    return TKorvexReg::IsCryptDriveMounted(drive.szDrive) ? "drive-harddisk" : "drive-harddisk-encrypted";
}

bool EditDrive(TLSOwner* owner, TLSDriveImage& drive, AddDriveOption option)
{
    bool abort = false;
    // The dialog reports a cancel through `abort` and not through its result, so success with
    // `abort` set still ends as a recorded cancel.
    return TKorvexDyn::DYN_DoInputAddDrive(owner, &drive, option, &abort) && (!abort || FailCancelled(owner));
}

std::optional<Removal> AskRemoval(TLSOwner* owner, std::string_view name, std::string_view title,
                                  std::string_view location)
{
    const Question howMuch{std::string(title), Format(XLS_ASK_DELETE_QEXDRIVEIMAGE, name, location), XLS_BTN_ALL,
                           XLS_BTN_LINKS, XLS_BTN_CANCEL};
    // The first question asks whether to delete the entry at all; refusing it skips the second.
    // There, yes means entry and data, no means the entry only, and `cancel` is set through the
    // pointer.
    bool cancel = !TLSError::StdAskMsg(owner, {XLS_TXT_BZN_WARNING, Format(XLS_ASK_DEL_ENTRY, name)});
    const bool all = !cancel && TLSError::StdAskMsg(owner, howMuch, &cancel);
    if (!cancel)
        return all ? Removal::WithData : Removal::EntryOnly;
    FailCancelled(owner);
    return std::nullopt;
}

KeyFileOption::KeyFileOption(fs::path keyFile, std::string_view parameter)
    : m_keyFile(std::move(keyFile)), m_parameter(parameter), m_before(TKeyMgmt::GetParaFromXML(m_keyFile, parameter))
{
}

KeyFileOption::~KeyFileOption()
{
    // Nothing is written if the operation went through, if there is no key file, or if the value
    // is still the one found at the start.
    if (m_kept || m_keyFile.empty() || TKeyMgmt::GetParaFromXML(m_keyFile, m_parameter) == m_before)
        return;
    TLSOwner quiet; // The operation's own failure is what the user is to read.
    // A negative value means that the parameter was absent, so it is removed again and not stored
    // as a number.
    if (m_before < 0)
        TKeyMgmt::RmvParaFromXML(&quiet, m_keyFile, m_parameter);
    else
        TKeyMgmt::SetParaToXML(&quiet, m_keyFile, m_parameter, m_before);
}

bool FailNameTaken(TLSOwner* owner, std::string_view name)
{
    return Fail(owner, Format(XLS_ERR_DRIVE_NAME_TAKEN, name));
}

// Copies the list to the new key in each writable hive and then deletes the old key, in that
// order, so the old list goes only after the new one is stored. Names that differ only in case
// lead to the same key; without the early success, the deletion would take the list just written.
bool RenameCertificateList(TLSOwner* owner, SecurityObject kind, std::string_view name, std::string_view newName)
{
    const std::string from = KeyPurpose::Of(kind, name).certificateList;
    const std::string to = KeyPurpose::Of(kind, newName).certificateList;
    return EqualsNoCase(from, to) || std::ranges::all_of(WritableHives(), [&](Hive hive) {
               return TKorvexReg::ZEZSetItem(owner, hive, to, TKorvexReg::ZEZGetItem(owner, hive, from)) &&
                      TLSReg::DelRegKey(owner, hive, RegKey(owner, from));
           });
}

bool RemoveCertificateList(TLSOwner* owner, SecurityObject kind, std::string_view name)
{
    // Without a name of its own the key would be that of all drives.
    const std::string key = RegKey(owner, KeyPurpose::Of(kind, name).certificateList);
    // An empty name, or one of backslashes only, succeeds without deleting anything.
    return name.find_first_not_of('\\') == name.npos ||
           std::ranges::all_of(WritableHives(), [&](Hive hive) { return TLSReg::DelRegKey(owner, hive, key); });
}

bool TGUIProp::DoReadConnectionsFromReg(ListView& lvConnections, std::string_view regKey, std::string_view itemName)
{
    return Operation("DoReadConnectionsFromReg", [&] {
        // A key that contains both words counts as the data drives' key; one with neither is
        // refused before the list is touched.
        const bool data = ContainsNoCase(regKey, kDataDrives);
        if (!data && !ContainsNoCase(regKey, kPartitionDrives))
            return Fail(m_pLSOwner, Format(XLS_ERR_NO_SUCH_DRIVE_LIST, regKey));
        const DriveRow* selected = lvConnections.Selected<DriveRow>();
        // Copied into a string of its own before Clear, because `selected` points to the tag of a
        // row that Clear removes.
        const std::string wanted(itemName.empty() && selected ? selected->name : itemName);

        lvConnections.Clear();
        (data ? ListDataDrives : ListPartitionDrives)(m_pLSOwner, lvConnections);
        const bool any = lvConnections.Count() > 0;
        lvConnections.setEnabled(any);
        // Falls back to the first row if the wanted drive is not listed. At(0) needs the test of
        // `any` in front.
        if (any && !DoLVSelectItem(lvConnections, wanted))
            lvConnections.Select(lvConnections.At(0));
        // A filled list stays usable only for a user who can write to the registry or may manage
        // drives.
        lvConnections.setEnabled(any && (m_bHKCUWrite || m_UserConfig.bMayManageSafes));
        // False for an empty list, which ShowDrives does not take for an error.
        return any;
    });
}

bool TGUIProp::DriveOperation(std::string_view name, std::string_view errorText, bool* pbAbort,
                              const std::function<bool()>& body)
{
    m_pLSOwner->bGlobalAbort = false; // An earlier cancel must not stop the transfers.
    // A missing right is not shown: the buttons that lead here are disabled without it.
    const bool ok =
        m_UserConfig.bMayManageSafes ? Operation(name, errorText, body) : Fail(m_pLSOwner, XLS_ERR_ACCESS_DENIED);
    // The caller's flag becomes true only for a recorded cancel. Success and real failures,
    // including a missing right, set it to false.
    SetIfGiven(pbAbort, !ok && WasCancelled(m_pLSOwner));
    return ok;
}

} // namespace QEXPGUI
