#include "controller/gui_prop.h"
#include "platform/item_view.h"
#include "settings/sso_pages.h"
#include "suite/loader.h"

namespace QEXPGUI {
namespace {

/// An emptied box keeps its field. Texts are compared exactly: a password may change in nothing but case.
template <std::size_t N>
bool TakeEdit(char (&field)[N], const QLineEdit* edit)
{
    const Secret text = SecretOf(edit->text());
    return edit->isModified() && !text.Empty() && text.View() != FieldText(field) && CopyWhole(field, text.View());
}

template <std::size_t N>
void ShowField(QLineEdit* edit, const char (&field)[N])
{
    if (!edit->validator())
        LimitToBuffer(edit, N);
    edit->setText(Qs(FieldText(field)));
}

class SsoAccountsPage : public SsoTreePage {
public:
    explicit SsoAccountsPage(SettingsFrame& frame) : SsoTreePage(frame, PageId::SsoAccounts, "tvSSOAccounts")
    {
        const auto field = [](std::string_view label, QWidget* control, LayoutEntry entry = {}) {
            return std::pair<QWidget*, LayoutEntry>(NewFieldLabel(label, control), entry.layout ? entry : control);
        };
        const auto alias = [](const char* text) { return Format("%s (%s)", text, "ALIAS"); };
        QToolButton* btnSSOOpenOnLogon = NewIconButton("btnSSOOpenOnLogon", XLS_BTN_CHOOSE_FILE, "document-open");
        OnClick(btnSSOOpenOnLogon, Action([this] { ChooseProgram(); }));

        m_fields = NewPanel(
            "pnlSSOAccount",
            Fields({field(alias(XLS_TXT_BENUTZERNAME), edtSSOUser), field(alias(XLS_TXT_KEYNUMBER), edtSSOKeyNumber),
                    field(XLS_TXT_CREATEDATE, edtSSOCreate), field(XLS_TXT_MISCELLANEOUS, edtSSOAny),
                    field(XLS_TXT_EXECUTE_ON_LOGON, edtSSOAny2, Row({edtSSOAny2, btnSSOOpenOnLogon})),
                    field(XLS_TXT_APPSTATUS, m_state)}),
            Margins::None);
        pnlSSOLogonData =
            NewGroup("pnlSSOLogonData", XLS_TXT_LOGON_DATA,
                     Fields({field(XLS_TXT_LOGINNAME, edtSSOLogonUser),
                             field(XLS_TXT_LOGINPASS, edtSSOLogonPass, Row({edtSSOLogonPass, btnSSOPasswortSichtbar})),
                             field(XLS_TXT_LOGINRUNAPPSRV, edtSSOLogonRunAppSrv)}));
        SetContent(Row({tbSSONewUser, tbSSORmvUser, tbSSONewApplication, tbSSORmvApplication, Stretch}),
                   Row({{m_tree, 2}, {Column({m_fields, pnlSSOLogonData, Stretch}), 3}}));
        edtSSOCreate->setReadOnly(true);
        btnSSOPasswortSichtbar->setHidden(!m_config.bMayShowPassword);
        OnDeleteKey({tbSSORmvUser, tbSSORmvApplication});
    }

    ~SsoAccountsPage() override { WipeEdit(edtSSOLogonPass); }

private:
    void FillTree() override { m_prop.DoReadSSOAccountsFromReg(*m_tree); }

    void ShowNode() override
    {
        const SSOAccount* account = m_node ? m_node->Tag<SSOAccount>() : nullptr;
        const bool isUser = m_node && !account;
        tbSSONewUser->setEnabled(!account && CanCreate());
        tbSSORmvUser->setEnabled(isUser && CanCreate() && m_bIsSSOEnvValid);
        tbSSONewApplication->setEnabled(account && CanCreate() && m_bIsSSOEnvValid);
        tbSSORmvApplication->setEnabled(account && m_bIsSSOAdminCard && m_bIsSSOEnvValid && !m_bIsSSOEnvWriteProtected);
        SetEnabled({m_fields, pnlSSOLogonData}, account && CanWrite());
        pnlSSOLogonData->setHidden(!CanCreate());

        const TQEXLogonSSO none;
        const auto& [status, logon] = account ? *account : none;
        ShowField(edtSSOUser, status.szUserAlias);
        ShowField(edtSSOKeyNumber, status.szKeyNumber);
        ShowField(edtSSOCreate, status.szCreated);
        ShowField(edtSSOAny, status.szFreeText);
        ShowField(edtSSOAny2, status.szExecute);
        m_state->Show(status.dwAccountState);
        ShowField(edtSSOLogonUser, logon.szUserName);
        ShowField(edtSSOLogonRunAppSrv, logon.szAppServer);
        ResetPasswordEdit(edtSSOLogonPass, sizeof logon.szPassword);
        SetRevealed(btnSSOPasswortSichtbar, edtSSOLogonPass, false);
        ShowField(edtSSOLogonPass, logon.szPassword);
    }

