/*
 * Converts custom property values between the text a window shows or takes and the row's typed
 * columns, chosen by field type. leadingNumber reads the number at the start of a text, including
 * &H and &O whole numbers and E or D exponents, and backs numericValue, sequenceValue and
 * numberText's read-back check. shownText and storeText are the two directions, and storeText
 * refuses an unparsable date before changing the row. The rest builds labels, messages and pick
 * lists.
 */
#include "hbQDSupport/records/CustomValueCodec.h"

#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/core/NumberRounding.h"
#include "hbQDSupport/records/qdclientscustom.h"

#include <QLocale>
#include <limits>

namespace CustomValueCodec {

bool isDateType(int fieldType)
{
    return fieldType == DateAndTime || fieldType == DateOnly || fieldType == TimeOnly;
}

static double radixWhole(QStringView digits, int radix)
{
    // Reads digits until the first one not valid in the radix: "FFz" in radix 16 gives 255, and
    // "9" in radix 8 gives 0.
    double value = 0;
    for (QChar c : digits) {
        const int d =
            c.isDigit()
                ? c.digitValue()
                : (radix == 16 && c.toLower() >= u'a' && c.toLower() <= u'f' ? c.toLower().unicode() - u'a' + 10 : -1);
        if (d < 0 || d >= radix)
            break;
        value = value * radix + d;
    }
    return value;
}

double leadingNumber(const QString &text)
{
    QString s;
    // Spaces, tabs and newlines are dropped everywhere, not only at the ends, so " 1 2" reads as
    // 12.
    s.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n')
            s += c;
    if (s.size() >= 2 && s[0] == u'&') {
        const QChar kind = s[1].toUpper();
        if (kind == u'H')
            return radixWhole(QStringView(s).mid(2), 16);
        if (kind == u'O')
            return radixWhole(QStringView(s).mid(2), 8);
        // An & followed by anything but H or O gives 0.
        return 0;
    }
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    bool digits = false;
    // Only ASCII digits count, since isDigit alone accepts other scripts' digits too.
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    // A sign or point with no digit, as in "-.", gives 0.
    if (!digits)
        return 0;
    QString number = s.left(i);
    if (i < s.size() && (s[i].toUpper() == u'E' || s[i].toUpper() == u'D')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        const qsizetype expStart = j;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128)
            ++j;
        if (j > expStart)
            number += u'e' + s.mid(i + 1, j - i - 1);
    }
    return number.toDouble();
}

float numericValue(const QString &text)
{
    return static_cast<float>(leadingNumber(text));
}

qint32 boolValue(const QString &text)
{
    return text.compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0 ? 0 : 1;
}

std::optional<QDateTime> dateValue(const QString &text)
{
    const QDateTime value = DateValues::parseDateOrTimeText(text);
    if (!value.isValid())
        return std::nullopt;
    return value;
}

QString numberText(double number)
{
    // Seven digits show most single-precision values; the few that need more
    // get them, so that a value shown and saved unchanged stays the same.
    QString text = QString::number(number, 'g', 7);
    // The check compares as float because the row stores single precision; at most 9 digits are
    // tried.
    for (int digits = 8; digits <= 9 && float(leadingNumber(text)) != float(number); ++digits)
        text = QString::number(number, 'g', digits);
    return text;
}

QString dateText(const QDateTime &value)
{
    return DateValues::dateOrTimeText(value);
}

QString boolText(qint32 value, bool strictYes)
{
    // strictYes shows YES only for exactly 1; otherwise any non-zero value is YES.
    return (strictYes ? value == 1 : value != 0) ? QStringLiteral("YES") : QStringLiteral("NO");
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

QString shownText(const qdclientscustom &row, int fieldType, bool strictYes)
{
    switch (fieldType) {
    case TextField:
        return row.TextValue;
    case Numeric:
        return numberText(double(row.NumericValue));
    case DateAndTime:
    case DateOnly:
    case TimeOnly:
        return dateText(row.DateValue);
    case YesNo:
        return boolText(row.BoolValue, strictYes);
    default:
        return QString();
    }
}

bool storeText(qdclientscustom &row, int fieldType, const QString &text, bool neutralOthers)
{
    std::optional<QDateTime> date;
    // The date is parsed before anything is cleared, so a rejected date leaves the row untouched.
    if (isDateType(fieldType)) {
        date = dateValue(text);
        if (!date)
            return false;
    }
    // Resets the columns the type does not use, so only the typed column carries a value.
    if (neutralOthers) {
        row.TextValue.clear();
        row.NumericValue = 0;
        row.BoolValue = 0;
        row.DateValue = DateValues::zeroDate();
    }
    switch (fieldType) {
    case TextField:
        row.TextValue = text;
        break;
    case Numeric:
        row.NumericValue = numericValue(text);
        break;
    case DateAndTime:
    case DateOnly:
    case TimeOnly:
        row.DateValue = *date;
        break;
    case YesNo:
        row.BoolValue = boolValue(text);
        break;
    default:
        break;
    }
    return true;
}

QString notADateMessage(const QString &caption, const QString &text)
{
    return QStringLiteral("Cannot Save %1.  \"%2\" Is Not A Date Or Time.").arg(caption, text);
}

QString typeLabel(int fieldType)
{
    switch (fieldType) {
    case Numeric:
        return QStringLiteral("(Numeric)");
    case DateAndTime:
        return QStringLiteral("(DateTime)");
    case DateOnly:
        return QStringLiteral("(Date)");
    case TimeOnly:
        return QStringLiteral("(Time)");
    case YesNo:
        return QStringLiteral("(Yes/No)");
    default:
        return QStringLiteral("(Text)");
    }
}

QString nameText(const QString &caption, int fieldType)
{
    return caption + u' ' + typeLabel(fieldType);
}

bool usesTimeEditor(int fieldType, int listType)
{
    return fieldType == TimeOnly && listType == ListNotUsed;
}

std::optional<qint32> sequenceValue(const QString &text)
{
    // Rounded before the range check, so a text beyond qint32, such as "3000000000", gives none
    // instead of a wrapped value.
    const double number = roundHalfEven(leadingNumber(text));
    if (!(number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return static_cast<qint32>(number);
}

QString sequenceRangeMessage(const QString &text)
{
    return QStringLiteral("Cannot Save.  The Sequence \"%1\" Is Not A Whole Number From -2147483648 To 2147483647.")
        .arg(text);
}

QStringList pickList(int fieldType, int listType, const QStringList &choices)
{
    // Yes/no lists always offer blank, YES and NO, whatever the stored choices.
    if (fieldType == YesNo)
        return {QString(), QStringLiteral("YES"), QStringLiteral("NO")};
    if (listType == ListNotUsed || choices.isEmpty())
        return {};
    // A leading empty entry lets the user pick no value: choices A, B give "", A, B.
    return QStringList{QString()} + choices;
}

} // namespace CustomValueCodec
