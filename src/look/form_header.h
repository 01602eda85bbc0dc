#pragma once

#include "look/controls.h"

#include <QFrame>

namespace QEXPGUI {

/// The head of a form, in place of the system's title bar: icon, title, window buttons and a line of information.
/// Dragging it moves the form.
class FormHeader : public QFrame {
public:
    FormHeader(std::string_view icon, const char* closeButtonName);

    /// Adds the minimise and maximise buttons; a double click then maximises too.
    void AddWindowButtons();
    /// Puts a control into the tool strip, left of the window buttons.
    void AddTool(QWidget* tool);
    /// An empty text hides the line.
    void SetInfo(std::string_view text);

    QLabel* const lblTitle = NewElidedLabel("lblTitle");
    QLabel* const lblInfo = NewParagraph("lblInfo");
    QToolButton* const btnClose;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void ToggleMaximized();

    QBoxLayout* const m_tools = Row({});
    QBoxLayout* const m_windowButtons = Row({});
    bool m_maximizable = false;
    std::optional<QPoint> m_dragOrigin;
};

} // namespace QEXPGUI
