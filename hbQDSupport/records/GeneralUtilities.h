#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Conversions between database values (which may be Null, empty or of the
// wrong kind) and the typed columns of the record classes. Numeric
// conversions to whole numbers round halves to even; a value outside the
// target's range throws HbqdError (Overflow).
class GeneralUtilities
{
public:
    static QVariant NCN(const QVariant &value);
    static float NCSingle(const QVariant &value);
    static double NCDouble(const QVariant &value);
    static qint32 NCLong(const QVariant &value);
    static qint16 NCInteger(const QVariant &value);
    static QVariant NCS(const QVariant &value);
    static QString NCString(const QVariant &value);
    static QDateTime NCDate(const QVariant &value);
    static double NCCurrency(const QVariant &value);
    static QString NCD(const QVariant &value, const QString &pattern);
    static QString MakeODBCDate(const QDateTime &value);
    static QString MakeODBCTime(const QDateTime &value);
    static QString MakeODBCTimeStamp(const QDateTime &value);
    static QString DateTimeToODBC(const QDateTime &value);
    static QDateTime ODBCToDateTime(const QString &text);

    // The numeric test: numbers, Booleans (true = -1) and text that reads as
    // a number in the user's locale. Sets number when numeric.
    static bool isNumeric(const QVariant &value, double *number = nullptr);
    // The number a text starts with, "." as decimal separator, blanks
    // ignored; 0 when it starts with none. Used for record XML.
    static double leadingNumber(const QString &text);
};
