#pragma once

#include "look/form.h"
#include "safe/picture_keys.h"
#include "safe/real_keys.h"

namespace QEXPGUI {

/// One password box, or two for a new password, with their defences: the keystroke scrambler, the picture keys, the
/// on-screen keyboard, and wiping. It is a member of its form, which must put `Layout()` somewhere.
///
/// With the scrambler on, the boxes show a mixture of real keys and decoys, and the real keys are kept aside.
class ProtectedInput : private QObject {
public:
    struct Options {
        const char* boxName = "edtPassword";
        const char* repeatBoxName = nullptr; ///< Null: there is one box.
        std::size_t bufferSize = 0;          ///< Of the buffer that is to take the password.
        std::string_view imageName;          ///< What the password is for; a recovery text is never scrambled.
    };

    /// Enter in the last box.
    Handler onAccept;
    /// The first box's password may have changed.
    Handler onChange;
    /// The user switched the scrambler. The choice is stored; the form must close and be opened anew.
    Handler onToggle;

    ProtectedInput(Form& form, const Options& options);
    ~ProtectedInput() override { Wipe(); }

    /// All the controls. `moreFields` go below the boxes: a quality bar, say.
    QLayout* Layout(std::initializer_list<std::pair<QWidget*, QWidget*>> moreFields = {});

    void Focus() { m_boxes.front().edit->setFocus(); }
    enum class Boxes { First, All };
    /// Puts a text into the boxes, as if it had been typed. A text that the user has typed only once goes into the
    /// first box alone: one OK must not confirm it.
    void Prefill(std::string_view text, Boxes boxes);
    /// For the form's `OnMsgApp`: other programs of the suite hold the decoys back while they type for the user.
    void OnMessage(const Message& message);

    Secret Password() const { return PasswordOf(m_boxes.front()); }
    Secret Repeated() const { return PasswordOf(m_boxes.back()); }
    /// Copies the password. When the scrambler has seen no key, the buffer keeps its text.
    [[nodiscard]] bool CopyTo(std::span<char> buffer) const;
    /// Overwrites all that was typed.
    void Wipe();

private:
    struct Box {
        QLineEdit* edit;
        RealKeys realKeys;
        bool scrambled = false; ///< It got a synthetic key, so its text is not the password.
    };

    void AddBox(const char* name);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void OnRealKey(Box& box, const QKeyEvent& key);
    void OnRealText(Box& box, const QString& text);
    void TypePicture(std::span<const KeyPair> keys);
    void OnDecoyTick();
    void Inject(Box& box, VirtualKey key);
    void StopDecoys();
    void Toggle();

    Box* BoxOf(const QObject* control);
    bool UsesRealKeys(const Box& box) const { return (m_bScrambler && m_bScramblerActiv) || box.scrambled; }
    Secret PasswordOf(const Box& box) const;

    Form& m_form;
    const std::size_t m_bufferSize;
    const bool m_bNoScrambler; ///< A recovery text: never scrambled, and shown as it is typed.
    const bool m_bScrambler;
    bool m_bScramblerActiv = m_bScrambler;
    bool m_bStartScrambler = true;     ///< The next real key starts the decoys.
    bool m_bChkUseScramblerOK = false; ///< The scrambler's check box takes clicks.
    bool m_typingPicture = false;
    DWORD m_ticksToDecoy = 0;
    std::vector<Box> m_boxes;
    Timer tmrScrambler{80ms, [this] { OnDecoyTick(); }};
    Timer tmrStartUp;
};

} // namespace QEXPGUI
