#include "logon/logon_window.h"

#include "logon/account_chooser.h"
#include "suite/drives.h"
#include "suite/logon.h"
#include "suite/messages.h"
#include "suite/settings/common.h"
#include "suite/settings/logon.h"
#include "suite/texts/logon.h"
#include "suite/texts/settings.h"

#include <QApplication>

namespace QEXPGUI {
namespace {

struct OptionEvent {
    DWORD option;
    const char* name;
    const char* csvEvent;
    /// What the user is told is being done: the modes look alike otherwise, and a test must not pass for a logon.
    const char* title;
    const char* explanation;
};

constexpr OptionEvent kOptionEvents[] = {
    {LS_OPT_NORMAL_LOGON, "NORMALLOGON", "Client is logoff", XLS_TXT_LOGONMODE_STATION, XLS_TXT_LOGONMODE_STATION_INFO},
    {LS_OPT_SESSION_LOGON, "NORMALLOGON", "Client is logoff", XLS_TXT_LOGONMODE_STATION,
     XLS_TXT_LOGONMODE_STATION_INFO},
    {LS_OPT_LOCKCLIENT_LOGON, "LOCKCLIENT", "Client is locked", XLS_TXT_LOGONMODE_UNLOCK,
     XLS_TXT_LOGONMODE_UNLOCK_INFO},
    {LS_OPT_BOOT_LOGON, "BOOTLOGON", "Client is logoff", XLS_TXT_LOGONMODE_BOOT, XLS_TXT_LOGONMODE_BOOT_INFO},
    {LS_OPT_CREATE_ACCOUNT, "CREATEACCOUNT", nullptr, XLS_BTN_CREATELOGONACCOUNT, XLS_TXT_LOGONMODE_CREATE_INFO},
    {LS_OPT_TEST_ACCOUNT, "TESTACCOUNT", nullptr, XLS_BTN_TESTLOGONACCOUNT, XLS_TXT_LOGONMODE_TEST_INFO},
    {LS_OPT_SHOW_VAVURAVU, "GetVavuraVU", nullptr, XLS_BTN_VAVURAVU, XLS_TXT_LOGONMODE_VAVURAVU_INFO},
};

const OptionEvent* EventOf(DWORD option)
{
    const auto event = std::ranges::find(kOptionEvents, option, &OptionEvent::option);
    return event == std::end(kOptionEvents) ? nullptr : event;
}

/// A recovery text stands in for a token that carries a key of its own: a stick or a processor chip card. Memory
/// chips, CDs, RFID and Bluetooth tokens have none that it could replace.
bool HasRecoveryText(const CardKinds& kinds)
{
    return kinds.usbStick || kinds.anyChip || kinds.acos || kinds.mifare || kinds.desfire;
}

void GrowFont(QWidget* control, qreal points, bool bold = false)
{
    QFont font = control->font();
    font.setPointSizeF(font.pointSizeF() + points);
    font.setBold(bold || font.bold());
    control->setFont(font);
}

} // namespace

GUIDlgCredLogon::GUIDlgCredLogon(TLSOwner* pLSOwner, DWORD dwOption, bool* pbAbort, const char* pKeyFile)
    : Form(pLSOwner, {.className = "GUIDlgCredLogon", .icon = "preferences-system-login", .logonScreen = true}),
      m_pbAbort(pbAbort), m_keyFile(TextOf(pKeyFile)), m_session(pLSOwner, *this, dwOption)
{
    m_bGlobalAbort = true;
    m_pLSOwner->bSystemUser = m_session.systemUser;
    m_session.DoReadFromReg();

    SetTitle(TitleWithRights(XLS_TXT_BZN_LOGON));
    if (const OptionEvent* event = EventOf(dwOption)) {
        lblMode->setText(Qs(WithoutMnemonic(event->title)));
        lblModeInfo->setText(Qs(event->explanation));
    }
    LSInitializeComponent();
    if (m_session.systemUser && Read(kNewLogonDesign.WithDefault(TLSSystem::IsVistaBased())))
        ApplyLogonScreenLook();
    SetStartSize(pictureBoxLogon->isHidden() ? 84 : 120);
}

void GUIDlgCredLogon::LSInitializeComponent()
{
    GrowFont(lblMode, 2, true);
    SetContent(Column({lblMode, lblModeInfo, Row({pictureBoxLogon, {m_panel, 1}})}),
               Row({NewLabel("lblProgramName", XLS_PROGRAM_NAME), Stretch, btnVavuraVU, btnShutdown, btnCancel}));
    WishColour(pnlText, palette().color(QPalette::Base));
    pictureBoxLogon->hide();
    btnShutdown->setToolTip(XLS_TXT_SHUTDOWNSYSTEM);
    btnCancel->setToolTip(XLS_TXT_ABBRUCH);
    pnlInfoButton->setMinimumHeight(pnlInfoButton->sizeHint().height());
    SetWaitingForCard(false);

    OnClick(btnVavuraVU, [this] { EnterVavuraVU(); });
    OnClick(btnShutdown, [this] { RequestShutdown(); });
    OnClick(btnCancel, [this] { OnCancel(); });
    OnKey(this, Qt::Key_F10, [this] { DoCertificateMgr(); });
}

void GUIDlgCredLogon::ApplyLogonScreenLook()
{
    constexpr qreal larger = 4, hovered = 2;
    // The screen behind shows through, as on the system's own logon screen: no border, no title bar, nothing to close.
    pnlInfoHeader->hide();
    pictureBoxLogon->show();
    m_panel->movesWindow = false; // It has the colours of the screen behind it.
    m_panel->HideCardPicture();
    GrowFont(m_panel->lblStart, larger);
    GrowFont(m_panel->lblInfo, larger);
    for (QPushButton* button : {btnVavuraVU, btnShutdown, btnCancel}) {
        button->setIcon({}); // The theme's are dark, and the screen behind may be too.
        GrowFont(button, larger + hovered, true);
        button->setFixedSize(button->sizeHint()); // With room to grow, so that nothing moves under the mouse.
        GrowFont(button, -hovered);
        FilterEvents(button, [button, normal = button->font()](QEvent& event) {
            if (event.type() == QEvent::Enter || event.type() == QEvent::Leave)
                button->setFont(normal);
            if (event.type() == QEvent::Enter)
                GrowFont(button, hovered);
            return false;
        });
    }
}

void GUIDlgCredLogon::OnShown()
{
    TLSLog::WriteSimpleLogFile("GUIDlgCredLogon.log", "QEXPGUI::GUIDlgCredLogon (Shown)");
    BorrowOwnerWindows(true);
    SetTopMost(true);
    // The runs stay inside this handler, so that nothing can close the form under them.
    TLSLog::WriteSimpleLogFile("GUIDlgCredLogon.log", "QEXPGUI::GUIDlgCredLogon (tmrStartUp)");
    while (!DoLogonStartGUI())
        m_session.Pause(250ms);
    Close();
    if (m_session.shutdown)
        TLSError::StdErrorMsg(m_pLSOwner, TLSTools::LogoffSystem(m_pLSOwner, true), XLS_TXT_SHUTDOWNSYSTEM);
}

bool GUIDlgCredLogon::DoLogonStartGUI()
{
    SetStartFlags();
    End end = End::GaveUp;
    const bool ran = Operation("DoLogonStartGUI", [&] { return end = RunOption(), true; });
    if (!ran) {
        const DWORD option = m_session.option;
        TLSLog::WriteSimpleLogFile("crash.log", option == LS_OPT_NORMAL_LOGON
                                                    ? "DoZEZGinaLogon (LS_OPT_NORMAL_LOGON) failed! (catch)"
                                                : option == LS_OPT_LOCKCLIENT_LOGON
                                                    ? "DoZEZGinaLogon (LS_OPT_LOCKCLIENT_LOGON) failed! (catch)"
                                                    : "DoLogonStartGUI failed! (catch)");
        TLSError::StdErrorMsg(m_pLSOwner, false, XLS_ERR_GINALOGON);
    }

    // A test and a recovery text log nobody on. They count as aborted, so that no caller can take them for a logon.
    m_bRetVal = end != End::GaveUp;
    m_bGlobalAbort = end != End::LoggedOn && !(end == End::Finished && m_session.option == LS_OPT_CREATE_ACCOUNT);
    const Finally keepError([this, error = m_pLSOwner->errHandler.Get()] { m_pLSOwner->errHandler.Set(error); });
    SetEndFlags(m_bGlobalAbort);
    m_session.SetFlag("FWGUO", ran);

    const bool nobodyToUnlockFor = m_session.Unlocking() && !TKorvexReg::ZEZGetLogonUser(m_pLSOwner);
    return !m_bGlobalAbort || m_session.settings.mayCancel || m_session.Interrupted() || !m_session.LogsOn() ||
           nobodyToUnlockFor || !m_pLSOwner->sUnattendedJob.empty();
}

LogonSequence::End GUIDlgCredLogon::RunOption()
{
    const DWORD option = m_session.option;
    if (option == LS_OPT_LIST_ACCOUNTS)
        return DoZEZGinaAccounts();
    const OptionEvent* event = EventOf(option);
    if (!event)
        return Fail(m_pLSOwner, Format(XLS_ERR_NO_SUCH_LOGON_OPTION, option)), End::GaveUp;

    m_session.Log(Format("start logon event %s!", event->name), true);
    if (event->csvEvent)
        m_session.LogCsv(event->csvEvent, true);
    if (option == LS_OPT_NORMAL_LOGON || option == LS_OPT_BOOT_LOGON)
        TKorvexReg::DoSetLogonOptions(m_pLSOwner, "");
    if (m_session.LogsOn())
        TKeyMgmt::SetLogon2SSOMasterPW({});

    m_session.userLoggedOn =
        !m_session.LogsOn() || (TLSTools::IsUserLoggedOn(m_pLSOwner) && !TLSTools::IsRemoteSession());
    if (m_session.Unlocking() && !Read(kAllowLockCancel)) {
        m_session.userLoggedOn = false;
        if (!TKorvexReg::ZEZGetLogonUser(m_pLSOwner))
            return Fail(m_pLSOwner, XLS_ERR_NOBODY_TO_UNLOCK), End::GaveUp;
    }
    m_session.DoReadFromReg();
    return LogonSequence(m_session, option).DoZEZGinaLogon();
}

LogonSequence::End GUIDlgCredLogon::DoZEZGinaAccounts()
{
    auto accounts = TLSFile::FileExists(m_keyFile) || FailSystem(m_pLSOwner, m_keyFile.native(), ENOENT)
                        ? TKeyMgmt::LogonLoadAccountsFromKeyFile(m_pLSOwner, m_keyFile)
                        : std::nullopt;
    if (!TLSError::StdErrorMsg(m_pLSOwner, accounts.has_value(), XLS_ERR_LOGON_ACCOUNTS_NOT_LISTED))
        return End::GaveUp;

    hide();
    CardAccess cards(m_pLSOwner, m_session.settings.kinds, m_session.settings.reader);
    AccountChoice choice = ChoiceFor(m_session, m_keyFile, std::move(*accounts), [&] { return cards.IsCardPresent(); });
    if (!ChooseAccount(choice))
        return FailCancelled(m_pLSOwner), End::Stopped;
    TKeyMgmt::SetLogonTimeOutAccount(m_pLSOwner, m_keyFile, static_cast<int>(choice.timeOut));
    ClearLSError(m_pLSOwner);
    return End::LoggedOn;
}

void GUIDlgCredLogon::SetStartFlags() const
{
    if (!TLSTools::IsRemoteSession())
        TLSReg::SetRegText(m_pLSOwner, Hive::Machine, kWinLogonKey, "ShutdownWithoutLogon", "1");
    TKorvexReg::ZEZSetRegOpt(m_pLSOwner, m_session.ResultHive(), kLogonSection, "FWDAB", false);
    TLSReg::SetRegText(m_pLSOwner, m_session.ResultHive(), m_session.CredentialKey(), "FWDAB", YesNo(false));
    m_session.SetFlag("FWFER", true);
    m_session.SetFlag("FWFCardReadErr", false);
}

void GUIDlgCredLogon::SetEndFlags(bool cancelled) const
{
    TKorvexReg::ZEZSetRegOpt(m_pLSOwner, m_session.ResultHive(), kLogonSection, "FWDAB", cancelled);
    TLSReg::SetRegText(m_pLSOwner, m_session.ResultHive(), m_session.CredentialKey(), "FWDAB", YesNo(cancelled));
    if (cancelled) {
        TKorvexReg::ZEZSetRegOpt(m_pLSOwner, Hive::Machine, "defqex\\FLAGS\\CARDSERRESTART", "FWQEX", false);
        TKorvexReg::DoSetLogonOptions(m_pLSOwner, "");
    }
    TKorvexReg::ZEZSetRegOpt(m_pLSOwner, Hive::Machine, "FLAGS", "FWSDN", m_session.shutdown);
    m_session.SetFlag("FWFER", false);
}

void GUIDlgCredLogon::OnClosed()
{
    SetIfGiven(m_pbAbort, m_bGlobalAbort);
}

void GUIDlgCredLogon::SetWaitingForCard(bool waiting)
{
    const bool offers = waiting && m_session.LogsOn();
    btnVavuraVU->setVisible(offers && HasRecoveryText(m_session.settings.kinds) && m_UserConfig.bRecoveryTextAllowed);
    btnShutdown->setVisible(offers && !m_session.Unlocking() && !TLSTools::IsRemoteSession() &&
                            !TLSSystem::IsVistaBased());
    btnCancel->setVisible(m_session.settings.mayCancel);
    pnlInfoHeader->btnClose->setVisible(m_session.settings.mayCancel);
}

void GUIDlgCredLogon::DoSetGinaMainDlgVisible(bool visible)
{
    if (visible && isHidden())
        Show();
    else if (!visible && m_session.systemUser)
        hide();
}

void GUIDlgCredLogon::SignalCardRead()
{
    QApplication::beep();
}

bool GUIDlgCredLogon::ChooseAccount(AccountChoice& choice)
{
    return STA_DoInputLogonAccountsNET(m_pLSOwner, choice);
}

void GUIDlgCredLogon::OnCancel()
{
    if (!m_session.settings.mayCancel)
        return;
    btnCancel->setEnabled(false);
    m_session.escPressed = true;
}

void GUIDlgCredLogon::ResetCancel()
{
    btnCancel->setEnabled(true);
    m_session.escPressed = false;
}

void GUIDlgCredLogon::RequestShutdown()
{
    btnVavuraVU->hide();
    btnShutdown->setEnabled(false);
    m_session.shutdown = true;
}

void GUIDlgCredLogon::EnterVavuraVU()
{
    m_session.vavuraVUTyped =
        AskForVavuraVU(m_pLSOwner, "LOGON VavuraVU", sizeof TLSGinaAccount::szPassword, m_session.vavuraVU);
}

// F10 comes while one of the logon's waits pumps. A second one meanwhile does nothing, and the window stays until the
// certificate manager is done.
void GUIDlgCredLogon::DoCertificateMgr()
{
    if (IsBusy())
        return;
    Busy("DoCertificateMgr", [this] {
        bool abort = false;
        const bool ok = Operation("OpenCertificateManager", [&] { return OpenCertificateManager(abort); });
        TLSError::StdErrorMsg(m_pLSOwner, ok, XLS_ERR_CERTIFICATE_MANAGER_FAILED, abort);
        ClearLSError(m_pLSOwner);
    });
}

bool GUIDlgCredLogon::OpenCertificateManager(bool& abort)
{
    Wiped<TLSGinaAccount> account = DoGetLastLogonUser(m_session);
    abort = !CredentialCheck(m_session).DoInputAndCheckLogon(account, {.strict = true}, false);
    if (abort)
        return false;

    const std::string domain = DoCheckClientName(m_pLSOwner, account.szDomain);
    const auto group = TLSNet::GetUserGroup(m_pLSOwner, account.szUserName, domain);
    const bool opened = group && ToLower(*group).starts_with("administrator")
                            ? TKeyMgmt::DoCertMgr(m_pLSOwner)
                            : Fail(m_pLSOwner, XLS_ERR_ADMINISTRATOR_RIGHTS_NEEDED);
    m_session.Log(Format("user %s\\%s open certificate manager (F10)!", domain, account.szUserName), opened);
    return opened;
}

} // namespace QEXPGUI
