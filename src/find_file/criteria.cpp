#include "find_file/criteria.h"

namespace QEXPGUI {
namespace {

QString ExpressionOf(const QString& pattern)
{
    QStringList pieces;
    for (const QString& between : pattern.split('*')) {
        QStringList literals = between.split('?');
        for (QString& literal : literals)
            literal = QRegularExpression::escape(literal);
        pieces.append(literals.join('.'));
    }
    return pieces.join(".*");
}

} // namespace

NamePattern::NamePattern(const QString& patterns, PlainWord plainWord)
{
    QStringList alternatives;
    for (const QString& part : patterns.split(';')) {
        QString pattern = part.trimmed();
        if (pattern == "*" || pattern == "*.*" || pattern == "?" || pattern == "?.?")
            return;
        if (pattern.isEmpty())
            continue;
        if (!pattern.contains('*') && !pattern.contains('?'))
            pattern = (plainWord == PlainWord::Contains ? "*" : "") + pattern + '*';
        alternatives.append(ExpressionOf(pattern));
    }
    if (!alternatives.isEmpty())
        m_expression.emplace(QRegularExpression::anchoredPattern(alternatives.join('|')),
                             QRegularExpression::CaseInsensitiveOption |
                                 QRegularExpression::DotMatchesEverythingOption);
}

bool NamePattern::Matches(std::string_view name) const
{
    return !m_expression || m_expression->match(Qs(name)).hasMatch();
}

bool TextScanner::Feed(std::string_view bytes)
{
    // The end of the piece before stays, since the text may lie across the two.
    m_window = m_window.right(m_overlap) + m_decoder.decode(QByteArrayView(bytes.data(), std::ssize(bytes)));
    return m_found = m_found || m_matcher.indexIn(m_window) >= 0;
}

} // namespace QEXPGUI
