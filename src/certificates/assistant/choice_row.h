#pragma once

#include "look/controls.h"

#include <QStyle>

namespace QEXPGUI {

/// A radio button with a line below it, set in as far as the button's text.
inline QLayout* ChoiceRow(QRadioButton* button, LayoutEntry below)
{
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    QBoxLayout* indented = Row({below});
    indented->setContentsMargins(button->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                                     button->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing),
                                 0, 0, 0);
    QBoxLayout* column = Column({button, indented});
    column->setSpacing(0);
    return column;
}

} // namespace QEXPGUI
