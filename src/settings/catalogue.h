#pragma once

#include "qexpgui/settings.h"
#include "suite/owner.h"

#include <bitset>

namespace QEXPGUI {

/// The pages of the settings window, in the order of its tree. Each group starts with its status page.
enum class PageId {
    Explorer,
    ExplorerOptions,
    Manager,
    DataDrive,
    DataDriveList,
    PartitionDrive,
    PartitionDriveList,
    Logon,
    LogonAccounts,
    LogonOptions,
    Sso,
    SsoApplications,
    SsoAccounts,
    SsoCards,
    SsoOptions,
    Mail,
    MailOptions,
    KeySafe,
    KeySafeList,
    KeyManagement,
    SymmetricSystem,
    HybridSystem,
    Administration,
    AdministrationOptions,
    General,
    GeneralOptions,
    RunAsAdmin,
};

inline constexpr std::size_t kPageCount = static_cast<std::size_t>(PageId::RunAsAdmin) + 1;

struct PageInfo {
    PageId id;
    PageId group; ///< The status page.
    const char* name;
    std::string_view icon;
    std::string_view caption;
    std::string_view captionEnd = {};

    std::string Caption() const;
};

std::span<const PageInfo> AllPages();
const PageInfo& InfoOf(PageId page);

/// The page that the window starts on, when the caller names one.
std::optional<PageId> StartPage(DWORD dwExpandOption, DWORD dwExecOption);
/// The page whose main action the caller asks for.
std::optional<PageId> PageOfAction(DWORD dwExecOption);
/// The `dwExpandOption` that starts on this page's group.
std::optional<DWORD> ExpandOptionOf(PageId page);

/// What is left of the caller's choice after the user's configuration and rights have had their say.
class PageVisibility {
public:
    PageVisibility(TLSOwner* owner, DWORD dwShowOptions);

    bool Shows(PageId page) const { return m_pages.test(static_cast<std::size_t>(page)); }
    bool ShowsSmallPki() const { return m_smallPki; }
    bool HasLogs() const { return m_logs; }
    bool Empty() const { return m_pages.none(); }

private:
    void Show(std::initializer_list<PageId> pages, bool shown);

    std::bitset<kPageCount> m_pages;
    bool m_smallPki = false;
    bool m_logs = false;
};

} // namespace QEXPGUI
