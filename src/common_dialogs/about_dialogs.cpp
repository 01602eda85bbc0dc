/*
 * Builds the About and the Donate window on a common body of version, maker and links. The base
 * constructor sets only the titles; each window then calls Arrange once with its own widget for
 * the button row. Arrange places the donate button, but each window binds the click itself: About
 * opens a link and stays, Donate closes once the address has been opened.
 */
#include "common_dialogs/about_dialogs.h"

#include "look/suite_links.h"
#include "suite/language.h"
#include "suite/machine.h"
#include "suite/settings/common_dialogs.h"
#include "suite/texts/common_dialogs.h"

namespace QEXPGUI {
namespace {

/// The system as it names itself, and this build.
std::string SystemLabel()
{
    return Format("%s - %s", TLSTools::GetSystemName(), FLS_GETBUILDVER());
}

QLabel* NewVersionLine(const TLSUserConfig& config)
{
    QLabel* line = NewLabel("lblProgrammversion", Format(XLS_ABOUT_Korvex, FLS_PRODUCT_STR(), FLS_GETBUILDVER()) +
                                                      (config.bAutomationMode ? XLS_ABOUT_EDITION_SUFFIX : ""));
    QFont font = line->font();
    font.setBold(true);
    // Relative to the font in use: 10 points become 14.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    line->setFont(font);
    return line;
}

QLabel* NewMailPicture(TLSOwner* owner)
{
    QLabel* picture = NewPicture("pictureBoxEMail", "mail-message-new", 22);
    picture->setToolTip(XLS_TXT_WRITE_EMAIL);
    picture->setAccessibleName(XLS_TXT_WRITE_EMAIL);
    // There are three cases: an unavailable address marks the picture and gives the reason, the
    // system user gets a picture that does not react to a click, and everyone else can open the
    // address.
    if (const std::string why = WhyUnavailable(XLS_MAIL_Korvex()); !why.empty())
        SetNotAvailable(picture, why);
    else if (!TLSTools::IsSystemUser())
        OnClick(picture, [owner] { OpenAddress(owner, XLS_MAIL_Korvex()); });
    return picture;
}

// A null or empty caption gives way to the program's name. The view may point into the caller's
// text, so it is good only as long as that is.
std::string_view CaptionOrProgram(const char* pCaption)
{
    return TextOf(pCaption).empty() ? XLS_PROGRAM_NAME : pCaption;
}

} // namespace

InformationForm::InformationForm(TLSOwner* pLSOwner, const char* className, std::string_view icon,
                                 std::string_view caption)
    : Form(pLSOwner, {.className = className, .icon = icon})
{
    SetTitle(caption);
    // Set after SetTitle, so the window ends up with the longer text: caption with rights, then
    // system and build.
    setWindowTitle(Qs(Format("%s - %s", TitleWithRights(caption), SystemLabel())));
}

// Called from the derived constructors because `extra` may be a member of the derived class, as in
// GUIDonate, and such a member does not exist yet while the base is being built.
void InformationForm::Arrange(QWidget* extra)
{
    QPushButton* btnWeiter = NewButton("btnWeiter", XLS_BTN_WEITER, "dialog-ok");
    QBoxLayout* lines = Column({NewVersionLine(m_UserConfig), NewParagraph("lblAnbieterInfo", XLS_ABOUT_ANBIETER_INFO),
                                NewLabel("lblAnbieter", XLS_ABOUT_ANBIETER), NewLabel("lblAuthor", DLS_GLOBAL_AUTHOR),
                                NewLabel("lblCopyright", DLS_GLOBAL_COPYRIGHT),
                                Row({NewHomepageLink(m_pLSOwner), NewMailPicture(m_pLSOwner), Stretch})});
    QBoxLayout* links =
        Row({NewLinkButton(m_pLSOwner, SuiteLink::Licence), Stretch, NewLinkButton(m_pLSOwner, SuiteLink::Facebook),
             NewLinkButton(m_pLSOwner, SuiteLink::Twitter)});
    SetContent(Column({Row({Column({NewPicture("pbLogo", "security-high", 64), Stretch}), {lines, 1}}), links}),
               Row({extra, Stretch, btnDonate, btnWeiter}));
    SetStartSize(76);
    OfferOnlyWhereAvailable(btnDonate, SuiteLink::Donate);
    WishColour(pnlText, palette().color(QPalette::Base));
    btnWeiter->setFocus();
    OnClick(btnWeiter, [this] { Close(); });
}

GUIAboutKorvex::GUIAboutKorvex(TLSOwner* pLSOwner, const char* pCaption)
    : InformationForm(pLSOwner, "GUIAboutKorvex", "help-about", CaptionOrProgram(pCaption))
{
    QPushButton* btnSupport = NewButton("btnSupport", XLS_BTN_SUPPORT, "mail-send");
    Arrange(btnSupport);
    OfferOnlyWhereAvailable(btnSupport, SuiteLink::Support);
    OnClick(btnSupport, [this] { OpenSuiteLink(m_pLSOwner, SuiteLink::Support); });
    OnClick(btnDonate, [this] { OpenSuiteLink(m_pLSOwner, SuiteLink::Donate); });
}

GUIDonate::GUIDonate(TLSOwner* pLSOwner, const char* pCaption, bool bShowSure)
    : InformationForm(pLSOwner, "GUIDonate", "help-donate",
                      Format("%s - %s", XLS_TXT_SPENDEN, CaptionOrProgram(pCaption)))
{
    pnlInfoHeader->SetInfo(XLS_INFO_DONATE);
    Arrange(chkbShowNext);
    chkbShowNext->setChecked(true);
    chkbShowNext->setHidden(bShowSure);
    OnClick(btnDonate, [this] {
        if (OpenAddress(m_pLSOwner, XLS_GLOBAL_SPENDENLINK()))
            Close();
    });
}

void GUIDonate::OnClosed()
{
    // isHidden tells whether the box itself was hidden, not whether the window is on screen, so
    // the test also holds while closing. With bShowSure nothing is written and the earlier choice
    // stays.
    if (!chkbShowNext->isHidden())
        Write(kShowDonateAgain, chkbShowNext->isChecked());
}

} // namespace QEXPGUI
