#include "safe/window/safe_window.h"

#include "look/suite_links.h"
#include "safe/window/accounts_page.h"
#include "safe/window/applications_page.h"
#include "safe/window/safes_page.h"
#include "suite/background.h"
#include "suite/drives.h"
#include "suite/installation.h"
#include "suite/key_files.h"
#include "suite/logon.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/modules.h"
#include "suite/settings/safe.h"
#include "suite/texts/maintenance.h"

#include <QApplication>
#include <QProgressBar>
#include <QScrollArea>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QWindow>

namespace QEXPGUI {
namespace {

constexpr int kHelpTopic = 21;
constexpr int kPulseAtSeconds = 10;
constexpr int kBeepBelowSeconds = 5;

bool IsUserInput(const QEvent& event)
{
    return event.type() == QEvent::KeyPress || event.type() == QEvent::MouseButtonPress ||
           event.type() == QEvent::MouseMove || event.type() == QEvent::Wheel;
}

/// Sees the input of all the application's windows while it lives, so that work in the safe's dialogs can count.
class LSMessageFilter : public QObject {
public:
    using OnInput = std::function<void(const QObject* receiver)>;

    explicit LSMessageFilter(OnInput onInput) : m_onInput(std::move(onInput)) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (IsUserInput(*event))
            m_onInput(receiver);
        return false;
    }

private:
    OnInput m_onInput;
};

/// The window, its controls and its menus.
bool BelongsTo(const QObject* object, const QWidget& window)
{
    return object && (object == &window || object == window.windowHandle() || BelongsTo(object->parent(), window));
}

} // namespace

GUIDlgSafe::GUIDlgSafe(TLSOwner* pLSOwner, Secret keyCache)
    : Form(pLSOwner,
           {.className = "GUIDlgSafe", .icon = "document-encrypt", .mainWindow = true, .rectSection = kKeySafeSection}),
      SafeFrame(pLSOwner), m_stateName(pLSOwner->pStateName, "SAFESSO"),
      m_state(pLSOwner->dwState, TLSOwner::kStateSafeOpen), tabControl(New<QTabWidget>("tabControl")),
      progressBar(New<QProgressBar>("progressBar"))
{
    m_pLSOwner->bGlobalAbort = false; // An earlier safe window of this owner has left it set.
    // Each is good for one opening only; after the auto-lock, the user must know the password.
    for (Secret password : {std::move(keyCache), TKeyMgmt::GetLogon2SSOMasterPW()})
        if (!password.Empty())
            TKeyMgmt::SetSafeKeyCache(std::move(password));
    TKeyMgmt::SetLogon2SSOMasterPW({});
    TLSTools::DoGetWMMessageViaSemaphore(kSafeProgram); // Meant for an earlier window.

    InitTitleStrip();
    InitTabs();
    progressBar->setTextVisible(false);
    progressBar->setFixedSize(24 * fontMetrics().averageCharWidth(), fontMetrics().height() * 2 / 3);
    // On a small screen at a large scale the pages scroll, so that the title strip and its buttons stay in reach.
    auto* pnlTabs = New<QScrollArea>("pnlTabs");
    pnlTabs->setFrameShape(QFrame::NoFrame);
    pnlTabs->setWidgetResizable(true);
    pnlTabs->setFocusPolicy(Qt::NoFocus);
    pnlTabs->setWidget(tabControl);
    SetContent(Column({pnlTabs}), Row({{lblStatus, 1}, progressBar}));
    // The tab buttons stand beside the tabs, so Tab goes to them from there, before the page.
    QWidget* previous = tabControl->tabBar();
    for (QToolButton* button : m_tabButtons)
        setTabOrder(std::exchange(previous, button), button);
    SetStartSize(1200 / fontMetrics().averageCharWidth(), 600 / fontMetrics().height());
    m_messageFilter = std::make_unique<LSMessageFilter>([this](const QObject* receiver) {
        if (IsBusy() || BelongsTo(receiver, *this)) // Work in the caller's own windows must not keep the safe open.
            MarkActivity();
    });
    ShowReady();
    UpdateCaption();
    // Until the window is shown and has read the safe.
    tabControl->setEnabled(false);
    toolStripTop->setEnabled(false);
}

