#include "support/user.h"

#include "platform/widget_thread.h"
#include "support/look_over.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QPointer>
#include <QWindow>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>

#include <future>

namespace tests {
namespace {

constexpr auto kPatience = 30s;
constexpr char kShownAs[] = "shownAs";

/// Numbers the windows in the order in which they appear.
class ShowCounter : public QObject {
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            watched->setProperty(kShownAs, ++m_count);
        return false;
    }

    int m_count = 0;
};

void CountShows()
{
    auto* counter = new ShowCounter;
    counter->setParent(qApp);
    qApp->installEventFilter(counter);
}

Q_COREAPP_STARTUP_FUNCTION(CountShows)

bool IsBlocked(const QWidget* window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != window && !modal->windowHandle()->isAncestorOf(window->windowHandle());
}

QWidget* FrontWindow()
{
    const auto windows = ReachableWindows();
    return windows.empty() ? nullptr : windows.front();
}

bool IsUsable(const QObject& control)
{
    return control.property("visible").toBool() && control.property("enabled").toBool();
}

/// Pages may repeat a name: a usable control goes before one that is not.
QObject* FindControl(std::string_view name)
{
    for (QWidget* window : ReachableWindows()) {
        const auto found = window->findChildren<QObject*>(Qs(name));
        if (found.isEmpty())
            continue;
        const auto usable = std::ranges::find_if(found, [](QObject* control) { return IsUsable(*control); });
        return usable != found.end() ? *usable : found.front();
    }
    return nullptr;
}

std::string TextOfControl(const QObject& control)
{
    for (const char* property : {"plainText", "currentText", "text", "title"})
        if (const QVariant text = control.property(property); text.isValid())
            return Utf8(text.toString());
    return {};
}

QWidget* FocusOf(QWidget& window)
{
    return window.focusWidget() ? window.focusWidget() : &window;
}

void TypeInto(QWidget* control, const QString& text)
{
    for (const char32_t character : text.toUcs4()) {
        if (character < 0x80)
            QTest::keyClick(control, static_cast<char>(character),
                            QChar::isUpper(character) ? Qt::ShiftModifier : Qt::NoModifier);
        else
            QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString::fromUcs4(&character, 1), {});
    }
}

} // namespace

std::vector<QWidget*> ReachableWindows()
{
    std::vector<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() != Qt::ToolTip &&
            !window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) && !IsBlocked(window))
            windows.push_back(window);
    std::ranges::sort(windows, std::greater(), [](QWidget* window) { return window->property(kShownAs).toInt(); });
    return windows;
}

bool IsLockedNow(std::string_view control)
{
    const QObject* found = FindControl(control);
    return found && !found->property("enabled").toBool();
}

std::string DescribeWindows()
{
    std::string text = "Open windows:";
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        const QObject* message = window->findChild<QObject*>("redtMsg");
        text += Format("\n  %s \"%s\" %s", Utf8(window->objectName()), Utf8(window->windowTitle()),
                       message ? TextOfControl(*message) : "");
    }
    return text;
}

void User::Perform(std::string_view what, const std::function<Step()>& prepare)
{
    for (const auto deadline = std::chrono::steady_clock::now() + kPatience;; std::this_thread::sleep_for(2ms)) {
        auto started = std::make_shared<std::promise<bool>>();
        // From a timer, so that a dialog which the last step closed has left its event loop first.
        PostToWidgetThread([started, &prepare] {
            QTimer::singleShot(1ms, Qt::PreciseTimer, qApp, [started, &prepare] {
                Step step;
                try {
                    step = prepare();
                } catch (...) {
                    return started->set_exception(std::current_exception());
                }
                started->set_value(static_cast<bool>(step));
                if (step)
                    step();
            });
        });
        if (started->get_future().get())
            return OnWidgetThread([] {}); // Runs when the step has ended, or has opened an event loop.
        if (std::chrono::steady_clock::now() > deadline) {
            std::string windows;
            OnWidgetThread([&] { windows = DescribeWindows(); });
            throw GaveUp(Format("Waited in vain for %s. %s", what, windows));
        }
    }
}

void User::Act(std::string_view control, const std::function<Step(QObject&)>& prepare)
{
    Perform(Format("a usable %s", control), [&] {
        QObject* found = FindControl(control);
        return found && IsUsable(*found) ? prepare(*found) : nullptr;
    });
}

