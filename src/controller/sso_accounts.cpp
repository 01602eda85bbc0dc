#include "controller/operation.h"
#include "controller/optional_gauge.h"
#include "controller/sso_questions.h"
#include "look/sso_editor.h"
#include "suite/scope.h"
#include "suite/settings/safe.h"
#include "suite/sso.h"
#include "suite/texts/sso.h"

namespace QEXPGUI {
namespace {

using Level = TQEXCardSSO::Level;

constexpr int kModeWithoutXMLCache = 0x80;

/// Empties a tree, and when it has been filled again selects what was selected before.
class Refill {
public:
    explicit Refill(TreeView& tree) : m_tree(tree), m_path(PathOf(tree.SelectedItem()))
    {
        Item* top = tree.SelectedItem();
        while (top && top->Parent())
            top = top->Parent();
        m_topIndex = tree.indexOfTopLevelItem(top);
        tree.Clear();
    }

    void Finish() const
    {
        m_tree.expandAll();
        Item* node = m_tree.Find([&](const Item& each) { return PathOf(&each) == m_path; });
        m_tree.Select(node ? node : m_tree.At(m_topIndex) ? m_tree.At(m_topIndex) : m_tree.At(0));
    }

private:
    static std::string PathOf(const Item* node) { return node ? PathOf(node->Parent()) + '\n' + node->Text() : ""; }

