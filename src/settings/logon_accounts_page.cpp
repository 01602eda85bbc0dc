#include "controller/gui_prop.h"
#include "controller/logon_accounts.h"
#include "qexpgui/logon.h"
#include "settings/logon_pages.h"
#include "suite/messages.h"

namespace QEXPGUI {
namespace {

/// Stands for a password that has not been read, and says nothing of its length.
constexpr char kMask[] = "*********************";

class LogonAccountsPage : public SettingsPage {
public:
    explicit LogonAccountsPage(SettingsFrame& frame) : SettingsPage(frame, PageId::LogonAccounts)
    {
        const auto logon = [this](LogonOption option) {
            return Action(Changing([this, option] { return m_prop.DoLogon(option, nullptr); }));
        };
        QToolButton* tbLogonAddAccount = NewTool("tbLogonAddAccount", XLS_BTN_CREATELOGONACCOUNT, "list-add-user",
                                                 Action([this] { DoMainAction(); }));
        QToolButton* tbLogonInitCard = NewTool("tbLogonInitCard", XLS_BTN_INITCARD, "auth-sim",
                                               AdminAction(Changing([this] { return m_prop.DoWriteKeySet2Card(); })));
        tbLogonInitCard->setToolTip("CardInit");
        QFrame* pnlLogonAccountProp = NewProperties();
        SetContent(
            Column({Row({NewSwitchTools(kLogonModule, "tbLogonPlugInActive", "tbLogonPlugInInactive"),
                         NewTool("tbLogonTestCard", XLS_BTN_TESTLOGONACCOUNT, "checkmark", logon(LS_OPT_TEST_ACCOUNT)),
                         NewTool("tbLogonSecID", XLS_BTN_VAVURAVU, "help-hint", logon(LS_OPT_SHOW_VAVURAVU)),
                         tbLogonInitCard, Stretch}),
                    Row({tbLogonAddAccount, tbLogonRmvAccount, tbLogonRmvCard, Stretch})}),
            Column({{tvLogonAccounts, 1}, pnlLogonAccountProp}));
        pnlLogonAccountProp->setHidden(!m_bAdmin);

        tvLogonAccounts->onSelect = [this] {
            m_frame.WhileBusy([this] {
                StoreEdits();
                ShowSelectedNode();
            });
        };
        OnKey(tvLogonAccounts, Qt::Key_Delete, [this] { tbLogonRmvAccount->click(); });
        OnClick(btnLogonAccountPass, Action([this] { ToggleReveal(); }));
    }

    ~LogonAccountsPage() override { WipeEdit(edtLogonAccountPass); }

    void DoSave() override
    {
        StoreEdits();
        MaskPassword();
        EndLogonEdit(m_prop);
    }

    void DoMainAction() override
    {
        if (!m_frame.RequireAdmin(Id()))
            return;
        m_frame.SaveShownPage();
        if (m_prop.DoLogon(LS_OPT_CREATE_ACCOUNT, nullptr))
            ShowAnew();
    }

private:
    QFrame* NewProperties()
    {
        const auto field = [](std::string_view label, QLineEdit* edit) {
            return std::pair<QWidget*, LayoutEntry>(NewFieldLabel(label, edit), edit);
        };
        LimitToBuffer(edtLogonAccountAlias, sizeof TLSLogonAccountProp::szTokenAlias);
        for (QLineEdit* fact :
             {edtLogonAccountUser, edtLogonAccountDomain, edtLogonAccountEncAlg, edtLogonAccountEncFile})
            fact->setReadOnly(true);
        return NewPanel("pnlLogonAccountProp",
                        Fields({field(XLS_TXT_LOGINNAME, edtLogonAccountUser),
                                field(XLS_TXT_LOGINALIAS, edtLogonAccountAlias),
                                {NewFieldLabel(XLS_TXT_LOGINPASS, edtLogonAccountPass),
                                 Row({edtLogonAccountPass, btnLogonAccountPass})},
                                field(XLS_TXT_DOMAIN, edtLogonAccountDomain),
                                field(XLS_TXT_ENC_ALG, edtLogonAccountEncAlg),
                                field(XLS_TXT_DATEI, edtLogonAccountEncFile)}),
                        Margins::None);
    }

    void DoRead() override
    {
        BeginLogonEdit(m_prop);
        m_shown = nullptr;
        m_prop.DoListLogonAccounts(*tvLogonAccounts);
        ShowSelectedNode();
    }

    void ShowSelectedNode()
    {
        auto* node = tvLogonAccounts->Selected<TJUXLogonAccountsItem>();
        tbLogonRmvCard->setEnabled(node && node->dwLevel == TQEXLogonAccounts::kToken);
        tbLogonRmvAccount->setEnabled(node && node->dwLevel == TQEXLogonAccounts::kAccount);

        m_shown = node && node->dwLevel != TQEXLogonAccounts::kToken && LoadProperties(*node) ? node : nullptr;
        const TLSLogonAccountProp none;
        const TLSLogonAccountProp& shown = m_shown ? m_shown->properties : none;
        edtLogonAccountUser->setText(Qs(FieldText(shown.szUserName)));
        edtLogonAccountAlias->setText(Qs(FieldText(shown.szTokenAlias)));
        edtLogonAccountDomain->setText(Qs(FieldText(shown.szDomain)));
        edtLogonAccountEncAlg->setText(Qs(FieldText(shown.szEncAlg)));
        edtLogonAccountEncFile->setText(Qs(m_shown ? FieldText(shown.szEncFile)
                                           : node  ? FieldText(node->szKeyFile)
                                                   : ""));
        edtLogonAccountAlias->setEnabled(m_shown && m_bAdmin);
        btnLogonAccountPass->setEnabled(m_shown);
        MaskPassword();
    }

