#include "app/sources/AccessTableImport.h"

#include "app/import/ImportReader.h"
#include "common/core/DateValues.h"

#include <QLocale>
#include <QSet>

namespace AccessTableImport {

QString valueText(const AccessRow &row, int column, AccessColumn::Kind kind)
{
    if (row.isNull(column))
        return QString();
    const QString &text = row.text(column);
    switch (kind) {
    case AccessColumn::Kind::Real: {
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (!ok)
            return text;
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(number, 'g', 15);
    }
    case AccessColumn::Kind::Boolean:
        return text == QLatin1String("true") ? QStringLiteral("True") : QStringLiteral("False");
    case AccessColumn::Kind::DateTime: {
        const QDateTime moment = DateValues::fromStoredText(text);
        return moment.isValid() ? DateValues::dateOrTimeText(moment) : text;
    }
    default:
        return text;
    }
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
    QStringList values;
    for (int i = 0; i < mapped.valuesNeeded(); ++i)
        values << QString();

    const qint64 total = rows->rowCount();
    qint64 done = 0;
    while (rows->next()) {
        progress(++done, total);
        for (int position : std::as_const(needed))
            values[position] = valueText(rows->row(), position, rows->columns()[size_t(position)].kind);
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
