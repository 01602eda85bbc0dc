#pragma once

#include "platform/item_view.h"
#include "settings/page.h"
#include "suite/sso_records.h"

#include <QButtonGroup>

// What the pages of the single sign-on group share.

namespace QEXPGUI {

/// Writes the group's defaults.
void PrepareSso(SettingsFrame& frame);

/// The radio buttons "<prefix>Active", "<prefix>InActive" and "<prefix>Locked".
class StateButtons : public QWidget {
public:
    StateButtons(std::string_view prefix, std::function<void(SSOState)> onChoose);

    /// A state that is none of the three shows as locked.
    void Show(SSOState state);
    /// What the user has chosen since `Show`. Merely looking at a node must not change its state.
    std::optional<SSOState> Chosen() const { return m_chosen; }

private:
    QButtonGroup m_buttons;
    std::optional<SSOState> m_chosen;
};

/// The accounts page and the cards page: a tree of the key file, and fields for its selected node.
class SsoTreePage : public SettingsPage {
public:
    void DoSave() final;

protected:
    SsoTreePage(SettingsFrame& frame, PageId id, const char* treeName);

    virtual void FillTree() = 0;
    /// Fills the fields from `m_node`, and enables what can be done with it.
    virtual void ShowNode() = 0;
    /// Called only while the accounts may be changed.
    virtual void StoreNode(Item& node) = 0;

    /// A button whose operation takes the tree. The whole window is disabled while it runs.
    QToolButton* NewTreeTool(const char* name, std::string_view text, std::string_view icon,
                             std::function<bool()> operation);
    Handler TreeAction(std::function<bool()> operation);
    /// One key press must not cost the passwords below the selected node.
    bool ConfirmRemoval() const;
    /// The Delete key presses the first of these that is enabled.
    void OnDeleteKey(std::vector<QToolButton*> buttons);
    void ShowStateOnNode(SSOState state);

    /// Accounts can be created.
    bool CanCreate() const { return m_bIsSSOAdminCard && m_bIsSSOConfigFileValid && !m_bIsSSOEnvWriteProtected; }
    bool CanWrite() const { return m_bAdmin && m_bIsSSOAdminCard && !m_bIsSSOEnvWriteProtected; }

    TreeView* const m_tree;
    /// Says why the page can only be looked at, where it can.
    QLabel* const m_readOnlyHint = NewParagraph("lblSSOReadOnly");
    Item* m_node = nullptr; ///< What the fields show.
    bool m_bIsSSOAdminCard = false;
    bool m_bIsSSOEnvValid = false;
    bool m_bIsSSOConfigFileValid = false;
    bool m_bIsSSOEnvWriteProtected = true;

private:
    void DoRead() final;
    void DoReadSSOCardStatus();
    std::string_view WhyReadOnly() const;
    void StoreEdits();
};

SettingsPage* NewSsoAccountsPage(SettingsFrame& frame);
SettingsPage* NewSsoCardsPage(SettingsFrame& frame);

} // namespace QEXPGUI
