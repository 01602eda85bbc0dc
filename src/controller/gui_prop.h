#pragma once

#include "controller/job_report.h"
#include "controller/safe_records.h"
#include "controller/wipe_items.h"
#include "suite/locks.h"
#include "suite/programs.h"
#include "suite/registry.h"
#include "suite/trace.h"

#include <atomic>

// The views are only named here: a form that includes this header need not see the widgets of another.
class QComboBox;
class QLabel;
class QLineEdit;
struct TLSCryptCert;

namespace suite {
struct BackgroundProgram;
struct Drive;
class NotifyListener;
} // namespace suite

namespace QEXPGUI {

class Item;
class ItemView;
class ListView;
class TreeView;
struct DriveChoice;
struct TrackSource;
class SafeEntryView;
class SSOOptionsPanel;

/// Carries out the operations behind the settings, safe and shredder windows. It knows their views, never the windows.
/// Each family of operations has its own source file.
class TGUIProp : public OwnerSettings {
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

private:
    // What every operation does: trace, start without a recorded error, and turn an exception into false. The second
    // also shows a failure with `errorText`, unless it ended with `FailCancelled`. Their bodies are in
    // controller/operation.h, which only the controller's own files include.
    template <class Body>
    bool Operation(std::string_view name, Body&& body);
    template <class Body>
    bool Operation(std::string_view name, std::string_view errorText, Body&& body);

    bool Reported(bool ok, std::string_view errorText);

    std::unique_ptr<NotifyListener> m_notifyListener;

public:
    // ---- Module switches, logs and maintenance: module_switches.cpp, maintenance.cpp, provider.cpp

    bool DoSetOLEStatus(bool bActivate);
    bool DoSetManagerStatus(bool bActivate, bool bStart, bool bAsk);
    bool IsManagerStatusActive() const;
    bool DoSetRovizErorStatus(bool bActivate, bool b4User);
    bool DoRovizErorViaMapi();

    bool DoSaveAllKeyFiles();
    bool DoGetVavuraVU();
    /// Encrypts and signs with a certificate that the user chooses, and tells the outcome.
    bool DoCSPTest();
    // An entry carries its identifiers as its data, the one to store first and then those that mean the same; an
    // entry without data carries its identifier behind its name: `3DES ("1.2.840.113549.3.7")`. A null list is skipped.
    bool DoReadRSA_OIDs(QComboBox* cmbEncRSAOIDs, QComboBox* cmbSigRSAOIDs);
    bool DoSaveRSA_OIDs(const QComboBox* cmbEncRSAOIDs, const QComboBox* cmbSigRSAOIDs);
    bool DoDeactivateAllProtokoll();
    bool DoReactivateAllMessages(bool bDefault);

    // The card reader's driver library. The label shows the stored path.
    bool DoResetCT32DLL(QLabel& lblCT32DLL);
    bool DoSelectCT32DLL(QLabel& lblCT32DLL);
    /// True when one was found.
    bool DoFindCT32DLL(QLabel& lblCT32DLL, bool bShowGauge);

    // ---- Data drives and partition drives: drive_list.cpp, data_drives.cpp, partition_drives.cpp

    /// `regKey` is "SHAREDDRIVE" (columns: name, location, algorithm) or "CRYPTDRIVE" (name, letter, size, image,
    /// algorithm). Selects `itemName`, else what was selected. False for an empty list.
    bool DoReadConnectionsFromReg(ListView& lvConnections, std::string_view regKey, std::string_view itemName = {});

    // These work on the selected row and keep the list up to date. They show a failure, except for a missing
    // permission; a cancel gives false and sets `*pbAbort`.
    bool DoSharedDriveAdd(ListView& lvConnections, bool* pbAbort = nullptr);
    bool DoSharedDriveImport(ListView& lvConnections, bool* pbAbort = nullptr);
    bool DoSharedDriveRemove(ListView& lvConnections, bool* pbAbort = nullptr);
    bool DoSharedDriveModify(ListView& lvConnections, bool* pbAbort = nullptr);
    bool DoSharedDriveChangePass(ListView& lvConnections, bool* pbAbort = nullptr);
    bool DoSharedDriveReset(ItemView& connections, bool* pbAbort = nullptr);
    bool DoSharedDriveRestore(ItemView& connections, bool* pbAbort = nullptr);
    bool DoCryptDriveAdd(ListView& lvConnections, bool* pbAbort = nullptr);
    bool DoCryptDriveImport(ListView& lvConnections, bool* pbAbort = nullptr);
    bool DoCryptDriveRemove(ListView& lvConnections, bool* pbAbort = nullptr);
    bool DoCryptDriveModify(ListView& lvConnections, bool* pbAbort = nullptr);
    bool DoCryptDriveChangePass(ListView& lvConnections, bool* pbAbort = nullptr);

