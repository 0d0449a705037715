#include "hbQDSupport/db/FoldedMatch.h"

#include "hbQDSupport/core/CaseFold.h"

#include <QStringList>
#include <optional>
#include <sqlite3.h>

namespace db::FoldedMatch {

namespace {

QString codePointText(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// The smallest text above every text that starts with head + c, in the
// order NOCASE gives (ASCII letters compared lower-case): head + the next
// code point, where a next code point that NOCASE would read as a lower-case
// letter is skipped ("@" is followed by "[", not by "A"). Nothing after the
// last code point.
std::optional<QString> upperBound(const QString &head, char32_t c)
{
    char32_t next = c + 1;
    if (next == 'A')
        next = '[';
    if (QChar::isSurrogate(next))
        next = 0xE000;
    if (next > 0x10FFFF)
        return std::nullopt;
    return head + codePointText(next);
}

QString lowerAscii(QStringView text)
{
    QString out = text.toString();
    for (QChar &c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return out;
}

// The ranges of the column that hold every value starting with text
// without regard to case, OR-ed; for a text of ASCII alone, exactly those.
Condition ranges(const QString &column, const QString &text)
{
    qsizetype k = 0;
    while (k < text.size() && text[k].unicode() < 0x80)
        ++k;
    Condition c;
    QStringList terms;
    auto range = [&](const QString &head, char32_t last) {
        const QString low = head + codePointText(last);
        const std::optional<QString> high = upperBound(head, last);
        c.params << low;
        if (high) {
            terms << QStringLiteral("(%1 >= ? AND %1 < ?)").arg(column);
            c.params << *high;
        } else {
            terms << QStringLiteral("%1 >= ?").arg(column);
        }
    };
    if (k == text.size()) {
        const QString lowered = lowerAscii(text);
        range(lowered.chopped(1), lowered.back().unicode());
    } else {
        const QString head = lowerAscii(QStringView(text).first(k));
        for (char32_t variant : CaseFold::variantsOf(CaseFold::codePointAt(text, k)))
            range(head, variant);
    }
    c.sql = terms.size() == 1 ? terms.front() : u'(' + terms.join(QStringLiteral(" OR ")) + u')';
    return c;
}

void foldFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    const QByteArray folded = CaseFold::fold(QString::fromUtf8(text, bytes)).toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

Condition startsWith(const QString &column, const QString &text)
{
    if (text.isEmpty())
        return {QStringLiteral("%1 IS NOT NULL").arg(column), {}};
    Condition c = ranges(column, text);
    if (CaseFold::isAscii(text))
        return c;
    const QString folded = CaseFold::fold(text);
    c.sql += QStringLiteral(" AND substr(hbqd_fold(%1), 1, ?) = ?").arg(column);
    c.params << qlonglong(folded.toUcs4().size()) << folded;
    return c;
}

Condition equals(const QString &column, const QString &text)
{
    if (text.isEmpty() || CaseFold::isAscii(text))
        return {QStringLiteral("%1 = ?").arg(column), {text}};
    Condition c = ranges(column, text);
    c.sql += QStringLiteral(" AND hbqd_fold(%1) = ?").arg(column);
    c.params << CaseFold::fold(text);
    return c;
}

void registerFunctions(sqlite3 *db)
{
    sqlite3_create_function_v2(db, "hbqd_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               foldFunction, nullptr, nullptr, nullptr);
}

} // namespace db::FoldedMatch
