#include "app/sources/AccessTableImport.h"

#include "app/import/ImportReader.h"
#include "common/core/DateValues.h"

#include <QLocale>
#include <QSet>

namespace AccessTableImport {

ValueTexts::ValueTexts() : m_dateFormat(DateValues::shortDateFormat()), m_timeFormat(DateValues::longTimeFormat())
{
    m_locale.setNumberOptions(QLocale::OmitGroupSeparator);
}

QString ValueTexts::text(const AccessRow &row, int column, AccessColumn::Kind kind) const
{
    if (row.isNull(column))
        return QString();
    const QString &text = row.text(column);
    switch (kind) {
    case AccessColumn::Kind::Real:
        return numberText(text);
    case AccessColumn::Kind::Boolean:
        return text == QLatin1String("true") ? QStringLiteral("True") : QStringLiteral("False");
    case AccessColumn::Kind::DateTime:
        return dateText(text);
    default:
        return text;
    }
}

QString ValueTexts::numberText(const QString &stored) const
{
    // Plain digits, at most 15 of them and no trailing fraction zeros (a
    // currency value comes with four places), read the same in 'g' form with
    // 15 digits: only the signs change, which spares the number's round trip.
    int digits = 0;
    bool plain = true;
    for (const QChar c : stored) {
        if (c.isDigit())
            ++digits;
        else if (c != u'.' && c != u'-')
            plain = false;
    }
    const bool trailingZeros = stored.contains(u'.') && stored.endsWith(u'0');
    const bool leadingZero = stored.startsWith(u'0') && stored.size() > 1 && stored[1] != u'.';
    if (plain && digits <= 15 && !trailingZeros && !leadingZero) {
        QString text = stored;
        text.replace(u'.', m_locale.decimalPoint());
        text.replace(u'-', m_locale.negativeSign());
        return text;
    }
    bool ok = false;
    const double number = stored.toDouble(&ok);
    return ok ? m_locale.toString(number, 'g', 15) : stored;
}

// The stored "yyyy-MM-dd HH:mm:ss" read by its fixed places: a date-time
// of the system's time zone would cost a zone look-up for every value.
QString ValueTexts::dateText(const QString &stored) const
{
    auto number = [&stored](int at, int length) {
        int value = 0;
        for (int i = at; i < at + length; ++i) {
            const QChar c = stored[i];
            if (!c.isDigit())
                return -1;
            value = value * 10 + c.digitValue();
        }
        return value;
    };
    if (stored.size() != 19)
        return stored;
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    if (!date.isValid() || !time.isValid())
        return stored;
    // As DateValues::dateOrTimeText writes it.
    const QString timeText = m_locale.toString(time, m_timeFormat);
    if (date == DateValues::zeroDate().date())
        return timeText;
    const QString dateText = m_locale.toString(date, m_dateFormat);
    return time == QTime(0, 0) ? dateText : dateText + u' ' + timeText;
}

QStringList unknownNames(const FieldMapping &mapping, const std::vector<AccessColumn> &columns)
{
    QSet<QString> known;
    for (const AccessColumn &column : columns)
        known.insert(column.name.toCaseFolded());
    QStringList unknown;
    for (const QString &name : mapping.sources) {
        if (!name.trimmed().isEmpty() && !known.contains(name.toCaseFolded()) && !unknown.contains(name))
            unknown << name;
    }
    return unknown;
}

bool readInto(AccessDatabase &database, const QString &table, const FieldMapping &mapping, bool skipBlankEmails,
              ImportSink &sink, const std::function<void(qint64 done, qint64 total)> &progress, QString &errorText)
{
    const std::unique_ptr<AccessTableRows> rows = database.openTable(table);
    if (!rows) {
        errorText = QStringLiteral("The table could not be opened.");
        return false;
    }
    MappedFields mapped = mapping.resolve([&rows](const QString &name) { return rows->columnIndex(name); });
    mapped.skipBlankEmails = skipBlankEmails;
    // Only the mapped columns are turned into text.
    QList<int> needed;
    for (int position : mapped.positions) {
        if (position >= 0 && !needed.contains(position))
            needed << position;
    }
    rows->readOnly(needed);
    const ValueTexts texts;
    QStringList values;
    for (int i = 0; i < mapped.valuesNeeded(); ++i)
        values << QString();

    const qint64 total = rows->rowCount();
    qint64 done = 0;
    while (rows->next()) {
        progress(++done, total);
        for (int position : std::as_const(needed))
            values[position] = texts.text(rows->row(), position, rows->columns()[size_t(position)].kind);
        if (const std::optional<ImportRecord> record = mapped.record(values))
            sink.AddLine(*record);
    }
    if (rows->failed()) {
        errorText = rows->errorText();
        return false;
    }
    return true;
}

} // namespace AccessTableImport