void GUIDlgSafe::InitTabs()
{
    struct Tab {
        SafePage* page;
        const char *text, *icon, *button;
    };
    tabAccounts = new AccountsPage(*this);
    m_page = tabAccounts;
    QBoxLayout* buttons = Row({});
    for (const auto& [page, text, icon, name] :
         {Tab{tabAccounts, XLS_BTN_SAFE_ACCOUNTS, "user-identity", "toolStripButtonAccounts"},
          Tab{new ApplicationsPage(*this), XLS_BTN_SSOAPPLICATION, "window", "toolStripButtonApplications"},
          Tab{new SafesPage(*this), XLS_BTN_SAFE_SETTINGS, "configure", "toolStripButtonSettings"}}) {
        tabControl->addTab(page, Icon(icon), text);
        buttons->addWidget(m_tabButtons.emplace_back(NewIconButton(name, text, "go-next")));
        OnClick(m_tabButtons.back(), [this, page] { tabControl->setCurrentWidget(page); });
    }
    tabControl->setCornerWidget(NewPanel("toolStripTabs", buttons, Margins::None));
    ShowTab(tabAccounts);
    connect(tabControl, &QTabWidget::currentChanged,
            [this] { Guarded("QEXPGUI::GUIDlgSafe::tabControl", [this] { OnTabChosen(); }); });
}

void GUIDlgSafe::InitTitleStrip()
{
    const auto button = [this](const char* name, std::string_view text, std::string_view icon,
                               std::function<bool()> command) {
        QToolButton* tool = NewIconButton(name, WithoutMnemonic(text), icon);
        // Any of these may end the process, or read the safe anew.
        OnClick(tool, [=, this] { Command([&] { return SettleChanges() && command(); }); });
        return tool;
    };
    QToolButton* tbbtnRunAsAdmin = NewRunAsAdminButton(
        [this] {
            HandOver(
                [this] { return TKorvexReg::DoCallAsAdmin(m_pLSOwner, ModuleProgram("QEXPSafe"), {"/EXECUTESAFE"}); },
                XLS_ASK_EXECUTE_AS_ADMIN);
        },
        ModuleProgram("QEXPSafe"));
    QToolButton* tbbtnRunAsUser = NewRunAsUserButton([this] {
        HandOver([this] { return TKorvexReg::DoCallAsUser(m_pLSOwner, {"/CALLASUSER"}); }, XLS_ASK_EXECUTE_AS_USER);
    });
    QToolButton* tbbtnChkUpdate = button("tbbtnChkUpdate", XLS_BTN_CHECKUPDATE, "system-software-update",
                                         [this] { return prop.DoCheckForNewVersion(true, false); });
    toolStripButtonUSBStick = button("toolStripButtonUSBStick", {}, "drive-removable-media-usb",
                                     [this] { return TGUIProp(m_pLSOwner).DoUSBInstallOrRemove(true); });
    toolStripButtonTopmost = NewIconButton("toolStripButtonTopmost", XLS_CHK_FOREGROUND, "window-pin");
    toolStripButtonTopmost->setCheckable(true);
    toolStripButtonTopmost->setChecked(Read(kSafeOnTop));
    SetTopMost(toolStripButtonTopmost->isChecked());
    OnClick(toolStripButtonTopmost, [this] {
        SetTopMost(toolStripButtonTopmost->isChecked());
        Write(kSafeOnTop, toolStripButtonTopmost->isChecked());
    });

    toolStripTop =
        NewPanel("toolStripTop",
                 Row({tbbtnRunAsAdmin, tbbtnRunAsUser, toolStripButtonUSBStick, tbbtnChkUpdate,
                      button("tbbtnUpdate", XLS_BTN_UPDATEVIEW, "view-refresh", [this] { return DoLSUpdate(); }),
                      toolStripButtonTopmost, NewSuiteMenu(m_pLSOwner, {.helpTopic = kHelpTopic})}),
                 Margins::None);
    toolStripTop->layout()->setSpacing(2);
    tbbtnRunAsUser->setVisible(prop.m_bHKLMWrite);
    tbbtnChkUpdate->setVisible(!prop.m_bPortable && m_UserConfig.bOnlineUpdate);
    if (const std::string missing = WhyNoUpdateCheck(m_UserConfig); !missing.empty())
        SetNotAvailable(tbbtnChkUpdate, missing);
    pnlInfoHeader->AddTool(toolStripTop);
    UpdateUSBButton();
}

