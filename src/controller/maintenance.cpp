#include "controller/operation.h"
#include "platform/qt_text.h"

#include "controller/optional_gauge.h"
#include "look/pickers.h"
#include "platform/widget_thread.h"
#include "suite/data_drives.h"
#include "suite/drive_images.h"
#include "suite/folders.h"
#include "suite/loader.h"
#include "suite/messages.h"
#include "suite/modules.h"
#include "suite/network.h"
#include "suite/settings/common_dialogs.h"
#include "suite/settings/logon.h"
#include "suite/settings/maintenance.h"
#include "suite/sso.h"
#include "suite/texts/maintenance.h"

namespace QEXPGUI {
namespace {

constexpr Option kModuleLogs[] = {
    {Hive::Machine, "LOGS", "SHREDDER.LOG"},   {Hive::Machine, "LOGS", "SHAREDDRIVE.LOG"},
    {Hive::Machine, "LOGS", "CRYPTDRIVE.LOG"}, {Hive::Machine, "LOGS", "LOGON.LOG"},
    {Hive::Machine, "LOGS", "KEYSAFE.log"},    {Hive::Machine, "LOGS", "EXPPLUGIN.LOG"},
};

constexpr Option kSuppressibleMessages[] = {
    {Hive::User, "SETTINGS", "MSG_ADDACCOUNTOK", true},
    {Hive::User, "SETTINGS", "MSG_RMVACCOUNT", true},
    {Hive::User, "SHREDDER", "MSG_WIPEONSSD", true},
};

/// Gives the options their defaults: all of them, or only those that are missing. A user who may not write the
/// machine's options leaves those as they are.
void ApplyDefaults(TLSOwner* owner, std::span<const Option> options, bool all)
{
    for (const Option& option : options)
        Write(owner, option, all ? option.fallback : Read(owner, option));
}

/// The question after a card has been removed comes back, with its usual time-out.
void ResetCardRemovalAnswer(TLSOwner* owner)
{
    constexpr int seconds = 10;
    const std::string answer = Format("%s_%s", kIfCardRemoved.section, kIfCardRemoved.name);
    Write(owner, Option{Hive::User, answer, "LV_TIMEOUT"}, true);
    Write(owner, NumberSetting{Hive::User, answer + "_DEFLVANSTIM", "LV_TIMEOUT"}, seconds);
    Write(owner, NumberSetting{Hive::Machine, kLogonSection, "ONCARDREMOVEDTIMEOUT"}, seconds);
    Write(owner, kIfCardRemoved, kIfCardRemoved.fallback);
    Write(owner, kShowLogonAccounts, true);
}

/// As `wanted` or, where another file has that name, under a numbered one: it may be the only copy of an older key.
bool BackUp(TLSOwner* owner, const fs::path& file, const fs::path& wanted)
{
    if (!TLSFile::FileExists(file))
        return FailSystem(owner, file.native(), ENOENT);
    fs::path target = wanted;
    for (int number = 2; FileInfo::Of(target); ++number) {
        if (TLSFile::CompareFile(owner, file, target))
            return true;
        target.replace_filename(Format("%s (%d)%s", wanted.stem().native(), number, wanted.extension().native()));
    }
    return TLSFile::CpyFile(owner, file, target);
}

bool BackUpFromServer(TLSOwner* owner, const RegItem& drive, const fs::path& folder)
{
    owner->bGlobalAbort = false; // An earlier cancel must not stop the transfer.
    return TKeyMgmt::WithKeyFileOnServer(owner, drive, drive.name, [&](const fs::path& copy) {
        const std::string name = TLSTools::RmvSonderzeichenInFileName(drive.name) + kKeyFileExtension;
        return !TLSFile::FileExists(copy) || BackUp(owner, copy, folder / name);
    });
}

bool StoreDriver(TLSOwner* owner, QLabel& label, const fs::path& driver)
{
    if (!Write(owner, kCardTerminalDriver, driver.native()))
        return false;
    label.setText(Qs(driver.native()));
    return true;
}

} // namespace

bool TGUIProp::DoSaveAllKeyFiles()
{
    return Operation("DoSaveAllKeyFiles", "Could not save all KeyFiles!", [&] {
        std::string folder = TKorvexReg::ZEZGetKorvexUserPath() / "Backup";
        if (!TLSFile::CreateDir(m_pLSOwner, folder) || !DoBrowseForLocalPath(folder))
            return false;
        std::vector<fs::path> files = TKeyMgmt::DoGetAllKeyFiles(m_pLSOwner);
        if (const fs::path signOn = TKorvexReg::GetSSOKeyFile(m_pLSOwner); TLSFile::FileExists(signOn))
            files.push_back(signOn);
        std::vector<std::string> failures;
        for (const fs::path& file : files)
            if (!BackUp(m_pLSOwner, file, folder / file.filename()))
                failures.push_back(ErrorText(m_pLSOwner));
        for (const RegItem& drive : TKorvexReg::ZEZGetItem(m_pLSOwner, Hive::User, kDataDriveList))
            if (TLSFile::IsFTPAdress(drive.value) && !BackUpFromServer(m_pLSOwner, drive, folder))
                failures.push_back(Format("%s: %s", drive.name, ErrorText(m_pLSOwner)));
        return failures.empty() || Fail(m_pLSOwner, Join(failures, "\n"));
    });
}

bool TGUIProp::DoGetVavuraVU()
{
    return Operation("DoGetVavuraVU", "Could not get a VavuraVU", [&] { return TKeyMgmt::DoShowVavuraVU(m_pLSOwner); });
}

bool TGUIProp::DoDeactivateAllProtokoll()
{
    return Operation("DoDeactivateAllProtokoll", [&] {
        ApplyDefaults(m_pLSOwner, kModuleLogs, true);
        ClearLSError(m_pLSOwner);
        return true;
    });
}

bool TGUIProp::DoReactivateAllMessages(bool bDefault)
{
    return Operation("DoReactivateAllMessages", [&] {
        Write(kShowDonateAgain, true);
        ApplyDefaults(m_pLSOwner, kSuppressibleMessages, bDefault);
        ApplyDefaults(m_pLSOwner, kModuleLogs, bDefault);
        ResetCardRemovalAnswer(m_pLSOwner);
        ClearLSError(m_pLSOwner);
        return true;
    });
}

bool TGUIProp::DoResetCT32DLL(QLabel& lblCT32DLL)
{
    return Operation("DoResetCT32DLL", [&] { return StoreDriver(m_pLSOwner, lblCT32DLL, {}); });
}

bool TGUIProp::DoSelectCT32DLL(QLabel& lblCT32DLL)
{
    return Operation("DoSelectCT32DLL", "The driver could not be selected.", [&] {
        const auto file = PickFileToOpen(m_pLSOwner, XLS_TXT_BZN_SETUP, {}, {".so - Files (*.so *.so.*)"});
        if (!file)
            return FailCancelled(m_pLSOwner);
        if (!TKorvexTools::IsCT32DLL(*file))
            return Fail(m_pLSOwner, XLS_ERR_INVALID_CT32_DLL);
        return StoreDriver(m_pLSOwner, lblCT32DLL, *file);
    });
}

bool TGUIProp::DoFindCT32DLL(QLabel& lblCT32DLL, bool bShowGauge)
{
    return Operation("DoFindCT32DLL", [&] {
        if (!TLSError::StdAskMsg(m_pLSOwner, {XLS_TXT_BZN_SETUP, XLS_ASK_SEARCH_CT32_WARNING}))
            return false;
        const auto gauge = OpenGauge(m_pLSOwner, kGaugeReadSafe, XLS_INFO_SEARCH, bShowGauge);
        std::optional<fs::path> found;
        RunInBackground([&] { found = TKorvexTools::FindCT32DLL(); });
        return found && StoreDriver(m_pLSOwner, lblCT32DLL, *found);
    });
}

} // namespace QEXPGUI
