#include "look/form.h"

#include "suite/machine.h"
#include "suite/scope.h"
#include "suite/settings/common.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyleHints>
#include <QWindow>

namespace QEXPGUI {

Form::Form(TLSOwner* pLSOwner, FormTraits traits)
    : QDialog(nullptr, (traits.mainWindow ? Qt::Window : Qt::Dialog) | Qt::FramelessWindowHint), Window(this),
      OwnerSettings(pLSOwner), m_pLSOwner(pLSOwner), m_UserConfig(pLSOwner->userConfig),
      pnlInfoHeader(new FormHeader(traits.icon, traits.closeButtonName)), m_traits(traits),
      m_opener(OpeningWindow(pLSOwner))
{
    setObjectName(traits.className);
    setWindowIcon(Icon(traits.icon));
    setAttribute(Qt::WA_QuitOnClose, false); // Closing it must not end the caller's event loop.
    setLayout(Column({pnlInfoHeader}));
    layout()->setSpacing(0);
    layout()->setContentsMargins(1, 1, 1, 1); // The form's own colour shows here as its border.
    SetTitle(XLS_PROGRAM_NAME);

    if (traits.mainWindow)
        pnlInfoHeader->AddWindowButtons();
    OnClick(pnlInfoHeader->btnClose, [this] { close(); }); // As the window manager's close: see `closeEvent`.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] {
        m_pLSOwner->bSessionRuns = false;
        m_pLSOwner->dwState = TLSOwner::kStateLogOff;
        Guarded(m_traits.className, [this] { OnEndSession(); });
    });
}

void Form::SetContent(QLayout* body, QLayout* buttons, Margins bodyMargins)
{
    auto* column = static_cast<QBoxLayout*>(layout());
    column->addWidget(pnlText = NewPanel("pnlText", body, bodyMargins), 1);
    if (!buttons)
        return;
    column->addWidget(pnlInfoButton = NewPanel("pnlInfoButton", buttons));
    WishColour(pnlInfoButton, m_skin.header);
}

void Form::SetStartSize(int characters, int lines)
{
    m_startSize = {characters * fontMetrics().averageCharWidth(), lines * fontMetrics().height()};
}

void Form::SetTitle(std::string_view title)
{
    pnlInfoHeader->lblTitle->setText(Qs(title));
    setWindowTitle(Qs(title).replace("[*]", "[*][*]"));
}

std::string Form::TitleWithRights(std::string_view caption) const
{
    const bool admin = TKorvexReg::GetRegAccess(Hive::Machine);
    const char* suffix = m_pLSOwner->bPortable ? (admin ? " (ADMIN-MOBILE)" : " (MOBILE)") : (admin ? " (ADMIN)" : "");
    return Format("%s%s", caption.empty() ? XLS_PROGRAM_NAME : caption, suffix);
}

void Form::SetTopMost(bool topMost)
{
    m_topMost = topMost;
    ShowTopMost();
}

void Form::ShowTopMost()
{
    const bool onTop = m_topMost && m_answersAwaited == 0;
    overrideWindowFlags(windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop));
    if (QWindow* window = windowHandle())
        window->setFlag(Qt::WindowStaysOnTopHint, onTop);
}

void Form::KeepInFront()
{
    if (m_answersAwaited == 0)
        raise();
}

void Form::BorrowOwnerWindows(bool showsProgress)
{
    const int gauges =
        showsProgress && m_UserConfig.bWindowsShowOwnProgress ? OwnerWindows::kGauge | OwnerWindows::kAltGauge : 0;
    m_borrowed.emplace(m_pLSOwner, Handle(), OwnerWindows::kParent | gauges);
}

void Form::ShowDialog()
{
    setWindowModality(Qt::ApplicationModal);
    ShowAndWait();
}

void Form::ShowAndWait()
{
    Show();
    WaitUntilClosed();
}

void Form::Show()
{
    if (IsClosed())
        return;
    if (m_state == State::Built)
        Prepare();
    AttachToParentWindow();
    if (isModal() && !isVisible())
        m_above.emplace(*this);
    show();
    ShowTransientParent(*this);
    TLSSystem::BringWindowToTop(Handle());
}

void Form::Prepare()
{
    QEXGUIDesign(m_pLSOwner).Apply(*this);
    setSizeGripEnabled(m_traits.mainWindow);
    Place();
    if (m_traits.logonScreen && Read(kNewLogonDesign.WithDefault(TLSSystem::IsVistaBased())) &&
        TLSTools::IsSystemUser())
        SetWindows10Style(*this);
    ClearLSError(m_pLSOwner);
    m_state = State::Open;

    // From the event loop, so that a form whose start takes long, or asks questions, is on screen meanwhile.
    QTimer::singleShot(0, this, [this] {
        if (m_state == State::Open)
            Guarded(Format("QEXPGUI::%s::Shown", m_traits.className), [this] { OnShown(); });
    });
}