    /// Wipes the working folders of a data drive.
    bool DoCleanUpDDrive(std::string_view label);
    bool DoSetSharedDriveAutostart(bool bActivate, bool bAsk);
    bool DoSetSharedDrivePlugIn(bool bActivate);

    bool DoSetCryptDriveStatus(bool bActivate);
    /// `pLSDriveItem`, or for null the selected row.
    bool DoCryptDriveMount(ListView& lvConnections, const TLSDriveImage* pLSDriveItem, bool bMount);
    /// On the desktop, else in `path`, else in the user's folder "Drive Images".
    bool DoCryptDriveShortCut(ListView& lvConnections, bool bRemove, bool bDesktop, const fs::path& path = {});
    bool DoCryptDriveCheck(ListView& lvConnections, bool bShowGauge);

private:
    /// An operation for a user who may manage drives.
    bool DriveOperation(std::string_view name, std::string_view errorText, bool* pbAbort,
                        const std::function<bool()>& body);

    const TLSLog m_logCryptDrive;
    const TLSLog m_logSharedDrive;

public:
    // ---- Small PKI: small_pki.cpp

    /// Sorts the server's stores into the two lists. A server that cannot be reached leaves their rows as they are.
    bool DoReadSmallPKIStoresFromReg(std::string_view server, ListView& lvAllPKIStores, ListView& lvSelPKIStores);
    /// Selects this computer's "MY".
    bool DoAddSmallPKIDefaultStoreToReg();
    // Both act on the list's selected row. The caller reads the lists again.
    bool DoAddSmallPKIStoreToReg(std::string_view server, const ListView& lvAllPKIStores);
    bool DoRmvSmallPKIStoreFromReg(std::string_view server, const ListView& lvSelPKIStores);
    /// Shows an error when the server cannot be reached.
    bool DoCheckRemoteRegServer(std::string_view server);
    /// For an own or a signature list: imports the control folder's file that is named after the certificate, unless
    /// that has been done since it last changed. It may ask for the file's password.
    bool DoCheckForOwnCertToImportFromPFXFile(std::string_view regKey, const TLSCryptCert& certificate);

    // ---- Update and installation: update.cpp, installation.cpp

    /// Ends the process once the setup of a newer release has started.
    bool DoCheckForNewVersion(bool bExplizit, bool bResetSilent);
    /// Backs up the settings and runs the one of the next three that fits. They show their own failures.
    /// Whether the installation step that it chose has succeeded. That step shows its own failure.
    bool DoUSBInstallOrRemove(bool bShowGauge);
    bool DoUSBInstall();
    /// With `bLocalRestart` it ends the process once the installed suite's setup has started.
    bool DoClientInstall(bool bLocalRestart, bool bActivateLogon);
    bool DoClientRemove();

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
    /// Makes one of the user's certificates known to the logon.
    bool DoExecuteAddSysCerts(bool bUseFilter, bool bAutoMode);
    /// The result is always true.
    bool DoWriteKeySet2Card();

private:
    const TLSLog m_logLogon;

public:
    // ---- Single sign-on: background.cpp, sso_status.cpp, sso_applications.cpp, sso_accounts.cpp

    /// Tests, starts or stops a background program; `pbResult` tells whether it runs. It does nothing in a portable
    /// installation or without the control service. A failure is shown, except with `bTest`.
    bool DoStartStopBackground(const BackgroundProgram& program, bool bTest, bool bStart, bool* pbResult = nullptr);
    /// False only where this computer runs the program in the background and it does not run now: what a module's
    /// switch shows as on must be on and running.
    bool BackgroundRunsWhereControlled(const BackgroundProgram& program);
    bool DoStartStopSSOBackground(bool bTest, bool bStart, bool* pbResult = nullptr);
    /// Fails with the reason, and leaves the module as it was, when the program that it needs does not start or the
    /// switch cannot be stored directly.
    bool DoSetSSOStatus(bool bActivate);
    bool DoChkSSOStatus();
    /// True when the background program runs afterwards.
    bool DoResetSSO();
    /// Writes what the key file's cache holds. A failure is shown, and the changes stay pending.
    bool DoWriteSSOCache();
    bool DoReadSSOFiles(std::string* pKeyFile, std::string* pConfigINI);
    /// An empty path is left as it is.
    bool DoWriteSSOFiles(std::string_view keyFile, std::string_view configINI);
    /// Takes `m_hSSOSettLock` unless this controller has it. Fails while another program holds it.
    bool LockSSOSettings();