    TreeView& m_tree;
    std::string m_path;
    int m_topIndex;
};

std::optional<TLSSingleSignOnStatus> SelectedStatus(const TreeView& tree)
{
    if (const auto* account = tree.Selected<SSOAccount>())
        return account->status;
    const auto* card = tree.Selected<TQEXCardSSO>();
    return card ? std::optional(card->status) : std::nullopt;
}

/// Empty when nothing is selected.
std::string SelectedUser(const TreeView& tree)
{
    if (const auto status = SelectedStatus(tree))
        return std::string(FieldText(status->szUser));
    const auto* user = tree.Selected<GroupName>();
    return user ? user->name : "";
}

/// Empty unless a card node is selected.
std::string SelectedCard(const TreeView& tree)
{
    const auto* card = tree.Selected<TQEXCardSSO>();
    return card && card->dwLevel == Level::Card ? std::string(FieldText(card->szCardNumber)) : "";
}

bool AddUserNode(TLSOwner* owner, TreeView& tree, const fs::path& keyFile, const std::string& user)
{
    auto statuses = TKeyMgmt::GetAllApplicationsFromSingleSignOnKeyFile(owner, keyFile, user);
    if (!statuses && !TKeyMgmt::IsSSOGlobalUserAbort()) {
        TKeyMgmt::ResetSSOKeyCache(); // The key that is kept may be that of a file which has been replaced since.
        statuses = TKeyMgmt::GetAllApplicationsFromSingleSignOnKeyFile(owner, keyFile, user);
    }
    if (!statuses)
        return false;
    Item& node = tree.Add({user}, "user-identity").SetTag(GroupName{user});
    for (const TLSSingleSignOnStatus& status : *statuses) {
        const auto credentials = TKeyMgmt::ZEZGetLogonSingleSignOn(owner, keyFile, status);
        if (!credentials)
            return false;
        SSOAccount account;
        account.status = status;
        account.account = *credentials;
        node.Add({FieldText(status.szDisplayName)}, IconOf(status.dwAccountState)).SetTag(account);
    }
    return true;
}

TQEXCardSSO CardRecord(const TLSSingleSignOnStatus& status, Level level)
{
    TQEXCardSSO card{.dwCardState = status.dwCardState,
                     .dwUserState = status.dwUserState,
                     .dwAccountState = status.dwAccountState,
                     .dwLevel = level,
                     .status = status};
    CopyText(card.szCardNumber, FieldText(status.szCardNumber));
    CopyText(card.szKeyNumber, FieldText(status.szKeyNumber));
    return card;
}

void AddCardNodes(TreeView& tree, const std::vector<TLSSingleSignOnStatus>& statuses)
{
    Item* card = nullptr;
    Item* user = nullptr;
    for (const TLSSingleSignOnStatus* previous = nullptr; const TLSSingleSignOnStatus& status : statuses) {
        const bool newCard = !previous || FieldText(previous->szCardNumber) != FieldText(status.szCardNumber);
        if (newCard)
            card = &tree.Add({status.szCardNumber}, IconOf(status.dwCardState)).SetTag(CardRecord(status, Level::Card));
        if (newCard || !EqualsNoCase(previous->szUser, status.szUser))
            user = &card->Add({status.szUser}, IconOf(status.dwUserState)).SetTag(CardRecord(status, Level::User));
        user->Add({status.szDisplayName}, IconOf(status.dwAccountState)).SetTag(CardRecord(status, Level::Application));
        previous = &status;
    }
}

/// Gives `status` the state of the card's level, if it belongs to that card, user or application.
bool SetState(TLSSingleSignOnStatus& status, const TQEXCardSSO& card, SSOState state, std::string_view keyNumber)
{
    const bool sameUser = EqualsNoCase(status.szUser, card.status.szUser);
    if (card.dwLevel == Level::Card && FieldText(status.szCardNumber) == FieldText(card.status.szCardNumber)) {
        status.dwCardState = state;
        CopyText(status.szKeyNumber, keyNumber);
    } else if (card.dwLevel == Level::User && sameUser) {
        status.dwUserState = state;
    } else if (card.dwLevel == Level::Application && sameUser &&
               FieldText(status.szApplicationID) == FieldText(card.status.szApplicationID)) {
        status.dwAccountState = state;
    } else {
        return false;
    }
    return true;
}

} // namespace

bool TGUIProp::DoReadSSOAccountsFromReg(TreeView& tvAccounts, bool bShowGauge)
{
    if (m_bSSOReadBusy || TKeyMgmt::IsSSOGlobalUserAbort() || m_UserConfig.bLogonRestricted)
        return false;
    return Operation("DoReadSSOAccountsFromReg", "SingleSignOn Accounts failed!", [&] {
        const ScopedValue busy(m_bSSOReadBusy, true);
        const auto gauge = OpenGauge(m_pLSOwner, kGaugeReadSafe, XLS_INFO_INIT, bShowGauge);
        TKeyMgmt::SetSSOXMLCache(!(Read(kSSOMode) & kModeWithoutXMLCache));
        const Refill refill(tvAccounts);
        const fs::path keyFile = TKorvexReg::GetSSOKeyFile(m_pLSOwner);
        const auto users = TKeyMgmt::GetAllUserFromSingleSignOnKeyFile(m_pLSOwner, keyFile);
        const bool read = users && std::ranges::all_of(*users, [&](const std::string& user) {
                              return AddUserNode(m_pLSOwner, tvAccounts, keyFile, user);
                          });
        if (!read)
            tvAccounts.Clear();
        tvAccounts.setEnabled(!TKeyMgmt::IsSSOGlobalUserAbort());
        refill.Finish();
        return read;
    });
}

bool TGUIProp::DoAddSSOAccount(TreeView& tree, bool bNew, bool bShowGauge)
{
    const std::string model = bNew || tree.Selected<SSOAccount>() ? "" : SelectedUser(tree);
    return Operation("DoAddSSOAccount", "SSO: Create new account failed!", [&] {
        return LockSSOSettings() && ChangeSSOKeyFile([&](const fs::path& keyFile) {
                   SSOQuestions ask(m_pLSOwner, keyFile);
                   if (model.empty() && !ask.LoadApplications())
                       return false;
                   const auto user = ask.NewUserName();
                   if (!user)
                       return false;
                   if (model.empty())
                       return ask.AddApplicationTo(*user, bShowGauge);
                   const auto gauge = OpenGauge(m_pLSOwner, kGaugeSave, XLS_INFO_INIT, bShowGauge);
                   return TKeyMgmt::ZEZAddSingleSignOnAccount(m_pLSOwner, keyFile, *user, model);
               });
    });
}

bool TGUIProp::DoAddSSOApplication(TreeView& tree, bool bShowGauge)
{
    const std::string user = SelectedUser(tree);
    return !user.empty() && Operation("DoAddSSOApplication", "SSO: Create new application failed!", [&] {
        return LockSSOSettings() && ChangeSSOKeyFile([&](const fs::path& keyFile) {
                   SSOQuestions ask(m_pLSOwner, keyFile);
                   return ask.LoadApplications() && ask.AddApplicationTo(user, bShowGauge);
               });
    });
}

bool TGUIProp::SSOOperation(std::string_view name, std::string_view errorText, bool bShowGauge,
                            const std::function<bool(const fs::path& keyFile)>& change)
{
    return Operation(name, errorText, [&] {
        const auto gauge = OpenGauge(m_pLSOwner, kGaugeSave, XLS_INFO_INIT, bShowGauge);
        return LockSSOSettings() && ChangeSSOKeyFile(change);
    });
}

bool TGUIProp::DoRmvSSOAccount(TreeView& tree, bool bShowGauge)
{
    const std::string user = SelectedUser(tree);
    return !user.empty() &&
           SSOOperation("DoRmvSSOAccount", "SSO: Remove account failed!", bShowGauge, [&](const auto& keyFile) {
               return TKeyMgmt::ZEZRmvSingleSignOnAccount(m_pLSOwner, keyFile, user);
           });
}

bool TGUIProp::DoRmvSSOApplication(TreeView& tree, bool bShowGauge)
{
    const auto status = SelectedStatus(tree);
    return status &&
           SSOOperation("DoRmvSSOApplication", "SSO: Remove application failed!", bShowGauge, [&](const auto& keyFile) {
               return TKeyMgmt::ZEZRmvSingleSignOnApplication(m_pLSOwner, keyFile, *status);
           });
}

bool TGUIProp::DoWriteSSOAccountProp(const TLSSingleSignOnStatus& status, const TLSSingleSignOnAccount* pAccount)
{
    return Operation("DoWriteSSOAccountProp", [&] {
        return ChangeSSOKeyFile([&](const fs::path& keyFile) {
            return TKeyMgmt::ZEZSetStatusSingleSignOn(m_pLSOwner, keyFile, status) &&
                   (!pAccount || TKeyMgmt::ZEZSetLogonSingleSignOn(m_pLSOwner, keyFile, status, *pAccount));
        });
    });
}

bool TGUIProp::DoReadSSOCardsFromReg(TreeView& tvCards, std::string* pSSOAdminCardNumber, bool bShowGauge)
{
    return !m_bSSOReadBusy && !TKeyMgmt::IsSSOGlobalUserAbort() && Operation("DoReadSSOCardsFromReg", [&] {
        const ScopedValue busy(m_bSSOReadBusy, true);
        const Refill refill(tvCards);
        const fs::path keyFile = TKorvexReg::GetSSOKeyFile(m_pLSOwner);
        if (!TLSFile::FileExists(keyFile) || !TLSFile::FileExists(TKorvexReg::GetSSOConfigFile(m_pLSOwner)))
            return true;
        const auto gauge = OpenGauge(m_pLSOwner, kGaugeReadSafe, XLS_INFO_INIT, bShowGauge);
        const auto statuses = TKeyMgmt::GetAllCardNumbersFromSingleSignOnKeyFile(m_pLSOwner, keyFile);
        if (!statuses)
            return false;
        const std::string adminCard = TKeyMgmt::GetSSOAdminCardID(m_pLSOwner, keyFile);
        SetIfGiven(pSSOAdminCardNumber, adminCard.empty() ? XLS_TXT_STORE_UNKNOWN : adminCard);
        AddCardNodes(tvCards, *statuses);
        refill.Finish();
        return true;
    });
}

bool TGUIProp::DoWriteSSOCardProp(TQEXCardSSO& card, SSOState dwStatus, std::string_view keyNumberGUI)
{
    return keyNumberGUI.empty() || Operation("DoWriteSSOCardProp", [&] {
               if (card.dwLevel == Level::Card)
                   card.dwCardState = dwStatus;
               return LockSSOSettings() && ChangeSSOKeyFile([&](const fs::path& keyFile) {
                          auto statuses = TKeyMgmt::GetAllCardNumbersFromSingleSignOnKeyFile(m_pLSOwner, keyFile);
                          if (!statuses)
                              return false;
                          bool written = true;
                          for (TLSSingleSignOnStatus& status : *statuses)
                              if (SetState(status, card, dwStatus, keyNumberGUI))
                                  written &= TKeyMgmt::ZEZSetStatusSingleSignOn(m_pLSOwner, keyFile, status);
                          return written;
                      });
           });
}

bool TGUIProp::DoResetSSOAdminCard()
{
    return SSOOperation("DoResetSSOAdminCard", "SSO: Could not change administration-card!", false,
                        [&](const auto& keyFile) { return TKeyMgmt::SetSSOAdminCardID(m_pLSOwner, keyFile); });
}

bool TGUIProp::DoChgSSOCard(TreeView& tvCards, bool bShowGauge)
{
    const std::string card = SelectedCard(tvCards);
    return !card.empty() &&
           SSOOperation("DoChgSSOCard", "SSO: Change card failed!", bShowGauge, [&](const auto& keyFile) {
               return TKeyMgmt::ZEZResetSingleSignOnSessionKey(m_pLSOwner, keyFile, card);
           });
}

bool TGUIProp::DoRmvSSOCard(TreeView& tvCards, bool bShowGauge)
{
    const std::string card = SelectedCard(tvCards);
    return !card.empty() && SSOOperation("DoRmvSSOCard", "SSO: Remove card or certificate failed!", bShowGauge,
                                         [&](const auto& keyFile) {
                                             return TKeyMgmt::ZEZRmvSingleSignOnCard(m_pLSOwner, keyFile, card);
                                         });
}

} // namespace QEXPGUI
