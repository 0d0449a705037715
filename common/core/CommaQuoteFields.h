#pragma once

#include <QString>

// The comma and quote value syntax of the comma-delimited files the program
// reads (address lists for removals, e-mail-only and native import files):
// one stream of values, each ended by a comma, a line end or the end of the
// text. Blanks before a value are skipped; a value that starts with a double
// quote runs to the next one and may hold commas and line ends; blanks after
// an unquoted value are no part of it. Two delimiters in a row enclose an
// empty value, so a blank line is one empty value. Line ends are CR LF, CR
// or LF. Nothing here knows records: readers cut the stream as they need.
class CommaQuoteFields
{
public:
    explicit CommaQuoteFields(QString text) : m_text(std::move(text)) {}

    // Whether any character is left to read.
    bool atEnd() const { return m_pos >= m_text.size(); }
    // The next value, moving past the delimiter that ended it; empty at the end.
    QString next();
    // Characters read so far and in all, for progress.
    qsizetype position() const { return m_pos; }
    qsizetype size() const { return m_text.size(); }

private:
    void skipDelimiter();

    QString m_text;
    qsizetype m_pos = 0;
};
