#include "common/core/CommaQuoteFields.h"

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isDelimiter(QChar c)
{
    return c == u',' || c == u'\r' || c == u'\n';
}

} // namespace

void CommaQuoteFields::skipDelimiter()
{
    if (atEnd())
        return;
    const QChar c = m_text.at(m_pos++);
    if (c == u'\r' && !atEnd() && m_text.at(m_pos) == u'\n')
        ++m_pos;
}

QString CommaQuoteFields::next()
{
    while (!atEnd() && isBlank(m_text.at(m_pos)))
        ++m_pos;
    if (atEnd())
        return QString();
    QString value;
    if (m_text.at(m_pos) == u'"') {
        const qsizetype close = m_text.indexOf(u'"', m_pos + 1);
        const qsizetype end = close < 0 ? m_text.size() : close;
        value = m_text.mid(m_pos + 1, end - m_pos - 1);
        m_pos = close < 0 ? end : close + 1;
        // What stands between the closing quote and the delimiter is dropped.
        while (!atEnd() && !isDelimiter(m_text.at(m_pos)))
            ++m_pos;
    } else {
        const qsizetype start = m_pos;
        while (!atEnd() && !isDelimiter(m_text.at(m_pos)))
            ++m_pos;
        qsizetype end = m_pos;
        while (end > start && isBlank(m_text.at(end - 1)))
            --end;
        value = m_text.mid(start, end - start);
    }
    skipDelimiter();
    return value;
}
