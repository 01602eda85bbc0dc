#include "controller/gui_prop.h"
#include "platform/item_view.h"
#include "settings/sso_pages.h"

namespace QEXPGUI {
namespace {

using Level = TQEXCardSSO::Level;

/// A node shows and changes the state of its own level.
SSOState& StateOf(TQEXCardSSO& node)
{
    return node.dwLevel == Level::Card   ? node.dwCardState
           : node.dwLevel == Level::User ? node.dwUserState
                                         : node.dwAccountState;
}

const char* StateLabel(Level level)
{
    return level == Level::Card ? XLS_TXT_CARDSTATUS : level == Level::User ? XLS_TXT_USERSTATUS : XLS_TXT_APPSTATUS;
}

/// A card goes by its number until it is given a name.
std::string NameOf(const TQEXCardSSO& node)
{
    return std::string(FieldText(*node.szKeyNumber ? node.szKeyNumber : node.szCardNumber));
}

class SsoCardsPage : public SsoTreePage {
public:
    explicit SsoCardsPage(SettingsFrame& frame) : SsoTreePage(frame, PageId::SsoCards, "tvSSOCards")
    {
        QLabel* numberLabel = NewFieldLabel(Format("%s (%s)", XLS_TXT_KEYNUMBER, "ALIAS"), edtSSOCardNumber);
        SetContent(Column({Row({tbSSOCardChgCard, tbSSOCardRmvCard, tbSSOCardAddApp, tbSSOCardRmvApp, Stretch}),
                           Row({tbSSOCardAddUser, tbSSOCardCpyUser, tbSSOCardRmvUser, Stretch})}),
                   Row({{m_tree, 2},
                        {Column({Fields({{numberLabel, edtSSOCardNumber}, {m_stateLabel, m_state}}), pnlSSOAdminCard,
                                 Stretch}),
                         3}}));
        LimitToBuffer(edtSSOCardNumber, sizeof TLSSingleSignOnStatus::szKeyNumber);
        edtSSOAdminCardNumber->setReadOnly(true);
        edtSSOAdminCardNumber->setAccessibleName(XLS_TXT_ADMINKEYNUMBER);
        OnClick(btnSSOCardDefineAdmCard, TreeAction([this] { return m_prop.DoResetSSOAdminCard(); }));
        OnDeleteKey({tbSSOCardRmvCard, tbSSOCardRmvUser, tbSSOCardRmvApp});
    }

private:
    void FillTree() override
    {
        std::string adminCard;
        m_prop.DoReadSSOCardsFromReg(*m_tree, &adminCard);
        edtSSOAdminCardNumber->setText(Qs(adminCard));
        btnSSOCardDefineAdmCard->setEnabled(m_bAdmin && !adminCard.empty());
    }

    void ShowNode() override
    {
        TQEXCardSSO* node = m_node ? m_node->Tag<TQEXCardSSO>() : nullptr;
        const auto at = [&](Level level) { return node && node->dwLevel == level; };
        const bool mayChange = CanWrite() && m_bIsSSOEnvValid;
        SetEnabled({tbSSOCardChgCard, tbSSOCardRmvCard}, mayChange && at(Level::Card));
        tbSSOCardAddUser->setEnabled(m_bAdmin && CanCreate() && (!node || at(Level::User)));
        SetEnabled({tbSSOCardCpyUser, tbSSOCardRmvUser}, mayChange && at(Level::User));
        tbSSOCardAddApp->setEnabled(mayChange && (at(Level::User) || at(Level::Application)));
        tbSSOCardRmvApp->setEnabled(mayChange && at(Level::Application));
        pnlSSOAdminCard->setHidden(!CanCreate());

        edtSSOCardNumber->setText(node ? Qs(NameOf(*node)) : QString());
        edtSSOCardNumber->setEnabled(CanWrite() && at(Level::Card));
        m_stateLabel->setText(Qs(Format("%s:", StateLabel(node ? node->dwLevel : Level::Card))));
        m_state->Show(node ? StateOf(*node) : SSOState::Active);
        m_state->setEnabled(node && CanWrite());
    }