void Form::Place()
{
    ensurePolished();
    QSize size = m_startSize.isValid() ? m_startSize.expandedTo(minimumSizeHint()) : sizeHint();
    if (m_startSize.height() <= 0)
        size.setHeight(hasHeightForWidth() ? heightForWidth(size.width()) : sizeHint().height());

    std::optional<QRect> stored;
    if (const auto rect = m_traits.rectSection.empty()
                              ? std::nullopt
                              : TKorvexReg::ZEZGetWindowsRect(m_pLSOwner, m_traits.rectSection);
        rect && std::min({rect->left, rect->top, rect->width, rect->height}) > 0)
        stored = QRect(rect->left, rect->top, rect->width, rect->height);
    // The screen that the window was last on may be gone, or smaller by now.
    const QScreen* its = stored ? QGuiApplication::screenAt(stored->center()) : nullptr;
    if (stored && !its)
        its = QGuiApplication::screenAt(stored->topLeft());
    const QRect area = (its ? its : screen())->availableGeometry();

    ScrollContentWithin(area.size());
    if (its) {
        const QRect fitted = FitInto(*stored, area);
        resize(fitted.size());
        move(fitted.topLeft());
        return;
    }
    resize(size.boundedTo(area.size()));
    move(FitInto(QRect(area.center() - rect().center(), this->size()), area).topLeft());
}

// A form larger than the screen would hide its buttons beyond the edge. Its content scrolls instead, between the
// header and the buttons, which stay in view.
void Form::ScrollContentWithin(const QSize& available)
{
    const QSize needed = minimumSizeHint().expandedTo(minimumSize());
    if (needed.width() <= available.width() && needed.height() <= available.height())
        return;
    if (pnlText && pnlText->parentWidget() == this) {
        auto* column = static_cast<QBoxLayout*>(layout());
        auto* scroller = New<QScrollArea>("scrText");
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        scroller->setFocusPolicy(Qt::NoFocus); // Tab goes to the controls inside.
        column->insertWidget(column->indexOf(pnlText), scroller, 1);
        column->removeWidget(pnlText);
        scroller->setWidget(pnlText);
    }
    setMinimumSize(minimumSize().boundedTo(available));
}

QRect FitInto(QRect rect, const QRect& area)
{
    rect.setSize(rect.size().boundedTo(area.size()));
    rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() - rect.width() + 1));
    rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() - rect.height() + 1));
    return rect;
}

void KeepOnScreen(QWidget& window)
{
    const QRect area = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry(), inner = window.geometry();
    const QMargins border(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                          frame.bottom() - inner.bottom());
    const QRect fitted = FitInto(frame, area);
    if (fitted.size() != frame.size())
        window.resize(fitted.marginsRemoved(border).size());
    if (fitted.topLeft() != frame.topLeft())
        window.move(fitted.topLeft());
}

QWidget* OpeningWindow(const TLSOwner* owner)
{
    const auto shown = [](QWidget* window) { return window && window->isVisible() ? window : nullptr; };
    if (QWidget* modal = shown(QApplication::activeModalWidget()))
        return modal;
    if (QWidget* owners = shown(Window::WidgetOf(owner->hOwnerWnd)))
        return owners;
    return shown(QApplication::activeWindow());
}

namespace {

/// Whether `dialog` is `window` or stands above it, however indirectly. No window becomes a dialog of its own dialog.
bool IsDialogOf(const QWidget& dialog, const QWidget& window)
{
    for (const QWindow* parent = dialog.windowHandle(); parent; parent = parent->transientParent())
        if (parent == window.windowHandle())
            return true;
    return false;
}

} // namespace

// A dialog stands above the window that opened it, whatever that window's stacking, when the desktop knows it for that
// window's own. Not as its child widget: it would be disabled and destroyed with it.
void Form::AttachToParentWindow()
{
    if (isVisible())
        return;
    QWidget* parent = m_opener && m_opener->isVisible() ? m_opener.data() : OpeningWindow(m_pLSOwner);
    if (parent && !IsDialogOf(*parent->window(), *this))
        SetTransientParent(*this, *parent->window());
}

QuestionAbove::QuestionAbove(const QWidget& question)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* form = dynamic_cast<Form*>(widget);
        if (!form || form == &question || !form->m_topMost || !form->isVisible() || IsDialogOf(question, *form))
            continue;
        ++form->m_answersAwaited;
        form->ShowTopMost();
        m_steppedBack.emplace_back(form);
    }
}

QuestionAbove::~QuestionAbove()
{
    for (const QPointer<Form>& form : m_steppedBack)
        if (form && --form->m_answersAwaited == 0)
            form->ShowTopMost();
}

void Form::WaitUntilClosed()
{
    if (IsClosed())
        return;
    QEventLoop loop;
    const ScopedValue running(m_loop, &loop);
    Timer watch(100ms, [&] {
        if (!TLSSystem::IsAppRun(m_pLSOwner) && (!isModal() || !isVisible()))
            loop.quit();
    });
    watch.Start();
    loop.exec(QEventLoop::DialogExec);

    // The loop also ends with the application. The form then saves and cleans up as usual, but cannot refuse.
    if (!Close())
        Finish();
}

