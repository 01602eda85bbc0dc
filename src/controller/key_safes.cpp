#include "controller/drive_list.h"
#include "controller/operation.h"
#include "controller/optional_gauge.h"
#include "look/pickers.h"
#include "platform/item_view.h"
#include "qexpgui/drives.h"
#include "suite/background.h"
#include "suite/drive_images.h"
#include "suite/drives.h"
#include "suite/key_files.h"
#include "suite/loader.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/modules.h"
#include "suite/removal.h"
#include "suite/scope.h"
#include "suite/settings/safe.h"
#include "suite/shortcuts.h"
#include "suite/texts/common.h"
#include "suite/texts/safe.h"
#include "suite/texts/sso.h"

namespace QEXPGUI {
namespace {

constexpr int kSafeWipeLevel = 3;
constexpr char kBackupExtension[] = ".bak";

std::vector<RegItem> ListedSafes(TLSOwner* owner)
{
    return TKorvexReg::ZEZGetItem(owner, Hive::User, kKeySafeList);
}

/// Not shown: the buttons that lead here are disabled without the right.
bool MayManage(TLSOwner* owner, const TLSUserConfig& config)
{
    return config.bMayManageSafes || Fail(owner, XLS_ERR_ACCESS_DENIED);
}

bool HasContent(const fs::path& file)
{
    return TLSFile::FileSize(file).value_or(0) > 0;
}

/// Sets the caller's abort flag by what has been recorded, and hands the result on.
bool Outcome(TLSOwner* owner, bool ok, bool* pbAbort)
{
    SetIfGiven(pbAbort, !ok && WasCancelled(owner));
    return ok;
}

std::string AlgorithmText(const fs::path& file)
{
    const auto algorithm = TKeyMgmt::ZEZGetEncAlgFromKeyFile(file);
    return algorithm ? algorithm->Name() : Format("< %s >", XLS_TXT_UNKNOWN);
}

SafeRow ProposeSafe(TLSOwner* owner, std::string_view user)
{
    const std::vector<RegItem> listed = ListedSafes(owner);
    SafeRow safe;
    for (int number = 0; number <= 1000; ++number) {
        safe.name = number == 0 ? Format("%s - safe", user) : Format("%s - safe (%d)", user, number);
        safe.file = TKorvexReg::ZEZGetKorvexUserPath() / (safe.name + kSafeExtension);
        if (!TLSFile::FileExists(safe.file) &&
            std::ranges::none_of(listed, [&](const RegItem& item) { return EqualsNoCase(item.name, safe.name); }))
            break;
    }
    return safe;
}

/// Lets the user edit the name and the folder.
std::optional<SafeRow> EditSafe(TLSOwner* owner, const SafeRow& safe, DWORD option)
{
    TLSDriveImage image;
    bool abort = false;
    if (!SetDriveField(owner, image.szName, safe.name) ||
        !SetDriveField(owner, image.szImage, safe.file.parent_path().native()) ||
        (option != kNewKeySafe && !SetDriveField(owner, image.szKeyFile, safe.file.native())) ||
        !TKorvexDyn::DYN_DoInputAddDrive(owner, &image, option, &abort))
        return std::nullopt;
    if (abort || owner->bSilent || !*image.szName || !*image.szImage) {
        FailCancelled(owner);
        return std::nullopt;
    }
    return SafeRow{image.szName, image.szImage};
}

/// Lists `safe` in place of whatever is listed with the file `former`, and moves that file if need be.
bool Register(TLSOwner* owner, const SafeRow& safe, const fs::path& former)
{
    if (!TKorvexReg::CheckSafeListing(owner, safe.name, safe.file, former))
        return false;
    std::vector<RegItem> listed = ListedSafes(owner);
    std::erase_if(listed, [&](const RegItem& item) { return item.value == former.native(); });
    listed.push_back({safe.name, safe.file});

    const bool moves = !former.empty() && former != safe.file && TLSFile::FileExists(former);
    if (moves && !TLSFile::MovFile(owner, former, safe.file))
        return false;
    const bool stored = RegistryTransaction(owner, [&] {
        const bool wasDefault = !former.empty() && TKorvexReg::ZEZGetKorvexSafe(owner) == former;
        return TKorvexReg::ZEZSetItem(owner, Hive::User, kKeySafeList, listed) &&
               (!wasDefault || TKorvexReg::ZEZSetKorvexSafe(owner, safe.file));
    });
    if (!stored) {
        if (moves)
            TLSFile::MovFile(owner, safe.file, former);
        return false;
    }
    // Neither is needed: a safe without a key gets one when it is first opened.
    TKeyMgmt::ZEZOnCreateNewSecurityObject(owner, SecurityObject::Safe, safe.name);
    TKorvexReg::CreateKeySafeShortCutMyFiles(owner, false);
    ClearLSError(owner);
    return true;
}

/// Every copy that the suite has made of the safe. Each opens with a password that the safe has had.
std::vector<fs::path> CopiesOf(const fs::path& safe)
{
    std::vector<fs::path> copies = TLSFile::DayBackupsOf(safe);
    std::ranges::copy(TLSFile::ReplacedSafesOf(safe), std::back_inserter(copies));
    // Where a backup is proposed, unless the user has put something else there.
    const fs::path beside = safe.native() + kBackupExtension;
    TLSOwner quiet;
    if (TLSFile::FileExists(beside) && TKeyMgmt::IsSafeKeyFileValid(&quiet, beside))
        copies.push_back(beside);
    return copies;
}

/// Whether the file is to go too. Empty after a cancel.
std::optional<bool> AskRemoval(TLSOwner* owner, const SafeRow& safe)
{
    if (TLSTools::IsCDRomDrive(safe.file.native())) {
        const bool yes = TLSError::StdAskMsg(owner, {XLS_TXT_BZN_WARNING, Format(XLS_ASK_DEL_ENTRY, safe.name)});
        return yes ? std::optional(false) : std::nullopt;
    }
    bool cancel = false;
    const std::string question =
        Format(XLS_ASK_DELETE_SECOBJ, safe.name, safe.file.filename().native() + kBackupExtension,
               SuiteFolder("backups").native());
    const bool all = TLSError::StdAskMsg(
        owner, {XLS_TXT_BZN_WARNING, question, XLS_BTN_ALL, XLS_BTN_LINKS, XLS_BTN_CANCEL}, &cancel);
    return cancel ? std::nullopt : std::optional(all);
}

bool RemoveSafe(TLSOwner* owner, const SafeRow& safe)
{
    const auto withFile = AskRemoval(owner, safe);
    if (!withFile)
        return FailCancelled(owner);
    if (*withFile && HasContent(safe.file) && !TKeyMgmt::DoGetSessionKey(owner, safe.file, safe.name))
        return false;
    if (*withFile && !std::ranges::all_of(CopiesOf(safe.file), [&](const fs::path& copy) {
            return TLSFile::RmvFile(owner, copy, kSafeWipeLevel);
        }))
        return false;
    if (*withFile && !TLSFile::RmvFile(owner, safe.file, kSafeWipeLevel))
        return false;
    const bool removed = RegistryTransaction(owner, [&] {
        const bool wasDefault = TKorvexReg::ZEZGetKorvexSafe(owner) == safe.file;
        return TKorvexReg::ZEZRmvItem(owner, Hive::User, kKeySafeList, {safe.name, safe.file}) &&
               (!(wasDefault || ListedSafes(owner).empty()) || TKorvexReg::ZEZSetKorvexSafe(owner, {}));
    });
    if (removed && ListedSafes(owner).empty())
        TKorvexReg::CreateKeySafeShortCutMyFiles(owner, true);
    return removed;
}

} // namespace

bool TGUIProp::DoStartStopSafeSSOBackground(bool bTest, bool bStart, bool* pbResult)
{
    return DoStartStopBackground(kSafeBackground, bTest, bStart, pbResult);
}

bool TGUIProp::DoSetKeySafeStatus(bool bActivate, bool bAsk)
{
    return Operation("DoSetKeySafeStatus", bActivate ? XLS_ERR_AKTIVIEREN_FAILED : XLS_ERR_DEAKTIVIEREN_FAILED, [&] {
        if (!m_bHKLMWrite || m_bPortable)
            return true;
        if (bActivate)
            TKorvexTools::CheckAndAddCtrlSer(m_pLSOwner);
        const bool wasActive = Read(kKeySafeActive);
        if (!Write(kKeySafeActive, bActivate))
            return false;
        if (bActivate && !wasActive && bAsk &&
            TLSError::StdAskMsg(m_pLSOwner, {XLS_PROGRAM_NAME, Format(XLS_ASK_START_APP, XLS_TXT_BZN_SAFE)}) &&
            !StartOrSwitchOff(kSafeBackground, kKeySafeActive, XLS_ERR_SAFE_SSO_PROGRAM_NOT_STARTED))
            return false;
        if (!bActivate && wasActive) {
            DoStartStopSafeSSOBackground(false, false);
            TKorvexReg::ZEZCloseKeySafeSSOApp(m_pLSOwner);
        }
        return true;
    });
}

bool TGUIProp::DoChkKeySafeSSOStatus()
{
    Operation("DoChkKeySafeSSOStatus", [&] {
        const bool active = Read(kKeySafeActive);
        if (active && m_bHKLMWrite && !m_bPortable)
            TKorvexTools::CheckAndAddCtrlSer(m_pLSOwner);
        // A user without rights cannot store the wanted state; there is no need to when it holds already.
        bool runs = false;
        if (DoStartStopSafeSSOBackground(true, false, &runs) && runs != active)
            DoStartStopSafeSSOBackground(false, active);
        return active || TKorvexReg::ZEZCloseKeySafeSSOApp(m_pLSOwner);
    });
    return true;
}

bool TGUIProp::DoReadKeySafeFromReg(ListView& lvKeySafe, bool bShowGauge)
{
    return Operation("DoReadKeySafeFromReg", [&] {
        const auto gauge = OpenGauge(m_pLSOwner, kGaugeReadSafe, XLS_INFO_INIT, bShowGauge);
        fs::path standard = TKorvexReg::ZEZGetKorvexSafe(m_pLSOwner);
        if (ListedSafes(m_pLSOwner).empty() && standard.has_stem())
            TKorvexReg::ZEZAddItem(m_pLSOwner, Hive::User, kKeySafeList, {standard.stem(), standard});
        std::vector<RegItem> safes = ListedSafes(m_pLSOwner);
        if (standard.empty() && !safes.empty() && TKorvexReg::ZEZSetKorvexSafe(m_pLSOwner, safes.front().value))
            standard = safes.front().value;

        const std::string selected = lvKeySafe.Selected<SafeRow>() ? lvKeySafe.Selected<SafeRow>()->name : "";
        std::ranges::stable_sort(safes, {}, [](const RegItem& item) { return ToLower(item.name); });
        lvKeySafe.Clear();
        Item* selection = nullptr;
        for (const auto& [name, file] : safes) {
            Item& row =
                lvKeySafe.Add({name, file, AlgorithmText(file)}, file == standard ? "favorite" : "document-encrypted");
            row.SetTag(SafeRow{name, file});
            if (!selection || name == selected)
                selection = &row;
        }
        lvKeySafe.Select(selection);
        if (selection && !std::ranges::count(safes, standard.native(), &RegItem::value) && DoSetDefKeySafe(lvKeySafe))
            selection->SetIcon("favorite");
        return true;
    });
}

bool TGUIProp::DoSetDefKeySafe(ListView& lvKeySafe)
{
    return Operation("DoSetDefKeySafe", [&] {
        const auto* safe = lvKeySafe.Selected<SafeRow>();
        return MayManage(m_pLSOwner, m_UserConfig) && safe && TKorvexReg::ZEZSetKorvexSafe(m_pLSOwner, safe->file);
    });
}

bool TGUIProp::DoKeySafeAdd(ListView&, bool* pbAbort)
{
    const auto add = [&] {
        const auto safe = EditSafe(m_pLSOwner, ProposeSafe(m_pLSOwner, m_szUsrNam), kNewKeySafe);
        if (safe && HasContent(safe->file))
            return Fail(m_pLSOwner, Format(XLS_ERR_SAFE_FILE_EXISTS, safe->file.native()));
        return safe && Register(m_pLSOwner, *safe, {});
    };
    const bool ok = MayManage(m_pLSOwner, m_UserConfig) && Operation("DoKeySafeAdd", XLS_ERR_SAFE_ADD, add);
    return Outcome(m_pLSOwner, ok, pbAbort);
}

bool TGUIProp::DoKeySafeImport(const fs::path& defKeyFile, bool* pbAbort, fs::path* pImported)
{
    const bool ok = Operation("DoKeySafeImport", "Could not import (KeySafe)!", [&] {
        fs::path file = m_UserConfig.bMayManageSafes ? defKeyFile : "";
        if (file.empty() && m_UserConfig.bMayManageSafes)
            file = PickFileToOpen(m_pLSOwner, XLS_TXT_SAFE_IMPORT, TKorvexReg::ZEZGetKorvexUserPath(),
                                  {XLS_EXT_FILEFILTER_SAFE})
                       .value_or("");
        if (file.empty())
            return FailCancelled(m_pLSOwner);
        if (!TLSTools::IsExtension(file, kSafeExtension))
            return Fail(m_pLSOwner, Format(XLS_ERR_SAFE_EXTENSION, kSafeExtension));
        // Before the dialog, which may store its option in the file: a failure after it would cost a second write.
        if (!TKeyMgmt::IsSafeKeyFileValid(m_pLSOwner, file) || !WriteHeldSafe())
            return false;
        KeyFileOption option(file, kOpenReadOnlyParameter);
        const auto safe = EditSafe(m_pLSOwner, {file.stem(), file}, kImportKeySafe);
        if (!option.Kept(safe && Register(m_pLSOwner, *safe, file)))
            return false;
        SetIfGiven(pImported, safe->file);
        return true;
    });
    return Outcome(m_pLSOwner, ok, pbAbort);
}

bool TGUIProp::SelectedSafeOperation(std::string_view name, std::string_view errorText, const ListView& lvKeySafe,
                                     bool* pbAbort, const std::function<bool(const SafeRow&)>& body)
{
    SetIfGiven(pbAbort, false);
    if (!MayManage(m_pLSOwner, m_UserConfig) || !lvKeySafe.Selected<SafeRow>())
        return false;
    const SafeRow safe = *lvKeySafe.Selected<SafeRow>(); // The list may be refreshed while a dialog is open.
    return Outcome(m_pLSOwner, Operation(name, errorText, [&] { return WriteHeldSafe() && body(safe); }), pbAbort);
}

bool TGUIProp::DoKeySafeModify(ListView& lvKeySafe, bool* pbAbort)
{
    return SelectedSafeOperation("DoKeySafeModify", XLS_ERR_SAFE_MODIFY, lvKeySafe, pbAbort, [&](const SafeRow& safe) {
        KeyFileOption option(safe.file, kOpenReadOnlyParameter);
        const auto changed = EditSafe(m_pLSOwner, safe, kModifyKeySafe);
        return option.Kept(changed && Register(m_pLSOwner, *changed, safe.file));
    });
}

bool TGUIProp::DoKeySafeRemove(ListView& lvKeySafe, bool* pbAbort)
{
    return SelectedSafeOperation("DoKeySafeRemove", XLS_ERR_SAFE_REMOVE, lvKeySafe, pbAbort,
                                 [&](const SafeRow& safe) { return RemoveSafe(m_pLSOwner, safe); });
}

bool TGUIProp::DoKeySafeChangePass(ListView& lvKeySafe, bool* pbAbort)
{
    return SelectedSafeOperation(
        "DoKeySafeChangePass", XLS_ERR_SAFE_PASSWORD, lvKeySafe, pbAbort,
        [&](const SafeRow& safe) { return TKeyMgmt::DoChangePassObject(m_pLSOwner, SecurityObject::Safe, safe.name); });
}

bool TGUIProp::DoBackupKeySafe()
{
    return Operation("DoBackupKeySafe", XLS_ERR_SAFE_BACKUP, [&] {
        const fs::path safe = TKorvexReg::ZEZGetKorvexSafe(m_pLSOwner);
        char target[kPathSize];
        CopyText(target, safe.native() + kBackupExtension);
        bool abort = false;
        if (!WriteHeldSafe())
            return false;
        if (!TKorvexDyn::DYN_DoSaveFileAs(m_pLSOwner, target, kBackupExtension, &abort) || abort)
            return abort && FailCancelled(m_pLSOwner);
        return TLSFile::CpyFile(m_pLSOwner, safe, target, Existing::Replace);
    });
}

fs::path TGUIProp::DoChooseKeySafeBackup()
{
    fs::path backup;
    const bool chosen = Operation("DoChooseKeySafeBackup", XLS_ERR_SAFE_RESTORE, [&] {
        if (!MayManage(m_pLSOwner, m_UserConfig))
            return false;
        if (TKorvexReg::ZEZGetKorvexSafe(m_pLSOwner).empty())
            return Fail(m_pLSOwner, XLS_ERR_NO_DEFAULT_SAFE);
        const std::string suffix = Format("%s%s", kSafeExtension, kBackupExtension);
        const auto picked = PickFileToOpen(m_pLSOwner, XLS_TXT_SAFE_IMPORT, TKorvexReg::ZEZGetKorvexUserPath(),
                                           {Format("%s - Files (*%s)", suffix, suffix)});
        if (!picked)
            return FailCancelled(m_pLSOwner);
        backup = *picked;
        const bool named =
            TLSTools::IsExtension(backup, kBackupExtension) && TLSTools::IsExtension(backup.stem(), kSafeExtension);
        return (named && TKeyMgmt::IsSafeKeyFileValid(m_pLSOwner, backup)) ||
               Fail(m_pLSOwner, Format(XLS_ERR_NOT_A_SAFE_BACKUP, backup.native(), suffix));
    });
    return chosen ? backup : "";
}

bool TGUIProp::DoRestoreKeySafe(const fs::path& backup)
{
    return Operation("DoRestoreKeySafe", XLS_ERR_SAFE_RESTORE, [&] {
        const fs::path target = fs::path(backup).replace_extension();
        // The present safe is kept for good: only opening the backup shows that it is whole and its password known.
        const fs::path aside = TLSFile::ReplacedSafePath(target);
        const bool existed = TLSFile::FileExists(target);
        if (TLSFile::IsReadOnlyFlag(target))
            return FailSystem(m_pLSOwner, target.native(), EACCES);
        if (!MayManage(m_pLSOwner, m_UserConfig) || !WriteHeldSafe() ||
            (existed && !TLSFile::CpyFile(m_pLSOwner, target, aside)))
            return false;

        std::error_code error;
        const fs::path real = existed ? fs::canonical(target, error) : target; // A link to the safe stays one.
        if (!TLSFile::CpyFile(m_pLSOwner, backup, real, Existing::Replace)) {
            fs::remove(aside, error);
            return false;
        }
        fs::path imported;
        const bool restored = DoKeySafeImport(target, nullptr, &imported);
        if (!restored && existed && !TLSFile::CpyFile(m_pLSOwner, aside, real, Existing::Replace))
            return AddDefError(m_pLSOwner, Format(XLS_ERR_FORMER_SAFE_KEPT, aside.native()));
        if (!restored)
            fs::remove(existed ? aside : target, error);
        // The import has shown its own failure.
        return restored ? TKorvexReg::ZEZSetKorvexSafe(m_pLSOwner, imported) : FailCancelled(m_pLSOwner);
    });
}

} // namespace QEXPGUI
