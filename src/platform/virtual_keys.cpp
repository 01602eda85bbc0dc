#include "platform/virtual_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <string_view>

// Scrambled passwords are made of these codes: changing one locks users out.

namespace QEXPGUI {
namespace {

constexpr VirtualKey kF1 = 112;
constexpr VirtualKey kExtraKey = 226; ///< Beside the left Shift of European keyboards.
constexpr VirtualKey kPacket = 231;   ///< A character that came from no key.

constexpr std::string_view kKeypad = "0123456789*+,-./";
constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";

constexpr std::pair<Qt::Key, VirtualKey> kNamedKeys[] = {
    {Qt::Key_Backspace, VK::kBack},
    {Qt::Key_Space, VK::kSpace},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},
    {Qt::Key_Meta, 91},
    {Qt::Key_Super_L, 91},
    {Qt::Key_Super_R, 92},
    {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
};

struct Punctuation {
    char plain, shifted;
    VirtualKey key;
};

constexpr Punctuation kPunctuation[] = {{';', ':', 186},  {'=', '+', 187}, {',', '<', 188}, {'-', '_', 189},
                                        {'.', '>', 190},  {'/', '?', 191}, {'`', '~', 192}, {'[', '{', 219},
                                        {'\\', '|', 220}, {']', '}', 221}, {'\'', '"', 222}};

/// The rows of a US keyboard, each with the scan code that X11 and Wayland give its first key.
constexpr std::pair<quint32, std::string_view> kRows[] = {
    {10, "1234567890-="}, {24, "QWERTYUIOP[]"}, {38, "ASDFGHJKL;'`"}, {51, "\\ZXCVBNM,./"}};
constexpr quint32 kExtraKeyScanCode = 94;

/// The key that has this character on a US keyboard.
VirtualKey KeyOfCharacter(int character)
{
    if ((character >= '0' && character <= '9') || (character >= 'A' && character <= 'Z'))
        return static_cast<VirtualKey>(character);
    if (const auto digit = std::ranges::find(kShiftedDigits, character); digit != kShiftedDigits.end())
        return static_cast<VirtualKey>('0' + (digit - kShiftedDigits.begin()));
    for (const auto& [plain, shifted, key] : kPunctuation)
        if (character == plain || character == shifted)
            return key;
    return kPacket;
}

VirtualKey KeyAtPosition(quint32 scanCode)
{
    for (const auto& [first, row] : kRows)
        if (scanCode >= first && scanCode < first + row.size())
            return KeyOfCharacter(row[scanCode - first]);
    return scanCode == kExtraKeyScanCode ? kExtraKey : VK::kNone;
}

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

VirtualKey VirtualKeyOf(const QKeyEvent& event)
{
    const int key = event.key();
    if (const auto* named = std::ranges::find(kNamedKeys, key, &std::pair<Qt::Key, VirtualKey>::first);
        named != std::end(kNamedKeys))
        return named->second;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<VirtualKey>(kF1 + (key - Qt::Key_F1));
    if (const auto pad = std::ranges::find(kKeypad, key);
        pad != kKeypad.end() && event.modifiers().testFlag(Qt::KeypadModifier))
        return static_cast<VirtualKey>(VK::kNumpad0 + (pad - kKeypad.begin()));

    // Letters move with the layout. Everything else goes by its place: Qt reports Shift+2 as '@' here and '"' there.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<VirtualKey>(key);
    if (const VirtualKey placed = KeyAtPosition(event.nativeScanCode()))
        return placed;
    const bool isCharacter = key < Qt::Key_Escape || (key == Qt::Key_unknown && !event.text().isEmpty());
    return key != 0 && isCharacter ? KeyOfCharacter(key) : VK::kNone;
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
