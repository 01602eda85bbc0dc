#pragma once

#include "platform/item_view.h"
#include "suite/locks.h"
#include "suite/notify.h"
#include "suite/programs.h"
#include "suite/registry.h"
#include "suite/trace.h"

namespace QEXPGUI {

/// Carries out the operations behind the settings, safe and shredder windows. It knows their views, never the windows.
/// Each family of operations has its own source file.
class TGUIProp {
public:
    explicit TGUIProp(TLSOwner* pLSOwner, bool bAutoClose = false);
    TGUIProp(const TGUIProp&) = delete;
    TGUIProp& operator=(const TGUIProp&) = delete;
    virtual ~TGUIProp();

    // ---- Core: core.cpp

    /// From now on, a change of the settings by another process sets `m_bRefreshNeeded`.
    void DoGuiPropStartLSNotifyThread();
    /// Takes the refresh bits out of `dwEvent`.
    void OnLSNotify(DWORD& dwEvent);

    /// Selects the row with this text, in any case, when the view is enabled. True when there is such a row.
    bool DoLVSelectItem(ItemView& lvSelect, std::string_view displayName);
    /// Starts a suite program with `parameters`, or opens a file. A failure is shown, and the result is true all the
    /// same.
    bool DoShellExecute(std::string_view fileName, const Arguments& parameters = {});
    /// Asks for a folder. `localPath` is where to start, and changes only when one was chosen.
    bool DoBrowseForLocalPath(std::string& localPath);

    TLSOwner* Owner() const { return m_pLSOwner; }

    template <class Default>
    auto Read(const Setting<Default>& setting) const
    {
        return suite::Read(m_pLSOwner, setting);
    }

    template <class Default, class Value>
    bool Write(const Setting<Default>& setting, const Value& value) const
    {
        return suite::Write(m_pLSOwner, setting, value);
    }

    const OwnerRef m_pLSOwner;
    TLSUserConfig m_UserConfig;
    const bool m_bAutoClose;
    const bool m_bPortable;
    const bool m_bHKCUWrite;
    const bool m_bHKLMWrite;
    const bool m_bEnvOK; ///< The suite's state can be used; without that every operation fails.
    const std::string m_szUsrNam;
    bool m_bRebootNeeded = false;
    std::atomic<bool> m_bRefreshNeeded = false;
    GlobalLock m_hSSOSettLock;
    GlobalLock m_hLogonSettLock;

    // ---- Module switches, logs and maintenance

    // ---- Data drives and partition drives

    // ---- Small PKI, update and installation

    // ---- Logon administration: logon.cpp

    /// Does nothing, and succeeds, without machine rights or in a portable installation.
    bool DoSetLogonStatus(bool bActivate);
    bool DoListLogonStatus(TreeView& tvStatus);
    /// Its nodes carry a TJUXLogonAccountsItem. False, without a message, when there is no key file.
    bool DoListLogonAccounts(TreeView& tvAccounts);
    /// Removes the selected node's account or its whole card. The result is always true.
    bool DoRemoveLogonAccountOrCard(TreeView& tvAccounts, bool bCard, bool bAsk, bool bLockAccount,
                                    bool bShowErrorMessage);
    /// Opens the logon window with a LogonOption.
    bool DoLogon(DWORD dwOption, bool* pbAbort, const char* pKeyFile = nullptr);
    /// Copies one of the user's certificates to the system user's store.
    bool DoExecuteAddSysCerts(bool bUseFilter, bool bAutoMode);
    /// The result is always true.
    bool DoWriteKeySet2Card();

    // ---- Single sign-on

    // ---- Key safes and their entries

    // ---- Settings export and import: settings_export.cpp, settings_import.cpp

    /// Writes the settings file. An empty `file` asks for one; an empty `userName` is the current user.
    /// A cancel writes nothing and is no failure.
    bool DoExportSettingsXML(const fs::path& file = {}, std::string_view userName = {}, bool bShowGauge = false);
    /// Reads a settings file into the registry, all of it or nothing. An empty `file` asks for one, after a backup.
    /// With `bRmvRegKey` the file replaces the user's settings. A cancel changes nothing and is no failure.
    bool DoImportSettingsXML(const fs::path& file = {}, bool bRmvRegKey = true, std::string_view userName = {},
                             bool bShowGauge = false, bool* pbAdmChanged = nullptr);
    /// The user's folder for settings files and their backups, made when it is missing.
    fs::path SettingsFolder(std::string_view userName = {}) const;

    // ---- Wipe lists, wiping and temporary folders

    // ---- Drives, deleted files, tracks and background cleaning

private:
    /// What every operation does: trace, start without a recorded error, and turn an exception into false.
    template <class Body>
    bool Operation(std::string_view name, Body&& body)
    {
        return Traced(m_pLSOwner, Format("TGUIProp::%s", name), [&] {
            ClearLSError(m_pLSOwner);
            return (m_bEnvOK || CheckSuiteState(m_pLSOwner)) && body();
        });
    }

    /// The same, and shows a failure with `errorText`. One that ended with `FailCancelled` is not shown.
    template <class Body>
    bool Operation(std::string_view name, std::string_view errorText, Body&& body)
    {
        return Reported(Operation(name, body), errorText);
    }

    bool Reported(bool ok, std::string_view errorText);

    const bool m_bUseSSOCache;
    const bool m_bUseSafeCache;
    const TLSLog m_logCryptDrive;
    const TLSLog m_logSharedDrive;
    const TLSLog m_logLogon;
    std::unique_ptr<NotifyListener> m_notifyListener;
};

} // namespace QEXPGUI
