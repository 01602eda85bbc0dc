#pragma once

#include "platform/qt_text.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringMatcher>

// What a search looks for. Case never matters, in any alphabet.

namespace QEXPGUI {

/// Patterns with '*' and '?', separated by ';'.
class NamePattern {
public:
    /// What a pattern without those two means.
    enum class PlainWord { Contains, BeginsWith };

    NamePattern(const QString& patterns, PlainWord plainWord);

    bool Matches(std::string_view name) const;

private:
    std::optional<QRegularExpression> m_expression; ///< Empty when every name matches.
};

/// Looks for a text in UTF-8 data that arrives in pieces.
class TextScanner {
public:
    explicit TextScanner(const QString& text) : m_matcher(text, Qt::CaseInsensitive), m_overlap(text.size()) {}

    /// True once the text has been seen.
    bool Feed(std::string_view bytes);
    bool Found() const { return m_found; }

private:
    const QStringMatcher m_matcher;
    const qsizetype m_overlap;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QString m_window;
    bool m_found = false;
};

} // namespace QEXPGUI
