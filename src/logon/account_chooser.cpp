#include "logon/account_chooser.h"

#include "controller/logon_accounts.h"
#include "suite/logon.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/settings/logon.h"
#include "suite/texts/logon.h"

namespace QEXPGUI {
namespace {

constexpr DWORD kTimeOutStep = 5;
constexpr DWORD kLongestTimeOut = 60;

} // namespace

GUIDlgLogonAccounts::GUIDlgLogonAccounts(TLSOwner* pLSOwner, AccountChoice& choice)
    : Form(pLSOwner, {.className = "GUIDlgLogonAccounts",
                      .icon = "system-users",
                      .mainWindow = true,
                      .rectSection = TLSTools::IsSystemUser() ? "" : "LOGONACCOUNTS",
                      .logonScreen = true}),
      m_choice(choice), m_bIsUserWithAdminrightsActive(TKorvexReg::ZEZIsUserWithAdminrightsActive()),
      chkbShowNext(NewCheckBox("chkbShowNext", XLS_TXT_SHOWLOGONACCOUNTS))
{
    m_bGlobalAbort = true;
    SetTitle(Format("%s: %s", XLS_PROGRAM_NAME, XLS_TXT_BZN_LOGON));
    LSInitializeComponent();
    DoListAccounts();
    ShowTimeLeft();

    tvLogon->onSelect = [this] {
        EnableButtons();
        DoCancelOutTimer();
    };
    tvLogon->onActivate = [this](Item&) { btnOk->click(); };
    if (btnOk->isEnabled())
        btnOk->setFocus();
}

void GUIDlgLogonAccounts::LSInitializeComponent()
{
    QLabel* stTimeOut = NewLabel("stTimeOut", XLS_TXT_LOGON_TIMEOUT_DP, cmbTimeOut);
    QPushButton* btnCancel = NewButton("btnCancel", m_logsOn ? XLS_BTN_CANCEL : XLS_BTN_SCHLIESSEN, "dialog-cancel");
    SetContent(Column({{tvLogon, 1}, Row({stTimeOut, cmbTimeOut, Stretch, chkbShowNext})}),
               Row({btnCreate, btnDelete, Stretch, lTimer, btnOk, btnCancel}));
    WishColour(pnlText, palette().color(QPalette::Base));
    // Room for the long IDs, but never more than the screen has: at a large scale the buttons must stay in reach.
    setMinimumSize(QSize(800, 360).boundedTo(screen()->availableSize()));
    SetStartSize(100, 18);
    tvLogon->setIconSize({32, 32});

    for (DWORD seconds = 0; seconds <= kLongestTimeOut; seconds += kTimeOutStep)
        cmbTimeOut->addItem(QString::number(seconds));
    cmbTimeOut->setCurrentText(QString::number(AccountChoice().timeOut));
    cmbTimeOut->setCurrentText(QString::number(m_choice.timeOut));
    chkbShowNext->setChecked(m_logsOn && Read(kShowLogonAccounts));
    chkbShowNext->setVisible(m_logsOn && m_bIsUserWithAdminrightsActive);
    for (QWidget* control : std::initializer_list<QWidget*>{stTimeOut, cmbTimeOut, lTimer, btnOk})
        control->setVisible(m_logsOn);
    btnOk->setEnabled(m_logsOn);
    // A caller that gives no way to create or delete gets no button that would do nothing.
    btnCreate->setVisible(m_logsOn && m_choice.onNewAccount && !m_bWriteProtected);

    OnClick(btnOk, [this] { DoLogon(); });
    OnClick(btnCancel, [this] { OnCancel(); });
    OnClick(btnCreate, [this] { OnNewAccount(); });
    OnClick(btnDelete, [this] { OnRmvAccount(); });
    OnKey(btnOk, Qt::Key_Return, [this] { btnOk->click(); });
    OnKey(this, Qt::Key_Delete, [this] { btnDelete->click(); });
    OnChoose(cmbTimeOut, [this] { DoCancelOutTimer(); });
    FilterEvents(cmbTimeOut, [this](QEvent& event) {
        if (event.type() == QEvent::MouseButtonPress)
            DoCancelOutTimer();
        return false;
    });
}

void GUIDlgLogonAccounts::OnShown()
{
    // The stored place may come from a larger screen, or from a smaller scale.
    KeepOnScreen(*this);
    SetTopMost(true);
    if (!m_logsOn || m_choice.timeOut == 0)
        return lTimer->hide();
    tmrTimeOut.SetEnabled(!lTimer->isHidden());
    tmrCardInsert.Start();
}

void GUIDlgLogonAccounts::DoListAccounts()
{
    const auto& accounts = m_choice.accounts;
    if (m_choice.accountID.empty() && !accounts.empty())
        m_choice.accountID = FieldText(accounts.front().szFileID);

    tvLogon->Clear();
    Item& root = AddTokenNode(m_pLSOwner, *tvLogon, m_choice.keyFile, m_choice.accountID);
    Item* preselected = &root;
    for (int number = 1; const TLSPostLogon& account : accounts) {
        const bool isDefault = number == m_choice.accountNo;
        const std::string text = Format("%s/%s%s", FieldText(account.szUserName), FieldText(account.szDomain),
                                        isDefault ? Format(" {%s}", WithoutMnemonic(XLS_BTN_DEFAULT)) : "");
        Item& node = root.Add({text}, IconOfAccount(isDefault)).SetTag(TAPPItem{number++});
        if (isDefault || m_choice.accountNo <= 0)
            preselected = &node;
    }
    tvLogon->expandAll();
    tvLogon->Select(preselected);
    EnableButtons();
}

void GUIDlgLogonAccounts::EnableButtons()
{
    const bool account = tvLogon->Selected<TAPPItem>();
    const bool deletable = account && m_choice.onRmvAccount && !m_bWriteProtected && m_bIsUserWithAdminrightsActive;
    btnOk->setEnabled(account && m_logsOn);
    btnDelete->setEnabled(deletable);
    btnDelete->setVisible(deletable);
}

void GUIDlgLogonAccounts::ShowTimeLeft()
{
    lTimer->setText(Qs(Format("%2.2d:%2.2d", 0, m_secondsLeft)));
}

void GUIDlgLogonAccounts::OnTimeOutTick()
{
    if (TLSTools::IsSystemUser())
        KeepInFront();
    --m_secondsLeft;
    ShowTimeLeft();
    if (m_secondsLeft > 0)
        return;
    DoCancelOutTimer();
    btnOk->click();
}

void GUIDlgLogonAccounts::DoCancelOutTimer()
{
    tmrTimeOut.Stop();
    lTimer->hide();
}

bool GUIDlgLogonAccounts::IsCardInsert() const
{
    return m_UserConfig.bAutomationMode || m_UserConfig.bCardAlwaysPresent || !m_choice.allowCancel || !m_logsOn ||
           TKorvexReg::DoGetCardRemoveOptions(m_pLSOwner) || m_choice.isCardInsert();
}

void GUIDlgLogonAccounts::DoLogon()
{
    const auto* account = tvLogon->Selected<TAPPItem>();
    if (!account || m_changing)
        return;
    m_choice.accountNo = account->iIndex;
    m_bGlobalAbort = false;
    Close();
}

void GUIDlgLogonAccounts::OnCancel()
{
    if (!m_changing)
        Close();
}

void GUIDlgLogonAccounts::ChangeAccounts(const std::function<std::optional<AccountChoice::Accounts>()>& change)
{
    if (m_changing)
        return;
    const ScopedValue changing(m_changing, true);
    const Finally probeAgain([this, probing = tmrCardInsert.IsEnabled()] { tmrCardInsert.SetEnabled(probing); });
    tmrCardInsert.Stop();
    DoCancelOutTimer();
    ClearLSError(m_pLSOwner);

    if (!m_bIsUserWithAdminrightsActive)
        return TLSError::StdHinweisMsg(m_pLSOwner, XLS_TXT_MSG_JUSTFORADMIN);
    if (auto accounts = change()) {
        m_choice.accounts = std::move(*accounts);
        DoListAccounts();
    }
}

void GUIDlgLogonAccounts::OnNewAccount()
{
    ChangeAccounts([this]() -> std::optional<AccountChoice::Accounts> {
        if (!m_choice.onNewAccount)
            return std::nullopt;
        hide();
        const Finally showAgain([this] { Show(); });
        return m_choice.onNewAccount(IsCardInsert());
    });
}

void GUIDlgLogonAccounts::OnRmvAccount()
{
    ChangeAccounts([this] {
        const auto* account = tvLogon->Selected<TAPPItem>();
        auto accounts = account && m_choice.onRmvAccount ? m_choice.onRmvAccount(account->iIndex) : std::nullopt;
        // The default mark must not slip onto the neighbour.
        if (accounts && account->iIndex <= m_choice.accountNo)
            m_choice.accountNo = account->iIndex == m_choice.accountNo ? 0 : m_choice.accountNo - 1;
        return accounts;
    });
}

void GUIDlgLogonAccounts::OnClosed()
{
    tmrTimeOut.Stop();
    tmrCardInsert.Stop();
    if (!chkbShowNext->isHidden())
        Write(kShowLogonAccounts, chkbShowNext->isChecked());
    m_choice.timeOut = cmbTimeOut->currentText().toUInt();
    m_choice.aborted = m_bGlobalAbort;
    m_bRetVal = !m_bGlobalAbort;
}

bool STA_DoInputLogonAccountsNET(TLSOwner* owner, AccountChoice& choice)
{
    if (owner->bSilent || (choice.isCardInsert && !Read(owner, kShowLogonAccounts)))
        return true;
    return Traced(owner, "QEXPGUI::GUIDlgLogonAccounts", [&] {
        GUIDlgLogonAccounts form(owner, choice);
        form.ShowDialog();
        return form.m_bRetVal;
    });
}

} // namespace QEXPGUI