    bool DoReadSSOApplicationsFromReg(ListView& lvApplications, SignOnConfig config, bool bShowGauge = false);
    bool DoAddSSOApplication(SignOnConfig config);
    bool DoRmvSSOApplication(ListView& lvApplications, SignOnConfig config, bool bAsk);

    // `tree` is the accounts tree or the cards tree; its selected node says what is meant.
    bool DoReadSSOAccountsFromReg(TreeView& tvAccounts, bool bShowGauge = false);
    bool DoAddSSOAccount(TreeView& tree, bool bNew, bool bShowGauge = false);
    bool DoRmvSSOAccount(TreeView& tree, bool bShowGauge = false);
    bool DoAddSSOApplication(TreeView& tree, bool bShowGauge = false);
    bool DoRmvSSOApplication(TreeView& tree, bool bShowGauge = false);
    /// Shows no message.
    bool DoWriteSSOAccountProp(const TLSSingleSignOnStatus& status, const TLSSingleSignOnAccount* pAccount);

    bool DoReadSSOCardsFromReg(TreeView& tvCards, std::string* pSSOAdminCardNumber, bool bShowGauge = false);
    /// Shows no message.
    bool DoWriteSSOCardProp(TQEXCardSSO& card, SSOState dwStatus, std::string_view keyNumberGUI);
    bool DoResetSSOAdminCard();
    bool DoChgSSOCard(TreeView& tvCards, bool bShowGauge = false);
    bool DoRmvSSOCard(TreeView& tvCards, bool bShowGauge = false);

    bool m_bSSOReadBusy = false;
    fs::path m_szSSOCacheFile; ///< The key file whose writes are held back; empty for none.

private:
    /// `DoStartStopBackground` without trace and without showing a failure.
    bool ControlBackground(const BackgroundProgram& program, bool bTest, bool bStart, bool* pbResult);
    /// Starts the program of a module that has just been switched on; where it does not come up, switches the module
    /// off again and fails with `stayingOff`.
    bool StartOrSwitchOff(const BackgroundProgram& program, const Option& module, std::string_view stayingOff);
    /// An operation that changes the key file under the settings lock.
    bool SSOOperation(std::string_view name, std::string_view errorText, bool bShowGauge,
                      const std::function<bool(const fs::path& keyFile)>& change);
    /// Runs `change` inside the key file's write hold, and closes that unless the cache option keeps it open.
    bool ChangeSSOKeyFile(const std::function<bool(const fs::path& keyFile)>& change);
    bool WriteHeldSSOKeyFile();
    /// Writes what is held back, and lets go of the single sign-on key.
    void CloseKeyFileCaches();

    const bool m_bUseSSOCache;

public:
    // ---- Key safes and their entries: key_safes.cpp, safe_lock.cpp, safe_entries.cpp, safe_tools.cpp

    bool DoSetKeySafeStatus(bool bActivate, bool bAsk);
    bool DoChkKeySafeSSOStatus();
    bool DoStartStopSafeSSOBackground(bool bTest, bool bStart, bool* pbResult = nullptr);

    // The list has the columns name, file and algorithm. A cancel gives false; other failures are shown.
    bool DoReadKeySafeFromReg(ListView& lvKeySafe, bool bShowGauge = false);
    bool DoSetDefKeySafe(ListView& lvKeySafe);
    bool DoKeySafeAdd(ListView& lvKeySafe, bool* pbAbort = nullptr);
    /// Asks for the file unless `defKeyFile` names it. `pImported` takes where the safe is afterwards.
    bool DoKeySafeImport(const fs::path& defKeyFile = {}, bool* pbAbort = nullptr, fs::path* pImported = nullptr);
    bool DoKeySafeModify(ListView& lvKeySafe, bool* pbAbort = nullptr);
    bool DoKeySafeRemove(ListView& lvKeySafe, bool* pbAbort = nullptr);
    bool DoKeySafeChangePass(ListView& lvKeySafe, bool* pbAbort = nullptr);
    bool DoBackupKeySafe();
    /// Asks for a backup of a safe. Empty after a cancel, and for a file that is none.
    fs::path DoChooseKeySafeBackup();
    /// Writes the safe beside its backup, lists it and makes it the default. No safe may be open.
    bool DoRestoreKeySafe(const fs::path& backup);

