#pragma once

#include "platform/virtual_keys.h"
#include "suite/secret.h"

namespace QEXPGUI {

/// What the user really typed into a scrambled box, as UTF-8.
class RealKeys {
public:
    /// Records no more than fits, with its terminator, into a buffer of this size.
    explicit RealKeys(std::size_t bufferSize) : m_bufferSize(bufferSize) {}

    /// True when the key added a character. Backspace takes the last one away.
    bool Record(VirtualKey key, bool shift);
    void Reset(std::string_view text = {}) { m_text = Secret(text); }
    const Secret& Text() const { return m_text; }

private:
    std::size_t m_bufferSize;
    Secret m_text;
};

} // namespace QEXPGUI
