/*
 * Sets up and tears down the settings object and provides helpers that its pages share: error
 * reports, change notifications, list selection, program starts and folder choice. Most helpers
 * run their work inside Operation under their own name. Notifications arrive through a listener
 * that calls back into the object, so the listener must not outlive it.
 */
#include "controller/operation.h"
#include "platform/item_view.h"
#include "platform/qt_text.h"
#include "suite/machine.h"
#include "suite/notify.h"

#include "suite/loader.h"
#include "suite/messages.h"
#include "suite/settings/common.h"

namespace QEXPGUI {

// Portable mode, registry access and the cache options are read once here; a later change outside
// the object does not alter these members.
TGUIProp::TGUIProp(TLSOwner* pLSOwner, bool bAutoClose)
    : OwnerSettings(pLSOwner), m_pLSOwner(pLSOwner), m_UserConfig(pLSOwner->userConfig), m_bAutoClose(bAutoClose),
      m_bPortable(pLSOwner->bPortable), m_bHKCUWrite(TKorvexReg::GetRegAccess(Hive::User)),
      m_bHKLMWrite(TKorvexReg::GetRegAccess(Hive::Machine)), m_bEnvOK(CheckSuiteState(pLSOwner)),
      m_szUsrNam(TLSTools::GetUsrNam()), m_logCryptDrive(LS_SECURE_INIT_BYFILE(pLSOwner, "CRYPTDRIVE.LOG")),
      m_logSharedDrive(LS_SECURE_INIT_BYFILE(pLSOwner, "SHAREDDRIVE.LOG")),
      m_logLogon(LS_SECURE_INIT_BYFILE(pLSOwner, "LOGON.LOG")), m_bUseSSOCache(Read(kUseSSOCache)),
      m_bUseSafeCache(Read(kUseSafeCache))
{
}

TGUIProp::~TGUIProp()
{
    // The listener goes first, because its callback uses this object.
    m_notifyListener.reset();
    CloseKeyFileCaches();
    LS_TRACE_LOG(Trace::Call, "OUT: TGUIProp::~TGUIProp");
}

bool TGUIProp::Reported(bool ok, std::string_view errorText)
{
    return TLSError::StdErrorMsg(m_pLSOwner, ok, errorText);
}

void TGUIProp::DoGuiPropStartLSNotifyThread()
{
    // A second call keeps the listener that is already there.
    if (!m_notifyListener)
        m_notifyListener = DoStartLSNotifyThread([this](DWORD events) { OnLSNotify(events); });
}

void TGUIProp::OnLSNotify(DWORD& dwEvent)
{
    if (dwEvent & NotifyEvent::kRefreshSettings)
        m_bRefreshNeeded = true;
    // The bit is cleared once it has been turned into the flag; other bits stay set for whoever
    // handles them next.
    dwEvent &= ~NotifyEvent::kRefreshSettings;
}

bool TGUIProp::DoLVSelectItem(ItemView& lvSelect, std::string_view displayName)
{
    return Operation("DoLVSelectItem", [&] {
        const QString wanted = Qs(displayName);
        // An empty name matches nothing, rather than a row whose first column is empty.
        Item* item = wanted.isEmpty() ? nullptr : lvSelect.Find([&](const Item& row) {
            return row.text(0).compare(wanted, Qt::CaseInsensitive) == 0;
        });
        // A disabled list keeps its selection, yet the result is still true if the row exists.
        if (item && lvSelect.isEnabled())
            lvSelect.Select(item);
        return item != nullptr;
    });
}

bool TGUIProp::DoShellExecute(std::string_view fileName, const Arguments& parameters)
{
    // The outcome stays inside Operation, and the caller gets true either way.
    Operation("DoShellExecute", "Execute Program failed!", [&] {
        return parameters.empty() ? TShellAPI::ShellCmd(m_pLSOwner, fileName)
                                  : StartSuiteProgram(m_pLSOwner, fileName, parameters);
    });
    return true;
}

bool TGUIProp::DoBrowseForLocalPath(std::string& localPath)
{
    return Operation("DoBrowseForLocalPath", [&] {
        char folder[kPathSize];
        // The buffer carries the starting folder in and the chosen one out. An empty path starts
        // at the user's own folder.
        CopyText(folder, localPath.empty() ? TKorvexReg::ZEZGetKorvexUserPath().native() : localPath);
        bool abort = false;
        // A cancel is recorded as such, while another failure just returns false. In both cases
        // localPath keeps its old value.
        if (!TKorvexDyn::DYN_LSAskSelectDir(m_pLSOwner, folder, &abort) || abort)
            return abort && FailCancelled(m_pLSOwner);
        localPath = folder;
        return true;
    });
}

} // namespace QEXPGUI
