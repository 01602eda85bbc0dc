#include "controller/operation.h"
#include "suite/background.h"
#include "suite/machine.h"
#include "suite/modules.h"
#include "suite/settings/safe.h"
#include "suite/sso.h"
#include "suite/texts/common.h"
#include "suite/texts/sso.h"

namespace QEXPGUI {
namespace {

/// Single sign-on needs the control and the user service. Without them its accounts can still be administered.
void EnsureSSOServices(TLSOwner* owner)
{
    TKorvexTools::CheckAndAddCtrlSer(owner);
    TKorvexTools::CheckAndAddUserSer(owner);
    ClearLSError(owner);
}

} // namespace

bool TGUIProp::DoStartStopSSOBackground(bool bTest, bool bStart, bool* pbResult)
{
    return DoStartStopBackground(kSSOBackground, bTest, bStart, pbResult);
}

bool TGUIProp::DoSetSSOStatus(bool bActivate)
{
    const std::string errorText =
        Format("%s (SSO)", bActivate ? XLS_ERR_AKTIVIEREN_FAILED : XLS_ERR_DEAKTIVIEREN_FAILED);
    return Operation("DoSetSSOStatus", errorText, [&] {
        if (m_bPortable)
            return true;
        // The switch belongs to the computer. Through the service it would be a request whose fate nobody learns.
        if (!m_bHKLMWrite)
            return Fail(m_pLSOwner, XLS_ERR_SSO_NEEDS_ADMIN);
        if (!bActivate) {
            ControlBackground(kSSOBackground, false, false, nullptr);
            TKorvexReg::ZEZCloseSingleSignOnApp(m_pLSOwner);
            return Write(kSSOActive, false);
        }
        EnsureSSOServices(m_pLSOwner);
        return Write(kSSOActive, true) && StartOrSwitchOff(kSSOBackground, kSSOActive, XLS_ERR_SSO_PROGRAM_NOT_STARTED);
    });
}

bool TGUIProp::DoChkSSOStatus()
{
    Operation("DoChkSSOStatus", [&] {
        const bool active = TKorvexReg::ZEZGetRegOpt(m_pLSOwner, kSSOActive.hive, kSSOActive.section, kSSOActive.name)
                                .value_or(false); // Not `Read`: the settings window has another default to store.
        if (active && m_bHKLMWrite && !m_bPortable)
            EnsureSSOServices(m_pLSOwner);
        DoStartStopSSOBackground(false, active);
        return active || TKorvexReg::ZEZCloseSingleSignOnApp(m_pLSOwner);
    });
    return true;
}

bool TGUIProp::DoResetSSO()
{
    return Operation("DoResetSSO", [&] {
        bool runs = false;
        DoStartStopSSOBackground(false, false);
        TKorvexReg::ZEZCloseSingleSignOnApp(m_pLSOwner);
        return DoStartStopSSOBackground(false, true, &runs) && runs;
    });
}

bool TGUIProp::DoReadSSOFiles(std::string* pKeyFile, std::string* pConfigINI)
{
    return Operation("DoReadSSOFiles", [&] {
        if (pConfigINI)
            *pConfigINI = TKorvexReg::GetSSOConfigFile(m_pLSOwner);
        if (pKeyFile)
            *pKeyFile = TKorvexReg::GetSSOKeyFile(m_pLSOwner);
        return true;
    });
}

bool TGUIProp::DoWriteSSOFiles(std::string_view keyFile, std::string_view configINI)
{
    return Operation("DoWriteSSOFiles", [&] {
        const auto store = [&](const TextSetting& setting, std::string_view path) {
            if (!path.empty() && !path.starts_with('/'))
                return Fail(m_pLSOwner, Format(XLS_ERR_PATH_IS_NOT_FULL, path));
            return path.empty() || Write(setting, path);
        };
        return store(kSSOKeyFile, keyFile) && store(kSSOConfigFile, configINI);
    });
}

bool TGUIProp::LockSSOSettings()
{
    if (!m_hSSOSettLock)
        m_hSSOSettLock = TLSSystem::SetGlobalSemaLock(kSSOSettingsLock);
    return m_hSSOSettLock || Fail(m_pLSOwner, XLS_ERR_SSO_SETTINGS_IN_USE);
}

bool TGUIProp::ChangeSSOKeyFile(const std::function<bool(const fs::path& keyFile)>& change)
{
    const fs::path keyFile = TKorvexReg::GetSSOKeyFile(m_pLSOwner);
    if (keyFile != m_szSSOCacheFile && !WriteHeldSSOKeyFile())
        return false;
    m_szSSOCacheFile = keyFile;
    TKeyMgmt::SetSSOXMLCacheWriteStatus(m_pLSOwner, true, keyFile);
    const bool changed = change(keyFile);
    return (m_bUseSSOCache || WriteHeldSSOKeyFile()) && changed;
}

bool TGUIProp::WriteHeldSSOKeyFile()
{
    if (!m_szSSOCacheFile.empty() && !TKeyMgmt::SetSSOXMLCacheWriteStatus(m_pLSOwner, false, m_szSSOCacheFile))
        return false;
    m_szSSOCacheFile.clear();
    return true;
}

bool TGUIProp::DoWriteSSOCache()
{
    return Operation("DoWriteSSOCache", "SSO: The accounts could not be saved!", [&] { return WriteHeldSSOKeyFile(); });
}

void TGUIProp::CloseKeyFileCaches()
{
    if (!m_szSafeCacheFile.empty() && !DoWriteKeySafeCache())
        DiscardKeySafeCache();
    if (!m_szSSOCacheFile.empty() && !DoWriteSSOCache())
        TKeyMgmt::DiscardSSOXMLCache(m_szSSOCacheFile);
    TKeyMgmt::ResetSSOKeyCache();
}

} // namespace QEXPGUI
