/*
 * Answers which pages the settings window has, which one it opens on and which ones the user gets
 * to see. Two constant tables carry the first two answers: one row per page, found by index, and
 * one row per caller option with its start page. The lookups by option, by action and by page
 * search different columns of the second table. PageVisibility works out its answer once, in its
 * constructor, from the caller's options, the user's configuration, the XML limits and the access
 * rights, and afterwards just tests bits.
 */
#include "settings/catalogue.h"

#include "suite/registry.h"
#include "suite/texts/common.h"
#include "suite/texts/settings.h"

#include <algorithm>

namespace QEXPGUI {
namespace {

using enum PageId;
namespace Group = SettingsGroup;

// InfoOf uses the page's number as an index, so the rows must stand in the order of PageId. The
// second value is the status page that heads the group, and a status page names itself there.
constexpr PageInfo kPages[] = {
    {Explorer, Explorer, "tabOLE", "system-file-manager", XLS_BTN_EXPLORERPLUGIN},
    {ExplorerOptions, Explorer, "tabOLE1", "configure", XLS_BTN_EXPLORERPLUGIN, XLS_BTN_EINSTELLUNGEN},
    {Manager, Manager, "tabManager", "security-high", XLS_BTN_PROTECTION_MANAGER},
    {DataDrive, DataDrive, "tabSharedDrive", "folder-locked", XLS_BTN_DATA_DRIVE},
    {DataDriveList, DataDrive, "tabSharedDrive1", "view-list-details", XLS_BTN_DATA_DRIVE, XLS_BTN_VERWALTUNG},
    {PartitionDrive, PartitionDrive, "tabCryptDrive", "drive-harddisk", XLS_BTN_PARTITION_DRIVE},
    {PartitionDriveList, PartitionDrive, "tabCryptDrive1", "view-list-details", XLS_BTN_PARTITION_DRIVE,
     XLS_BTN_VERWALTUNG},
    {Logon, Logon, "tabLogon", "system-users", XLS_TXT_BZN_LOGON},
    {LogonAccounts, Logon, "tabLogon1", "user-identity", XLS_BTN_LOGONACCOUNTS},
    {LogonOptions, Logon, "tabLogon2", "configure", XLS_BTN_LOGONSETTINGS},
    {Sso, Sso, "tabSSO", "dialog-password", XLS_BTN_SINGLESIGNON},
    {SsoApplications, Sso, "tabSSO1", "window-duplicate", XLS_BTN_SSOAPPLICATION},
    {SsoAccounts, Sso, "tabSSO2", "user-identity", XLS_BTN_SSOACCOUNTS},
    {SsoCards, Sso, "tabSSO3", "auth-sim", XLS_BTN_SSOCARDS},
    {SsoOptions, Sso, "tabSSO4", "configure", XLS_BTN_SSOSETTINGS},
    {Mail, Mail, "tabRovizEror", "mail-message", XLS_BTN_OAI},
    {MailOptions, Mail, "tabRovizEror1", "configure", XLS_BTN_OAISETTINGS},
    {KeySafe, KeySafe, "tabKeySafe", "wallet-closed", XLS_BTN_KEYSAFE},
    {KeySafeList, KeySafe, "tabKeySafe1", "view-list-details", XLS_BTN_EINSTELLUNGEN},
    {KeyManagement, KeyManagement, "tabKeyMgmt", "document-encrypt", XLS_BTN_KEYMGMT},
    {SymmetricSystem, KeyManagement, "tabKeyMgmt1", "object-locked", XLS_BTN_SYMMSYSTEM},
    {HybridSystem, KeyManagement, "tabKeyMgmt2", "view-certificate", XLS_BTN_HYBRIDSYSTEM},
    {Administration, Administration, "tabAdmin", "computer", XLS_BTN_ADMINISTRATION},
    {AdministrationOptions, Administration, "tabAdmin1", "configure", XLS_BTN_ADMINISTRATION_SETTINGS},
    {General, General, "tabAllgemein", "preferences-other", XLS_BTN_ALLGEMEIN},
    {GeneralOptions, General, "tabAllgemein1", "configure", XLS_BTN_EINSTELLUNGEN},
    {RunAsAdmin, RunAsAdmin, "tsExecuteAsAdmin", "object-unlocked", XLS_TXT_EXTENDEDVIEW},
};

// Breaks the build when the number of rows differs from the enumeration or a row is out of order,
// because InfoOf would then return the data of another page.
static_assert(std::size(kPages) == kPageCount && std::ranges::is_sorted(kPages, {}, &PageInfo::id));

struct Start {
    DWORD dwExpandOption;
    PageId page;
    /// With this action the window starts on the page that shows its result.
    DWORD dwExecOption = SettingsAction::kNone;
    // Takes over `page`, which is declared before it and therefore already set. A row without an
    // action thus leads to one page whatever the caller asks for.
    PageId actionPage = page;
};

// Searches take the first match, so the order counts where a page occurs twice. Administration
// stands under kAdministration and again under kKeySystems, and ExpandOptionOf has to find the
// former.
constexpr Start kStarts[] = {
    {Group::kExplorerMenu, Explorer},
    {Group::kManager, Manager},
    {Group::kDataDrives, DataDrive, SettingsAction::kAddDataDrive, DataDriveList},
    {Group::kLogon, Logon, SettingsAction::kAddLogonAccount, LogonAccounts},
    {Group::kMail, Mail},
    {Group::kKeyManagement, KeyManagement},
    {Group::kAdministration, Administration},
    {Group::kGeneral, General},
    {Group::kKeySystems, Administration},
    {Group::kPartitionDrives, PartitionDrive, SettingsAction::kAddPartitionDrive, PartitionDriveList},
    {Group::kGeneralSettings, GeneralOptions},
    {Group::kKeySafe, KeySafe, SettingsAction::kOpenKeySafe, KeySafeList},
    {Group::kSingleSignOn, Sso},
};

// Searches the column that `field` points to and returns the first row with an equal value, or
// null when no row has it. Values are compared as a whole, not bit by bit.
template <class Value>
const Start* FindStart(Value Start::*field, Value value)
{
    const auto found = std::ranges::find(kStarts, value, field);
    return found == std::end(kStarts) ? nullptr : found;
}

} // namespace

std::string PageInfo::Caption() const
{
    // The mnemonic is taken out after joining, so that a marker in either part disappears.
    // ExplorerOptions, for example, gets the caption of its module followed by the settings text
    // in lower case.
    return WithoutMnemonic(captionEnd.empty() ? caption : Format("%s %s", caption, ToLower(captionEnd)));
}

std::span<const PageInfo> AllPages()
{
    return kPages;
}

const PageInfo& InfoOf(PageId page)
{
    return kPages[static_cast<std::size_t>(page)];
}

std::optional<PageId> StartPage(DWORD dwExpandOption, DWORD dwExecOption)
{
    const Start* start = FindStart(&Start::dwExpandOption, dwExpandOption);
    if (!start)
        return std::nullopt;
    // kDataDrives together with kAddDataDrive gives DataDriveList, while kDataDrives with another
    // action gives DataDrive. In rows without an action both pages are the same, so a match on
    // kNone changes nothing.
    return start->dwExecOption == dwExecOption ? start->actionPage : start->page;
}

std::optional<PageId> PageOfAction(DWORD dwExecOption)
{
    const Start* start = FindStart(&Start::dwExecOption, dwExecOption);
    // Rows without an action hold kNone, so a search for kNone would succeed and return Explorer,
    // the first of them. The extra test turns this into no page.
    return start && dwExecOption != SettingsAction::kNone ? std::optional(start->actionPage) : std::nullopt;
}

std::optional<DWORD> ExpandOptionOf(PageId page)
{
    // The table knows groups by their status page, so the page is first traced back to it:
    // DataDriveList becomes DataDrive and yields kDataDrives. RunAsAdmin has no row and yields
    // nothing.
    const Start* start = FindStart(&Start::page, InfoOf(page).group);
    return start ? std::optional(start->dwExpandOption) : std::nullopt;
}

PageVisibility::PageVisibility(TLSOwner* owner, DWORD dwShowOptions)
{
    const TLSUserConfig& user = owner->userConfig;
    const bool admin = TKorvexReg::GetRegAccess(Hive::Machine);
    TUserConfigXML allowed;
    // When the limits cannot be read, whatever the call has left in `allowed` is dropped and the
    // defaults of the type decide.
    if (!TKorvexReg::DoGetUserConfigXML(owner, &allowed))
        allowed = {};

    const auto offered = [&](DWORD group) { return (dwShowOptions & group) != 0; };
    // A portable installation brings no modules along.
    const auto module = [&](DWORD group) { return offered(group) && !owner->bPortable; };

    Show({Explorer, ExplorerOptions},
         module(Group::kExplorerMenu) && user.bExplorerMenuModule && allowed.bExplorerMenu);
    Show({Manager}, module(Group::kManager) && allowed.bManager);
    Show({DataDrive, DataDriveList}, module(Group::kDataDrives) && user.bDataDriveModule && allowed.bDataDrives);
    Show({PartitionDrive, PartitionDriveList},
         module(Group::kPartitionDrives) && user.bPartitionDriveModule && allowed.bPartitionDrives);
    Show({Logon, LogonAccounts, LogonOptions}, module(Group::kLogon) && user.bLogonModule && allowed.bLogon);

    // Where the logon module is configured, single sign-on also needs the caller to offer the
    // logon group. Without that module the logon group does not matter. A restricted logon rules
    // single sign-on out in both cases.
    const bool sso = module(Group::kSingleSignOn) && user.bSingleSignOnModule && !user.bLogonRestricted &&
                     (!user.bLogonModule || offered(Group::kLogon)) && allowed.bSingleSignOn;
    Show({Sso, SsoAccounts, SsoOptions}, sso);
    Show({SsoApplications}, sso && admin);
    Show({SsoCards}, sso && admin && user.bSingleSignOnAdministration && user.bSingleSignOnCards);

    Show({Mail, MailOptions}, module(Group::kMail) && user.bMailModule && allowed.bMail);
    Show({KeySafe, KeySafeList}, module(Group::kKeySafe) && user.bKeySafeModule && allowed.bKeySafe);

    const bool keys = admin && allowed.bKeyManagement;
    // The small PKI opens the key management page even if the caller offers kKeySystems but not
    // kKeyManagement. It has to be known before the next line uses it.
    m_smallPki = keys && offered(Group::kKeySystems) && user.bSmallPki;
    Show({KeyManagement}, (keys && offered(Group::kKeyManagement)) || m_smallPki);
    // Reads the bit that the line above has just set, so the two must keep this order. The same
    // holds for m_logs, which depends on the Administration bit.
    Show({SymmetricSystem, HybridSystem}, Shows(KeyManagement) && offered(Group::kKeySystems));

    Show({Administration, AdministrationOptions},
         offered(Group::kAdministration) && admin && user.bAdministrationPages && allowed.bAdministration);
    m_logs = Shows(Administration) && user.bAuditLogs;

    Show({General, GeneralOptions}, offered(Group::kGeneral) && allowed.bGeneral);
    // Depends on the access right alone, not on the caller's options. For a user without machine
    // access at least this page is shown, so Empty() is false.
    Show({RunAsAdmin}, !admin);
}

void PageVisibility::Show(std::initializer_list<PageId> pages, bool shown)
{
    for (const PageId page : pages)
        m_pages.set(static_cast<std::size_t>(page), shown);
}

} // namespace QEXPGUI
