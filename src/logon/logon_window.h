#pragma once

#include "logon/card_panel.h"
#include "logon/logon_sequence.h"

namespace QEXPGUI {

/// The logon and lock window. It runs the work of its LogonOption, and closes by itself when that is over.
class GUIDlgCredLogon : public Form, private LogonView {
public:
    GUIDlgCredLogon(TLSOwner* pLSOwner, DWORD dwOption, bool* pbAbort, const char* pKeyFile);

private:
    using End = LogonSequence::End;

    void LSInitializeComponent();
    void ApplyLogonScreenLook();
    /// One run. False when it has to be repeated.
    bool DoLogonStartGUI();
    End RunOption();
    End DoZEZGinaAccounts();
    void SetStartFlags() const;
    void SetEndFlags(bool cancelled) const;

    void EnterVavuraVU();
    void RequestShutdown();
    void DoCertificateMgr();
    bool OpenCertificateManager(bool& abort);

    CardDisplay& Display() override { return *m_panel; }
    void SetWaitingForCard(bool waiting) override;
    void DoSetGinaMainDlgVisible(bool visible) override;
    void SignalCardRead() override;
    void ResetCancel() override;
    bool ChooseAccount(AccountChoice& choice) override;

    /// Also while the logon does slow work in the background.
    bool IsBusy() const override { return Form::IsBusy() || m_session.IsBusy(); }
    void OnShown() override;
    void OnCancel() override;
    void OnClosed() override;
    void OnMsgApp(const Message& message) override { m_panel->OnMessage(message); }

    bool* const m_pbAbort;
    const fs::path m_keyFile;
    LogonSession m_session;

    QLabel* const lblMode = NewLabel("lblMode");
    QLabel* const lblModeInfo = NewParagraph("lblModeInfo");
    CardPanel* const m_panel = new CardPanel(m_pLSOwner);
    QLabel* const pictureBoxLogon = NewPicture("pictureBoxLogon", "preferences-desktop-user", 96);
    QPushButton* const btnVavuraVU = NewVavuraVUButton();
    QPushButton* const btnShutdown = NewButton("btnShutdown", "&Shutdown", "system-shutdown");
    QPushButton* const btnCancel = NewButton("btnCancel", XLS_BTN_CANCEL, "dialog-cancel");
};

} // namespace QEXPGUI