void User::Look(std::string_view control, const std::function<void(QObject&)>& look)
{
    AwaitThat(control, [&] {
        QObject* found = FindControl(control);
        return found && (look(*found), true);
    });
}

QVariant User::Property(std::string_view control, const char* property)
{
    QVariant value;
    Look(control, [&](QObject& found) { value = found.property(property); });
    if (!value.isValid())
        throw GaveUp(Format("%s has no property \"%s\".", control, property));
    return value;
}

void User::AwaitThat(std::string_view what, const std::function<bool()>& holds)
{
    Perform(what, [&] { return holds() ? Step([] {}) : nullptr; });
}

void User::Await(std::string_view form)
{
    AwaitThat(form, [&] { return FrontWindow() && FrontWindow()->objectName() == Qs(form); });
}

static bool IsOpen(std::string_view form)
{
    return std::ranges::any_of(QApplication::topLevelWidgets(), [&](QWidget* window) {
        return window->isVisible() && window->objectName() == Qs(form);
    });
}

void User::AwaitGone(std::string_view form)
{
    AwaitThat(Format("the end of %s", form), [&] { return !IsOpen(form); });
}

bool User::Sees(std::string_view form)
{
    bool open = false;
    AwaitThat(form, [&] { return open = IsOpen(form), true; });
    return open;
}

void User::AwaitText(std::string_view control, std::string_view part)
{
    AwaitThat(Format("\"%s\" in %s", part, control), [&] {
        const QObject* found = FindControl(control);
        return found && TextOfControl(*found).find(part) != std::string::npos;
    });
}

static void Click(QObject& control)
{
    if (auto* button = qobject_cast<QAbstractButton*>(&control))
        button->click();
    else if (auto* action = qobject_cast<QAction*>(&control))
        action->trigger();
    else
        QTest::mouseClick(qobject_cast<QWidget*>(&control), Qt::LeftButton);
}

void User::Press(std::string_view control)
{
    With<QObject>(control, Click);
}

void User::Press(QObject& control)
{
    Perform("a press", [found = QPointer<QObject>(&control)] {
        return Step([found] {
            if (found && IsUsable(*found))
                Click(*found);
        });
    });
}

void User::Tick(std::string_view checkBox, bool checked)
{
    if (IsChecked(checkBox) != checked)
        Press(checkBox);
}

void User::Enter(std::string_view box, std::string_view text)
{
    With<QWidget>(box, [text = Qs(text)](QWidget& found) {
        found.setFocus();
        QTest::keyClick(&found, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&found, Qt::Key_Backspace);
        TypeInto(&found, text);
    });
}

void User::Type(std::string_view text)
{
    Perform("a window", [&] {
        return FrontWindow() ? Step([text = Qs(text)] { TypeInto(FocusOf(*FrontWindow()), text); }) : nullptr;
    });
}

void User::Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    Perform("a window", [=] {
        return FrontWindow() ? Step([=] { QTest::keyClick(FocusOf(*FrontWindow()), key, modifiers); }) : nullptr;
    });
}

void User::Key(std::string_view control, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    With<QWidget>(control, [=](QWidget& found) {
        found.setFocus();
        QTest::keyClick(&found, key, modifiers);
    });
}

void User::Choose(std::string_view control, std::string_view part)
{
    Act(control, [part = Qs(part)](QObject& found) -> Step {
        if (auto* tabs = qobject_cast<QTabWidget*>(&found)) {
            for (int index = 0; index < tabs->count(); ++index)
                if (QString(tabs->tabText(index)).replace("&&", "\x01").remove('&').replace('\x01', '&').contains(part))
                    return [=] { tabs->setCurrentIndex(index); };
            return nullptr;
        }
        auto* box = &dynamic_cast<QComboBox&>(found);
        const int exact = box->findText(part);
        const int index = exact >= 0 ? exact : box->findText(part, Qt::MatchContains);
        return index < 0 ? nullptr : Step([=] {
            box->setCurrentIndex(index);
            Q_EMIT box->activated(index);
        });
    });
}

void User::CloseWindow()
{
    Perform("a window", [] { return FrontWindow() ? Step([] { FrontWindow()->close(); }) : nullptr; });
}

