#pragma once

#include "look/controls.h"
#include "look/design.h"
#include "look/form_header.h"
#include "look/owner_windows.h"
#include "platform/widget_thread.h"
#include "platform/window.h"
#include "suite/registry.h"
#include "suite/texts/common.h"
#include "suite/trace.h"

#include <QDialog>
#include <QPointer>

namespace QEXPGUI {

/// `rect` moved and, where it is larger, shrunk so that it lies within `area`.
QRect FitInto(QRect rect, const QRect& area);
/// Keeps a top-level window within the available area of the screen that it is on: no larger than that area, and
/// moved inside it. A window whose minimum is larger keeps its minimum; `Form` makes its content scroll instead.
void KeepOnScreen(QWidget& window);

/// The window that opens a dialog now, which the dialog belongs to: the modal window that waits for the user, else the
/// owner's window, else the window that the user works in. Null when there is none of these.
QWidget* OpeningWindow(const TLSOwner* owner);

class Form;

/// While a question is open, the windows kept on top that it is no dialog of step back under it, since the desktop
/// would stack it below them. They return to the top once it has gone. Make it when the question is about to show.
class QuestionAbove {
public:
    explicit QuestionAbove(const QWidget& question);
    QuestionAbove(const QuestionAbove&) = delete;
    QuestionAbove& operator=(const QuestionAbove&) = delete;
    ~QuestionAbove();

private:
    std::vector<QPointer<Form>> m_steppedBack;
};

/// What distinguishes one form's frame from another's.
struct FormTraits {
    const char* className;
    std::string_view icon;
    /// A main window can be minimised, maximised and resized.
    bool mainWindow = false;
    /// The registry section that keeps the window's rectangle; empty for none.
    std::string_view rectSection;
    /// It takes the logon screen's look when the system user shows it.
    bool logonScreen = false;
    const char* closeButtonName = "btnClose";
};

/// The base of all forms. A form builds its controls in its constructor; when it is first shown it is styled, placed
/// and brought to the front, and `OnShown` runs. It receives messages from then until it has closed.
class Form : public QDialog, public Window, public OwnerSettings {
public:
    /// Shows the form modally and returns when it has closed. Unlike with `exec`, hiding it does not end the wait.
    void ShowDialog();
    /// The same without blocking other windows. It also ends when the suite's application stops.
    void ShowAndWait();
    /// Shows the form modeless and returns at once.
    void Show();
    /// Closes the form unless `OnClosing` refuses. Called before it is shown, it keeps the form from showing. While the
    /// form is busy it only notes the wish, and the form closes once it is idle; see `Busy`.
    bool Close();
    bool IsClosed() const { return m_state == State::Closed; }

    TLSOwner* Owner() const { return m_pLSOwner; }
    const TLSUserConfig& Config() const { return m_UserConfig; }

    /// Runs one of the form's operations; see `Traced`.
    template <class Body>
    bool Operation(std::string_view name, Body&& body)
    {
        return Traced(m_pLSOwner, Format("QEXPGUI::%s::%s", m_traits.className, name), body);
    }

    /// Whether work runs that pumps events, or, as a form may add, something else that the form waits for.
    virtual bool IsBusy() const { return m_busyDepth > 0; }

    // What the launcher reads after the form has closed.
    bool m_bRetVal = false;
    bool m_bGlobalAbort = false;

protected:
    Form(TLSOwner* pLSOwner, FormTraits traits);

    /// Puts the panel "pnlText" below the header and, when there are buttons, "pnlInfoButton" below that.
    void SetContent(QLayout* body, QLayout* buttons = nullptr, Margins bodyMargins = Margins::Standard);
    /// The size that the form starts with, in average characters and lines. Without it the form is as small as it can
    /// be. A height of 0 follows the content.
    void SetStartSize(int characters, int lines = 0);
    /// The header's title and the window's.
    void SetTitle(std::string_view title);
    /// `caption`, or the program's name, followed by " (ADMIN)", " (MOBILE)" or " (ADMIN-MOBILE)".
    std::string TitleWithRights(std::string_view caption) const;
    /// Keeps the window above all others. Unlike setting the flag on the widget, this does not hide it. While a
    /// question of another window is open, the window steps back under it, and returns to the top once it is answered.
    void SetTopMost(bool topMost);
    /// Raises the window, unless it waits for such a question.
    void KeepInFront();

