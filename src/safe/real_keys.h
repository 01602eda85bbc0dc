#pragma once

#include "suite/secret.h"

class QString;

namespace QEXPGUI {

/// What the user really typed into a scrambled box, as UTF-8.
class RealKeys {
public:
    /// Records no more than fits, with its terminator, into a buffer of this size.
    explicit RealKeys(std::size_t bufferSize) : m_bufferSize(bufferSize) {}

    /// Appends the characters of one key stroke, or of one composed input; true when any of them fitted.
    bool Type(const QString& text);
    /// Takes the last character away.
    void Backspace();
    void Reset(std::string_view text = {}) { m_text = Secret(text); }
    const Secret& Text() const { return m_text; }

private:
    std::size_t m_bufferSize;
    Secret m_text;
};

} // namespace QEXPGUI
