#pragma once

#include "suite/owner.h"

#include <QColor>
#include <QPalette>

class QPushButton;
class QWidget;

namespace QEXPGUI {

/// The suite's own colours, beside those of the desktop's palette.
struct TLSSkin {
    explicit TLSSkin(bool bClassic = false);

    QColor header;
    QColor good;
    QColor warning;
    QColor bad;
};

/// Asks the design to give a control this colour as its main one: the text of a label or a button, the background of
/// anything else. The old design ignores the wish.
void WishColour(QWidget* control, QColor colour);

/// Sets a colour that carries meaning, such as red for a failure, in every design.
void SetTextColour(QWidget* control, QColor colour);

/// Styles controls by the design mode.
class QEXGUIDesign {
public:
    enum Mode : DWORD { kFromRegistry = 0, kOld = 2, kBright = 4, kWorkspace = 8, kRoundedButtons = 16 };

    explicit QEXGUIDesign(TLSOwner* pLSOwner, DWORD dwGUIDesignMode = kFromRegistry);

    DWORD LSGetCurrentDesignMode() const { return m_dwMode; }
    bool LSIsOldDesignMode() const { return m_dwMode & kOld; }

    /// Gives the control `def` or, for an invalid colour, the mode's colours. False for a null control.
    bool LSGetGUIDesign(QWidget* control, QColor def = {}) const;

    /// Styles a form and all its controls, with their wishes.
    void Apply(QWidget& form) const;

    static void LSOnPaintBtn(QPushButton& button);

private:
    void FollowMode(QWidget& control) const;

    DWORD m_dwMode;
};

/// Dresses a form on the logon screen in the colour of the screen behind it. False when that cannot be sampled.
bool SetWindows10Style(QWidget& form);

/// The nearest whole number; halves go up.
int LSRound(float r);

} // namespace QEXPGUI

namespace suite::TLSTools {
/// Black or white, whichever can be read on `background`.
QColor SetContrast(QColor background, int threshold = 186);
} // namespace suite::TLSTools
