#include "look/controls.h"

#include "platform/widget_thread.h"
#include "suite/messages.h"
#include "suite/programs.h"
#include "suite/texts/common.h"
#include "suite/texts/safe.h"
#include "suite/trace.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QValidator>

namespace QEXPGUI {
namespace {

constexpr int kSpacing = 8;

class EventFilter : public QObject {
public:
    EventFilter(QObject* watched, std::function<bool(QEvent&)> filter) : QObject(watched), m_filter(std::move(filter))
    {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override { return m_filter(*event); }

private:
    std::function<bool(QEvent&)> m_filter;
};

class ElidedLabel : public QLabel {
public:
    ElidedLabel() { setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); }

    QSize sizeHint() const override { return {0, fontMetrics().height()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QString shown =
            fontMetrics().elidedText(text().replace('\n', ' '), Qt::ElideMiddle, contentsRect().width());
        painter.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, shown);
    }
};

/// Arranges its content anew whenever its size changes, and whenever its content wants other room: a button that shows,
/// or a longer text.
class Refitting : public QFrame {
protected:
    virtual void Fit() = 0;

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            Fit();
        return QFrame::event(event);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QFrame::resizeEvent(event);
        Fit();
    }
};

/// See `NewToolStrip`.
class ToolStrip : public Refitting {
public:
    explicit ToolStrip(QBoxLayout* buttons)
    {
        buttons->setContentsMargins({});
        setLayout(buttons);
    }

    QSize minimumSizeHint() const override
    {
        // With its icon only, a button is about as wide as the strip is high.
        const int height = QFrame::minimumSizeHint().height();
        int width = 0, shown = 0;
        for (const QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!control->isHidden()) {
                width += qobject_cast<const QToolButton*>(control) ? height : control->minimumSizeHint().width();
                ++shown;
            }
        return {width + std::max(shown - 1, 0) * layout()->spacing(), height};
    }

private:
    /// What the width of the texts depends on: the controls that show, what they say and in which font.
    QString Contents() const
    {
        QString contents;
        for (const QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!control->isHidden())
                contents += control->property("text").toString() + '\n' + control->font().key() + '\n';
        return contents;
    }

    void Fit() override
    {
        // The width of the texts can be measured only while they show. A button that came, or a longer text, may need
        // more room than they had then, and a button that went may leave enough.
        if (m_compact && Contents() != m_measured)
            SetCompact(false);
        if (!m_compact) {
            m_textWidth = layout()->minimumSize().width();
            m_measured = Contents();
        }
        SetCompact(width() < m_textWidth);
    }

    void SetCompact(bool compact)
    {
        if (std::exchange(m_compact, compact) == compact)
            return;
        for (QToolButton* button : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            // Those that show only their icons anyway keep doing so.
            if (!button->property(kStyleProperty).isValid())
                button->setProperty(kStyleProperty, button->toolButtonStyle());
            button->setToolButtonStyle(compact ? Qt::ToolButtonIconOnly
                                               : button->property(kStyleProperty).value<Qt::ToolButtonStyle>());
        }
    }

    static constexpr char kStyleProperty[] = "qexpWideStyle";
    bool m_compact = false;
    int m_textWidth = 0;
    QString m_measured;
};

/// See `NewFoldingRow`.
class FoldingRow : public Refitting {
public:
    explicit FoldingRow(QBoxLayout* row) { setLayout(row); }

    QSize minimumSizeHint() const override
    {
        const QSize folded = QFrame::minimumSizeHint();
        int widest = 0;
        for (int index = 0; index < layout()->count(); ++index)
            widest = std::max(widest, layout()->itemAt(index)->minimumSize().width());
        const QMargins margins = layout()->contentsMargins();
        return {widest + margins.left() + margins.right(), folded.height()};
    }

private:
    /// What the entries need side by side, however they stand now.
    int WidthSideBySide() const
    {
        const QMargins margins = layout()->contentsMargins();
        int width = margins.left() + margins.right();
        for (int index = 0; index < layout()->count(); ++index)
            width += layout()->itemAt(index)->minimumSize().width() + (index > 0 ? layout()->spacing() : 0);
        return width;
    }