bool Form::Close()
{
    if (m_state == State::Built)
        m_state = State::Closed;
    if (m_state != State::Open)
        return IsClosed();
    if (IsBusy()) {
        m_closeWhenIdle = true;
        Guarded(Format("QEXPGUI::%s::CloseWhileBusy", m_traits.className), [this] { OnCloseWhileBusy(); });
        return false;
    }

    m_closeWhenIdle = false;
    m_state = State::Closing;
    bool allowed = true;
    Guarded(Format("QEXPGUI::%s::FormClosing", m_traits.className), [&] { allowed = OnClosing(); });
    m_state = State::Open;
    if (allowed)
        Finish();
    return allowed;
}

void Form::Finish()
{
    if (!m_traits.rectSection.empty()) {
        const QRect rect = isMaximized() ? normalGeometry() : geometry();
        TKorvexReg::ZEZSetWindowsRect(m_pLSOwner, m_traits.rectSection,
                                      {rect.x(), rect.y(), rect.width(), rect.height()});
    }
    m_state = State::Closed;
    hide();
    m_above.reset();
    Guarded(Format("QEXPGUI::%s::FormClosed", m_traits.className), [this] { OnClosed(); });
    m_borrowed.reset();
    if (m_loop)
        m_loop->quit();
}

bool Form::RunBusy(std::string_view name, const std::function<bool()>& work)
{
    if (m_busyDepth > 0)
        return work();
    if (IsClosed() || m_closeWhenIdle)
        return false;

    bool result = false;
    {
        const ScopedValue busy(m_busyDepth, 1);
        OnBusyStart();
        result = Operation(name, work);
    }
    OnBusyEnd();
    CloseIfAsked();
    return result;
}

void Form::CloseIfAsked()
{
    if (m_closeWhenIdle && !IsBusy())
        QTimer::singleShot(0, this, [this] {
            if (m_closeWhenIdle)
                Close();
        });
}

void Form::WithDisabled(std::initializer_list<QWidget*> controls, QWidget* fallback, const Handler& work)
{
    const QPointer<QWidget> focused = focusWidget();
    std::vector<QWidget*> disabled;
    std::ranges::copy_if(controls, std::back_inserter(disabled),
                         [](QWidget* control) { return control && !control->testAttribute(Qt::WA_ForceDisabled); });
    const bool losesFocus =
        std::ranges::any_of(disabled, [&](QWidget* control) { return control->isAncestorOf(focused); });
    if (losesFocus)
        setFocus(); // Qt would pass it on, and a list that gets the focus picks its first row.

    for (QWidget* control : disabled)
        control->setEnabled(false);
    const Finally restore([&] {
        for (QWidget* control : disabled)
            control->setEnabled(true);
        if (losesFocus && focusWidget() == this)
            (focused && focused->isVisible() && focused->isEnabled() ? focused.data() : fallback)->setFocus();
    });
    work();
}

PageContainer::~PageContainer()
{
    m_container->blockSignals(true);
    delete m_container;
}

void Form::closeEvent(QCloseEvent* event)
{
    event->ignore(); // `Finish` hides the form; Qt must not also destroy its native window.
    reject();
}

void Form::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A page larger than the last grows the form with it, and may push it beyond the screen's edge. It comes back,
    // and what does not fit scrolls. Later, so that the layout that grew it is not disturbed in its work.
    constexpr auto kPlacedByTheDesktop = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
    if (m_state != State::Open || (windowState() & kPlacedByTheDesktop) ||
        screen()->availableGeometry().contains(frameGeometry()))
        return;
    QTimer::singleShot(0, this, [this] {
        if (m_state != State::Open)
            return;
        ScrollContentWithin(screen()->availableGeometry().size());
        KeepOnScreen(*this);
    });
}

bool Form::focusNextPrevChild(bool next)
{
    // A desktop may have Tab stop only at text boxes, lists and the buttons that take the focus on a click. Tool
    // buttons take none, so that a click leaves it in the list or box that the user works in; but where a tool strip
    // holds a window's commands, Tab is the keyboard's only way to them.
    QStyleHints& hints = *QGuiApplication::styleHints();
    const Qt::TabFocusBehavior desktops = hints.tabFocusBehavior();
    if (desktops == Qt::TabFocusAllControls)
        return QDialog::focusNextPrevChild(next);
    hints.setTabFocusBehavior(Qt::TabFocusAllControls);
    const Finally restore([&] { hints.setTabFocusBehavior(desktops); });
    return QDialog::focusNextPrevChild(next);
}

void Form::reject()
{
    if (m_state == State::Open)
        Guarded(m_traits.className, [this] { OnCancel(); });
}

void Form::Receive(const Message& message)
{
    if (m_state == State::Open || m_state == State::Closing)
        OnMsgApp(message);
}

} // namespace QEXPGUI