    bool LoadProperties(TQEXLogonAccounts& node) const
    {
        CopyText(node.properties.szUserName, FieldText(node.entry.szUserName));
        CopyText(node.properties.szDomain, FieldText(node.entry.szDomain));
        CopyText(node.properties.szTokenAlias, FieldText(node.entry.szTokenAlias));
        return TKeyMgmt::LogonGetProperties(m_pLSOwner, FieldText(node.szKeyFile), node.properties, false);
    }

    void MaskPassword()
    {
        m_revealed.reset();
        ResetPasswordEdit(edtLogonAccountPass, sizeof TLSGinaAccount::szPassword);
        SetRevealed(btnLogonAccountPass, edtLogonAccountPass, false);
        edtLogonAccountPass->setText(m_shown ? kMask : "");
        edtLogonAccountPass->setEnabled(false);
    }

    void ToggleReveal()
    {
        if (m_revealed) {
            StoreEdits();
            return MaskPassword();
        }
        Wiped<TLSLogonAccountProp> properties = m_shown->properties;
        const bool read = TKeyMgmt::LogonGetProperties(m_pLSOwner, FieldText(m_shown->szKeyFile), properties, true) &&
                          (properties.bShowPassword || Fail(m_pLSOwner, XLS_ERR_PASSWORD_NOT_SHOWABLE));
        if (!TLSError::StdErrorMsg(m_pLSOwner, read, XLS_ERR_PASSWORD_NOT_READ))
            return;
        m_revealed = properties;
        edtLogonAccountPass->setText(Qs(FieldText(properties.account.szPassword)));
        SetRevealed(btnLogonAccountPass, edtLogonAccountPass, true);
        edtLogonAccountPass->setEnabled(m_bAdmin);
        edtLogonAccountPass->setFocus();
    }

    /// Only for an account whose properties were read: empty fields must not replace what merely failed to load.
    void StoreEdits()
    {
        if (!m_shown || !m_bAdmin)
            return;
        const std::string alias = Utf8(edtLogonAccountAlias->text());
        const Secret password = SecretOf(edtLogonAccountPass->text());
        const bool newPassword =
            m_revealed && password.View() != kMask && password.View() != FieldText(m_revealed->account.szPassword);
        if (!newPassword && alias == FieldText(m_shown->properties.szTokenAlias))
            return;

        Wiped<TLSLogonAccountProp> properties = m_revealed.value_or(m_shown->properties);
        CopyText(properties.szTokenAlias, alias);
        if (newPassword)
            CopyText(properties.account.szPassword, password.View());
        if (!Stored(TKeyMgmt::LogonSetProperties(m_pLSOwner, FieldText(m_shown->szKeyFile), properties, newPassword)))
            return;
        CopyText(m_shown->properties.szTokenAlias, alias);
        CopyText(m_shown->entry.szTokenAlias, alias);
        if (m_revealed)
            m_revealed = properties;
    }

    Handler Removal(bool card)
    {
        return AdminAction(Changing(
            [this, card] { return m_prop.DoRemoveLogonAccountOrCard(*tvLogonAccounts, card, true, false, true); }));
    }

    QToolButton* const tbLogonRmvAccount =
        NewTool("tbLogonRmvAccount", XLS_BTN_REMOVEACCOUNT, "list-remove-user", Removal(false));
    QToolButton* const tbLogonRmvCard = NewTool("tbLogonRmvCard", XLS_BTN_REMOVECARD, "edit-delete", Removal(true));
    TreeView* const tvLogonAccounts = new TreeView("tvLogonAccounts", XLS_BTN_LOGONACCOUNTS);
    QLineEdit* const edtLogonAccountUser = NewEdit("edtLogonAccountUser");
    QLineEdit* const edtLogonAccountAlias = NewEdit("edtLogonAccountAlias");
    QLineEdit* const edtLogonAccountPass = NewPasswordEdit("edtLogonAccountPass");
    QToolButton* const btnLogonAccountPass = NewIconButton("btnLogonAccountPass", XLS_TXT_PW_IN_PLAIN, "view-visible");
    QLineEdit* const edtLogonAccountDomain = NewEdit("edtLogonAccountDomain");
    QLineEdit* const edtLogonAccountEncAlg = NewEdit("edtLogonAccountEncAlg");
    QLineEdit* const edtLogonAccountEncFile = NewEdit("edtLogonAccountEncFile");

    /// The tag of the account that the fields show.
    TQEXLogonAccounts* m_shown = nullptr;
    /// That account with its password, while the password is in plain view.
    std::optional<Wiped<TLSLogonAccountProp>> m_revealed;
};

} // namespace

SettingsPage* NewLogonAccountsPage(SettingsFrame& frame)
{
    return new LogonAccountsPage(frame);
}

} // namespace QEXPGUI