void GUIDlgSafe::InitTrayIcon()
{
    if (prop.m_bPortable || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    notifyIcon = New<QSystemTrayIcon>("notifyIcon", windowIcon(), this);
    notifyIcon->setToolTip(Qs(TitleWithRights(XLS_TXT_BZN_SAFE)).left(60));
    notifyIcon->show();
    connect(notifyIcon, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && isVisible() && !isMinimized())
            showMinimized();
        else
            DoShowNormal();
    });
}

void GUIDlgSafe::changeEvent(QEvent* event)
{
    Form::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        ForgetSelectedSecrets(*this);
    // Without a tray icon the task bar is the only way back, so the window stays there.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && notifyIcon &&
        QSystemTrayIcon::isSystemTrayAvailable())
        QTimer::singleShot(0, this, &QWidget::hide);
}

void GUIDlgSafe::DoShowNormal()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    Show();
}

void GUIDlgSafe::OnShown()
{
    BorrowOwnerWindows(true);
    InitTrayIcon();
    Write(kSafeCurrentItem, "");
    for (Timer* timer : {&tmrMessage, &tmrAutoClose, &tmrSaveCache, &tmrInsertUSB})
        timer->Start();
    tabControl->setEnabled(true);
    toolStripTop->setEnabled(true);
    Command([this] {
        DoLSUpdate();
        TKeyMgmt::SetSafeKeyCache({}); // If they could not be tried now, they must not wait for whoever comes next.
        return prop.DoCheckForNewVersion(false, false);
    });
    QWidget* start = tabAccounts->findChild<QWidget*>(cred.bOpen ? "tvBezeichnung" : "btnUnlock");
    (start && start->isVisible() && start->isEnabled() ? start : tabControl)->setFocus();
}

void GUIDlgSafe::DoSetInputGUI(const Handler& work)
{
    WithDisabled({tabControl, toolStripTop}, tabControl, work);
}

bool GUIDlgSafe::Exclusively(const std::function<bool()>& step)
{
    return !IsBusy() && Busy("Command", step);
}

void GUIDlgSafe::OnBusyEnd()
{
    UpdateCaption();
    ShowReady();
}

bool GUIDlgSafe::Command(const std::function<bool()>& command)
{
    return Exclusively([&] {
        MarkActivity();
        bool done = false;
        DoSetInputGUI([&] {
            prop.DoWriteKeySafeCache(false);
            done = m_page->Save() && command();
        });
        return done;
    });
}

void GUIDlgSafe::OnTabChosen()
{
    auto* chosen = static_cast<SafePage*>(tabControl->currentWidget());
    if (chosen != m_page)
        Command([&] {
            ShowTab(chosen);
            return DoLSUpdate();
        });
    ShowTab(m_page); // The former one, if its changes are to be kept.
}

void GUIDlgSafe::ShowTab(SafePage* page)
{
    m_page = page;
    tabControl->setCurrentWidget(page);
    for (int index = 0; index < tabControl->count(); ++index) // Each tab offers the next.
        m_tabButtons[index]->setVisible(index == (tabControl->currentIndex() + 1) % tabControl->count());
}

bool GUIDlgSafe::ShowAccounts()
{
    ShowTab(tabAccounts);
    return DoLSUpdate();
}

bool GUIDlgSafe::DoLSUpdate()
{
    // Reading the list of safes can change the default too, so this is asked before and after.
    const auto followDefault = [this] {
        if (cred.bOpen && cred.File() != TKorvexReg::ZEZGetKorvexSafe(m_pLSOwner))
            Lock();
    };
    followDefault();
    // After a change of its password, or a restore elsewhere, the safe has another key.
    if (cred.bOpen && !TKeyMgmt::GetAllApplicationsFromSafeKeyFile(m_pLSOwner, cred, {}))
        Lock();
    const bool read = m_page->Read();
    followDefault();
    RestartAutoLock();
    return read;
}

