#pragma once

#include "platform/item_view.h"

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace tests {

using namespace QEXPGUI;

/// Plays the user, from a thread of its own, by the names of windows and controls.
///
/// Every step first waits until its control is there, in a window that is not blocked by another. A step that acts also
/// waits until the control is visible and enabled, and returns when its handler has finished or opened a window.
/// A wait that lasts too long ends the script and fails the test.
class User {
public:
    struct GaveUp : std::runtime_error {
        using runtime_error::runtime_error;
    };

    /// Waits until the form with this class name is the frontmost.
    void Await(std::string_view form);
    void AwaitGone(std::string_view form);
    bool Sees(std::string_view form);
    /// Waits for a condition, which is tested on the widget thread.
    void AwaitThat(std::string_view what, const std::function<bool()>& holds);
    /// Waits until the control's text contains `part`.
    void AwaitText(std::string_view control, std::string_view part);

    /// A button, an action, or a label that can be clicked.
    void Press(std::string_view control);
    /// This very control, for where names repeat. Nothing happens when it has gone or cannot be used.
    void Press(QObject& control);
    void Tick(std::string_view checkBox, bool checked = true);
    /// Replaces a box's text, key by key.
    void Enter(std::string_view box, std::string_view text);
    /// Types into the focused control of the frontmost window.
    void Type(std::string_view text);
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    void Key(std::string_view control, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    /// The entry of a combo box, or the tab of a tab widget, that contains `part`.
    void Choose(std::string_view control, std::string_view part);
    /// Closes the frontmost window as the window manager would.
    void CloseWindow();
    /// Closes this form as the window manager would, at a moment when `holds`, tested on the widget thread, is
    /// true: in the middle of its work, say.
    void CloseWindowWhen(std::string_view form, const std::function<bool()>& holds);
    /// Answers a file or folder picker.
    void Pick(const std::filesystem::path& path);
    /// Waits for a message box, presses one of its buttons and returns its text.
    std::string Answer(std::string_view button);
    /// Closes an error or a notice and returns its text.
    std::string Dismiss() { return Answer("btnClose"); }

    // Rows and nodes are named by the text of their first column.
    void Select(std::string_view view, std::string_view row, bool addToSelection = false);
    void Activate(std::string_view view, std::string_view row);
    void TickRow(std::string_view view, std::string_view row, bool checked = true);
    void ClickColumn(std::string_view view, int column);
    /// One column of all rows, depth first.
    std::vector<std::string> Rows(std::string_view view, int column = 0);
    std::vector<std::string> CheckedRows(std::string_view view);

    std::string Text(std::string_view control);
    int Value(std::string_view barOrSlider);
    bool IsChecked(std::string_view control);
    bool IsEnabled(std::string_view control);
    bool IsVisible(std::string_view control);
    std::string ToolTip(std::string_view control);
    std::string Title();

    /// For anything else: does `action` to a usable control, on the widget thread.
    template <class Control>
    void With(std::string_view control, const std::function<void(Control&)>& action)
    {
        Act(control,
            [&action](QObject& found) -> Step { return [action, &found] { action(dynamic_cast<Control&>(found)); }; });
    }

    /// Saves the frontmost window as $QEXP_SCREENSHOTS/<name>.png, when that variable is set.
    void Screenshot(std::string_view name);

private:
    using Step = std::function<void()>;

    /// Tries `prepare` on the widget thread until it yields a step, and starts that step at once.
    void Perform(std::string_view what, const std::function<Step()>& prepare);
    void Act(std::string_view control, const std::function<Step(QObject&)>& prepare);
    void ActOnRow(std::string_view view, std::string_view row, std::function<void(ItemView&, Item&)> action);
    void Look(std::string_view control, const std::function<void(QObject&)>& look);
    QVariant Property(std::string_view control, const char* property);
};

/// The open windows with their messages, for a failure's report. Widget thread only.
std::string DescribeWindows();
/// The visible windows that no modal one blocks, frontmost first. Widget thread only.
std::vector<QWidget*> ReachableWindows();
/// Whether this control is there and disabled, as it is while its window works. Widget thread only.
bool IsLockedNow(std::string_view control);

} // namespace tests
