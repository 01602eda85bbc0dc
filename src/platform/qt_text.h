#pragma once

#include "suite/secret.h"

#include <QIcon>
#include <QString>

namespace QEXPGUI {

// Bytes that are not UTF-8 do not survive a QString: act on a row's record, never on its shown text.

inline QString Qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string Utf8(const QString& text)
{
    return text.toStdString();
}

/// Converts without leaving a UTF-8 copy behind.
Secret SecretOf(const QString& text);

/// For places where Qt would take a text for markup.
QString PlainToolTip(std::string_view text);

/// For buttons, tabs and menu entries that show a name: '&' is then an ordinary character.
QString PlainCaption(std::string_view text);

/// A freedesktop icon of the desktop's theme, or of Breeze.
QIcon Icon(std::string_view name);

} // namespace QEXPGUI
