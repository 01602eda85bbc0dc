#include "suite/logon.h"
#include "controller/logon_accounts.h"
#include "controller/operation.h"
#include "suite/loader.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/modules.h"
#include "suite/scope.h"
#include "suite/settings/logon.h"
#include "suite/texts/cards.h"
#include "suite/texts/logon.h"
#include "suite/users.h"

#include <sys/utsname.h>

namespace QEXPGUI {
namespace {

std::string_view TypeTextOf(std::string_view fileID)
{
    const CardTypeInfo* type = CardTypeOfFileID(fileID);
    return type ? type->text : "< unknown >";
}

/// The name that the machine gives itself, as its release file says; the kernel's when it has none.
std::string SystemName()
{
    TLSOwner quiet; // A system without the file is no error of the panel's.
    const auto release = TLSFile::ReadFile(&quiet, "/etc/os-release", 64 << 10);
    for (const std::string_view line : Split(release ? release->View() : "", '\n'))
        if (line.starts_with("PRETTY_NAME=")) {
            std::string name(line.substr(std::string_view("PRETTY_NAME=").size()));
            std::erase(name, '"');
            if (!name.empty())
                return name;
        }
    utsname kernel{};
    return uname(&kernel) == 0 ? Format("%s %s", kernel.sysname, kernel.release) : "";
}

void AddStatus(Item& root, std::string_view text, bool good)
{
    Item& line = root.Add({ToUpper(text)}, good ? "dialog-ok-apply" : "dialog-cancel");
    line.setToolTip(0, line.text(0)); // The narrow column cuts most of these lines.
}

void AddActivity(Item& root, std::string_view what, bool active)
{
    AddStatus(root, Format("%s <%s>", what, active ? XLS_TXT_ACTIVE : XLS_TXT_INACTIVE), active);
}

void AddCardStatus(TLSOwner* owner, Item& root)
{
    TLSSCard card(owner, CardKinds::ForLogon(owner));
    const bool present = card.IsSCardPresent(Read(owner, kCurrentLogonReader)) ||
                         card.IsSCardPresent(TKorvexReg::GetDefaultCardReader(owner));
    const std::string atr = card.GetCurrentATRString();
    // Without a card there is nothing to name: the user is told so, and what to do.
    if (!present)
        return AddStatus(root, Format("Current Card Reader: <%s>", XLS_TXT_INSERTSMARTCARD), false);
    AddStatus(root, Format("Current Card Reader: %s", card.GetCurrentReaderName()), true);
    if (!atr.empty())
        AddStatus(root, Format("Current Card ATR: %s", atr), true);
}

bool AddKeyFile(TLSOwner* owner, TreeView& tree, const fs::path& keyFile)
{
    TJUXLogonAccountsItem record;
    if (!CopyWhole(record.szKeyFile, keyFile.native()))
        return FailSystem(owner, keyFile.native(), ENAMETOOLONG);
    CopyText(record.szFileID, keyFile.stem().native());
    CopyText(record.szCardType, TypeTextOf(record.szFileID));
    Item& token = AddTokenNode(owner, tree, keyFile, record.szFileID).SetTag(record);
    if (TKeyMgmt::IsLogonLockedFile(owner, keyFile))
        return true;

    const auto accounts = TKeyMgmt::LogonLoadAccountsFromKeyFile(owner, keyFile);
    const int last = TKeyMgmt::GetLogonLastLogonAccount(keyFile);
    record.dwLevel = TQEXLogonAccounts::kAccount;
    for (int number = 1; const TLSPostLogon& entry : accounts.value_or(std::vector<TLSPostLogon>())) {
        record.entry = entry;
        CopyText(record.properties.szTokenAlias, entry.szTokenAlias);
        const std::string name = Format("%s/%s", entry.szDomain, entry.szUserName);
        token
            .Add({*entry.szTokenAlias ? Format("%s {ALIAS: %s}", name, entry.szTokenAlias) : name},
                 IconOfAccount(number++ == last))
            .SetTag(record);
    }
    return accounts.has_value();
}

/// A user that was made for the token may go with its account.
void OfferToRemoveUser(TLSOwner* owner, const fs::path& keyFile, const TLSPostLogon& entry)
{
    const std::string_view domain = FieldText(entry.szDomain);
    if (domain.empty() || domain == "." || EqualsNoCase(domain, TLSTools::GetOwnNam()))
        return;
    const std::string computer = EqualsNoCase(domain, kAnyClient) ? TLSTools::GetOwnNam() : std::string(domain);
    // The key file of a stick can name anybody, so no remembered yes holds for it.
    const Remember remember = IsWithin(keyFile, TKorvexReg::ZEZGetKorvexAccountsPath(owner))
                                  ? Remember{"SETTINGS", "MSG_RMVACCOUNT"}
                                  : Remember();
    if (TLSSystem::DoesUserExist(owner, entry.szUserName, computer) &&
        TLSError::StdAskMsg(
            owner, {.text = Format(XLS_ASK_REMOVEUSER_REMOTE, entry.szUserName, computer), .remember = remember}))
        TLSError::StdErrorMsg(owner, TLSSystem::DoRmvUser(owner, entry.szUserName, computer), XLS_ERR_USER_NOT_DELETED);
}

std::optional<Certificate> ChooseCertificate(TLSOwner* owner, const Certificates& certificates)
{
    // Numbered, since subjects may be equal.
    std::vector<tag_TLSLngFil> names(certificates.size());
    for (std::size_t index = 0; index < names.size(); ++index)
        CopyText(names[index].szText, Format("%d. %s", index + 1, certificates[index].Subject()));

    tag_TLSLngFil selected;
    bool abort = false;
    if (TKorvexDyn::DYN_DoInputDlgListView(owner, names.data(), static_cast<DWORD>(names.size()), selected.szText,
                                           &abort, nullptr, names.front().szText, XLS_TXT_ADD_SYSCERT_LOGON, nullptr,
                                           nullptr, nullptr, nullptr, nullptr) &&
        !abort)
        for (std::size_t index = 0; index < names.size(); ++index)
            if (FieldText(names[index].szText) == FieldText(selected.szText))
                return certificates[index];
    return std::nullopt;
}

} // namespace

Item& AddTokenNode(TLSOwner* owner, TreeView& tree, const fs::path& keyFile, std::string_view fileID)
{
    const std::string_view text = TypeTextOf(fileID);
    if (TKeyMgmt::IsLogonLockedFile(owner, keyFile))
        return tree.Add({Format("LOCKED - %s ID: {%s}", text, fileID)}, "object-locked");
    const CardTypeInfo* type = CardTypeOfFileID(fileID);
    const std::string alias = TKeyMgmt::GetLogonTokenAlias(keyFile);
    return tree.Add({Format("%s%s ID: {%s}", text, alias.empty() ? "" : Format(" {ALIAS: %s}", alias), fileID)},
                    type ? type->icon : "dialog-question");
}

std::string_view IconOfAccount(bool usedLast)
{
    return usedLast ? "user-online" : "im-user";
}

bool TGUIProp::DoSetLogonStatus(bool bActivate)
{
    const std::string failure =
        Format("%s (Logon)", bActivate ? XLS_ERR_AKTIVIEREN_FAILED : XLS_ERR_DEAKTIVIEREN_FAILED);
    return Operation("DoSetLogonStatus", failure, [&] {
        if (!m_bHKLMWrite || m_bPortable)
            return true;
        if (!bActivate)
            return TKorvexReg::ZEZRmvGinaLogon(m_pLSOwner);
        if (!TKorvexTools::CheckAndAddCtrlSer(m_pLSOwner) ||
            !TKorvexReg::ZEZSetGinaLogon(m_pLSOwner, kLogonSpeedLevel.fallback))
            return false;
        DoExecuteAddSysCerts(false, true); // Most users have no certificate, and need none.
        ClearLSError(m_pLSOwner);
        return true;
    });
}

bool TGUIProp::DoListLogonStatus(TreeView& tvStatus)
{
    return Operation("DoListLogonStatus", [&] {
        tvStatus.Clear();
        Item& root = tvStatus.Add({XLS_TXT_APPSTATUS}, "dialog-information");
        if (const std::string system = SystemName(); !system.empty())
            AddStatus(root, Format("OS: <%s (%s)>", system, TLSSystem::Is64() ? "x64" : "x86"), true);
        AddActivity(root, "LOGON:", TKorvexReg::ZEZGetLogonStatus(m_pLSOwner));
        const bool service = TKorvexReg::IsCTRLServiceInstalled();
        if (service)
            AddStatus(root, Format("SERVICE: <%s>", XLS_TXT_INSTALLED), true);
        AddActivity(root, "SERVICE:", service);
        AddActivity(root, "SYNC-SERVICE:", false); // This system has none.
        const LoggedOnUser sync = TKeyMgmt::GetLogonUserSerCred(m_pLSOwner);
        AddActivity(root, Format("SYNCUSER: %s", sync.user),
                    TLSSystem::DoesUserExist(m_pLSOwner, sync.user, sync.domain));
        AddCardStatus(m_pLSOwner, root);
        tvStatus.expandAll();
        return true;
    });
}

bool TGUIProp::DoListLogonAccounts(TreeView& tvAccounts)
{
    return Operation("DoListLogonAccounts", "Could not list logon accounts!", [&] {
        // Two tokens may list the same user, so a node is known by its token too.
        const auto nameOf = [](const Item& node) { return (node.Parent() ? node.Parent()->Text() : "") + node.Text(); };
        const Item* selected = tvAccounts.SelectedItem();
        const std::string selectedName = selected ? nameOf(*selected) : "";
        const int selectedToken = tvAccounts.indexOfTopLevelItem(
            const_cast<Item*>(selected && selected->Parent() ? selected->Parent() : selected));
        tvAccounts.Clear();

        const auto keyFiles = TKeyMgmt::LogonGetKeyFiles(m_pLSOwner);
        if (keyFiles.empty())
            return FailCancelled(m_pLSOwner);
        // A damaged key file is listed too, so that it can be removed, and hides no other.
        std::optional<TLSErrorRecord> failure;
        for (const fs::path& keyFile : keyFiles)
            if (!AddKeyFile(m_pLSOwner, tvAccounts, keyFile))
                failure = m_pLSOwner->errHandler.Get();

        tvAccounts.expandAll();
        Item* again = tvAccounts.Find([&](const Item& node) { return nameOf(node) == selectedName; });
        tvAccounts.Select(again ? again
                                : tvAccounts.At(selectedToken < tvAccounts.Count() ? std::max(selectedToken, 0) : 0));
        return !failure || SetDefError(m_pLSOwner, *failure);
    });
}

bool TGUIProp::DoRemoveLogonAccountOrCard(TreeView& tvAccounts, bool bCard, bool bAsk, bool bLockAccount,
                                          bool bShowErrorMessage)
{
    const bool removed = Operation("DoRemoveLogonAccountOrCard", [&] {
        const auto* tag = tvAccounts.Selected<TJUXLogonAccountsItem>();
        if (!tag || !m_UserConfig.bLogonModule)
            return true;
        const fs::path keyFile = tag->szKeyFile;
        const TLSPostLogon entry = tag->entry;
        const bool locked = bCard && TKeyMgmt::IsLogonLockedFile(m_pLSOwner, keyFile);
        if (bAsk && locked && !TKeyMgmt::IsLogonSyncServer(m_pLSOwner))
            return TLSError::StdHinweisMsg(m_pLSOwner, XLS_INFO_SSO_ACCOUNT_LOCKED), true;
        if (bAsk && !TLSError::StdAskMsg(m_pLSOwner, {XLS_TXT_BZN_WARNING,
                                                      Format(XLS_ASK_DEL_ENTRY, tvAccounts.SelectedItem()->Text())}))
            return true;

        std::vector<TLSPostLogon> gone{entry};
        bool done = false;
        if (bCard) {
            const bool lock = bAsk && !locked ? Read(kSyncClientToServer) : bLockAccount;
            gone.clear();
            if (!lock)
                gone = TKeyMgmt::LogonLoadAccountsFromKeyFile(m_pLSOwner, keyFile).value_or(gone);
            done = TKeyMgmt::RmvLogonCard(m_pLSOwner, keyFile, lock);
            LS_SECURE_LOG(m_logLogon, "remove card '%s'! | STATUS: %d", keyFile.native(), done);
        } else {
            done = TKeyMgmt::RmvLogonAccountFromKeyFile(m_pLSOwner, keyFile, entry.szUserName, entry.szDomain);
            LS_SECURE_LOG(m_logLogon, "remove account '%s'! (%s/%s)| STATUS: %d", keyFile.native(), entry.szDomain,
                          entry.szUserName, done);
        }
        if (done)
            for (const TLSPostLogon& account : gone)
                OfferToRemoveUser(m_pLSOwner, keyFile, account);
        return done;
    });
    if (bShowErrorMessage)
        Reported(removed, "Could not remove logon account!");
    return true;
}

bool TGUIProp::DoLogon(DWORD dwOption, bool* pbAbort, const char* pKeyFile)
{
    bool abort = false;
    const bool ok = Operation("DoLogon", [&] {
        const bool result = TKorvexDyn::DYN_DoInputGinaLogon(m_pLSOwner, dwOption, &abort, const_cast<char*>(pKeyFile));
        LS_SECURE_LOG(m_logLogon, "execute logon with option '%d'! | STATUS: %d ", dwOption, result);
        return result;
    });
    SetIfGiven(pbAbort, abort);
    return TLSError::StdErrorMsg(m_pLSOwner, ok, XLS_ERR_LOGON_FAILED, abort);
}

bool TGUIProp::DoExecuteAddSysCerts(bool bUseFilter, bool bAutoMode)
{
    return Operation("DoExecuteAddSysCerts", "The certificate could not be added for the logon.", [&] {
        auto store = OpenCertDatabase(m_pLSOwner, {});
        if (!store)
            return false;
        Certificates& offered = store->certificates;
        if (bUseFilter || bAutoMode)
            std::erase_if(offered, std::not_fn(&Certificate::IsPVKCert));
        if (offered.empty() && !bAutoMode)
            TLSError::StdHinweisMsg(m_pLSOwner, XLS_INFO_NO_LOGON_CERTIFICATE);
        const auto chosen = offered.size() == 1            ? offered.front()
                            : offered.empty() || bAutoMode ? std::optional<Certificate>()
                                                           : ChooseCertificate(m_pLSOwner, offered);
        return chosen ? TKorvexTools::DoExecuteAddSysCerts(m_pLSOwner, *chosen) : FailCancelled(m_pLSOwner);
    });
}

bool TGUIProp::DoWriteKeySet2Card()
{
    const auto agreed = [this](const char* question) {
        return TLSError::StdAskMsg(m_pLSOwner, {.text = Format("%s Note: We cannot accept any guarantee for damage to "
                                                               "the chip card. Please use a test card!",
                                                               question)});
    };
    for (const char* question = "Create a keyfile for ACOS3 or Desfire smart card?"; agreed(question);
         question = "Create a key for smart card?")
        Operation("DoWriteKeySet2Card", "The key could not be written to the card.",
                  [&] { return TKeyMgmt::ResetAndCreateSmartCardKeyFile(m_pLSOwner); });
    return true;
}

} // namespace QEXPGUI
