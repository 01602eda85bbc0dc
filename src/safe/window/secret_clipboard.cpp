/*
 * Puts text into the clipboard and, for a secret, beeps each second until the countdown ends in
 * Clear.
 */
#include "safe/window/secret_clipboard.h"

#include <QApplication>
#include <QClipboard>

namespace QEXPGUI {

SecretClipboard::~SecretClipboard()
{
    // Dropped first, so that Clear calls no handler during destruction.
    onCleared = {};
    Clear();
}

void SecretClipboard::Copy(const QString& text)
{
    tmrClibboard.Stop();
    m_copied = new QMimeData;
    m_copied->setText(QString(text.constData(), text.size())); // Its own: the box wipes the characters it shares.
    m_copied->setData("x-kde-passwordManagerHint", "secret");  // Keeps it out of the clipboard managers' histories.
    QApplication::clipboard()->setMimeData(m_copied);
}

void SecretClipboard::CopySecret(const QString& text)
{
    // Copy stops a running countdown, so the new one has to start after it. A plain Copy after a
    // secret thus leaves no countdown behind.
    Copy(text);
    m_secondsLeft = kSeconds;
    tmrClibboard.Start();
}

void SecretClipboard::Clear()
{
    tmrClibboard.Stop();
    QClipboard* clipboard = QApplication::clipboard();
    if (m_copied || clipboard->ownsClipboard())
        clipboard->clear();
    if (clipboard->supportsSelection() && clipboard->ownsSelection())
        clipboard->clear(QClipboard::Selection);
    if (onCleared)
        onCleared();
}

void SecretClipboard::Tick()
{
    QApplication::beep();
    if (--m_secondsLeft <= 0)
        Clear();
}

} // namespace QEXPGUI
