#pragma once

#include "logon/account_choice.h"
#include "look/form.h"
#include "platform/item_view.h"

namespace QEXPGUI {

/// Lets the user choose one of a token's accounts, or counts down to the default; also creates and deletes them.
class GUIDlgLogonAccounts : public Form {
public:
    GUIDlgLogonAccounts(TLSOwner* pLSOwner, AccountChoice& choice);

private:
    /// The tag of an account's node.
    struct TAPPItem {
        int iIndex;
    };

    void LSInitializeComponent();
    void DoListAccounts();
    void EnableButtons();
    void ShowTimeLeft();
    void OnTimeOutTick();
    void DoCancelOutTimer();
    bool IsCardInsert() const;
    void DoLogon();
    void OnNewAccount();
    void OnRmvAccount();
    /// What creating and deleting share. `change` returns the new list, or nothing.
    void ChangeAccounts(const std::function<std::optional<AccountChoice::Accounts>()>& change);

    void OnShown() override;
    void OnCancel() override;
    void OnClosed() override;

    AccountChoice& m_choice;
    const bool m_logsOn = static_cast<bool>(m_choice.isCardInsert);
    const bool m_bWriteProtected = TLSTools::IsWriteProtected(m_choice.keyFile);
    const bool m_bIsUserWithAdminrightsActive;
    DWORD m_secondsLeft = m_choice.timeOut;
    bool m_changing = false;

    TreeView* const tvLogon = new TreeView("tvLogon", "Logon accounts");
    QComboBox* const cmbTimeOut = New<QComboBox>("cmbTimeOut");
    QLabel* const lTimer = NewLabel("lTimer");
    QCheckBox* const chkbShowNext;
    QPushButton* const btnOk = NewButton("btnOk", XLS_BTN_LOGON, "dialog-ok");
    QPushButton* const btnCreate = NewButton("btnCreate", XLS_BTN_NEUANLEGEN, "list-add-user");
    QPushButton* const btnDelete = NewButton("btnDelete", XLS_BTN_LOESCHEN, "list-remove-user");
    Timer tmrTimeOut{1s, [this] { OnTimeOutTick(); }};
    Timer tmrCardInsert{1s, [this] {
                            if (!IsCardInsert())
                                OnCancel();
                        }};
};

/// Shows the chooser, unless this is a logon and the settings skip it: the default then stands. False after a cancel.
bool STA_DoInputLogonAccountsNET(TLSOwner* owner, AccountChoice& choice);

} // namespace QEXPGUI
