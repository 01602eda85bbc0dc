#include "platform/virtual_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <string_view>

namespace QEXPGUI {
namespace {

constexpr std::string_view kKeypad = "0123456789*+,-./";

class KeyStroke : public QKeyEvent {
public:
    KeyStroke(Type type, VirtualKey key)
        : QKeyEvent(type, QtKey(key), key >= VK::kNumpad0 ? Qt::KeypadModifier : Qt::NoModifier,
                    key == VK::kBack ? QString() : QString(QChar(QtKey(key)).toLower()))
    {
    }

private:
    static int QtKey(VirtualKey key)
    {
        if (key == VK::kBack)
            return Qt::Key_Backspace;
        return key >= VK::kNumpad0 ? kKeypad.at(key - VK::kNumpad0) : key;
    }
};

struct SyntheticKeyStroke : KeyStroke {
    using KeyStroke::KeyStroke;
};

} // namespace

QString TypedText(const QKeyEvent& event)
{
    // As a line edit decides: a control character types nothing, and Ctrl makes a shortcut of any key but AltGr's.
    const QString text = event.text();
    if (text.isEmpty())
        return {};
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format)
        return text;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return {};
    const bool typed = first.isPrint() || first.category() == QChar::Other_PrivateUse ||
                       (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
    return typed ? text : QString();
}

void TypeKey(QWidget* control, VirtualKey down, VirtualKey up)
{
    KeyStroke press(QEvent::KeyPress, down), release(QEvent::KeyRelease, up);
    QCoreApplication::sendEvent(control, &press);
    QCoreApplication::sendEvent(control, &release);
}

void LSSendKeyStroke(QWidget* control, VirtualKey key)
{
    for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(control, new SyntheticKeyStroke(type, key));
}

bool IsSyntheticKey(const QEvent& event)
{
    return dynamic_cast<const SyntheticKeyStroke*>(&event);
}

} // namespace QEXPGUI
