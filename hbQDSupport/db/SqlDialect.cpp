#include "hbQDSupport/db/SqlDialect.h"

#include <QStringList>

namespace SqlDialect {

static bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

static QString pad(const QString &digits, int width)
{
    return digits.rightJustified(width, u'0');
}

// Normalises "y-m-d" to zero-padded "YYYY-MM-DD"; null when it is no date.
static QString normaliseDate(const QString &text)
{
    const QStringList parts = text.trimmed().split(u'-');
    if (parts.size() != 3)
        return {};
    for (const QString &p : parts) {
        bool ok = false;
        p.toInt(&ok);
        if (!ok)
            return {};
    }
    return pad(parts[0], 4) + u'-' + pad(parts[1], 2) + u'-' + pad(parts[2], 2);
}

static QString normaliseTime(const QString &text)
{
    QStringList parts = text.trimmed().split(u':');
    if (parts.size() == 2)
        parts << QStringLiteral("00");
    if (parts.size() != 3)
        return {};
    for (QString &p : parts) {
        p = p.section(u'.', 0, 0); // fractions of a second are not stored
        bool ok = false;
        p.toInt(&ok);
        if (!ok)
            return {};
    }
    return pad(parts[0], 2) + u':' + pad(parts[1], 2) + u':' + pad(parts[2], 2);
}

QString escapeToStored(const QString &kind, const QString &body)
{
    const QString b = body.trimmed();
    if (b.isEmpty())
        return QStringLiteral("");
    if (kind == u"d") {
        const QString d = normaliseDate(b);
        return d.isNull() ? QString() : d + QStringLiteral(" 00:00:00");
    }
    if (kind == u"t") {
        const QString t = normaliseTime(b);
        return t.isNull() ? QString() : QStringLiteral("1899-12-30 ") + t;
    }
    if (kind == u"ts") {
        const int blank = b.indexOf(u' ');
        const QString d = normaliseDate(blank < 0 ? b : b.left(blank));
        const QString t = blank < 0 ? QStringLiteral("00:00:00") : normaliseTime(b.mid(blank + 1));
        return (d.isNull() || t.isNull()) ? QString() : d + u' ' + t;
    }
    return {};
}

// Tries to read an escape at sql[pos] == '{'. On success appends the
// replacement and returns the index after the closing brace, else -1.
static qsizetype tryEscape(const QString &sql, qsizetype pos, QString &out)
{
    qsizetype i = pos + 1;
    const qsizetype n = sql.size();
    auto skipBlanks = [&] { while (i < n && sql[i].isSpace()) ++i; };
    skipBlanks();
    const qsizetype kindStart = i;
    while (i < n && sql[i].isLetter())
        ++i;
    const QString kind = sql.mid(kindStart, i - kindStart).toLower();
    if (kind != u"d" && kind != u"t" && kind != u"ts")
        return -1;
    skipBlanks();
    if (i >= n || sql[i] != u'\'')
        return -1;
    ++i;
    QString body;
    while (i < n) {
        if (sql[i] == u'\'') {
            if (i + 1 < n && sql[i + 1] == u'\'') {
                body += u'\'';
                i += 2;
                continue;
            }
            break;
        }
        body += sql[i++];
    }
    if (i >= n)
        return -1;
    ++i; // closing quote
    skipBlanks();
    if (i >= n || sql[i] != u'}')
        return -1;
    const QString stored = escapeToStored(kind, body);
    if (stored.isNull())
        return -1;
    out += stored.isEmpty() ? QStringLiteral("NULL") : u'\'' + stored + u'\'';
    return i + 1;
}

// Characters where translate() must look closer.
static bool isSpecial(QChar c)
{
    return c == u'\'' || c == u'"' || c == u'[' || c == u'`' || c == u'-' || c == u'{' || c.isLetter()
        || c == u'_';
}

// "INSERT ... DEFAULT VALUES" keeps its keyword.
static bool followedByValues(const QString &sql, qsizetype pos)
{
    while (pos < sql.size() && sql[pos].isSpace())
        ++pos;
    return QStringView(sql).mid(pos, 6).compare(u"values", Qt::CaseInsensitive) == 0
        && (pos + 6 >= sql.size() || !isIdentChar(sql[pos + 6]));
}

QString translate(const QString &sql)
{
    // Most statements hold neither an escape nor the word Default.
    if (!sql.contains(u'{') && !sql.contains(QLatin1String("default"), Qt::CaseInsensitive))
        return sql;
    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == close) {
                    if (close != u']' && j + 1 < n && sql[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const qsizetype end = j < n ? j + 1 : n;
            out += QStringView(sql).mid(i, end - i);
            i = end;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype eol = sql.indexOf(u'\n', i);
            const qsizetype end = eol < 0 ? n : eol;
            out += QStringView(sql).mid(i, end - i);
            i = end;
            continue;
        }
        if (c == u'{') {
            const qsizetype after = tryEscape(sql, i, out);
            if (after > 0) {
                i = after;
                continue;
            }
        }
        if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            const QStringView word = QStringView(sql).mid(i, j - i);
            if (word.compare(u"default", Qt::CaseInsensitive) == 0 && !followedByValues(sql, j))
                out += u'"' + word.toString() + u'"';
            else
                out += word;
            i = j;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && !isSpecial(sql[j]))
            ++j;
        out += QStringView(sql).mid(i, j - i);
        i = j;
    }
    return out;
}

} // namespace SqlDialect
