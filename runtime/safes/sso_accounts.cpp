#include "account_store.h"
#include "suite/cards.h"
#include "suite/clock.h"
#include "suite/messages.h"
#include "suite/settings/algorithms.h"
#include "suite/sso.h"
#include "suite/texts/sso.h"

namespace suite {
namespace {

using runtime::Accounts;
using runtime::AccountStore;
using runtime::PackedRecord;
using Statuses = std::vector<TLSSingleSignOnStatus>;

/// The card number of the accounts that were made while no card was inserted.
constexpr char kNoCard[] = "NOCARD";

std::atomic<bool> g_userAbort = false;
std::atomic<bool> g_useXMLCache = true;

AccountStore::Access Store(const fs::path& keyFile)
{
    return {AccountStore::Kind::SingleSignOn, keyFile};
}

/// A file that has no key yet has no accounts either, so only a change is worth asking for one.
bool Open(TLSOwner* owner, const AccountStore::Access& store, bool forChange)
{
    if (!g_useXMLCache)
        store->Invalidate();
    if (!store->Read(owner))
        return false;
    if (store->Key() || (!forChange && !store->HasLock()))
        return true;
    if (g_userAbort && !forChange)
        return FailCancelled(owner);
    const bool unlocked = store->Unlock(owner, {.name = XLS_TXT_SSO_KEYFILE, .algorithm = kEncAlgSSO});
    g_userAbort = !unlocked && WasCancelled(owner);
    return unlocked;
}

template <class Look>
auto LookInto(TLSOwner* owner, const fs::path& keyFile, Look look) -> std::invoke_result_t<Look, const Accounts&>
{
    const auto store = Store(keyFile);
    if (const Accounts* accounts = Open(owner, store, false) ? store->Read(owner) : nullptr)
        return look(*accounts);
    return {};
}

bool Change(TLSOwner* owner, const fs::path& keyFile, AccountStore::Change change)
{
    const auto store = Store(keyFile);
    return Open(owner, store, true) && store->Apply(owner, std::move(change));
}

bool ChangeEntry(TLSOwner* owner, const fs::path& keyFile, const TLSSingleSignOnStatus& status,
                 std::function<void(TQEXLogonSAFE&)> change)
{
    return Change(owner, keyFile, [=](TLSOwner* caller, Accounts& accounts) {
        auto entry = accounts.Entry(caller, status);
        if (entry)
            change(*entry);
        return entry && accounts.Put(caller, *entry, Existing::Replace);
    });
}

std::optional<Statuses> AllStatuses(TLSOwner* owner, const Accounts& accounts)
{
    Statuses all;
    for (const std::string& user : accounts.users) {
        const auto own = accounts.StatusesOf(owner, user);
        if (!own)
            return std::nullopt;
        all.insert(all.end(), own->begin(), own->end());
    }
    return all;
}

/// All of them are read before the caller changes any.
std::optional<std::vector<SafeEntry>> EntriesWhere(TLSOwner* owner, const Accounts& accounts,
                                                   const std::function<bool(const TLSSingleSignOnStatus&)>& wanted)
{
    const auto all = AllStatuses(owner, accounts);
    if (!all)
        return std::nullopt;
    std::vector<SafeEntry> entries;
    for (const TLSSingleSignOnStatus& status : *all | std::views::filter(wanted)) {
        const auto entry = accounts.Entry(owner, status);
        if (!entry)
            return std::nullopt;
        entries.push_back(*entry);
    }
    return entries;
}

std::optional<std::vector<SafeEntry>> EntriesOfCard(TLSOwner* owner, const Accounts& accounts, std::string_view card)
{
    return EntriesWhere(owner, accounts, [&](const auto& status) { return FieldText(status.szCardNumber) == card; });
}

/// Empty when none is inserted.
std::string InsertedCard(TLSOwner* owner)
{
    TLSSCard reader(owner);
    if (!reader.IsSCardPresent(TKorvexReg::GetDefaultCardReader(owner)))
        return {};
    return reader.GetCurrentATRString().substr(0, sizeof TLSSingleSignOnStatus::szCardNumber - 1);
}

bool FailNoCard(TLSOwner* owner)
{
    return Fail(owner, XLS_ERR_INSERT_CARD_FIRST);
}

void SetCard(TLSSingleSignOnStatus& status, std::string_view card)
{
    CopyText(status.szCardNumber, card.empty() ? kNoCard : card);
    CopyText(status.szKeyNumber, card.empty() ? kNoCard : card);
}

} // namespace

bool TKeyMgmt::IsSSOAdminCard(TLSOwner* owner)
{
    return LookInto(owner, TKorvexReg::GetSSOKeyFile(owner), [&](const Accounts& accounts) {
        return accounts.adminCard.empty() || accounts.adminCard == InsertedCard(owner);
    });
}

bool TKeyMgmt::IsSSOGlobalUserAbort()
{
    return g_userAbort;
}

void TKeyMgmt::ResetSSOGlobalUserAbort()
{
    g_userAbort = false;
}

void TKeyMgmt::ResetSSOKeyCache()
{
    AccountStore::ForgetAll(AccountStore::Kind::SingleSignOn);
}

void TKeyMgmt::SetSSOXMLCache(bool enabled)
{
    g_useXMLCache = enabled;
}

bool TKeyMgmt::SetSSOXMLCacheWriteStatus(TLSOwner* owner, bool hold, const fs::path& keyFile)
{
    return Store(keyFile)->SetHold(owner, hold);
}

void TKeyMgmt::DiscardSSOXMLCache(const fs::path& keyFile)
{
    Store(keyFile)->DiscardChanges();
}

std::optional<std::vector<std::string>> TKeyMgmt::GetAllUserFromSingleSignOnKeyFile(TLSOwner* owner,
                                                                                    const fs::path& keyFile)
{
    const auto store = Store(keyFile);
    const Accounts* accounts = store->Read(owner);
    return accounts ? std::optional(accounts->users) : std::nullopt;
}

bool TKeyMgmt::SSOAccountExists(TLSOwner* owner, const fs::path& keyFile, std::string_view user)
{
    const auto store = Store(keyFile);
    const Accounts* accounts = store->Read(owner);
    return accounts && accounts->HasUser(user);
}

std::optional<Statuses> TKeyMgmt::GetAllApplicationsFromSingleSignOnKeyFile(TLSOwner* owner, const fs::path& keyFile,
                                                                            std::string_view user)
{
    auto statuses =
        LookInto(owner, keyFile, [&](const Accounts& accounts) { return accounts.StatusesOf(owner, user); });
    if (statuses)
        std::ranges::stable_sort(*statuses, {}, [](const auto& status) { return ToLower(status.szDisplayName); });
    return statuses;
}

std::optional<Statuses> TKeyMgmt::GetAllCardNumbersFromSingleSignOnKeyFile(TLSOwner* owner, const fs::path& keyFile)
{
    auto statuses = LookInto(owner, keyFile, [&](const Accounts& accounts) { return AllStatuses(owner, accounts); });
    if (statuses)
        std::ranges::stable_sort(*statuses, {}, [](const auto& status) {
            return std::tuple(FieldText(status.szCardNumber), ToLower(status.szUser), ToLower(status.szDisplayName));
        });
    return statuses;
}

std::optional<Wiped<TLSSingleSignOnAccount>> TKeyMgmt::ZEZGetLogonSingleSignOn(TLSOwner* owner, const fs::path& keyFile,
                                                                               const TLSSingleSignOnStatus& status)
{
    const auto entry =
        LookInto(owner, keyFile, [&](const Accounts& accounts) { return accounts.Entry(owner, status); });
    return entry ? std::optional(Wiped(entry->account)) : std::nullopt;
}

bool TKeyMgmt::ZEZSetLogonSingleSignOn(TLSOwner* owner, const fs::path& keyFile, const TLSSingleSignOnStatus& status,
                                       const TLSSingleSignOnAccount& account)
{
    return ChangeEntry(owner, keyFile, status, [copy = Wiped(account)](auto& entry) { entry.account = copy; });
}

bool TKeyMgmt::ZEZSetStatusSingleSignOn(TLSOwner* owner, const fs::path& keyFile, const TLSSingleSignOnStatus& status)
{
    return ChangeEntry(owner, keyFile, status, [status](auto& entry) { entry.status = status; });
}

bool TKeyMgmt::ZEZAddSingleSignOnApplication(TLSOwner* owner, const fs::path& keyFile, std::string_view user,
                                             const TLSSingleSignOnINI& application,
                                             const TLSSingleSignOnAccount& account)
{
    SafeEntry entry;
    if (!runtime::CheckName(owner, user, kMaxGroupName))
        return false;
    if (!CopyWhole(entry.status.szApplicationID, FieldText(application.szApplicationID)))
        return Fail(owner, XLS_ERR_APPLICATION_ID_TOO_LONG);
    CopyText(entry.status.szUser, user);
    CopyText(entry.status.szUserAlias, user);
    CopyText(entry.status.szDisplayName, FieldText(application.szDisplayName));
    CopyText(entry.status.szCreated, TLSTools::DatTimStrNow());
    SetCard(entry.status, InsertedCard(owner));
    entry.account = account;

    return Change(owner, keyFile, [entry](TLSOwner* caller, Accounts& accounts) {
        SafeEntry added = entry;
        // The card that is inserted now is the administrator's. A user who has a card keeps it, and its states.
        if (const auto own = accounts.StatusesOf(caller, added.status.szUser); own && !own->empty()) {
            CopyText(added.status.szCardNumber, own->front().szCardNumber);
            CopyText(added.status.szKeyNumber, own->front().szKeyNumber);
            added.status.dwCardState = own->front().dwCardState;
            added.status.dwUserState = own->front().dwUserState;
        }
        return accounts.Put(caller, added, Existing::Keep);
    });
}

bool TKeyMgmt::ZEZAddSingleSignOnAccount(TLSOwner* owner, const fs::path& keyFile, std::string_view user,
                                         std::string_view model)
{
    return Change(owner, keyFile,
                  [name = std::string(user), from = std::string(model), card = InsertedCard(owner),
                   now = TLSTools::DatTimStrNow()](TLSOwner* caller, Accounts& accounts) {
                      auto copies = EntriesWhere(caller, accounts,
                                                 [&](const auto& each) { return EqualsNoCase(each.szUser, from); });
                      if (!copies || !accounts.AddUser(caller, name))
                          return false;
                      for (SafeEntry& copy : *copies) {
                          CopyText(copy.status.szUser, name);
                          CopyText(copy.status.szUserAlias, name);
                          CopyText(copy.status.szCreated, now);
                          SetCard(copy.status, card);
                          accounts.Put(caller, copy, Existing::Replace);
                      }
                      return true;
                  });
}

bool TKeyMgmt::ZEZRmvSingleSignOnApplication(TLSOwner* owner, const fs::path& keyFile,
                                             const TLSSingleSignOnStatus& status)
{
    return Change(owner, keyFile,
                  [status](TLSOwner* caller, Accounts& accounts) { return accounts.Remove(caller, status); });
}

bool TKeyMgmt::ZEZRmvSingleSignOnAccount(TLSOwner* owner, const fs::path& keyFile, std::string_view user)
{
    return Change(owner, keyFile, [name = std::string(user)](TLSOwner* caller, Accounts& accounts) {
        return accounts.RemoveUser(caller, name);
    });
}

std::string TKeyMgmt::GetSSOAdminCardID(TLSOwner* owner, const fs::path& keyFile)
{
    return LookInto(owner, keyFile, [](const Accounts& accounts) { return accounts.adminCard; });
}

bool TKeyMgmt::SetSSOAdminCardID(TLSOwner* owner, const fs::path& keyFile)
{
    const std::string card = InsertedCard(owner);
    return card.empty() ? FailNoCard(owner) : Change(owner, keyFile, [card](TLSOwner*, Accounts& accounts) {
        accounts.adminCard = card;
        return true;
    });
}

bool TKeyMgmt::ZEZResetSingleSignOnSessionKey(TLSOwner* owner, const fs::path& keyFile, std::string_view cardNumber)
{
    const std::string card = InsertedCard(owner);
    if (card.empty() || card == cardNumber)
        return Fail(owner, XLS_ERR_INSERT_NEW_CARD_FIRST);
    return Change(owner, keyFile, [card, former = std::string(cardNumber)](TLSOwner* caller, Accounts& accounts) {
        auto entries = EntriesOfCard(caller, accounts, former);
        if (!entries)
            return false;
        for (SafeEntry& entry : *entries) {
            SetCard(entry.status, card);
            accounts.Put(caller, entry, Existing::Replace);
        }
        return true;
    });
}

bool TKeyMgmt::ZEZRmvSingleSignOnCard(TLSOwner* owner, const fs::path& keyFile, std::string_view cardNumber)
{
    return Change(owner, keyFile, [card = std::string(cardNumber)](TLSOwner* caller, Accounts& accounts) {
        const auto entries = EntriesOfCard(caller, accounts, card);
        if (!entries)
            return false;
        for (const SafeEntry& entry : *entries) {
            accounts.Remove(caller, entry.status);
            if (accounts.EntriesOf(entry.status.szUser).empty())
                accounts.RemoveUser(caller, entry.status.szUser);
        }
        return true;
    });
}

} // namespace suite
