#include "look/design.h"

#include "look/controls.h"
#include "suite/machine.h"
#include "suite/settings/common.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>

#include <cmath>

namespace QEXPGUI {
namespace {

constexpr char kWishedColour[] = "wishedColour";
constexpr qreal kButtonBorderWidth = 1;
constexpr qreal kButtonCornerSize = 16;

DWORD ModeFromRegistry(TLSOwner* owner)
{
    const int mode = Read(owner, kUserDesign.WithDefault(Read(owner, kMachineDesign)));
    return mode >= 0 && mode <= static_cast<int>(QEXGUIDesign::kRoundedButtons) ? mode : kUserDesign.fallback;
}

template <class... Types>
bool IsAnyOf(const QWidget& control)
{
    return (qobject_cast<const Types*>(&control) || ...);
}

QWidgetList FormAndControls(QWidget& form)
{
    return QWidgetList{&form} + form.findChildren<QWidget*>();
}

bool IsPanel(const QWidget& control)
{
    return control.metaObject() == &QFrame::staticMetaObject;
}

/// Leaves the colour of the disabled state alone, so that a disabled control still looks it.
void SetEnabledColour(QWidget& control, std::initializer_list<QPalette::ColorRole> roles, QColor colour)
{
    QPalette palette = control.palette();
    for (const auto role : roles)
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, role, colour);
    control.setPalette(palette);
}

void SetBackground(QWidget& control, QColor colour)
{
    QPalette palette = control.palette();
    palette.setColor(QPalette::Window, colour);
    control.setPalette(palette);
    control.setAutoFillBackground(true);
    SetEnabledColour(control, {QPalette::WindowText}, TLSTools::SetContrast(colour, 128));
}

QColor SystemColour(QPalette::ColorRole role)
{
    return QApplication::palette().color(role);
}

void ShadeWhileReadOnly(QLineEdit& edit)
{
    const auto shade = [&edit] {
        SetEnabledColour(edit, {QPalette::Base}, SystemColour(edit.isReadOnly() ? QPalette::Window : QPalette::Base));
    };
    if (edit.isReadOnly())
        shade();
    FilterEvents(&edit, [shade](QEvent& event) { return event.type() == QEvent::ReadOnlyChange && (shade(), false); });
}

/// Where no desktop theme has chosen better: locked fields still have to be read, and pure blue glares.
void SoftenQtDefaults(QWidget& form)
{
    QPalette palette = form.palette();
    if (palette.color(QPalette::Link) != Qt::blue)
        return;
    palette.setColor(QPalette::Link, QColor(0x1B, 0x62, 0xA8));
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::darkGray);
    form.setPalette(palette);
}

/// The theme's monochrome icons are dark, and would vanish on a dark screen; there they are drawn light. A coloured
/// icon, or one with light parts, stays as it is.
QPixmap LightenedIfDark(const QPixmap& pixmap)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor pixel = image.pixelColor(x, y);
                pixel.alpha() > 0 && (pixel.hslSaturation() > 64 || pixel.lightness() > 128))
                return pixmap;
    image.invertPixels(QImage::InvertRgb);
    QPixmap lightened = QPixmap::fromImage(image);
    lightened.setDevicePixelRatio(pixmap.devicePixelRatio());
    return lightened;
}

void LightenIcon(QWidget& control)
{
    if (auto* label = qobject_cast<QLabel*>(&control); label && !label->pixmap().isNull())
        label->setPixmap(LightenedIfDark(label->pixmap()));
    if (auto* button = qobject_cast<QPushButton*>(&control); button && !button->icon().isNull())
        button->setIcon(LightenedIfDark(button->icon().pixmap(button->iconSize(), button->devicePixelRatioF())));
}

} // namespace

TLSSkin::TLSSkin(bool bClassic)
{
    const bool dark = SystemColour(QPalette::Window).lightness() < 128;
    header = bClassic || dark ? SystemColour(QPalette::AlternateBase) : QColor(QColorConstants::Svg::aliceblue);
    good = dark ? QColor(0x6F, 0xCF, 0x87) : QColor(0x1E, 0x7B, 0x34);
    warning = dark ? QColor(0xF6, 0xB9, 0x4D) : QColor(0xA8, 0x62, 0x00);
    bad = dark ? QColor(0xFF, 0x80, 0x80) : QColor(0xC0, 0x1C, 0x28);
}

void WishColour(QWidget* control, QColor colour)
{
    control->setProperty(kWishedColour, colour);
}

void SetTextColour(QWidget* control, QColor colour)
{
    SetEnabledColour(*control, {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}, colour);
}

QEXGUIDesign::QEXGUIDesign(TLSOwner* pLSOwner, DWORD dwGUIDesignMode)
    : m_dwMode(dwGUIDesignMode == kFromRegistry ? ModeFromRegistry(pLSOwner) : dwGUIDesignMode)
{
}

