#include "logon/logon_data_dialog.h"

#include "suite/language.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/programs.h"
#include "suite/tags.h"
#include "suite/texts/logon.h"
#include "suite/users.h"

namespace QEXPGUI {
namespace {

constexpr DWORD kTokenAliasSize = sizeof TLSPostLogon::szTokenAlias;

} // namespace

GUIDlgLogon::GUIDlgLogon(TLSOwner* pLSOwner, const Request& request)
    : Form(pLSOwner, {.className = "GUIDlgLogon", .icon = "user-identity", .logonScreen = true}), m_request(request)
{
    m_request.tokenAlias.dwSize = std::min(request.tokenAlias.dwSize, kTokenAliasSize);
    LSInitializeComponent();

    const std::string_view caption = TextOf(request.pCaption);
    SetTitle(XLS_TXT_LOGON_DATA);
    setWindowTitle(Qs(caption.empty() ? XLS_TXT_BZN_LOGON : caption));
    pnlInfoHeader->SetInfo(request.pAltInfo ? request.pAltInfo : XLS_ASK_INSERT_LOGON_DATA);
    if (caption.find(kSingleSignOnTag) != caption.npos)
        WishColour(pnlInfoHeader, palette().color(QPalette::Midlight));

    edtUsername->setEnabled(!request.bLockFields);
    edtDomain->setEnabled(request.domain.pText);
    edtDomain->setReadOnly(!request.domain.pText);

    const bool mayCreate = m_UserConfig.bMayCreateUsers || m_UserConfig.bAutomationMode;
    if (mayCreate && request.pbAddNewUser && TKorvexReg::GetRegAccess(Hive::Machine))
        OfferAccountCreation();
    else
        pnlCreateRemoteUser->hide();

    // Now rather than when shown, so that nothing typed early goes to the wrong box.
    FocusFirst({edtUsername, edtPassword, edtDomain}, [this] { btnOk->setFocus(); });
}

void GUIDlgLogon::LSInitializeComponent()
{
    QLabel* stUsername = NewLabel("stUsername", XLS_TXT_USERNAME_DP, edtUsername);
    QLabel* stPassword = NewLabel("stPassword", XLS_TXT_PASSWORD_DP, edtPassword);
    QLabel* stDomain = NewLabel("stDomain", XLS_TXT_DOMAIN_WG_DP_UNC, edtDomain);
    QLabel* stTokenAlias = NewLabel("stTokenAlias", Format("%s (optional):", XLS_TXT_TOKENALIAS), edtTokenAlias);
    QToolButton* btnPasswortSichtbar = NewRevealButton("btnPasswortSichtbar", edtPassword);
    QToolButton* btnExtKeybd = NewKeyboardButton("btnExtKeybd", m_pLSOwner);
    QLabel* lblCreateRemoteUser =
        NewParagraph("lblCreateRemoteUser", Format(XLS_TXT_CREATEREMOTEUSER_NOTE, XLS_PROGRAM_INFO_URL()));
    QPushButton* btnCancel = NewButton("btnCancel", XLS_BTN_CANCEL, "dialog-cancel");
    QFrame* pnlTokenAlias = NewPanel("pnlTokenAlias", Row({edtTokenAlias}), Margins::None);
    pnlCreateRemoteUser =
        NewPanel("pnlCreateRemoteUser",
                 Column({Row({chkCreateRemoteUser, {cmbCreateRemoteUserGroup, 1}}), lblCreateRemoteUser}));
    pnlCreateRemoteUser->setFrameShape(QFrame::StyledPanel);
    cmbCreateRemoteUserGroup->setAccessibleName(Qs(WithoutMnemonic(XLS_CHK_CREATEREMOTEUSER)));

    SetContent(Column({Fields({{stUsername, edtUsername},
                               {stPassword, Row({edtPassword, btnPasswortSichtbar, btnExtKeybd})},
                               {stDomain, edtDomain},
                               {stTokenAlias, pnlTokenAlias}}),
                       pnlCreateRemoteUser}),
               Row({NewLabel("lblProgramName", XLS_PROGRAM_NAME), Stretch, btnOk, btnCancel}));
    SetStartSize(68);
    WishColour(pnlText, palette().color(QPalette::Base));
    btnPasswortSichtbar->setEnabled(m_UserConfig.bMayShowPassword);

    Bind(edtUsername, {stUsername}, m_request.user, sizeof TLSGinaAccount::szUserName);
    Bind(edtPassword, {stPassword, btnPasswortSichtbar, btnExtKeybd}, m_request.password,
         sizeof TLSGinaAccount::szPassword);
    Bind(edtDomain, {stDomain}, m_request.domain, sizeof TLSGinaAccount::szDomain);
    Bind(edtTokenAlias, {stTokenAlias, pnlTokenAlias}, m_request.tokenAlias, kTokenAliasSize);

    const Handler accept = [this] { Accept(); };
    OnKey(edtUsername, Qt::Key_Return, [=, this] { FocusFirst({edtPassword, edtDomain}, accept); });
    OnKey(edtPassword, Qt::Key_Return, [=, this] { FocusFirst({edtDomain}, accept); });
    OnKey(edtDomain, Qt::Key_Return, accept);
    OnKey(edtTokenAlias, Qt::Key_Return, accept);
    OnClick(btnOk, accept);
    btnOk->setDefault(true); // Enter in the boxes walks on to OK; elsewhere it presses OK at once.
    OnClick(btnCancel, [this] { Close(); });
    if (!XLS_PROGRAM_INFO_URL().empty())
        OnClick(lblCreateRemoteUser, [this] { TKorvexReg::ZEZOpenHomepage(m_pLSOwner, XLS_PROGRAM_INFO_URL()); });
}

void GUIDlgLogon::Bind(QLineEdit* edit, std::initializer_list<QWidget*> companions, Field& field, DWORD usualSize)
{
    if (field.dwSize == 0)
        field.dwSize = usualSize;
    LimitToBuffer(edit, field.dwSize);
    if (field.pText)
        edit->setText(Qs({field.pText, strnlen(field.pText, field.dwSize - 1)}));
    edit->setVisible(field.bVisible);
    for (QWidget* companion : companions)
        companion->setVisible(field.bVisible);
}

void GUIDlgLogon::OfferAccountCreation()
{
    for (const std::string& group : TLSSystem::DoGetUserGroups(m_pLSOwner))
        cmbCreateRemoteUserGroup->addItem(Qs(group));
    if (cmbCreateRemoteUserGroup->count() == 0)
        cmbCreateRemoteUserGroup->addItem(kDefaultUserGroup);

    chkCreateRemoteUser->setChecked(TKorvexReg::DoGetCreateRemoteUser(m_pLSOwner));
    cmbCreateRemoteUserGroup->setEnabled(chkCreateRemoteUser->isChecked());
    OnClick(chkCreateRemoteUser, [this] {
        cmbCreateRemoteUserGroup->setEnabled(chkCreateRemoteUser->isChecked());
        TKorvexReg::DoSetCreateRemoteUser(m_pLSOwner, chkCreateRemoteUser->isChecked());
    });
}

void GUIDlgLogon::FocusFirst(std::initializer_list<QLineEdit*> boxes, const Handler& otherwise)
{
    for (QLineEdit* box : boxes)
        if (box->isEnabled() && !box->isHidden())
            return box->setFocus();
    otherwise();
}

void GUIDlgLogon::Accept()
{
    if (chkCreateRemoteUser->isChecked() && !CreateAccount())
        return;
    m_LSEvent = tag_TLSEvent::Ok;
    Close();
}

bool GUIDlgLogon::CreateAccount()
{
    const std::string user = Utf8(edtUsername->text());
    const std::string group = Utf8(cmbCreateRemoteUserGroup->currentText());
    const bool created = Operation("btnOk_Click", [&] {
        Wiped<TLSGinaAccount> account;
        if (!CopyWhole(account.szUserName, user) ||
            !CopyWhole(account.szPassword, SecretOf(edtPassword->text()).View()) ||
            !CopyWhole(account.szDomain, Utf8(edtDomain->text())))
            return Fail(m_pLSOwner, XLS_ERR_LOGON_DATA_TOO_LONG);
        return TKeyMgmt::LogonAccountCreate(m_pLSOwner, account, group);
    });
    if (created)
        m_createdInGroup = group;

    const std::string name = user.empty() ? "<NULL>" : user;
    const std::string notice = created ? Format(XLS_TXT_CREATEUSER_OK, name)
                                       : Format(XLS_TXT_CREATEUSER_FAILED, name) + "\n\n" + ErrorText(m_pLSOwner);
    // Only the success can be switched off: a failure that nobody mentions would leave OK looking dead.
    TLSError::StdHinweisMsg(m_pLSOwner, notice, created ? Remember{"SETTINGS", "MSG_ADDACCOUNTOK"} : Remember{});
    ClearLSError(m_pLSOwner);
    return created;
}

void GUIDlgLogon::OnShown()
{
    if (TLSTools::IsSystemUser()) {
        SetTopMost(true);
        tmrTopMost.Start();
    }
}

void GUIDlgLogon::OnClosed()
{
    tmrTopMost.Stop();
    m_bRetVal = m_LSEvent == tag_TLSEvent::Ok;
    SetIfGiven(m_request.pbAbort, !m_bRetVal);
    SetIfGiven(m_request.pbAddNewUser, m_createdInGroup.has_value());
    if (m_createdInGroup)
        CopyText(m_request.group, *m_createdInGroup);

    for (const auto& [edit, field] : {std::pair(edtUsername, m_request.user),
                                      {edtPassword, m_request.password},
                                      {edtDomain, m_request.domain},
                                      {edtTokenAlias, m_request.tokenAlias}}) {
        if (m_bRetVal && field.pText)
            CopyText({field.pText, field.dwSize}, SecretOf(edit->text()).View());
        WipeEdit(edit);
    }
}

} // namespace QEXPGUI