void GUIDlgSafe::Lock()
{
    tabAccounts->Lock();
    m_lockDue = false;
    UpdateCaption();
}

bool GUIDlgSafe::DoChangeKeySafeFile()
{
    Lock();
    return DoLSUpdate();
}

bool GUIDlgSafe::AskDiscard()
{
    return TLSError::StdAskMsg(m_pLSOwner, {XLS_TXT_BZN_WARNING, Format(XLS_ASK_SAFE_DISCARD, ErrorText(m_pLSOwner))});
}

bool GUIDlgSafe::SettleChanges()
{
    if (prop.DoWriteKeySafeCache(false))
        return true;
    if (!AskDiscard())
        return false;
    prop.DiscardKeySafeCache();
    Lock(); // The tree shows what has just been given up.
    return true;
}

void GUIDlgSafe::WriteCache()
{
    if (prop.m_szSafeCacheFile.empty())
        m_writeFailureShown = false;
    else if (m_bCacheAction)
        Exclusively([this] {
            // The box comes once. After that the status line goes on saying it.
            const bool written = prop.DoWriteKeySafeCache(!m_writeFailureShown);
            m_writeFailureShown = !written;
            m_bCacheAction = !written;
            return written;
        });
}

void GUIDlgSafe::MarkActivity()
{
    m_bCacheAction = true;
    if (m_secondsLeft > 0) // Once locking is due, only the password helps.
        m_secondsLeft = m_timeOut;
}

void GUIDlgSafe::RestartAutoLock()
{
    m_timeOut = std::max(Read(kSafeTimeOut), 0);
    m_secondsLeft = m_lockDue ? 0 : m_timeOut;
    if (m_lockDue)
        tabAccounts->Conceal();
    UpdateCaption();
}

void GUIDlgSafe::OnAutoCloseTick()
{
    if (!cred.bOpen)
        return;
    if (m_secondsLeft > 0) {
        m_lockDue = --m_secondsLeft == 0;
        UpdateCaption();
        if (m_secondsLeft == kPulseAtSeconds) {
            SetTopMost(true);
            tmrPulse.Start();
        }
        if (m_secondsLeft < kBeepBelowSeconds)
            QApplication::beep();
    }
    if (m_lockDue)
        AutoLock();
}

void GUIDlgSafe::AutoLock()
{
    // A command that waits in a dialog still needs its records. They are hidden now, and freed at a later tick.
    tabAccounts->Conceal();
    Exclusively([this] {
        bool done = false;
        DoSetInputGUI([&] {
            m_page->Save(); // Whatever comes of it: the safe must lock.
            // A certificate opens it without a question, which would undo the lock at once.
            const auto algorithm = TKeyMgmt::ZEZGetEncAlgFromKeyFile(cred.File());
            const bool asksAgain = algorithm && !algorithm->IsHybrid() && isVisible() && !isMinimized();
            Lock();
            m_writeFailureShown = !prop.DoWriteKeySafeCache();
            done = !m_writeFailureShown && (!asksAgain || DoLSUpdate());
        });
        return done;
    });
}

void GUIDlgSafe::UpdateCaption()
{
    std::string caption = cred.bReadOnly ? Format("%s (ReadOnly)", XLS_TXT_BZN_SAFE) : XLS_TXT_BZN_SAFE;
    if (!cred.bOpen)
        caption = Format("%s [%s]", caption, "LOCKED");
    else if (m_timeOut > 0 && m_secondsLeft < m_timeOut)
        caption +=
            m_secondsLeft < 60 ? Format("  [%d sec]  ", m_secondsLeft) : Format("  [%d min]  ", m_secondsLeft / 60 + 1);
    SetTitle(TitleWithRights(caption));
}

