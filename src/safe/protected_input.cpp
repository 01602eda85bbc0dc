/*
 * Collects a password from one or two boxes. With the scrambler on, an event filter records real
 * keys in each box's RealKeys, while a timer, started by the first recorded character, mixes
 * decoys into what the box shows. UsesRealKeys then decides whether the password is read from the
 * record or from the box's text. The form sets the handlers, places Layout, reads the password and
 * only then calls Wipe. Whether the scrambler is on is fixed for the object's life, so switching
 * it stores the choice and asks for a new form.
 */
#include "safe/protected_input.h"

#include "suite/settings/passwords.h"
#include "suite/texts/passwords.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>

namespace QEXPGUI {
namespace {

constexpr std::string_view kRecoveryImageName = "LOGON VavuraVU";
constexpr std::size_t kScramblerMessageSize = 8;

enum EntryKind : DWORD { kWithPictureKeys = 1, kWithoutPictureKeys = 2 };

/// The mask tells the user whether the scrambler is on.
class MaskStyle : public QProxyStyle {
public:
    // The box becomes the parent and deletes the style, because setStyle does not take ownership.
    MaskStyle(QObject* parent, char mask) : m_mask(mask) { setParent(parent); }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override
    {
        return hint == SH_LineEdit_PasswordCharacter ? m_mask : QProxyStyle::styleHint(hint, option, widget, result);
    }

private:
    char m_mask;
};

/// A double click on the scrambler's box would switch it back in the form that opens under the second click.
Milliseconds TimeBeforeTheBoxCounts()
{
    return std::max(Milliseconds(100), Milliseconds(QApplication::doubleClickInterval()));
}

bool IsDecoyKey(DWORD key)
{
    // Codes outside these ranges are dropped by OnDecoyTick, which makes the gaps between decoys
    // less regular.
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= VK::kNumpad0 && key <= VK::kDivide);
}

} // namespace

// m_bScrambler is worked out from m_bNoScrambler and so must stay declared after it. AddBox relies
// on both the buffer size and m_bScrambler.
ProtectedInput::ProtectedInput(Form& form, const Options& options)
    : m_form(form), m_bufferSize(options.bufferSize),
      m_bNoScrambler(EqualsNoCase(options.imageName, kRecoveryImageName)),
      m_bScrambler(form.Read(kUseScrambler) && form.Config().bScramblerAllowed && !m_bNoScrambler),
      tmrStartUp(
          TimeBeforeTheBoxCounts(), [this] { m_bChkUseScramblerOK = true; }, Timer::Fires::Once)
{
    AddBox(options.boxName);
    if (options.repeatBoxName)
        AddBox(options.repeatBoxName);

    QLineEdit* last = m_boxes.back().edit;
    // onChange may stay unset and is looked up at the time of the change. onAccept is called
    // unchecked, so the form must set it before the user can press Enter.
    OnEdit(m_boxes.front().edit, [this] { onChange ? onChange() : void(); });
    OnKey(last, Qt::Key_Return, [this] { onAccept(); });
    if (options.repeatBoxName)
        OnKey(m_boxes.front().edit, Qt::Key_Return, [last] { last->setFocus(); });
}

void ProtectedInput::AddBox(const char* name)
{
    QLineEdit* edit = NewPasswordEdit(name);
    // Stored before the filter is installed, since the filter looks the box up in m_boxes and uses
    // the result without a null check.
    m_boxes.push_back({edit, RealKeys(m_bufferSize)});
    LimitToBuffer(edit, m_bufferSize);
    edit->setStyle(new MaskStyle(edit, m_bScrambler ? '#' : '*'));
    if (!m_bScrambler)
        return;
    edit->installEventFilter(this);
    // Only keys count now. Pasting or replacing a selection would change the box but not the password: the filter
    // stops the keys and the middle click that paste, and these the menu and the drops.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setAcceptDrops(false);
    connect(edit, &QLineEdit::selectionChanged, edit, &QLineEdit::deselect);
}

