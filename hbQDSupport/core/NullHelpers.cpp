#include "hbQDSupport/core/NullHelpers.h"

#include "hbQDSupport/core/DateValues.h"

QString NullToEmptyString(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (DateValues::isDateValue(value))
        return DateValues::toStoredText(DateValues::toDateTime(value));
    return value.toString();
}

QString ToOdbcDateLiteral(const QVariant &value)
{
    const QDateTime dt = DateValues::toDateTime(value);
    if (!dt.isValid())
        return QStringLiteral("{d ''}");
    const QDate d = dt.date();
    return QString::asprintf("{d '%04d-%02d-%02d'}", d.year(), d.month(), d.day());
}