    // Both choose the default safe's file.
    bool DoSaveDlgTresor(fs::path& tresorFile);
    bool DoImportDlgTresor(fs::path& tresorFile);
    /// Opens `tresorFile`, else the default safe. With `bSure` it asks for the password even when that is open.
    bool DoUnlockKeySafe(fs::path tresorFile, TQEXSafeCred& cred, bool bSure = false);
    /// Changes that cannot be written stay pending; see `m_szSafeCacheFile`.
    bool DoLockKeySafe(std::string& usrNam, TQEXSafeCred& cred, TreeView& tvBezeichnung);
    /// Writes the changes that are held back. After a failure they stay pending.
    bool DoWriteKeySafeCache(bool bShowError = true);
    void DiscardKeySafeCache();

    // `usrNam` is the current group. Nothing here changes a safe that is closed or read-only.
    bool DoListKeySafe(std::string& usrNam, TQEXSafeCred& cred, TreeView& tvBezeichnung, bool bShowGauge);
    bool DoShowCurSafeItem(const TQEXSafeCred& cred, Item& node, SafeEntryView& editor);
    /// False when the editor still has changes that the safe did not take.
    bool DoSaveCurSafeItem(const TQEXSafeCred& cred, Item& node, const SafeEntryView& editor);
    /// Adds a group, or an entry to the selected node's group, under a free name. Null after a failure.
    Item* DoAddNewSafeItem(const TQEXSafeCred& cred, std::string& usrNam, TreeView& tvBezeichnung,
                           TQEXLogonSAFE::Kind kind);
    /// Frees the node; nothing is selected afterwards.
    bool DoRmvSafeItem(const TQEXSafeCred& cred, std::string& usrNam, TreeView& tvBezeichnung, Item& node, bool bAsk);
    bool DoRenameSafeItem(const TQEXSafeCred& cred, std::string& usrNam, TreeView& tvBezeichnung, Item& node,
                          std::string_view newCaption);
    /// Pastes `m_pCurSafeItem` into a group or over an entry. Returns the node that has it; null after a failure.
    Item* DoPasteSafeItem(const TQEXSafeCred& cred, TreeView& tvBezeichnung, Item& pasteNode, bool bCut);
    /// The group of an entry or group node; empty for any other.
    static std::string DoSafeGetGroupUser(const Item* node);
    static TQEXLogonSAFE::Kind DoGetSafeNoteAttribut(const Item* node);

    /// The text blocks of these entries, and of all entries of these groups.
    std::optional<Secret> DoPrintSafeItem(const TQEXSafeCred& cred, const std::vector<Item*>& nodes);
    bool DoExportSafeItem(const TQEXSafeCred& cred, const std::vector<Item*>& nodes, const fs::path& exportFile);
    /// Makes the entry `m_pCurSafeItem`, and returns its text block.
    std::optional<Secret> DoCopySafeItem(const TQEXSafeCred& cred, Item& node);
    bool DoExecuteSafeItem(const Item& node, std::string_view programOrAddress);
    /// Without a caption the user picks the window; `newCaption` then takes its caption.
    bool DoRenewSafeItem(const TQEXSafeCred& cred, const Item& node, std::string& newCaption, bool bSendSSO2App);
    bool DoShowSSOSafeInfo(const TQEXSafeCred& cred, const Item* node, SSOOptionsPanel& options);
    bool DoSafeSSOSafeInfo(const TQEXSafeCred& cred, const Item& node, SSOOptionsPanel& options);
    bool DoKeyGenerator(QLineEdit& edtPasswort);

    std::unique_ptr<SafeEntry> m_pCurSafeItem; ///< The entry that was copied for pasting.
    fs::path m_szSafeCacheFile;                ///< The safe whose changes are not written yet; empty for none.

private:
    /// Runs `change`, whose writes are held back when the cache option is on.
    bool ChangeSafe(const TQEXSafeCred& cred, const std::function<bool()>& change);
    bool HoldSafeWrites(const fs::path& file);
    bool WriteHeldSafe();
    bool ChooseDefaultSafe(const fs::path& chosen, fs::path& tresorFile);
    /// An operation on the selected safe, for a user who may manage safes.
    bool SelectedSafeOperation(std::string_view name, std::string_view errorText, const ListView& lvKeySafe,
                               bool* pbAbort, const std::function<bool(const SafeRow&)>& body);

    const bool m_bUseSafeCache;

public:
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

    // ---- Wipe lists, wiping and temporary folders: wipe_lists.cpp, wipe_files.cpp, temp_folders.cpp

