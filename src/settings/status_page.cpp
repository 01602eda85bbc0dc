#include "settings/status_page.h"

#include <QEvent>

namespace QEXPGUI {
namespace {

constexpr int kPictureSize = 48;

} // namespace

InfoCard::InfoCard(const char* textName, Handler action) : m_action(std::move(action)), m_text(NewParagraph(textName))
{
    setFrameShape(QFrame::StyledPanel);
    setLayout(Row({m_pictures, {m_text, 1}}));
    layout()->setContentsMargins(14, 12, 14, 12);
    layout()->setSpacing(14);
    m_text->setTextFormat(Qt::RichText);
    OnClick(m_text, m_action);

    setBackgroundRole(QPalette::AlternateBase);
    FilterEvents(this, [this](QEvent& event) {
        if (event.type() == QEvent::Enter || event.type() == QEvent::Leave)
            setAutoFillBackground(event.type() == QEvent::Enter && isEnabled());
        return false;
    });
}

QLabel* InfoCard::AddPicture(const char* name, std::string_view icon)
{
    QLabel* picture = NewPicture(name, icon, kPictureSize);
    OnClick(picture, m_action);
    picture->setFocusPolicy(Qt::NoFocus); // The text is the card's one tab stop.
    m_pictures->addWidget(picture);
    return picture;
}

void InfoCard::SetText(std::string_view heading, std::string_view explanation)
{
    const QString title = Qs(WithoutMnemonic(heading));
    m_text->setText(QString("<big><b>%1</b></big><br>%2").arg(title.toHtmlEscaped(), Qs(explanation).toHtmlEscaped()));
    m_text->setToolTip(title);
    m_text->setAccessibleName(title);
}

void InfoCard::SetNotAvailable(std::string_view reason)
{
    QEXPGUI::SetNotAvailable(this, reason);
    // The parts' own tool tips would hide the card's.
    for (QWidget* part : findChildren<QWidget*>())
        part->setToolTip(toolTip());
}

StatusPage::StatusPage(SettingsFrame& frame, PageId id) : SettingsPage(frame, id)
{
    m_cards->setSpacing(12);
    QFrame* column = NewPanel(
        "pnlStatus",
        Column({m_cards,
                NewScrollingRow("scrButtons", NewPanel("pnlButtons", Row({m_buttons, Stretch}), Margins::None)),
                Stretch}));
    column->layout()->setSpacing(16);
    column->setMaximumWidth(kReadableLine * fontMetrics().averageCharWidth());
    SetLayout(Row({{column, 1}}));
    Body()->layout()->setAlignment(Qt::AlignLeft);
    Body()->layout()->setContentsMargins(4, 8, 4, 4);
}

InfoCard* StatusPage::AddCard(const char* name, Handler action)
{
    auto* card = new InfoCard(name, std::move(action));
    m_cards->addWidget(card);
    return card;
}

InfoCard* StatusPage::AddCard(const char* name, const char* pictureName, std::string_view icon,
                              std::string_view heading, std::string_view explanation, Handler action)
{
    InfoCard* card = AddCard(name, std::move(action));
    card->AddPicture(pictureName, icon);
    card->SetText(heading, explanation);
    return card;
}

void StatusPage::AddSwitch(const Module& module, SwitchNames names)
{
    InfoCard* card = AddCard(names.text, SwitchAction(module));
    QLabel* on = card->AddPicture(names.activePicture, "security-high");
    QLabel* off = card->AddPicture(names.inactivePicture, "system-shutdown");
    on->setToolTip(Qs(WithoutMnemonic(module.deactivate)));
    WatchModule(module, [=, this, &module](bool active) {
        on->setHidden(!active);
        off->setHidden(active);
        off->setToolTip(Qs(WithoutMnemonic(module.activate)));
        const std::string missing = module.WhyUnavailable(m_prop, active);
        const std::string invitation = !missing.empty() ? Format(XLS_TIP_NOT_AVAILABLE, missing)
                                       : active         ? XLS_INFO_CLICK_TO_DEACTIVATE
                                                        : XLS_INFO_CLICK_TO_ACTIVATE;
        card->setEnabled(true);
        card->SetText(module.StateText(active), Format("%s %s", module.info, invitation));
        if (!missing.empty())
            card->SetNotAvailable(missing);
    });
}

Handler StatusPage::MainActionOf(PageId page)
{
    return Action([this, page] { m_frame.RunMainAction(page); });
}

void StatusPage::AddButton(QPushButton* button)
{
    m_buttons->addWidget(button);
}

void StatusPage::AddLink(const char* name, PageId target)
{
    QPushButton* button = NewButton(name, InfoOf(target).Caption(), InfoOf(target).icon);
    button->setEnabled(m_frame.Pages().Shows(target));
    OnClick(button, [this, target] { m_frame.SelectPage(target); });
    AddButton(button);
}

} // namespace QEXPGUI