    void Fit() override
    {
        auto* row = static_cast<QBoxLayout*>(layout());
        const auto direction = width() < WidthSideBySide() ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
        if (row->direction() == direction)
            return;
        // One below the other, they keep to the left, as labels and boxes do in a form; what grows sideways still fills
        // the width.
        for (int index = 0; index < row->count(); ++index) {
            QLayoutItem& item = *row->itemAt(index);
            const bool keepsLeft =
                direction == QBoxLayout::TopToBottom && !(item.expandingDirections() & Qt::Horizontal);
            item.setAlignment(keepsLeft ? Qt::AlignLeft : Qt::Alignment());
        }
        row->setDirection(direction);
    }
};

class BufferLimit : public QValidator {
public:
    BufferLimit(QObject* parent, std::size_t size) : QValidator(parent), m_size(size) {}

    State validate(QString& text, int&) const override { return SecretOf(text).Size() < m_size ? Acceptable : Invalid; }

private:
    std::size_t m_size;
};

QLabel* WithPlainText(QLabel* label, std::string_view text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(Qs(text));
    return label;
}

void Describe(QAbstractButton* button, std::string_view text, std::string_view icon)
{
    const QString plain = Qs(WithoutMnemonic(text));
    button->setText(plain);
    button->setToolTip(plain);
    button->setIcon(Icon(icon));
}

auto GuardedFor(const QObject* control, Handler handler)
{
    return [control, handler = std::move(handler)] { Guarded(Utf8(control->objectName()), handler); };
}

QBoxLayout* Box(QBoxLayout::Direction direction, std::initializer_list<LayoutEntry> entries)
{
    auto* box = new QBoxLayout(direction);
    box->setSpacing(kSpacing);
    box->setContentsMargins({});
    for (const LayoutEntry& entry : entries) {
        if (entry.widget)
            box->addWidget(entry.widget, entry.stretch);
        else if (entry.layout)
            box->addLayout(entry.layout, entry.stretch);
        else
            box->addStretch(entry.stretch);
    }
    return box;
}

} // namespace

QLabel* NewLabel(const char* name, std::string_view text, QWidget* buddy)
{
    QLabel* label = WithPlainText(New<QLabel>(name), text);
    if (buddy) {
        label->setBuddy(buddy);
        buddy->setAccessibleName(Qs(WithoutMnemonic(text)));
    }
    return label;
}

QLabel* NewParagraph(const char* name, std::string_view text)
{
    QLabel* label = NewLabel(name, text);
    label->setWordWrap(true);
    return label;
}

QLabel* NewElidedLabel(const char* name, std::string_view text)
{
    return WithPlainText(New<ElidedLabel>(name), text);
}

QLabel* NewPicture(const char* name, std::string_view icon, int size)
{
    auto* picture = New<QLabel>(name);
    picture->setPixmap(Icon(icon).pixmap(size));
    picture->setAlignment(Qt::AlignCenter);
    picture->setFixedSize(size, size);
    return picture;
}

QPushButton* NewButton(const char* name, std::string_view text, std::string_view icon)
{
    auto* button = New<QPushButton>(name, Icon(icon), Qs(text));
    button->setAutoDefault(false);
    OnKey(button, Qt::Key_Return, [button] { button->click(); });
    return button;
}