    void StoreNode(Item& node) override
    {
        SSOAccount* stored = node.Tag<SSOAccount>();
        if (!stored)
            return;
        SSOAccount edited = *stored;
        TLSSingleSignOnStatus& status = edited.status;
        TLSSingleSignOnAccount& logon = edited.account;
        status.dwAccountState = m_state->Chosen().value_or(status.dwAccountState);
        const std::array statusChanges{status.dwAccountState != stored->status.dwAccountState,
                                       TakeEdit(status.szUserAlias, edtSSOUser),
                                       TakeEdit(status.szKeyNumber, edtSSOKeyNumber),
                                       TakeEdit(status.szFreeText, edtSSOAny), TakeEdit(status.szExecute, edtSSOAny2)};
        const std::array logonChanges{TakeEdit(logon.szUserName, edtSSOLogonUser),
                                      TakeEdit(logon.szPassword, edtSSOLogonPass),
                                      TakeEdit(logon.szAppServer, edtSSOLogonRunAppSrv)};
        const bool newLogon = std::ranges::any_of(logonChanges, std::identity());
        if (!newLogon && std::ranges::none_of(statusChanges, std::identity()))
            return;
        if (Stored(m_prop.DoWriteSSOAccountProp(status, newLogon ? &logon : nullptr)))
            *stored = edited;
        ShowStateOnNode(stored->status.dwAccountState);
    }

    void ChooseProgram()
    {
        TLSStringList files;
        bool abort = false;
        if (!TKorvexDyn::DYN_LSAskSelectFiles(m_pLSOwner, &files, false, &abort, nullptr) || abort || files.empty())
            return;
        if (!Stored(files.front().size() < sizeof TLSSingleSignOnStatus::szExecute ||
                    FailSystem(m_pLSOwner, files.front(), ENAMETOOLONG)))
            return;
        edtSSOAny2->setText(Qs(files.front()));
        edtSSOAny2->setModified(true);
    }

    QToolButton* const tbSSONewUser = NewTreeTool("tbSSONewUser", XLS_BTN_CREATELOGONACCOUNT, "list-add-user",
                                                  [this] { return m_prop.DoAddSSOAccount(*m_tree, true); });
    QToolButton* const tbSSORmvUser = NewTreeTool("tbSSORmvUser", XLS_BTN_REMOVEACCOUNT, "list-remove-user", [this] {
        return ConfirmRemoval() && m_prop.DoRmvSSOAccount(*m_tree);
    });
    QToolButton* const tbSSONewApplication = NewTreeTool("tbSSONewApplication", XLS_BTN_CREATE_NEWAPP, "list-add",
                                                         [this] { return m_prop.DoAddSSOApplication(*m_tree); });
    QToolButton* const tbSSORmvApplication =
        NewTreeTool("tbSSORmvApplication", XLS_BTN_CREATE_RMVAPP, "list-remove",
                    [this] { return ConfirmRemoval() && m_prop.DoRmvSSOApplication(*m_tree, true); });

    QLineEdit* const edtSSOUser = NewEdit("edtSSOUser");
    QLineEdit* const edtSSOKeyNumber = NewEdit("edtSSOKeyNumber");
    QLineEdit* const edtSSOCreate = NewEdit("edtSSOCreate");
    QLineEdit* const edtSSOAny = NewEdit("edtSSOAny");
    QLineEdit* const edtSSOAny2 = NewEdit("edtSSOAny2");
    StateButtons* const m_state = new StateButtons("rbSSOUser", [this](SSOState state) { ShowStateOnNode(state); });
    QLineEdit* const edtSSOLogonUser = NewEdit("edtSSOLogonUser");
    QLineEdit* const edtSSOLogonPass = NewPasswordEdit("edtSSOLogonPass");
    QToolButton* const btnSSOPasswortSichtbar = NewRevealButton("btnSSOPasswortSichtbar", edtSSOLogonPass);
    QLineEdit* const edtSSOLogonRunAppSrv = NewEdit("edtSSOLogonRunAppSrv");
    QWidget* m_fields = nullptr;
    QWidget* pnlSSOLogonData = nullptr;
};

} // namespace

SettingsPage* NewSsoAccountsPage(SettingsFrame& frame)
{
    return new SsoAccountsPage(frame);
}

} // namespace QEXPGUI