void User::CloseWindowWhen(std::string_view form, const std::function<bool()>& holds)
{
    // Tested and closed in one go, so that nothing can end in between.
    Perform(form, [&]() -> Step {
        const auto windows = ReachableWindows();
        const auto found = std::ranges::find(windows, Qs(form), &QWidget::objectName);
        return found != windows.end() && holds() ? Step([window = *found] { window->close(); }) : nullptr;
    });
}

void User::Pick(const std::filesystem::path& path)
{
    Perform("a picker", [&]() -> Step {
        auto* picker = qobject_cast<QFileDialog*>(FrontWindow());
        return !picker ? nullptr : Step([picker, name = Qs(path.native())] {
            picker->findChild<QLineEdit*>("fileNameEdit")->setText(name);
            static_cast<QDialog*>(picker)->accept();
        });
    });
}

std::string User::Answer(std::string_view button)
{
    AwaitThat("a message", [] { return FrontWindow() && FrontWindow()->findChild<QObject*>("redtMsg"); });
    std::string text = Text("redtMsg");
    Press(button);
    return text;
}

void User::ActOnRow(std::string_view view, std::string_view row, std::function<void(ItemView&, Item&)> action)
{
    Perform(Format("\"%s\" in %s", row, view), [&]() -> Step {
        auto* found = dynamic_cast<ItemView*>(FindControl(view));
        Item* item =
            found && IsUsable(*found) ? found->Find([&](const Item& any) { return any.Text() == row; }) : nullptr;
        return item ? Step([=] { action(*found, *item); }) : nullptr;
    });
}

void User::Select(std::string_view view, std::string_view row, bool addToSelection)
{
    ActOnRow(view, row, [=](ItemView& found, Item& item) {
        found.setFocus();
        addToSelection ? item.setSelected(true) : found.Select(&item);
    });
}

void User::Activate(std::string_view view, std::string_view row)
{
    Select(view, row);
    ActOnRow(view, row, [](ItemView& found, Item& item) { Q_EMIT found.itemDoubleClicked(&item, 0); });
}

void User::TickRow(std::string_view view, std::string_view row, bool checked)
{
    ActOnRow(view, row, [=](ItemView&, Item& item) {
        if (!item.isDisabled() && item.flags().testFlag(Qt::ItemIsUserCheckable))
            item.setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    });
}

void User::ClickColumn(std::string_view view, int column)
{
    With<ItemView>(view, [=](ItemView& found) { Q_EMIT found.header()->sectionClicked(column); });
}

std::vector<std::string> User::Rows(std::string_view view, int column)
{
    std::vector<std::string> texts;
    Look(view, [&](QObject& found) {
        for (const Item* item : dynamic_cast<ItemView&>(found).AllItems())
            texts.push_back(item->Text(column));
    });
    return texts;
}

std::vector<std::string> User::CheckedRows(std::string_view view)
{
    std::vector<std::string> texts;
    Look(view, [&](QObject& found) {
        for (const Item* item : dynamic_cast<ItemView&>(found).AllItems())
            if (item->Checked())
                texts.push_back(item->Text());
    });
    return texts;
}

std::string User::Text(std::string_view control)
{
    std::string text;
    Look(control, [&](QObject& found) { text = TextOfControl(found); });
    return text;
}

int User::Value(std::string_view barOrSlider)
{
    return Property(barOrSlider, "value").toInt();
}

bool User::IsChecked(std::string_view control)
{
    return Property(control, "checked").toBool();
}

bool User::IsEnabled(std::string_view control)
{
    return Property(control, "enabled").toBool();
}

bool User::IsVisible(std::string_view control)
{
    return Property(control, "visible").toBool();
}

std::string User::ToolTip(std::string_view control)
{
    return Property(control, "toolTip").toString().toStdString();
}

std::string User::Title()
{
    std::string title;
    AwaitThat("a window", [&] { return FrontWindow() && (title = Utf8(FrontWindow()->windowTitle()), true); });
    return title;
}

void User::Screenshot(std::string_view name)
{
    // Twice, so that the layout has followed the last step.
    AwaitThat("a window", [] { return FrontWindow(); });
    AwaitThat("a window", [] { return FrontWindow() && (LookOver(*FrontWindow()), true); });
    if (const QString folder = qEnvironmentVariable("QEXP_SCREENSHOTS"); !folder.isEmpty())
        AwaitThat("a window",
                  [&] { return FrontWindow() && FrontWindow()->grab().save(folder + "/" + Qs(name) + ".png"); });
}

} // namespace tests