QToolButton* NewToolButton(const char* name, std::string_view text, std::string_view icon)
{
    QToolButton* button = NewIconButton(name, text, icon);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

QToolButton* NewIconButton(const char* name, std::string_view text, std::string_view icon)
{
    auto* button = New<QToolButton>(name);
    Describe(button, text, icon);
    button->setAutoRaise(true);
    return button;
}

QAction* NewAction(const char* name, std::string_view text, std::string_view icon, QObject* parent)
{
    return New<QAction>(name, Icon(icon), Qs(text), parent);
}

QCheckBox* NewCheckBox(const char* name, std::string_view text)
{
    return New<QCheckBox>(name, Qs(text));
}

QRadioButton* NewRadioButton(const char* name, std::string_view text)
{
    return New<QRadioButton>(name, Qs(text));
}

QLineEdit* NewEdit(const char* name)
{
    return New<QLineEdit>(name);
}

namespace {

constexpr char kSecretProperty[] = "qexpSecret";

/// What this process last put into the primary selection, and the password box that put it there, if one did.
struct PrimarySelection {
    const QObject* secretBox = nullptr; ///< For its identity only: it may be gone.
    quint64 changes = 0;
};

PrimarySelection& Selection()
{
    static PrimarySelection selection;
    static QPointer<QClipboard> watched;
    QClipboard* clipboard = QApplication::clipboard();
    if (watched == clipboard)
        return selection;
    watched = clipboard;
    // A box puts its selection there at once, while it has the focus: so the focus tells whose it is.
    QObject::connect(clipboard, &QClipboard::changed, clipboard, [clipboard](QClipboard::Mode mode) {
        if (mode != QClipboard::Selection)
            return;
        ++selection.changes;
        const auto* box = qobject_cast<const QLineEdit*>(QApplication::focusWidget());
        const bool secret = box && box->property(kSecretProperty).toBool() && clipboard->ownsSelection() &&
                            box->hasSelectedText() && box->selectedText() == clipboard->text(QClipboard::Selection);
        selection.secretBox = secret ? box : nullptr;
    });
    return selection;
}

void ClearSelection()
{
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard->supportsSelection() && clipboard->ownsSelection())
        clipboard->clear(QClipboard::Selection);
}

void Forget(const QObject* box)
{
    PrimarySelection& selection = Selection();
    if (selection.secretBox != box)
        return;
    selection.secretBox = nullptr;
    ClearSelection();
}

/// The box's own copy would keep the password in the clipboard for good.
void CopyOf(QLineEdit* edit, const SecretCopy& copy, bool cut)
{
    if (!copy || !edit->hasSelectedText())
        return;
    copy(edit->selectedText());
    if (cut && !edit->isReadOnly())
        edit->del();
}

void ShowSecretMenu(QLineEdit* edit, const SecretCopy& copy, QPoint where)
{
    QMenu menu(edit);
    if (copy) {
        const bool selected = edit->hasSelectedText();
        menu.addAction(Qs(XLS_BTN_AUSSCHNEIDEN), [=] { CopyOf(edit, copy, true); })
            ->setEnabled(selected && !edit->isReadOnly());
        menu.addAction(Qs(XLS_BTN_KOPIEREN), [=] { CopyOf(edit, copy, false); })->setEnabled(selected);
    }
    menu.addAction(Qs(XLS_BTN_EINFUEGEN), edit, &QLineEdit::paste)
        ->setEnabled(!edit->isReadOnly() && !QApplication::clipboard()->text().isEmpty());
    menu.exec(where);
}

} // namespace