void GUIDlgSafe::UpdateUSBButton()
{
    const bool installed = TKorvexReg::IsQEXUSBVersion(m_pLSOwner);
    const bool portable = prop.m_bPortable;
    const QString text = Qs(WithoutMnemonic(installed  ? XLS_BTN_CLIENTUSB_REMOVE
                                            : portable ? XLS_BTN_CLIENTUSB_INSTALL
                                                       : XLS_BTN_USBSTICK_INSTALL));
    toolStripButtonUSBStick->setText(text);
    toolStripButtonUSBStick->setToolTip(text);
    toolStripButtonUSBStick->setAccessibleName(text);
    // Only installing on a stick leaves this computer alone.
    const bool allowed = !m_UserConfig.bNoUsbInstallation && (prop.m_bHKLMWrite || (!installed && !portable));
    toolStripButtonUSBStick->setEnabled(allowed && (portable || TLSTools::IsUSBStick()));
    if (portable && !installed)
        SetNotAvailable(toolStripButtonUSBStick, XLS_WHY_NO_CLIENT_INSTALL);
}

void GUIDlgSafe::OnProgramMessage(ProgramMessage message)
{
    if (message == ProgramMessage::Show)
        DoShowNormal();
    else if (message == ProgramMessage::Close)
        Close();
}

void GUIDlgSafe::OnMsgApp(const Message& message)
{
    const auto update = message.LSIPCGetMessage<TLSUpdateData>();
    if (message.payload.empty())
        OnProgramMessage(ProgramMessage{message.subCode});
    else if (update && message.subCode == LS_DEF_PROGRESS_ONGAUGE && isVisible())
        ShowProgress(*update);
    else if (update && message.subCode == LS_DEF_PROGRESS_ONOPEN)
        m_foreignGauge.emplace(m_pLSOwner, kGaugeInit);
    else if (update && message.subCode == LS_DEF_PROGRESS_ONCLOSE)
        m_foreignGauge.reset();
}

void GUIDlgSafe::ShowProgress(const TLSUpdateData& update)
{
    MarkActivity();
    if (update.dwUpdateType == UpdateType::Closed)
        return ShowReady();
    const bool isStep = update.dwUpdateType == UpdateType::File;
    const auto count = static_cast<int>(std::clamp<std::uint64_t>(update.qwFileCount, 1, INT_MAX));
    progressBar->setRange(0, update.dwAnimation == Animation::Work ? 0 : isStep ? count : 100);
    progressBar->setValue(isStep ? static_cast<int>(std::min<std::uint64_t>(update.qwFileNumber, count)) : 0);
    lblStatus->setText(Qs(isStep              ? FieldText(update.szMessage)
                          : update.pTitleText ? update.pTitleText
                                              : XLS_INFO_PROCESS_DATA));
}

void GUIDlgSafe::ShowReady()
{
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    lblStatus->setText(prop.m_szSafeCacheFile.empty() ? XLS_INFO_READY : XLS_INFO_SAFE_UNSAVED);
}

bool GUIDlgSafe::HandOver(const std::function<bool()>& start, std::string_view errorText)
{
    return Command([&] {
        const bool handedOver = SettleChanges() && TLSError::StdErrorMsg(m_pLSOwner, start(), errorText);
        if (handedOver)
            Close(); // Once the command has ended.
        return handedOver;
    });
}

bool GUIDlgSafe::OnClosing()
{
    return Command([this] { return SettleChanges(); });
}

void GUIDlgSafe::OnEndSession()
{
    Command([this] { return prop.DoWriteKeySafeCache(); });
}

void GUIDlgSafe::OnClosed()
{
    for (Timer* timer : {&tmrMessage, &tmrAutoClose, &tmrSaveCache, &tmrInsertUSB, &tmrPulse})
        timer->Stop();
    if (notifyIcon)
        notifyIcon->hide();
    m_foreignGauge.reset();
    const bool wasOpen = cred.bOpen;
    Lock();
    TKeyMgmt::SetSafeKeyCache({});
    if (wasOpen)
        prop.DoChkKeySafeSSOStatus();
    m_pLSOwner->bGlobalAbort = m_bGlobalAbort = true;
}

} // namespace QEXPGUI
