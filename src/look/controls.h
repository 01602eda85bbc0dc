#pragma once

#include "platform/qt_text.h"
#include "suite/owner.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>

#include <functional>

// Controls are made with their name and text, and belong to the form once they are in its layout.

namespace QEXPGUI {

using Handler = std::function<void()>;

template <class Control, class... Arguments>
Control* New(const char* name, Arguments&&... arguments)
{
    auto* control = new Control(std::forward<Arguments>(arguments)...);
    control->setObjectName(name);
    return control;
}

/// Plain text on one line. With a buddy, its '&' marks the key that focuses that control.
QLabel* NewLabel(const char* name, std::string_view text = {}, QWidget* buddy = nullptr);
/// Plain text that wraps.
QLabel* NewParagraph(const char* name, std::string_view text = {});
/// Plain text of any length on one line: it is shortened in the middle and never widens its window.
QLabel* NewElidedLabel(const char* name, std::string_view text = {});
QLabel* NewPicture(const char* name, std::string_view icon, int size);
/// Never a default button: Enter does only what the form says.
QPushButton* NewButton(const char* name, std::string_view text, std::string_view icon = {});
/// A button of a tool strip, with icon and text.
QToolButton* NewToolButton(const char* name, std::string_view text, std::string_view icon);
/// A button that shows only its icon; the text is its tool tip.
QToolButton* NewIconButton(const char* name, std::string_view text, std::string_view icon);
QAction* NewAction(const char* name, std::string_view text, std::string_view icon, QObject* parent);
QCheckBox* NewCheckBox(const char* name, std::string_view text);
QRadioButton* NewRadioButton(const char* name, std::string_view text);
QLineEdit* NewEdit(const char* name);
/// Where a password box puts what the user copies or cuts of it: a clipboard that wipes it again.
using SecretCopy = std::function<void(const QString&)>;
/// A masked box for a password. It copies nothing by itself: Ctrl+C, Ctrl+X and its menu give the selected text to
/// `copy`, and without one they do nothing. What it puts into the primary selection, where any program can read it,
/// goes when the box is typed over, filled anew, masked, hidden or destroyed.
QLineEdit* NewPasswordEdit(const char* name, SecretCopy copy = {});

/// Shows and masks a password box.
QToolButton* NewRevealButton(const char* name, QLineEdit* password);
void SetRevealed(QToolButton* button, QLineEdit* password, bool revealed);
/// Gives up the primary selection where a password box below `parent` put it. A box does so by itself when it is
/// masked, typed over or hidden; a window that is minimised must ask.
void ForgetSelectedSecrets(const QWidget& parent);
/// For a window that shows a secret as text that the user can select, a question say: what this process put into the
/// primary selection while it lived goes when it ends.
class SelectionShowsSecret {
public:
    SelectionShowsSecret();
    SelectionShowsSecret(const SelectionShowsSecret&) = delete;
    SelectionShowsSecret& operator=(const SelectionShowsSecret&) = delete;
    ~SelectionShowsSecret();

private:
    quint64 m_changes;
};
/// Starts the desktop's on-screen keyboard. Where none is installed the button is there, but not available.
QToolButton* NewKeyboardButton(const char* name, TLSOwner* owner);

/// A control whose work this system cannot do: it stays in its place, disabled, and its tool tip says why.
void SetNotAvailable(QWidget* control, std::string_view reason);
void SetNotAvailable(QAction* action, std::string_view reason);

enum class DesktopHelper { Opener, Mailer };
/// Enables a control whose work goes to one of the desktop's helpers. Where the desktop lacks that helper, the control
/// is not available.
void EnableWithDesktop(QWidget* control, DesktopHelper helper, bool enabled = true);

/// Keeps the box to what fits, with its terminator, into a buffer of this size. Input beyond that is not taken.
void LimitToBuffer(QLineEdit* edit, std::size_t bufferSize);
/// Overwrites a box that held a secret, and forgets its undo history.
void WipeEdit(QLineEdit* edit);

// These handlers run for what the user does, not for what code sets, and cannot throw into Qt.
void OnClick(QAbstractButton* button, Handler handler);
void OnClick(QAction* action, Handler handler);
/// For a label or a picture: it gets the hand cursor and can be reached with the keyboard.
void OnClick(QLabel* label, Handler handler);
void OnEdit(QLineEdit* edit, Handler handler);
void OnChoose(QComboBox* box, Handler handler);
/// Takes the key away from the control and its form. Qt::Key_Return stands for both Enter keys.
void OnKey(QWidget* control, Qt::Key key, Handler handler);
/// Sees the control's events first; returning true swallows one.
void FilterEvents(QObject* control, std::function<bool(QEvent&)> filter);

/// An entry of a Row or a Column: a control, another layout, or `Stretch`.
struct LayoutEntry {
    LayoutEntry() = default;
    LayoutEntry(QWidget* control, int grows = 0) : widget(control), stretch(grows) {}
    LayoutEntry(QLayout* inner, int grows = 0) : layout(inner), stretch(grows) {}

    QWidget* widget = nullptr;
    QLayout* layout = nullptr;
    int stretch = 1;
};

inline const LayoutEntry Stretch;

QBoxLayout* Row(std::initializer_list<LayoutEntry> entries);
QBoxLayout* Column(std::initializer_list<LayoutEntry> entries);
/// Labels beside their fields. A row whose controls are all hidden takes no room.
QGridLayout* Fields(std::initializer_list<std::pair<QWidget*, LayoutEntry>> rows);

enum class Margins { None, Standard };

QFrame* NewPanel(const char* name, QLayout* content, Margins margins = Margins::Standard);
/// A strip of tool buttons. Where it is narrower than their texts need, as on a small screen or at a large scale, they
/// show only their icons, and their texts stay as their tool tips.
QFrame* NewToolStrip(const char* name, QBoxLayout* buttons);
/// Controls side by side, or one below the other where the room is too narrow for that.
QWidget* NewFoldingRow(const char* name, QBoxLayout* row);
/// For content that cannot shrink as far as a small screen or a large scale needs: where it does not fit, it scrolls,
/// and what lies outside it, such as a window's buttons, stays in view.
QScrollArea* NewScrollingPanel(const char* name, QLayout* content);
QGroupBox* NewGroup(const char* name, std::string_view title, QLayout* content);

} // namespace QEXPGUI
