#pragma once

#include "look/controls.h"
#include "platform/widget_thread.h"

#include <QMimeData>
#include <QPointer>

namespace QEXPGUI {

/// Puts texts into the clipboard, and takes secret ones out again after ten seconds.
class SecretClipboard {
public:
    SecretClipboard() = default;
    SecretClipboard(const SecretClipboard&) = delete;
    SecretClipboard& operator=(const SecretClipboard&) = delete;
    ~SecretClipboard();

    void Copy(const QString& text);
    void CopySecret(const QString& text);
    /// Empties the clipboard, unless another program has filled it since.
    void Clear();

    Handler onCleared;

private:
    static constexpr int kSeconds = 10;

    void Tick();

    QPointer<QMimeData> m_copied; ///< The clipboard deletes it when something else is copied.
    int m_secondsLeft = 0;
    Timer tmrClibboard{1s, [this] { Tick(); }};
};

} // namespace QEXPGUI
