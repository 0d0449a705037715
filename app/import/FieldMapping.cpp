#include "app/import/FieldMapping.h"

#include <limits>

QStringList ImportTargetFields::names()
{
    QStringList names;
    for (const Target &t : Targets)
        names << QLatin1String(t.name);
    return names;
}

QString delimitedFieldName(int number)
{
    return QStringLiteral("FIELD ") + QString::number(number);
}

int GetFieldNumber(const QString &name)
{
    if (name.trimmed().isEmpty() || !name.contains(QLatin1String("FIELD")))
        return 0;
    // The number follows "FIELD " as a whole number reads: blanks skipped,
    // a sign, digits up to the first character that cannot continue them.
    const QString text = name.mid(6);
    qsizetype at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        negative = text[at++] == u'-';
    qint64 number = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        number = number * 10 + (text[at].unicode() - u'0');
        if (number > std::numeric_limits<int>::max())
            return 0; // no source has that many fields
    }
    return negative ? -int(number) : int(number);
}

int MappedFields::valuesNeeded() const
{
    int needed = 0;
    for (int p : positions)
        needed = std::max(needed, p + 1);
    return needed;
}

QList<ImportRecord::Field> MappedFields::mappedFields() const
{
    QList<ImportRecord::Field> fields;
    for (int i = 0; i < ImportTargetFields::Count; ++i)
        if (positions[size_t(i)] >= 0)
            fields << ImportTargetFields::Targets[size_t(i)].field;
    return fields;
}

std::optional<ImportRecord> MappedFields::record(const QStringList &values) const
{
    ImportRecord record;
    bool blank = true;
    for (int i = 0; i < ImportTargetFields::Count; ++i) {
        const int p = positions[size_t(i)];
        if (p < 0 || p >= values.size())
            continue;
        QString &value = record[ImportTargetFields::Targets[size_t(i)].field];
        value = values[p];
        if (blank && !value.trimmed().isEmpty())
            blank = false;
    }
    if (blank)
        return std::nullopt;
    if (skipBlankEmails && record[ImportRecord::Email].trimmed().isEmpty())
        return std::nullopt;
    return record;
}

MappedFields FieldMapping::resolve(const std::function<int(const QString &name)> &positionOf) const
{
    MappedFields mapped;
    for (int i = 0; i < ImportTargetFields::Count; ++i) {
        const QString &name = sources[size_t(i)];
        mapped.positions[size_t(i)] = name.trimmed().isEmpty() ? -1 : positionOf(name);
    }
    return mapped;
}

MappedFields FieldMapping::resolveFieldNumbers() const
{
    return resolve([](const QString &name) { return GetFieldNumber(name) - 1; });
}
