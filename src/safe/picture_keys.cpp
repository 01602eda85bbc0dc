/*
 * Builds the row of picture buttons that type parts of a password. Each entry of a fixed table
 * joins a shape and a colour to three key pairs, and a click hands these pairs to the callback,
 * which does the typing. A button shows the installation's own picture if one loads, else the
 * painted shape; its keys are the same either way.
 */
#include "safe/picture_keys.h"

#include "look/controls.h"
#include "suite/files.h"
#include "suite/machine.h"
#include "suite/texts/passwords.h"

#include <QPainter>
#include <QPainterPath>

#include <numbers>

namespace QEXPGUI {
namespace {

constexpr int kPictureSize = 32;

// The shapes lie in the square from (-1, -1) to (1, 1). They are drawn here, not taken from the icon theme: people
// remember their password by them, so they must not change with the desktop.

QPainterPath Disc()
{
    QPainterPath path;
    path.addEllipse(QPointF(), 0.95, 0.95);
    return path;
}

QPainterPath Polygon(const QPolygonF& corners)
{
    QPainterPath path;
    path.addPolygon(corners);
    path.closeSubpath();
    return path;
}

QPainterPath Bar(qreal halfWidth, qreal halfHeight)
{
    return Polygon(QRectF(-halfWidth, -halfHeight, 2 * halfWidth, 2 * halfHeight));
}

QPainterPath Star()
{
    QPolygonF corners;
    // Ten corners, 36 degrees apart, start at the top and alternate between the radii 1.05 and
    // 0.45. The lower tips reach down only to 0.85, so the shift by 0.08 centres the star: it
    // spans about -0.97 to 0.93.
    for (int corner = 0; corner < 10; ++corner) {
        const qreal angle = corner * std::numbers::pi / 5;
        corners << QPointF(std::sin(angle), -std::cos(angle)) * (corner % 2 ? 0.45 : 1.05) + QPointF(0, 0.08);
    }
    return Polygon(corners);
}

QPainterPath Moon()
{
    QPainterPath path({0.6, -0.9});
    path.cubicTo({-1.4, -1.1}, {-1.4, 1.1}, {0.6, 0.9});
    path.cubicTo({-0.4, 0.6}, {-0.4, -0.6}, {0.6, -0.9});
    return path;
}

QPainterPath Heart()
{
    QPainterPath path({0, 0.95});
    path.cubicTo({-1.9, -0.3}, {-0.5, -1.5}, {0, -0.45});
    path.cubicTo({0.5, -1.5}, {1.9, -0.3}, {0, 0.95});
    return path;
}

struct Picture {
    const char* name;
    QRgb colour;
    QPainterPath (*shape)();
    // Handed over in this order, so swapping two pairs would change existing passwords just as new
    // keys would.
    KeyPair keys[3];
};

// Passwords are made of these keys: the table must never change.
constexpr Picture kPictures[] = {
    {"Circle", 0x2980b9, Disc, {{'K', 'D'}, {'7', 'W'}, {'Q', '2'}}},
    {"Star", 0xe6a700, Star, {{'3', 'H'}, {'V', 'N'}, {'M', '8'}}},
    {"Square", 0x27ae60, [] { return Bar(0.82, 0.82); }, {{'X', '5'}, {'B', 'R'}, {'9', 'J'}}},
    {"Heart", 0xda4453, Heart, {{'R', 'F'}, {'2', 'Z'}, {'H', 'C'}}},
    {"Triangle",
     0xf67400,
     [] {
         return Polygon({{{0, -0.9}, {1, 0.85}, {-1, 0.85}}});
     },
     {{'5', 'T'}, {'Z', '1'}, {'D', 'P'}}},
    {"Moon", 0x8e44ad, Moon, {{'W', 'G'}, {'J', '4'}, {'4', 'X'}}},
    {"Diamond",
     0x16a0a0,
     [] {
         return Polygon({{{0, -1}, {0.75, 0}, {0, 1}, {-0.75, 0}}});
     },
     {{'F', '6'}, {'8', 'B'}, {'T', 'K'}}},
    {"Cross", 0x707d8a, [] { return Bar(0.9, 0.3) + Bar(0.3, 0.9); }, {{'6', 'M'}, {'P', 'V'}, {'G', '3'}}},
};

QPixmap Drawn(const Picture& picture, qreal pixelRatio)
{
    QPixmap image(QSize(kPictureSize, kPictureSize) * pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 2.2 units leave a margin of 0.1 around the shapes. At a pixel ratio of 1 a unit is 32 /
    // 2.2, about 14.5 pixels.
    painter.scale(image.width() / 2.2, image.height() / 2.2);
    painter.translate(1.1, 1.1);
    painter.fillPath(picture.shape(), QColor(picture.colour));
    return image;
}

/// The installation's own picture; null when it has none that can be read.
QPixmap Installed(const fs::path& folder, int number)
{
    // PNG goes before ICO. The first file that exists decides: if it cannot be read, the result is
    // null and the painted shape is used.
    for (const char* extension : {"PNG", "ICO"})
        if (const fs::path file = folder / Format("PASS%d.%s", number, extension); TLSFile::FileExists(file))
            return QPixmap(Qs(file.native()));
    return {};
}

} // namespace

QFrame* NewPictureKeys(const std::function<void(std::span<const KeyPair>)>& type)
{
    const fs::path folder = TKorvexReg::ZEZGetKorvexRootPath() / "PASSICON";
    QBoxLayout* row = Row({});
    row->setSpacing(4);
    for (int number = 1; const Picture& picture : kPictures) {
        auto* button = New<QToolButton>(Format("imgPass%d", number).c_str());
        const QPixmap installed = Installed(folder, number);
        button->setIcon(installed.isNull() ? Drawn(picture, button->devicePixelRatioF()) : installed);
        button->setIconSize({kPictureSize, kPictureSize});
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The number moves on here, so code that needs this button's number must stand above this
        // line.
        button->setToolTip(Qs(Format(XLS_TXT_PICTURE_KEY, number++)));
        // An installed picture may show anything, so it is announced by its number and not by the
        // shape's name.
        button->setAccessibleName(installed.isNull() ? picture.name : button->toolTip());
        button->setFocusPolicy(Qt::TabFocus); // A click leaves the focus in the password box.
        // The reference stays valid because the table is static; the callback is copied into each
        // button.
        OnClick(button, [type, &picture] { type(picture.keys); });
        row->addWidget(button);
    }
    return NewPanel("pnlInput", row, Margins::None);
}

} // namespace QEXPGUI