QLineEdit* NewPasswordEdit(const char* name, SecretCopy copy)
{
    QLineEdit* edit = NewEdit(name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setProperty(kSecretProperty, true);
    Selection();
    // Typed over, emptied or filled anew, the box no longer shows what it put into the selection.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { Forget(edit); });
    QObject::connect(edit, &QObject::destroyed, [](QObject* box) { Forget(box); });
    FilterEvents(edit, [edit, copy = std::move(copy)](QEvent& event) {
        switch (event.type()) {
        case QEvent::Hide:
            Forget(edit);
            return false;
        case QEvent::KeyPress: {
            const auto& key = static_cast<const QKeyEvent&>(event);
            const bool cut = key.matches(QKeySequence::Cut);
            if (!cut && !key.matches(QKeySequence::Copy))
                return false;
            CopyOf(edit, copy, cut);
            return true;
        }
        case QEvent::ContextMenu:
            if (edit->contextMenuPolicy() != Qt::DefaultContextMenu)
                return false;
            ShowSecretMenu(edit, copy, static_cast<const QContextMenuEvent&>(event).globalPos());
            return true;
        default:
            return false;
        }
    });
    return edit;
}

void ForgetSelectedSecrets(const QWidget& parent)
{
    for (QLineEdit* box : parent.findChildren<QLineEdit*>())
        if (box->property(kSecretProperty).toBool())
            Forget(box);
}

SelectionShowsSecret::SelectionShowsSecret() : m_changes(Selection().changes) {}

SelectionShowsSecret::~SelectionShowsSecret()
{
    if (Selection().changes != m_changes)
        ClearSelection();
}

QToolButton* NewRevealButton(const char* name, QLineEdit* password)
{
    QToolButton* button = NewIconButton(name, {}, {});
    SetRevealed(button, password, false);
    OnClick(button, [=] {
        SetRevealed(button, password, password->echoMode() != QLineEdit::Normal);
        password->setFocus();
    });
    return button;
}

void SetRevealed(QToolButton* button, QLineEdit* password, bool revealed)
{
    if (!revealed)
        Forget(password);
    password->setEchoMode(revealed ? QLineEdit::Normal : QLineEdit::Password);
    password->setInputMethodHints(password->inputMethodHints() | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    Describe(button, revealed ? XLS_TXT_PW_HIDE : XLS_TXT_PW_IN_PLAIN, revealed ? "view-hidden" : "view-visible");
}

QToolButton* NewKeyboardButton(const char* name, TLSOwner* owner)
{
    QToolButton* button = NewIconButton(name, XLS_BTN_ONSCREEN_KEYBOARD, "input-keyboard-virtual");
    const std::optional<fs::path> keyboard = OnScreenKeyboard();
    if (!keyboard) {
        SetNotAvailable(button, XLS_TIP_NO_ONSCREEN_KEYBOARD);
        return button;
    }
    OnClick(button, [owner, button, program = keyboard->native()] {
        // A keyboard that does not start leaves the dialog as it was: the user can still type, and a message box
        // would take the focus from the password box.
        button->setEnabled(false);
        if (!TLSTools::StartProcess(owner, {program})) {
            LS_TRACE_LOG(Trace::Caught, "The on-screen keyboard %s did not start.", program);
            ClearLSError(owner);
        }
        button->setEnabled(true);
    });
    return button;
}

void SetNotAvailable(QWidget* control, std::string_view reason)
{
    control->setEnabled(false);
    control->setToolTip(Qs(Format(XLS_TIP_NOT_AVAILABLE, reason)));
}

void SetNotAvailable(QAction* action, std::string_view reason)
{
    action->setEnabled(false);
    action->setToolTip(Qs(Format(XLS_TIP_NOT_AVAILABLE, reason)));
}

void EnableWithDesktop(QWidget* control, DesktopHelper helper, bool enabled)
{
    const bool opener = helper == DesktopHelper::Opener;
    if (!(opener ? HasDesktopOpener() : HasDesktopMailer()))
        return SetNotAvailable(control, opener ? XLS_TIP_NO_OPENER : XLS_TIP_NO_MAILER);
    control->setEnabled(enabled);
}

void LimitToBuffer(QLineEdit* edit, std::size_t bufferSize)
{
    // Not the box's own maximum length: that counts characters, and cuts a pasted password without a word.
    edit->setValidator(new BufferLimit(edit, bufferSize));
}

void WipeEdit(QLineEdit* edit)
{
    const QSignalBlocker quiet(edit);
    edit->setValidator(nullptr);
    // The box shares its characters with this copy, so writing through it reaches the box's own memory.
    if (const QString shared = edit->text(); shared.capacity() > 0)
        explicit_bzero(const_cast<QChar*>(shared.constData()), shared.size() * sizeof(QChar));
    edit->setText(QString(50, '*'));
}

void OnClick(QAbstractButton* button, Handler handler)
{
    QObject::connect(button, &QAbstractButton::clicked, GuardedFor(button, std::move(handler)));
}

void OnClick(QAction* action, Handler handler)
{
    QObject::connect(action, &QAction::triggered, GuardedFor(action, std::move(handler)));
}

void OnClick(QLabel* label, Handler handler)
{
    label->setCursor(Qt::PointingHandCursor);
    label->setFocusPolicy(Qt::TabFocus);
    OnKey(label, Qt::Key_Return, handler);
    OnKey(label, Qt::Key_Space, handler);
    FilterEvents(label, [label, click = GuardedFor(label, std::move(handler))](QEvent& event) {
        if (event.type() == QEvent::FocusIn || event.type() == QEvent::FocusOut)
            label->setFrameShape(event.type() == QEvent::FocusIn ? QFrame::Box : QFrame::NoFrame);
        if (event.type() == QEvent::MouseButtonPress)
            return true;
        if (event.type() != QEvent::MouseButtonRelease || !label->isEnabled() ||
            static_cast<QMouseEvent&>(event).button() != Qt::LeftButton)
            return false;
        click();
        return true;
    });
}

void OnEdit(QLineEdit* edit, Handler handler)
{
    QObject::connect(edit, &QLineEdit::textEdited, GuardedFor(edit, std::move(handler)));
}

void OnChoose(QComboBox* box, Handler handler)
{
    QObject::connect(box, &QComboBox::activated, GuardedFor(box, std::move(handler)));
}

void OnKey(QWidget* control, Qt::Key key, Handler handler)
{
    FilterEvents(control, [key, press = GuardedFor(control, std::move(handler))](QEvent& event) {
        if (event.type() != QEvent::KeyPress)
            return false;
        const int pressed = static_cast<QKeyEvent&>(event).key();
        if ((pressed == Qt::Key_Enter ? Qt::Key_Return : pressed) != key)
            return false;
        press();
        return true;
    });
}

void FilterEvents(QObject* control, std::function<bool(QEvent&)> filter)
{
    new EventFilter(control, std::move(filter));
}

QBoxLayout* Row(std::initializer_list<LayoutEntry> entries)
{
    return Box(QBoxLayout::LeftToRight, entries);
}

QBoxLayout* Column(std::initializer_list<LayoutEntry> entries)
{
    return Box(QBoxLayout::TopToBottom, entries);
}

QGridLayout* Fields(std::initializer_list<std::pair<QWidget*, LayoutEntry>> rows)
{
    auto* grid = new QGridLayout;
    grid->setSpacing(kSpacing);
    grid->setContentsMargins({});
    grid->setColumnStretch(1, 1);
    for (int row = 0; const auto& [label, field] : rows) {
        if (label)
            grid->addWidget(label, row, 0);
        if (field.widget)
            grid->addWidget(field.widget, row, 1);
        else
            grid->addLayout(field.layout, row, 1);
        ++row;
    }
    return grid;
}

QFrame* NewPanel(const char* name, QLayout* content, Margins margins)
{
    auto* panel = New<QFrame>(name);
    content->setContentsMargins(margins == Margins::Standard ? QMargins(12, 10, 12, 10) : QMargins());
    panel->setLayout(content);
    return panel;
}

QFrame* NewToolStrip(const char* name, QBoxLayout* buttons)
{
    auto* strip = new ToolStrip(buttons);
    strip->setObjectName(name);
    return strip;
}

QWidget* NewFoldingRow(const char* name, QBoxLayout* row)
{
    auto* folding = new FoldingRow(row);
    folding->setObjectName(name);
    row->setContentsMargins({});
    return folding;
}

QScrollArea* NewScrollingPanel(const char* name, QLayout* content)
{
    auto* area = New<QScrollArea>(name);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setFocusPolicy(Qt::NoFocus);
    auto* inner = new QWidget;
    content->setContentsMargins({});
    inner->setLayout(content);
    area->setWidget(inner);
    return area;
}

QGroupBox* NewGroup(const char* name, std::string_view title, QLayout* content)
{
    auto* group = New<QGroupBox>(name, Qs(title));
    content->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
    group->setLayout(content);
    return group;
}

} // namespace QEXPGUI
