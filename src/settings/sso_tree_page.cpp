#include "look/sso_editor.h"
#include "settings/sso_pages.h"
#include "suite/messages.h"
#include "suite/sso.h"

namespace QEXPGUI {

StateButtons::StateButtons(std::string_view prefix, std::function<void(SSOState)> onChoose)
{
    static constexpr struct {
        SSOState state;
        const char* name;
        const char* text;
    } kStates[] = {{SSOState::Active, "Active", XLS_TXT_ACTIVE},
                   {SSOState::Inactive, "InActive", XLS_TXT_INACTIVE},
                   {SSOState::Locked, "Locked", XLS_TXT_BLOCKED}};

    setObjectName(Qs(prefix));
    QBoxLayout* row = Row({});
    for (const auto& choice : kStates) {
        QRadioButton* button = NewRadioButton(Format("%s%s", prefix, choice.name).c_str(), choice.text);
        m_buttons.addButton(button, static_cast<int>(choice.state));
        row->addWidget(button);
        OnClick(button, [this, onChoose, state = choice.state] {
            m_chosen = state;
            onChoose(state);
        });
    }
    row->addStretch();
    setLayout(row);
}

void StateButtons::Show(SSOState state)
{
    QAbstractButton* button = m_buttons.button(static_cast<int>(state));
    (button ? button : m_buttons.button(static_cast<int>(SSOState::Locked)))->setChecked(true);
    m_chosen.reset();
}

SsoTreePage::SsoTreePage(SettingsFrame& frame, PageId id, const char* treeName)
    : SettingsPage(frame, id), m_tree(new TreeView(treeName, InfoOf(id).caption))
{
    AddNotice(m_readOnlyHint);
    m_tree->onSelect = [this] {
        m_frame.WhileBusy([this] { StoreEdits(); });
        m_node = m_tree->SelectedItem();
        ShowNode();
    };
}

void SsoTreePage::DoRead()
{
    PrepareSso(m_frame);
    m_node = nullptr;
    ShowNode();
    m_frame.WhileDisabled([this] {
        DoReadSSOCardStatus();
        FillTree();
    });
    m_readOnlyHint->setText(Qs(WhyReadOnly()));
    m_readOnlyHint->setHidden(m_readOnlyHint->text().isEmpty());
    m_node = m_tree->SelectedItem();
    ShowNode();
}

void SsoTreePage::DoReadSSOCardStatus()
{
    m_bIsSSOAdminCard = TKeyMgmt::IsSSOAdminCard(m_pLSOwner);
    m_bIsSSOEnvWriteProtected = TKeyMgmt::IsSSOEnvWriteProtected(m_pLSOwner);
    m_bIsSSOEnvValid = TKeyMgmt::IsSSOEnvValid(m_pLSOwner);
    m_bIsSSOConfigFileValid = TKeyMgmt::IsSSOConfigFileValid(m_pLSOwner);
}

std::string_view SsoTreePage::WhyReadOnly() const
{
    if (!m_bIsSSOAdminCard)
        return XLS_INFO_SSO_NEEDS_ADMIN_CARD;
    if (m_bIsSSOEnvWriteProtected)
        return XLS_INFO_SSO_WRITE_PROTECTED;
    if (!m_bAdmin)
        return XLS_INFO_SSO_NEEDS_ADMIN;
    return m_bIsSSOConfigFileValid ? "" : XLS_INFO_SSO_NEEDS_APPLICATION;
}

void SsoTreePage::DoSave()
{
    StoreEdits();
    ShowNode();
    TKeyMgmt::ResetSSOGlobalUserAbort();
}

void SsoTreePage::StoreEdits()
{
    if (m_node && CanWrite())
        StoreNode(*m_node);
}

Handler SsoTreePage::TreeAction(std::function<bool()> operation)
{
    return AdminAction(Changing([this, operation = std::move(operation)] {
        bool done = false;
        m_frame.WhileDisabled([&] { done = operation(); });
        return done;
    }));
}

QToolButton* SsoTreePage::NewTreeTool(const char* name, std::string_view text, std::string_view icon,
                                      std::function<bool()> operation)
{
    return NewTool(name, text, icon, TreeAction(std::move(operation)));
}

bool SsoTreePage::ConfirmRemoval() const
{
    return m_node &&
           TLSError::StdAskMsg(m_pLSOwner, {XLS_TXT_BZN_WARNING, Format(XLS_ASK_REMOVE_SSO_NODE, m_node->Text())});
}

void SsoTreePage::OnDeleteKey(std::vector<QToolButton*> buttons)
{
    OnKey(m_tree, Qt::Key_Delete, [buttons = std::move(buttons)] {
        if (const auto first = std::ranges::find_if(buttons, &QWidget::isEnabled); first != buttons.end())
            (*first)->click();
    });
}

void SsoTreePage::ShowStateOnNode(SSOState state)
{
    if (m_node)
        m_node->SetIcon(IconOf(state));
}

} // namespace QEXPGUI
