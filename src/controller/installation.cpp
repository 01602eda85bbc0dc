#include "suite/installation.h"

#include "controller/operation.h"
#include "controller/optional_gauge.h"
#include "controller/release.h"
#include "controller/settings_keys.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/modules.h"
#include "suite/settings/maintenance.h"
#include "suite/texts/maintenance.h"

namespace QEXPGUI {

bool TGUIProp::DoUSBInstallOrRemove(bool bShowGauge)
{
    return Operation("DoUSBInstallOrRemove", [&] {
        {
            // Closed before the next step, which has questions to ask.
            const auto gauge = OpenGauge(m_pLSOwner, kGaugeSave, XLS_INFO_INIT, bShowGauge);
            const fs::path backup = SettingsBackupFile(TKorvexReg::ZEZGetKorvexRootPath());
            if (TLSFile::CreateDir(m_pLSOwner, backup.parent_path()))
                DoExportSettingsXML(backup);
        }
        if (TKorvexReg::IsQEXUSBVersion(m_pLSOwner))
            return DoClientRemove();
        return m_bPortable ? DoClientInstall(true, false) : DoUSBInstall();
    });
}

bool TGUIProp::DoUSBInstall()
{
    return Operation("DoUSBInstall", "Could not install on USB-Device (Stick)!", [&] {
        if (m_bPortable)
            return Fail(m_pLSOwner, XLS_ERR_ON_STICK_ALREADY);
        return TKorvexReg::DoUSBInstall(
            m_pLSOwner, [&](const fs::path& file) { return WriteSettingsFile(*this, file, m_szUsrNam, false); });
    });
}

bool TGUIProp::DoClientInstall(bool bLocalRestart, bool bActivateLogon)
{
    return Operation("DoClientInstall", "Could not install from USB-Stick to Client!", [&] {
        if (!m_bPortable)
            return Fail(m_pLSOwner, XLS_ERR_NOT_ON_STICK);
        const auto folder =
            TKorvexReg::DoClientInstall(m_pLSOwner, [&](const fs::path& file) { return DoImportSettingsXML(file); });
        if (!folder || !bLocalRestart)
            return folder.has_value();
        const std::string configured = Read(kSetupProgram);
        const std::string setup = IsPlainFileName(configured) ? configured : ModuleProgram("QEXPSetup");
        return HandOverTo(m_pLSOwner, {*folder / setup, bActivateLogon ? "/ACTWITHLOGON" : "/ACTIVATE"});
    });
}

bool TGUIProp::DoClientRemove()
{
    return Operation("DoClientRemove", "Could not remove all programmfiles from client!",
                     [&] { return TKorvexReg::DoClientRemove(m_pLSOwner); });
}

} // namespace QEXPGUI
