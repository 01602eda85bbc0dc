#pragma once

#include "look/controls.h"

// The ways from a window to the suite's help, documents and web pages. Each tells the user when it leads nowhere.

namespace QEXPGUI {

/// With the names of their controls.
enum class SuiteLink {
    Facebook, ///< btnFacebook
    Twitter,  ///< btnTwitter
    News,     ///< btnNews
    Help,     ///< tbbtnHelp
    Support,  ///< tbbtnSupport
    About,    ///< tbbtnAbout
    Donate,   ///< tbbtnDonate
    Licence,  ///< tbbtnDSGVO
};

struct SuiteLinkOptions {
    int helpTopic = 0; ///< A menu without one has no Help entry.
    bool donate = false;
    /// The bit of the user's link options that shows the three web links.
    DWORD webLinksBit = TLSUserConfig::kShowWebLinks;
};

/// The header's drop-down "toolStripDropDownMenu" with all links. A window may add its own entries to its `menu()`.
QToolButton* NewSuiteMenu(TLSOwner* owner, const SuiteLinkOptions& options = {});
/// One link as a tool button with icon and text.
QToolButton* NewLinkButton(TLSOwner* owner, SuiteLink link, const SuiteLinkOptions& options = {});
/// "linkHomepage": the homepage where web links are allowed, else just the company's name.
QLabel* NewHomepageLink(TLSOwner* owner);
/// Whether the suite's `program` (empty: `CallerProgram`) that takes over with the administrator's rights is installed.
bool CanRunAsAdmin(std::string_view program = {});
/// "tbbtnRunAsAdmin". It is hidden where the user has those rights already, or the system knows no elevation, and
/// disabled where the suite's `program` (empty: `CallerProgram`) that would take over is not installed.
QToolButton* NewRunAsAdminButton(Handler restart, std::string_view program = {});
/// "tbbtnRunAsUser", the way back to the user's own rights, disabled likewise.
QToolButton* NewRunAsUserButton(Handler restart);

/// Why the link leads nowhere on this installation; empty where it can be followed.
std::string WhyUnavailable(SuiteLink link, int helpTopic = 0);
/// Why an address cannot be opened here; empty where it can.
std::string WhyUnavailable(std::string_view address);
/// Disables the control with its reason where the link leads nowhere. True where it can be followed.
bool OfferOnlyWhereAvailable(QWidget* control, SuiteLink link, int helpTopic = 0);

void OpenSuiteLink(TLSOwner* owner, SuiteLink link, int helpTopic = 0);
/// Opens a web or mail address, and shows a failure.
bool OpenAddress(TLSOwner* owner, std::string_view address);

} // namespace QEXPGUI
