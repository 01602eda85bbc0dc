#include "look/form_header.h"

#include "look/design.h"
#include "suite/texts/common.h"

#include <QMouseEvent>
#include <QWindow>

namespace QEXPGUI {
namespace {

QToolButton* NewWindowButton(const char* name, std::string_view text, std::string_view icon)
{
    QToolButton* button = NewIconButton(name, text, icon);
    button->setFocusPolicy(Qt::NoFocus); // Like a title bar's: the keyboard has Escape and the desktop's own keys.
    return button;
}

} // namespace

FormHeader::FormHeader(std::string_view icon, const char* closeButtonName)
    : btnClose(NewWindowButton(closeButtonName, XLS_TXT_CLOSE_WINDOW, "window-close"))
{
    setObjectName("pnlInfoHeader");
    WishColour(this, TLSSkin().header);

    QFont font = lblTitle->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    lblTitle->setFont(font);
    lblInfo->hide();

    m_tools->setSpacing(2);
    m_windowButtons->setSpacing(0);
    m_windowButtons->addWidget(btnClose);
    QBoxLayout* strip = Row({NewPicture("pbIcon", icon, 22), {lblTitle, 1}, m_tools, m_windowButtons});
    QBoxLayout* column = Column({NewPanel("toolStrip", strip, Margins::None), lblInfo});
    column->setSpacing(4);
    column->setContentsMargins(12, 6, 6, 8);
    setLayout(column);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void FormHeader::AddWindowButtons()
{
    QToolButton* btnMinimize = NewWindowButton("btnMinimize", XLS_TXT_MINIMIZE, "window-minimize");
    QToolButton* btnMaximize = NewWindowButton("btnMaximize", XLS_TXT_MAXIMIZE, "window-maximize");
    OnClick(btnMinimize, [this] { window()->showMinimized(); });
    OnClick(btnMaximize, [this] { ToggleMaximized(); });
    m_windowButtons->insertWidget(0, btnMinimize);
    m_windowButtons->insertWidget(1, btnMaximize);
    m_maximizable = true;
}

void FormHeader::AddTool(QWidget* tool)
{
    m_tools->addWidget(tool);
}

void FormHeader::SetInfo(std::string_view text)
{
    lblInfo->setText(Qs(text));
    lblInfo->setVisible(!text.empty());
}

void FormHeader::ToggleMaximized()
{
    window()->setWindowState(window()->windowState() ^ Qt::WindowMaximized);
}

void FormHeader::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragOrigin = event->globalPosition().toPoint() - window()->pos();
}

void FormHeader::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragOrigin)
        return;
    // Not at the press already: the window manager would then keep the second click of a double click.
    if (window()->windowHandle()->startSystemMove())
        m_dragOrigin.reset();
    else
        window()->move(event->globalPosition().toPoint() - *m_dragOrigin);
}

void FormHeader::mouseReleaseEvent(QMouseEvent*)
{
    m_dragOrigin.reset();
}

void FormHeader::mouseDoubleClickEvent(QMouseEvent*)
{
    if (m_maximizable)
        ToggleMaximized();
}

} // namespace QEXPGUI