    /// All that the selection stands for, sorted by name. After a cancel it is what was found until then.
    std::vector<PQEXWipeItem> DoListWipeFiles(const WipeSelection& selection, WipeListState& state, JobReport& report);
    bool DoReadWipeFiles(ListView& lvWipeFiles, const WipeSelection& selection, WipeListState& state,
                         JobReport& report);
    bool DoReadDupeFiles(ListView& lvDupeFiles, const std::vector<std::string>& paths, const DupeOptions& options,
                         WipeListState& state, JobReport& report);
    bool DoReadFreeBAT(ListView& lvFreeBAT, WipeListState& state);
    // Empty for a list without any bytes.
    std::string DoGetStatusWipeFile(const WipeListState& state) const;
    std::string DoGetStatusDupeFile(const ListView& lvDupeFiles, const WipeListState& state) const;

    // Each adds what it finds to the selection.
    bool DoFindWipeTempFiles(WipeSelection& selection, JobReport& report);
    bool DoFindWipeTempDirs(WipeSelection& selection, JobReport& report);
    bool DoClearRecycle(WipeSelection& selection);

    /// Never removes a spared path or a folder that holds one. It goes on after a failure, and then returns false;
    /// what the user chooses to keep is no failure.
    bool DoWipeFileList(const std::vector<PQEXWipeItem>& items, const PathSet& spared, WipeMethod method,
                        JobReport& report);
    bool DoWipeFiles(const ListView& lvWipeFiles, const PathSet& spared, WipeMethod method, JobReport& report);
    /// The checked rows.
    bool DoWipeDupeList(const ListView& lvDupeFiles, WipeMethod method, JobReport& report);
    bool DoWipeFreeBAT(const ListView& lvFreeBAT, WipeMethod method, JobReport& report);

    /// Builds the folder tree, opened to the marked folders, and lists those and the extensions.
    bool DoReadSchredderTempFiles(QComboBox& cmbxPath, TreeView& tvTmpFolder, ListView& lvTempExtensions);
    /// Each entry's data holds its path.
    bool DoListTempFolder(QComboBox& cmbxPath);
    /// Replaces the node's children by the subfolders that it has now.
    bool DoFolderExpanding(Item& node);
    /// Opens the tree down to a folder. Null when that has no node.
    Item* SetFullPath(TreeView& tvTmpFolder, const fs::path& folder);
    /// Stores what the user did to the node's check box, and makes the other boxes say what is now covered.
    bool DoChangeStateImage(Item& node);
    bool DoListTempExtensions(ListView& lvTempExtensions);
    bool DoAddTmpExtension(ListView& lvTempExtensions, std::string_view typed);
    bool DoRmvTmpExtension(ListView& lvTempExtensions);
    bool DoReadSchredderTempDirs(ListView& lvTempDirs);
    /// Asks for a folder, and whether it is really to be emptied.
    bool DoAddTempDir(ListView& lvTempDirs);
    /// The selected one.
    bool DoRmvTempDir(ListView& lvTempDirs);
    /// Stores which of them are checked.
    bool DoSaveTempDirs(const ListView& lvTempDirs);

    WipeControl m_wipeControl;
    const TLSLog m_logShredder = LS_SECURE_INIT_BYFILE(m_pLSOwner, "SHREDDER.LOG");

    // ---- Drives, deleted files and tracks: wipe_drives.cpp, scan.cpp, tracks.cpp

    /// A drive argument takes the place of the stored choice. A malformed one checks nothing, and is a failure.
    bool DoReadWipeFreeSpaceDrives(ListView& lvDrives, const DriveChoice& choice, std::string_view driveArgument);
    bool DoSaveWipeFreeSpaceDrives(const ListView& lvDrives, const DriveChoice& choice);

    // The drive and tracks runs go on after a drive or a browser that fails, and then return false.
    bool DoWipeDrivesFreeSpace(const std::vector<Drive>& drives, int level, JobReport& report);
    /// Asks twice first.
    bool DoDestroyDrives(const std::vector<Drive>& drives, int level, JobReport& report);
    bool DoWipeInternet(bool bInternetFiles, bool bWindowsFiles, WipeMethod method, JobReport& report);
    /// One browser, or the desktop, with its stored options. One that is absent is no failure.
    bool DoRemoveTracks(const TrackSource& source, WipeMethod method, JobReport& report);
    /// True when the user has let its minute pass.
    bool DoShutdownCountdown(JobReport& report);

    /// Lists the deleted files that can still be restored; after a failure those found until then.
    bool DoScanDrives(ListView& lvResult, const std::vector<Drive>& drives, JobReport& report);
    /// Opens a short-lived copy of the selected one, or saves it where the user says. It never replaces a file.
    bool DoRestoreScanFile(const ListView& lvResult, bool bOpen);
};

} // namespace QEXPGUI
