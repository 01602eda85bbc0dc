#include "safe/real_keys.h"

#include "platform/qt_text.h"
#include "suite/passwords.h"

namespace QEXPGUI {
namespace {

constexpr std::size_t kMostCharacters = 256;

// Caps Lock is ignored, and arrows and punctuation stand for their key codes. Odd, but existing passwords rely on it.
int CharacterOf(VirtualKey key, bool shift)
{
    if (shift)
        return key >= '0' && key <= '9' ? key - 16 : key;
    if (key >= VK::kNumpad0 && key <= VK::kNumpad9)
        return key - VK::kNumpad0 + '0';
    return key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
}

} // namespace

bool RealKeys::Record(VirtualKey key, bool shift)
{
    if (key == VK::kBack && !m_text.Empty())
        m_text.Resize(Truncated(m_text.View(), m_text.Size() - 1).size());
    if (key < VK::kSpace)
        return false;

    const QChar character(CharacterOf(key, shift));
    const Secret bytes = SecretOf(QString::fromRawData(&character, 1));
    if (m_text.Size() + bytes.Size() >= m_bufferSize || CharacterCount(m_text.View()) >= kMostCharacters)
        return false;
    m_text.Append(bytes.View());
    return true;
}

} // namespace QEXPGUI
