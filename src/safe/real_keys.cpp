#include "safe/real_keys.h"

#include "platform/qt_text.h"
#include "suite/passwords.h"

#include <QString>

namespace QEXPGUI {
namespace {

constexpr std::size_t kMostCharacters = 256;

} // namespace

bool RealKeys::Type(const QString& text)
{
    bool added = false;
    for (qsizetype at = 0, length = 1; at < text.size(); at += length) {
        length = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        const Secret bytes = SecretOf(text.mid(at, length));
        if (m_text.Size() + bytes.Size() >= m_bufferSize || CharacterCount(m_text.View()) >= kMostCharacters)
            break;
        m_text.Append(bytes.View());
        added = true;
    }
    return added;
}

void RealKeys::Backspace()
{
    if (!m_text.Empty())
        m_text.Resize(Truncated(m_text.View(), m_text.Size() - 1).size());
}

} // namespace QEXPGUI
