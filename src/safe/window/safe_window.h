#pragma once

#include "look/form.h"
#include "progress/gauge.h"
#include "safe/window/safe_page.h"
#include "suite/background.h"
#include "suite/machine.h"

class QProgressBar;
class QSystemTrayIcon;
class QTabWidget;

namespace QEXPGUI {

class AccountsPage;

/// The password safe's window: its tabs, the auto-lock, the write cache's timer and the commands of the title strip.
class GUIDlgSafe : public Form, private SafeFrame {
public:
    /// `keyCache` is a password with which to try the safe before the user is asked.
    GUIDlgSafe(TLSOwner* pLSOwner, Secret keyCache);

    void DoShowNormal();

private:
    bool Command(const std::function<bool()>& command) override;
    bool Exclusively(const std::function<bool()>& step) override;
    bool DoLSUpdate() override;
    bool SettleChanges() override;
    void Lock() override;
    bool DoChangeKeySafeFile() override;
    bool ShowAccounts() override;
    bool AskDiscard() override;
    void RestartAutoLock() override;

    void OnBusyEnd() override;
    void OnShown() override;
    bool OnClosing() override;
    void OnClosed() override;
    void OnEndSession() override;
    void OnMsgApp(const Message& message) override;
    void changeEvent(QEvent* event) override;

    void InitTabs();
    void InitTitleStrip();
    void InitTrayIcon();
    /// Runs `work` while the user can neither edit nor give commands.
    void DoSetInputGUI(const Handler& work);
    void OnTabChosen();
    void ShowTab(SafePage* page);
    void UpdateCaption();
    void UpdateUSBButton();
    void ShowProgress(const TLSUpdateData& update);
    void ShowReady();

    void MarkActivity();
    void OnAutoCloseTick();
    void AutoLock();
    void WriteCache();
    void OnProgramMessage(ProgramMessage message);
    /// Starts the program that is to take this window's place, and closes.
    bool HandOver(const std::function<bool()>& start, std::string_view errorText);

    const ScopedValue<std::atomic<const char*>, const char*> m_stateName;
    const ScopedValue<std::atomic<DWORD>, DWORD> m_state;
    bool m_bCacheAction = false;
    bool m_writeFailureShown = false;
    int m_timeOut = 0; ///< In seconds; 0 for never.
    int m_secondsLeft = 0;
    bool m_lockDue = false;
    std::unique_ptr<QObject> m_messageFilter;
    std::optional<Gauge> m_foreignGauge; ///< Opened by another thread.

    QTabWidget* const tabControl;
    AccountsPage* tabAccounts = nullptr;
    SafePage* m_page = nullptr; ///< The one that has been read.
    std::vector<QToolButton*> m_tabButtons;
    QFrame* toolStripTop = nullptr;
    QToolButton* toolStripButtonTopmost = nullptr;
    QToolButton* toolStripButtonUSBStick = nullptr;
    QLabel* const lblStatus = NewElidedLabel("lblStatus");
    QProgressBar* const progressBar;
    QSystemTrayIcon* notifyIcon = nullptr;

    Timer tmrMessage{1s, [this] { OnProgramMessage(TLSTools::DoGetWMMessageViaSemaphore(kSafeProgram)); }};
    Timer tmrAutoClose{1s, [this] { OnAutoCloseTick(); }};
    Timer tmrSaveCache{10s, [this] { WriteCache(); }};
    Timer tmrInsertUSB{1s, [this] { UpdateUSBButton(); }};
    Timer tmrPulse{500ms, [this] { SetTopMost(toolStripButtonTopmost->isChecked()); }, Timer::Fires::Once};
    const PageContainer m_pagesGoFirst{tabControl};
};

} // namespace QEXPGUI
