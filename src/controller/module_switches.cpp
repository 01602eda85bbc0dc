#include "controller/operation.h"

#include "platform/widget_thread.h"
#include "suite/background.h"
#include "suite/loader.h"
#include "suite/messages.h"
#include "suite/modules.h"
#include "suite/shortcuts.h"
#include "suite/texts/maintenance.h"

namespace QEXPGUI {
namespace {

using TLSError::StdAskMsg;

std::string SwitchFailure(bool activate, std::string_view module)
{
    return Format("%s (%s)", activate ? XLS_ERR_AKTIVIEREN_FAILED : XLS_ERR_DEAKTIVIEREN_FAILED, module);
}

bool IsRunning(std::string_view program)
{
    return TLSTools::GetProcessIDFromFile(program).has_value();
}

bool Terminate(TLSOwner* owner, std::string_view program)
{
    const auto process = TLSTools::GetProcessIDFromFile(program);
    return !process || TLSTools::TerminateProcess(owner, *process, program);
}

/// A program that runs already, or that the user does not want now, is no failure.
bool StartIfWanted(TLSOwner* owner, std::string_view program, std::string_view title, bool ask)
{
    return IsRunning(program) || (ask && !StdAskMsg(owner, {.text = Format(XLS_ASK_START_APP, title)})) ||
           StartSuiteProgram(owner, program, {});
}

bool OfferExplorerRestart(TLSOwner* owner)
{
    constexpr char explorer[] = "EXPLORER.EXE";
    if (owner->bSilent || !IsRunning(explorer) ||
        !StdAskMsg(owner, {XLS_TXT_BZN_EINSTELLUNGEN, XLS_ASK_TERMINATE_EXPLORER}))
        return true;
    if (!Terminate(owner, explorer))
        return false;
    PumpFor(500ms);
    return StartSuiteProgram(owner, explorer, {});
}

/// Like the suite's other programs, it holds a lock with its title while it runs, and takes messages under that.
bool StopDataDriveProgram(TLSOwner* owner, bool ask)
{
    constexpr std::string_view title = XLS_TXT_BZN_SHAREDDRIVE;
    const std::string program = ModuleProgram(kDataDriveProgram);
    if (!TLSSystem::IsGlobalSemaLock(title) && !IsRunning(program))
        return true;
    if (ask && !StdAskMsg(owner, {.text = Format(XLS_ASK_CLOSE_APP, title)}))
        return true;
    for (int attempt = 0; ask && attempt < 3 && IsRunning(program); ++attempt) {
        TLSTools::DoPutWMMessageViaSemaphore(owner, title, ProgramMessage::Close);
        PumpFor(1s);
    }
    TLSTools::DoGetWMMessageViaSemaphore(title); // Left unread, it would close the program's next run.
    return Terminate(owner, program);
}

} // namespace

bool TGUIProp::DoSetOLEStatus(bool bActivate)
{
    return Operation("DoSetOLEStatus", SwitchFailure(bActivate, "ExplorerPlugIn"), [&] {
        if (!m_bHKLMWrite || m_bPortable)
            return true;
        const bool done =
            bActivate ? TKorvexReg::ZEZSetRegOleCrypt(m_pLSOwner) : TKorvexReg::ZEZRmvRegOleCrypt(m_pLSOwner);
        return (done || !TKorvexDyn::DYN_IsAdminUser()) && (bActivate || OfferExplorerRestart(m_pLSOwner));
    });
}

bool TGUIProp::DoSetManagerStatus(bool bActivate, bool bStart, bool bAsk)
{
    return Operation("DoSetManagerStatus", SwitchFailure(bActivate, "Manager"), [&] {
        const std::string program = ModuleProgram(kManagerProgram);
        TShellAPI::RmvLinkIn(m_pLSOwner, LinkFolder::Menu, XLS_TXT_BZN_MANAGER);
        ClearLSError(m_pLSOwner);
        if (bActivate)
            return AddAutostart(m_pLSOwner, XLS_TXT_BZN_MANAGER, program) &&
                   (!bStart || StartIfWanted(m_pLSOwner, program, XLS_TXT_BZN_MANAGER, bAsk));

        if (m_bHKLMWrite && bAsk && IsRunning(program) &&
            StdAskMsg(m_pLSOwner, {.text = Format(XLS_ASK_CLOSE_APP, XLS_TXT_BZN_MANAGER)}))
            Terminate(m_pLSOwner, program);
        return TShellAPI::RmvLinkIn(m_pLSOwner, LinkFolder::Autostart, XLS_TXT_BZN_MANAGER);
    });
}

bool TGUIProp::IsManagerStatusActive() const
{
    return TKorvexReg::IsManagerStatusActive();
}

bool TGUIProp::DoSetRovizErorStatus(bool bActivate, bool b4User)
{
    return Operation("DoSetRovizErorStatus", SwitchFailure(bActivate, "OutlookAddIn"), [&] {
        if (!(m_bHKLMWrite || b4User) || m_bPortable)
            return true;
        return bActivate ? TKorvexTools::CheckAndAddOAI(m_pLSOwner) : TKorvexTools::CheckAndRmvOAI(m_pLSOwner);
    });
}

bool TGUIProp::DoRovizErorViaMapi()
{
    return Operation("DoRovizErorViaMapi", "Execute RovizEror via MAPI-Interface failed!",
                     [&] { return StartSuiteProgram(m_pLSOwner, ModuleProgram(kMailSenderProgram), {}); });
}

bool TGUIProp::DoSetSharedDriveAutostart(bool bActivate, bool bAsk)
{
    return Operation("DoSetSharedDriveAutostart", SwitchFailure(bActivate, "SharedDrive"), [&] {
        if (!TKorvexReg::SetSharedDriveAutostartMode(m_pLSOwner, bActivate))
            return false;
        if (!bActivate)
            return StopDataDriveProgram(m_pLSOwner, bAsk);
        return !bAsk || StartIfWanted(m_pLSOwner, ModuleProgram(kDataDriveProgram), XLS_TXT_BZN_SHAREDDRIVE, true);
    });
}

bool TGUIProp::DoSetSharedDrivePlugIn(bool bActivate)
{
    return Operation("DoSetSharedDrivePlugIn", SwitchFailure(bActivate, "SharedDrive"), [&] {
        const auto apply = bActivate ? TKorvexTools::CheckAndAddLSDrive : TKorvexTools::CheckAndRmvLSDrive;
        if (m_bHKLMWrite && !m_bPortable && !apply(m_pLSOwner, DriveDriver::Data))
            return false;
        if (!TKorvexReg::DoCheckAndAddUserConfigXML(m_pLSOwner, &TLSUserConfig::bDataDrivePlugIn, bActivate))
            return false;
        m_UserConfig.bDataDrivePlugIn = bActivate;
        m_bRebootNeeded = true;
        return true;
    });
}

bool TGUIProp::DoSetCryptDriveStatus(bool bActivate)
{
    return Operation("DoSetCryptDriveStatus", SwitchFailure(bActivate, "CryptDrive"), [&] {
        if (!m_bHKLMWrite || m_bPortable)
            return true;
        const bool done = bActivate ? TKorvexTools::CheckAndAddCtrlSer(m_pLSOwner) &&
                                          TKorvexTools::CheckAndAddLSDrive(m_pLSOwner, DriveDriver::Partition)
                                    : TKorvexTools::CheckAndRmvLSDrive(m_pLSOwner, DriveDriver::Partition);
        m_bRebootNeeded |= m_pLSOwner->bRebootNeeded;
        return done;
    });
}

} // namespace QEXPGUI
