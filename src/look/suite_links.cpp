#include "look/suite_links.h"

#include "look/design.h"
#include "suite/files.h"
#include "suite/language.h"
#include "suite/loader.h"
#include "suite/machine.h"
#include "suite/messages.h"
#include "suite/programs.h"
#include "suite/registry.h"
#include "suite/texts/common.h"
#include "suite/texts/common_dialogs.h"
#include "suite/texts/safe.h"

#include <QMenu>

namespace QEXPGUI {
namespace {

struct LinkFace {
    SuiteLink link;
    const char* name;
    const char* text;
    const char* icon;
    bool web = false;
};

constexpr LinkFace kFaces[] = {
    {SuiteLink::Facebook, "btnFacebook", "&Facebook", "im-facebook", true},
    {SuiteLink::Twitter, "btnTwitter", "&Twitter", "im-twitter", true},
    {SuiteLink::News, "btnNews", XLS_BTN_NEWSLETTER, "mail-message", true},
    {SuiteLink::Help, "tbbtnHelp", XLS_BTN_HELP, "help-contents"},
    {SuiteLink::Support, "tbbtnSupport", XLS_BTN_SUPPORT, "mail-send"},
    {SuiteLink::About, "tbbtnAbout", XLS_BTN_ABOUT, "help-about"},
    {SuiteLink::Donate, "tbbtnDonate", XLS_TXT_SPENDEN, "help-donate"},
    {SuiteLink::Licence, "tbbtnDSGVO", XLS_BTN_DSGVO, "license"},
};

bool IsAllowed(const TLSOwner* owner, const LinkFace& face, const SuiteLinkOptions& options)
{
    return !face.web || (owner->userConfig.dwLinkOptions & options.webLinksBit);
}

/// The installation may name the support by its web page or by a bare mail address.
std::string AsLink(const std::string& address)
{
    return address.find('@') != address.npos && address.find(':') == address.npos ? "mailto:" + address : address;
}

/// The address that a link opens; empty for those that open something else.
std::string AddressOf(SuiteLink link)
{
    switch (link) {
    case SuiteLink::Facebook:
        return XLS_TXT_FACEBOOKLINK();
    case SuiteLink::Twitter:
        return XLS_TXT_TWITTERLINK();
    case SuiteLink::News:
        return XLS_TXT_NEWSLETTERLINK();
    case SuiteLink::Support:
        return XLS_MAIL_Support();
    case SuiteLink::Donate:
        return XLS_GLOBAL_SPENDENLINK();
    default:
        return {};
    }
}

fs::path LicenceDocument()
{
    const char* licence = FLS_LANG_ID() == kLanguageGerman ? "Lizenzvereinbarung.pdf" : "Licenceagreement.pdf";
    return TKorvexReg::ZEZGetKorvexRootPath() / licence;
}

bool Follow(TLSOwner* owner, SuiteLink link, int helpTopic)
{
    switch (link) {
    case SuiteLink::Facebook:
        return TKorvexReg::ZEZOpenHomepage(owner, XLS_TXT_FACEBOOKLINK());
    case SuiteLink::Twitter:
        return TKorvexReg::ZEZOpenHomepage(owner, XLS_TXT_TWITTERLINK());
    case SuiteLink::News:
        return TKorvexReg::ZEZOpenHomepage(owner, XLS_TXT_NEWSLETTERLINK());
    case SuiteLink::Help:
        return TKorvexReg::DoShowZEZHilfe(owner, helpTopic);
    case SuiteLink::Support:
        return TKorvexReg::ZEZOpenHomepage(owner, AsLink(XLS_MAIL_Support()));
    case SuiteLink::About:
        return TKorvexDyn::DYN_DoShowAbout(owner, XLS_PROGRAM_NAME);
    case SuiteLink::Donate:
        return TKorvexDyn::DYN_DoShowDonate(owner, XLS_PROGRAM_NAME, true);
    case SuiteLink::Licence:
        break;
    }
    return TShellAPI::ShellCmd(owner, LicenceDocument().native());
}

} // namespace

std::string WhyUnavailable(std::string_view address)
{
    if (address.empty())
        return XLS_TIP_NO_ADDRESS;
    return HasDesktopOpener() ? std::string() : XLS_TIP_NO_OPENER;
}

std::string WhyUnavailable(SuiteLink link, int helpTopic)
{
    const auto openerOr = [](bool found, const char* missing) -> std::string {
        if (!found)
            return missing;
        return HasDesktopOpener() ? std::string() : XLS_TIP_NO_OPENER;
    };
    switch (link) {
    case SuiteLink::About:
        return {};
    case SuiteLink::Help:
        return openerOr(HelpPage(helpTopic).has_value(), XLS_TIP_NO_GUIDE);
    case SuiteLink::Licence:
        return openerOr(TLSFile::FileExists(LicenceDocument()), XLS_TIP_NO_LICENCE);
    default:
        // Donate opens a window whose only offer is the address.
        return WhyUnavailable(AddressOf(link));
    }
}

bool OfferOnlyWhereAvailable(QWidget* control, SuiteLink link, int helpTopic)
{
    const std::string why = WhyUnavailable(link, helpTopic);
    if (!why.empty())
        SetNotAvailable(control, why);
    return why.empty();
}

QToolButton* NewSuiteMenu(TLSOwner* owner, const SuiteLinkOptions& options)
{
    QToolButton* button = NewIconButton("toolStripDropDownMenu", XLS_TXT_SUITE_MENU, "application-menu");
    auto* menu = new QMenu(button);
    for (const LinkFace& face : kFaces) {
        if (face.link == SuiteLink::Help)
            menu->addSeparator();
        QAction* action = NewAction(face.name, face.text, face.icon, menu);
        action->setVisible(IsAllowed(owner, face, options) && (face.link != SuiteLink::Help || options.helpTopic) &&
                           (face.link != SuiteLink::Donate || options.donate));
        if (const std::string why = WhyUnavailable(face.link, options.helpTopic); !why.empty())
            SetNotAvailable(action, why);
        OnClick(action, [owner, link = face.link, options] { OpenSuiteLink(owner, link, options.helpTopic); });
        menu->addAction(action);
    }
    menu->setToolTipsVisible(true); // They say why an entry is not available.
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

QToolButton* NewLinkButton(TLSOwner* owner, SuiteLink link, const SuiteLinkOptions& options)
{
    const LinkFace& face = *std::ranges::find(kFaces, link, &LinkFace::link);
    QToolButton* button = NewToolButton(face.name, face.text, face.icon);
    if (!IsAllowed(owner, face, options))
        button->hide();
    OfferOnlyWhereAvailable(button, link, options.helpTopic);
    OnClick(button, [=] { OpenSuiteLink(owner, link, options.helpTopic); });
    return button;
}

QLabel* NewHomepageLink(TLSOwner* owner)
{
    const std::string homepage = XLS_HTTP_ANBIETER();
    if (homepage.empty() || !(owner->userConfig.dwLinkOptions & TLSUserConfig::kShowWebLinks))
        return NewLabel("linkHomepage", DLS_GLOBAL_COMPANY);

    QLabel* link = NewLabel("linkHomepage", homepage);
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    link->setForegroundRole(QPalette::Link);
    OnClick(link, [=] { OpenAddress(owner, homepage); });
    return link;
}

bool CanRunAsAdmin(std::string_view program)
{
    return IsSuiteProgramInstalled(program.empty() ? CallerProgram() : program);
}

QToolButton* NewRunAsAdminButton(Handler restart, std::string_view program)
{
    QToolButton* button = NewIconButton("tbbtnRunAsAdmin", XLS_ASK_EXECUTE_AS_ADMIN, "security-medium");
    if (TKorvexReg::GetRegAccess(Hive::Machine) || !TLSSystem::IsVistaBased())
        button->hide();
    if (!CanRunAsAdmin(program))
        SetNotAvailable(button, XLS_TIP_NO_ELEVATION);
    OnClick(button, std::move(restart));
    return button;
}

QToolButton* NewRunAsUserButton(Handler restart)
{
    QToolButton* button = NewIconButton("tbbtnRunAsUser", XLS_ASK_EXECUTE_AS_USER, "system-switch-user");
    if (!IsSuiteProgramInstalled(CallerProgram()))
        SetNotAvailable(button, XLS_TIP_NO_ELEVATION);
    OnClick(button, std::move(restart));
    return button;
}

void OpenSuiteLink(TLSOwner* owner, SuiteLink link, int helpTopic)
{
    TLSError::StdErrorMsg(owner, Follow(owner, link, helpTopic), XLS_ERR_OPEN_LINK);
}

bool OpenAddress(TLSOwner* owner, std::string_view address)
{
    return TLSError::StdErrorMsg(owner, TKorvexReg::ZEZOpenHomepage(owner, AsLink(std::string(address))),
                                 XLS_ERR_OPEN_LINK);
}

} // namespace QEXPGUI