bool QEXGUIDesign::LSGetGUIDesign(QWidget* control, QColor def) const
{
    if (!control)
        return false;
    if (LSIsOldDesignMode())
        return true;

    if (!def.isValid()) {
        FollowMode(*control);
    } else if (IsAnyOf<QAbstractButton, QLabel, QAbstractItemView>(*control)) {
        SetTextColour(control, def);
    } else if (IsAnyOf<QLineEdit, QComboBox, QAbstractScrollArea>(*control)) {
        SetEnabledColour(*control, {QPalette::Base}, def);
        SetEnabledColour(*control, {QPalette::Text}, TLSTools::SetContrast(def, 128));
    } else {
        SetBackground(*control, def);
    }

    if (auto* button = qobject_cast<QPushButton*>(control); button && (m_dwMode & kRoundedButtons)) {
        button->setAttribute(Qt::WA_Hover);
        FilterEvents(
            button, [button](QEvent& event) { return event.type() == QEvent::Paint && (LSOnPaintBtn(*button), true); });
    }
    return true;
}

// Only what differs from the palette is set: labels are transparent, and boxes and lists have the window colour anyway.
void QEXGUIDesign::FollowMode(QWidget& control) const
{
    if (!(m_dwMode & (kBright | kWorkspace)))
        return;
    const bool workspace = m_dwMode & kWorkspace;
    if (control.isWindow() && !control.parent())
        SetBackground(control, SystemColour(workspace ? QPalette::Dark : QPalette::Light));
    else if (IsPanel(control) && control.parentWidget() && control.parentWidget()->isWindow())
        SetBackground(control, SystemColour(QPalette::Window));
    else if (IsAnyOf<QPushButton>(control) && !workspace)
        SetEnabledColour(control, {QPalette::Button}, SystemColour(QPalette::Light));
    else if (auto* edit = qobject_cast<QLineEdit*>(&control))
        ShadeWhileReadOnly(*edit);
}

void QEXGUIDesign::Apply(QWidget& form) const
{
    SoftenQtDefaults(form);
    for (QWidget* control : FormAndControls(form))
        LSGetGUIDesign(control, control->property(kWishedColour).value<QColor>());
}

void QEXGUIDesign::LSOnPaintBtn(QPushButton& button)
{
    QStyleOptionButton look;
    look.initFrom(&button);
    look.text = button.text();
    look.icon = button.icon();
    look.iconSize = button.iconSize();

    const QColor face = look.palette.color(QPalette::Button);
    const bool hovered = button.isEnabled() && button.underMouse();
    QPainter painter(&button);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(button.isDown() || button.isChecked() ? face.darker(115) : hovered ? face.lighter(105) : face);
    painter.setPen(
        {look.palette.color(button.hasFocus() ? QPalette::Highlight : QPalette::ButtonText), kButtonBorderWidth});
    const qreal inset = kButtonBorderWidth * 1.5;
    painter.drawRoundedRect(QRectF(button.rect()).adjusted(inset, inset, -inset, -inset), kButtonCornerSize / 2,
                            kButtonCornerSize / 2);
    button.style()->drawControl(QStyle::CE_PushButtonLabel, &look, &painter, &button);
}

bool SetWindows10Style(QWidget& form)
{
    QScreen* screen = form.screen();
    const QPoint sample = form.pos() - screen->geometry().topLeft() + QPoint(10, 10);
    const QImage behind = screen->grabWindow(0, sample.x(), sample.y(), 1, 1).toImage();
    if (behind.isNull())
        return false;

    const QColor colour = behind.pixelColor(0, 0);
    for (QWidget* control : FormAndControls(form)) {
        if (control == &form || IsPanel(*control))
            SetBackground(*control, colour);
        if (IsAnyOf<QPushButton>(*control))
            SetEnabledColour(*control, {QPalette::Button}, colour);
        if (IsAnyOf<QAbstractButton, QLabel>(*control))
            SetTextColour(control, TLSTools::SetContrast(colour));
        if (IsAnyOf<QCheckBox, QRadioButton>(*control)) // The mark lies on its own box, not on the screen.
            SetEnabledColour(*control, {QPalette::Text}, SystemColour(QPalette::Text));
        // The theme's small icons are dark, and would vanish on a dark screen.
        if (IsAnyOf<QToolButton>(*control) && colour.lightness() < 128) {
            static_cast<QToolButton*>(control)->setAutoRaise(false);
            SetTextColour(control, SystemColour(QPalette::ButtonText));
        } else if (colour.lightness() < 128) {
            LightenIcon(*control);
        }
    }
    return true;
}

int LSRound(float r)
{
    return static_cast<int>(std::floor(double{r} + 0.5));
}

} // namespace QEXPGUI

QColor suite::TLSTools::SetContrast(QColor background, int threshold)
{
    return qGray(background.rgb()) > threshold ? Qt::black : Qt::white;
}
