/*
 * Writes the HTML of an empty table from TableSettings: a TABLE start tag with an optional TBODY,
 * rows of &nbsp; cells with per-column attributes, and the closing tags, each line ended by CRLF.
 * Settings are bounded first, and rowsThatFit cuts the row count so the text stays within
 * MaxLength when it can; at least one row is always written.
 */
#include "hbqdHTMLSupport/TableMarkup.h"

#include <algorithm>

namespace TableMarkup {

namespace {

const QString LineEnd = QStringLiteral("\r\n");
// The attribute index left off the cells of every row but the first.
constexpr int WidthAttribute = 1;

void appendAttribute(QString &line, const QString &name, const QString &value)
{
    line += u' ' + name + u'=' + u'"' + value + u'"';
}

QString orZero(const QString &value)
{
    const QString v = value.trimmed();
    // A blank value becomes 0, so CELLPADDING, CELLSPACING and BORDER always appear.
    return v.isEmpty() ? QStringLiteral("0") : v;
}

bool hasTbody(const TableSettings &s)
{
    // head and tail both ask this, so TBODY tags are written in pairs or not at all.
    return !s.TbodyClass.trimmed().isEmpty() || !s.TbodyStyle.trimmed().isEmpty();
}

// The lines before the first row and after the last.
QString head(const TableSettings &s)
{
    QString out = QStringLiteral("<TABLE");
    appendAttribute(out, QStringLiteral("CELLPADDING"), orZero(s.CellPadding));
    appendAttribute(out, QStringLiteral("CELLSPACING"), orZero(s.CellSpacing));
    appendAttribute(out, QStringLiteral("BORDER"), orZero(s.Border));
    if (!s.Width.trimmed().isEmpty())
        appendAttribute(out, QStringLiteral("WIDTH"), s.Width.trimmed());
    out += u'>' + LineEnd;
    if (hasTbody(s)) {
        out += QStringLiteral("<TBODY");
        if (!s.TbodyClass.trimmed().isEmpty())
            appendAttribute(out, QStringLiteral("CLASS"), s.TbodyClass.trimmed());
        if (!s.TbodyStyle.trimmed().isEmpty())
            appendAttribute(out, QStringLiteral("STYLE"), s.TbodyStyle.trimmed());
        out += u'>' + LineEnd;
    }
    return out;
}

QString tail(const TableSettings &s)
{
    return (hasTbody(s) ? QStringLiteral("</TBODY>") + LineEnd : QString()) + QStringLiteral("</TABLE>") + LineEnd;
}

// One row, from "<TR>" to "</TR>" and its line end. Only the first row's
// cells carry their column's WIDTH.
QString row(const TableSettings &s, bool first)
{
    QString out = QStringLiteral("<TR>") + LineEnd;
    for (qint64 column = 0; column < s.Columns; ++column) {
        out += QStringLiteral("  <TD");
        for (int k = 0; k < AttributeCount; ++k) {
            if (k == WidthAttribute && !first)
                continue;
            const QString value = s.TDArray[k][column].trimmed();
            if (!value.isEmpty())
                appendAttribute(out, AttributeNames[k], value);
        }
        out += u'>' + LineEnd;
        out += QStringLiteral("  &nbsp;") + LineEnd;
        out += QStringLiteral("  </TD>") + LineEnd;
    }
    out += QStringLiteral("</TR>") + LineEnd;
    return out;
}

TableSettings bounded(TableSettings s)
{
    // Example: 0 columns become 1 and -5 rows become 1.
    s.Columns = std::clamp<qint64>(s.Columns, 1, MaxColumns);
    s.Rows = std::max<qint64>(s.Rows, 1);
    return s;
}

} // namespace

QString BuildTableHTML(const TableSettings &settings)
{
    const TableSettings s = bounded(settings);
    const qint64 rows = std::min(s.Rows, rowsThatFit(s));
    // Every row after the first is the same text, an empty line before it.
    const QString later = LineEnd + row(s, false);
    QString html = head(s) + row(s, true);
    // One reservation up front, since many rows would otherwise grow the string repeatedly.
    html.reserve(html.size() + later.size() * (rows - 1) + tail(s).size());
    for (qint64 r = 1; r < rows; ++r)
        html += later;
    html += tail(s);
    return html;
}

qint64 rowsThatFit(const TableSettings &settings)
{
    const TableSettings s = bounded(settings);
    const qsizetype fixed = head(s).size() + row(s, true).size() + tail(s).size();
    const qsizetype later = LineEnd.size() + row(s, false).size();
    // If head, first row and tail alone reach MaxLength, one row is still returned, so the text
    // runs over.
    if (fixed >= MaxLength)
        return 1;
    // Example: with 1000 characters left after the fixed part and 300 per later row, 1 + 3 = 4
    // rows fit.
    return std::min<qint64>(s.Rows, 1 + (MaxLength - fixed) / later);
}

} // namespace TableMarkup
