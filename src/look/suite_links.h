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
/// "tbbtnRunAsAdmin". It is hidden where the user has those rights already, or the system knows no elevation.
QToolButton* NewRunAsAdminButton(Handler restart);

void OpenSuiteLink(TLSOwner* owner, SuiteLink link, int helpTopic = 0);
/// Opens a web or mail address, and shows a failure.
bool OpenAddress(TLSOwner* owner, std::string_view address);

} // namespace QEXPGUI