    void StoreNode(Item& item) override
    {
        TQEXCardSSO* node = item.Tag<TQEXCardSSO>();
        if (!node)
            return;
        const bool renamed = edtSSOCardNumber->isModified() && !edtSSOCardNumber->text().isEmpty();
        const std::string name = renamed ? Utf8(edtSSOCardNumber->text()) : NameOf(*node);
        const SSOState state = m_state->Chosen().value_or(StateOf(*node));
        if (name == NameOf(*node) && state == StateOf(*node))
            return;
        if (TQEXCardSSO edited = *node; Stored(m_prop.DoWriteSSOCardProp(edited, state, name))) {
            StateOf(*node) = state;
            CopyText(node->szKeyNumber, name);
        }
        ShowStateOnNode(StateOf(*node));
    }

    QToolButton* const tbSSOCardChgCard = NewTreeTool("tbSSOCardChgCard", XLS_BTN_CHANGECARD, "auth-sim",
                                                      [this] { return m_prop.DoChgSSOCard(*m_tree, true); });
    QToolButton* const tbSSOCardRmvCard = NewTreeTool("tbSSOCardRmvCard", XLS_BTN_REMOVECARD, "edit-delete", [this] {
        return ConfirmRemoval() && m_prop.DoRmvSSOCard(*m_tree, true);
    });
    QToolButton* const tbSSOCardAddUser = NewTreeTool("tbSSOCardAddUser", XLS_BTN_CREATELOGONACCOUNT, "list-add-user",
                                                      [this] { return m_prop.DoAddSSOAccount(*m_tree, true); });
    QToolButton* const tbSSOCardCpyUser = NewTreeTool("tbSSOCardCpyUser", XLS_BTN_COPYLOGONACCOUNT, "edit-copy",
                                                      [this] { return m_prop.DoAddSSOAccount(*m_tree, false); });
    QToolButton* const tbSSOCardRmvUser =
        NewTreeTool("tbSSOCardRmvUser", XLS_BTN_REMOVEACCOUNT, "list-remove-user",
                    [this] { return ConfirmRemoval() && m_prop.DoRmvSSOAccount(*m_tree); });
    QToolButton* const tbSSOCardAddApp = NewTreeTool("tbSSOCardAddApp", XLS_BTN_CREATE_NEWAPP, "list-add",
                                                     [this] { return m_prop.DoAddSSOApplication(*m_tree); });
    QToolButton* const tbSSOCardRmvApp = NewTreeTool("tbSSOCardRmvApp", XLS_BTN_CREATE_RMVAPP, "list-remove", [this] {
        return ConfirmRemoval() && m_prop.DoRmvSSOApplication(*m_tree, true);
    });

    QLineEdit* const edtSSOCardNumber = NewEdit("edtSSOCardNumber");
    QLabel* const m_stateLabel = NewLabel("lblSSOCardStatus");
    StateButtons* const m_state = new StateButtons("rbSSOCard", [this](SSOState state) { ShowStateOnNode(state); });
    QLineEdit* const edtSSOAdminCardNumber = NewEdit("edtSSOAdminCardNumber");
    QPushButton* const btnSSOCardDefineAdmCard =
        NewButton("btnSSOCardDefineAdmCard", XLS_BTN_DEFINE_NEWADMIN_CARD, "auth-sim");
    QWidget* const pnlSSOAdminCard = NewGroup("pnlSSOAdminCard", XLS_TXT_ADMINKEYNUMBER,
                                              Column({edtSSOAdminCardNumber, Row({btnSSOCardDefineAdmCard, Stretch})}));
};

} // namespace

SettingsPage* NewSsoCardsPage(SettingsFrame& frame)
{
    return new SsoCardsPage(frame);
}

} // namespace QEXPGUI