    /// Runs `work`, which may pump events, as the form's operation `name`, and keeps the form to it: `OnBusyStart`
    /// comes before it and `OnBusyEnd` after it, however it ends. Work started from within belongs to the work that
    /// runs: it only runs, with no hooks and no trace of its own. A close asked for meanwhile follows the end, from the
    /// event loop, so that it never pulls the form from under the handler that started the work; until then the form
    /// starts nothing new. After the form has closed this does nothing and returns false. `work` may return nothing,
    /// which counts as success. A form that refuses a second run asks `IsBusy` first.
    template <class Work>
    bool Busy(std::string_view name, Work&& work)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<Work&>>)
            return RunBusy(name, [&] { return work(), true; });
        else
            return RunBusy(name, work);
    }
    /// A close has been asked for while the form was busy, and waits until it is idle.
    bool ClosesWhenIdle() const { return m_closeWhenIdle; }
    /// Runs `work` with these controls disabled, and gives the focus back afterwards: to where it was, or, when that
    /// is gone, to `fallback`. Controls that were disabled already stay so.
    void WithDisabled(std::initializer_list<QWidget*> controls, QWidget* fallback, const Handler& work);

    /// Makes this the owner's parent window until it closes. With `showsProgress` it also receives the progress of
    /// every operation, where the user's configuration allows that.
    void BorrowOwnerWindows(bool showsProgress = false);

    /// Once the form is busy, before the work; and once it is idle again, however the work has ended.
    virtual void OnBusyStart() {}
    virtual void OnBusyEnd() {}
    /// A close was asked for while the form is busy; a form whose work can be cancelled does so here.
    virtual void OnCloseWhileBusy() {}

    virtual void OnShown() {}
    /// Escape, the header's close button and the window manager all come here. By default it closes.
    virtual void OnCancel() { Close(); }
    /// False keeps the form open.
    virtual bool OnClosing() { return true; }
    virtual void OnClosed() {}
    virtual void OnMsgApp(const Message&) {}
    /// The desktop session ends; the owner's run flag and state word say so already.
    virtual void OnEndSession() {}

    /// The header's close button and the window manager's. By default they cancel, as Escape does.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    /// Tab and Shift+Tab stop at every control that takes the focus from them, whatever the desktop's choice.
    bool focusNextPrevChild(bool next) override;
    void reject() override;

    const OwnerRef m_pLSOwner;
    TLSUserConfig m_UserConfig;
    const TLSSkin m_skin;
    FormHeader* const pnlInfoHeader;
    QFrame* pnlText = nullptr;
    QFrame* pnlInfoButton = nullptr;

private:
    friend QuestionAbove;

    enum class State { Built, Open, Closing, Closed };

    void Receive(const Message& message) final;
    void Prepare();
    void Place();
    void ScrollContentWithin(const QSize& available);
    void AttachToParentWindow();
    void ShowTopMost();
    void WaitUntilClosed();
    void Finish();
    bool RunBusy(std::string_view name, const std::function<bool()>& work);
    void CloseIfAsked();

    const FormTraits m_traits;
    State m_state = State::Built;
    QSize m_startSize;
    std::optional<OwnerWindows> m_borrowed;
    /// Found when the form is made, before it may make itself the owner's window.
    const QPointer<QWidget> m_opener;
    bool m_topMost = false;
    /// The questions of other windows that this one waits for.
    int m_answersAwaited = 0;
    std::optional<QuestionAbove> m_above;
    QEventLoop* m_loop = nullptr;
    int m_busyDepth = 0;
    bool m_closeWhenIdle = false;
};

/// Deletes a window's pages, with the widget that holds them, as soon as the window's own members go: before the
/// controller and the records that the pages use, which Qt would delete only after those, with the form. Declare it
/// after them. Removing the pages selects nothing, so no handler runs on a window that is half gone.
class PageContainer {
public:
    explicit PageContainer(QWidget* container) : m_container(container) {}
    PageContainer(const PageContainer&) = delete;
    PageContainer& operator=(const PageContainer&) = delete;
    ~PageContainer();

private:
    QWidget* const m_container;
};

} // namespace QEXPGUI