QLayout* ProtectedInput::Layout(std::initializer_list<std::pair<QWidget*, QWidget*>> moreFields)
{
    const TLSUserConfig& config = m_form.Config();
    QLineEdit* first = m_boxes.front().edit;
    QLineEdit* last = m_boxes.back().edit;

    QToolButton* btnPasswortSichtbar = NewRevealButton("btnPasswortSichtbar", first);
    // Brings the repeat box into line with the first one, whose echo mode is read at the time of
    // the click.
    OnClick(btnPasswortSichtbar,
            [=] { SetRevealed(btnPasswortSichtbar, last, first->echoMode() == QLineEdit::Normal); });
    if (m_bNoScrambler) // A recovery text is read off paper, and the user must see what he types.
        for (const Box& box : m_boxes)
            SetRevealed(btnPasswortSichtbar, box.edit, true);
    btnPasswortSichtbar->setEnabled(config.bMayShowPassword);
    QToolButton* btnExtKeybd = NewKeyboardButton("btnExtKeybd", m_form.Owner());

    QGridLayout* fields = Fields({{NewLabel("stPassword", XLS_TXT_PASSWORD_DP, first), first}});
    const auto addField = [fields](QWidget* label, QWidget* field) {
        const int row = fields->rowCount();
        fields->addWidget(label, row, 0);
        fields->addWidget(field, row, 1);
    };
    if (last != first)
        addField(NewLabel("stPasswordRepeat", XLS_TXT_PASSWORD_REPEAT_DP, last), last);
    for (const auto& [label, field] : moreFields)
        addField(label, field);
    // Added last, so that Tab leads from one box straight to the next.
    fields->addLayout(Row({btnPasswortSichtbar, btnExtKeybd}), 0, 2);

    QCheckBox* chkUseScrambler = NewCheckBox("chkUseScrambler", XLS_CHK_ACTIVATE_PASS_SCRAMBLER);
    chkUseScrambler->setChecked(m_bScrambler);
    chkUseScrambler->setEnabled(config.bScramblerAllowed && !m_bNoScrambler);
    OnClick(chkUseScrambler, [this, chkUseScrambler] {
        // The click has already flipped the check mark, so one that comes too early is undone.
        if (!m_bChkUseScramblerOK)
            return chkUseScrambler->setChecked(m_bScrambler);
        Toggle();
    });
    // The waiting time runs from the moment the check box appears, not from construction. Showing
    // it again neither restarts a running timer nor repeats one that has fired.
    FilterEvents(chkUseScrambler, [this](QEvent& event) {
        if (event.type() == QEvent::Show && !tmrStartUp.IsEnabled() && !m_bChkUseScramblerOK)
            tmrStartUp.Start();
        return false;
    });
    QFrame* pnlInput = NewPictureKeys([this](auto keys) { TypePicture(keys); });
    QFrame* pnlUnten = NewPanel("pnlUnten", Row({chkUseScrambler, Stretch}), Margins::None);

    // Kind 1 shows the picture keys and the scrambler's row, kind 2 the row alone, and any other
    // value neither of them.
    const DWORD kind = config.dwPasswordEntryKind;
    for (const auto& [control, shown] : {std::pair<QWidget*, bool>(btnPasswortSichtbar, config.bMayShowPassword),
                                         {btnExtKeybd, !m_bScrambler},
                                         {pnlInput, kind == kWithPictureKeys},
                                         {pnlUnten, kind == kWithPictureKeys || kind == kWithoutPictureKeys}})
        if (!shown)
            control->hide();
    return Column({fields, pnlInput, pnlUnten});
}

void ProtectedInput::Prefill(std::string_view text, Boxes boxes)
{
    // Text and record are set together, so the password is the same whichever of them UsesRealKeys
    // picks.
    for (Box& box : boxes == Boxes::All ? std::span(m_boxes) : std::span(m_boxes).first(1)) {
        box.edit->setText(Qs(text));
        box.realKeys.Reset(text);
    }
}

void ProtectedInput::OnMessage(const Message& message)
{
    // Messages of another size are ignored. A first byte of zero holds the decoys back, any other
    // value allows them.
    if (message.payload.size() == kScramblerMessageSize)
        m_bScramblerActiv = message.payload.front() != std::byte{0};
}

bool ProtectedInput::CopyTo(std::span<char> buffer) const
{
    const Secret password = Password();
    // Only an empty record leaves the buffer alone. An empty box that is read by its text goes
    // through CopyWhole like any other password.
    return (password.Empty() && UsesRealKeys(m_boxes.front())) || CopyWhole(buffer, password.View());
}

void ProtectedInput::Wipe()
{
    // Comes first, so that no tick can type a decoy into a box that was just emptied.
    StopDecoys();
    for (Box& box : m_boxes) {
        WipeEdit(box.edit);
        box.realKeys.Reset();
    }
}

bool ProtectedInput::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusOut:
        StopDecoys();
        return false;
    case QEvent::KeyPress: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.matches(QKeySequence::Paste))
            return true;
        // Decoys pass on to the box but not into the record. Real keys go to both, since the
        // filter returns false for them too.
        if (!IsSyntheticKey(key))
            Guarded("QEXPGUI::ProtectedInput", [&] { OnRealKey(*BoxOf(watched), key); });
        return false;
    }
    case QEvent::InputMethod: // A character composed from a dead key, or one that an input method offers.
        Guarded("QEXPGUI::ProtectedInput",
                [&] { OnRealText(*BoxOf(watched), static_cast<const QInputMethodEvent&>(*event).commitString()); });
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return static_cast<const QMouseEvent&>(*event).button() == Qt::MiddleButton;
    default:
        return false;
    }
}

void ProtectedInput::OnRealKey(Box& box, const QKeyEvent& key)
{
    // A Backspace goes on to OnRealText as well, which reports the change even though no character
    // is added.
    if (key.key() == Qt::Key_Backspace)
        box.realKeys.Backspace();
    // The same characters as the box takes when it is not scrambled, so that the password does not depend on it.
    OnRealText(box, TypedText(key));
}

void ProtectedInput::OnRealText(Box& box, const QString& text)
{
    const bool added = box.realKeys.Type(text);
    if (onChange)
        onChange();
    if (!added)
        return;
    // The extra backspace shortens the text in the box but not the record, so the number of masks
    // does not tell the password's length.
    if (!m_typingPicture && FLS_GetRandom(9, 1) > 4)
        Inject(box, VK::kBack);
    // Only the first character after StopDecoys starts the timer; later ones leave it running
    // undisturbed.
    if (std::exchange(m_bStartScrambler, false))
        tmrScrambler.Start();
}

void ProtectedInput::TypePicture(std::span<const KeyPair> keys)
{
    // After a click the focus is still in a box, but a button reached with Tab holds it itself.
    // The first box then gets the keys.
    if (!BoxOf(m_form.focusWidget()))
        Focus();
    const Box* box = BoxOf(m_form.focusWidget());
    if (!box)
        return;
    StopDecoys();
    // While this is set, OnRealText sends no backspace between the keys of the picture.
    const ScopedValue typing(m_typingPicture, true);
    for (const auto& [down, up] : keys)
        TypeKey(box->edit, down, up);
}

void ProtectedInput::OnDecoyTick()
{
    Box* box = BoxOf(m_form.focusWidget());
    // After a draw of 3, two ticks only count down and the third may send a decoy, 240 ms after
    // the draw.
    if (!box || !m_bScramblerActiv || (m_ticksToDecoy > 0 && --m_ticksToDecoy > 0))
        return;
    m_ticksToDecoy = FLS_GetRandom(5, 1);
    const DWORD key = FLS_GetRandom(128, 1);
    if (!IsDecoyKey(key))
        return;
    // With a buffer of 65 the limit is 16: decoys stop once the box shows 16 characters, which
    // leaves room for real keys.
    if (std::cmp_less(box->edit->text().size(), (m_bufferSize - 1) / 4))
        Inject(*box, static_cast<VirtualKey>(key));
    else
        tmrScrambler.Stop(); // Until the user leaves the box and comes back.
}

void ProtectedInput::Inject(Box& box, VirtualKey key)
{
    if (!m_bScramblerActiv || !m_form.isActiveWindow())
        return;
    // Stays set for good: from now on the text differs from the password, even if a message
    // switches the scrambler off later.
    box.scrambled = true;
    LSSendKeyStroke(box.edit, key);
}

void ProtectedInput::StopDecoys()
{
    tmrScrambler.Stop();
    // Lets the next recorded character start the decoys again.
    m_bStartScrambler = true;
}

void ProtectedInput::Toggle()
{
    // Cleared first, so that a further click on the closing form has no effect. The setting must
    // be written before onToggle, because the next form reads it when it is built.
    m_bChkUseScramblerOK = false;
    m_form.Write(kUseScrambler, !m_bScrambler);
    onToggle();
}

ProtectedInput::Box* ProtectedInput::BoxOf(const QObject* control)
{
    // Null means that the control is not one of the boxes, or that nothing has the focus. The
    // pointer stays valid because m_boxes grows only in the constructor.
    const auto box = std::ranges::find(m_boxes, control, &Box::edit);
    return box == m_boxes.end() ? nullptr : &*box;
}

Secret ProtectedInput::PasswordOf(const Box& box) const
{
    return UsesRealKeys(box) ? box.realKeys.Text() : SecretOf(box.edit->text());
}

} // namespace QEXPGUI
