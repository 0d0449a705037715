/*
 * Converts database values held in QVariant (possibly Null, empty or of the wrong kind) into the
 * typed values the record classes store, and turns date text into QDateTime. isNumeric is the
 * shared test for every numeric converter: a value it rejects becomes 0, while a number out of the
 * target's range throws HbqdError Overflow. The whole-number converters go through toWhole, which
 * adds rounding to even. leadingValue reads the number a piece of text starts with, for both
 * leadingNumber and ODBCToDateTime.
 */
#include "hbQDSupport/records/GeneralUtilities.h"

#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/core/NumberRounding.h"
#include "hbQDSupport/sql/SQLStatement.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

// Booleans count as numbers, with true read as -1. Text is trimmed first, and blank text is not
// numeric. Type ids not listed here, such as dates or an invalid variant, are not numeric. *number
// is written only when the result is true.
bool GeneralUtilities::isNumeric(const QVariant &value, double *number)
{
    double n = 0;
    bool ok = false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        n = value.toBool() ? -1 : 0;
        ok = true;
        break;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        n = value.toDouble();
        ok = true;
        break;
    case QMetaType::QString: {
        const QString t = value.toString().trimmed();
        if (!t.isEmpty()) {
            // The user's locale is tried first, then the C locale, so text written with "." still
            // reads as a number where the locale's separator differs.
            n = QLocale().toDouble(t, &ok);
            if (!ok)
                n = QLocale::c().toDouble(t, &ok);
        }
        break;
    }
    default:
        break;
    }
    if (ok && number)
        *number = n;
    return ok;
}

// A non-numeric value gives 0 and never throws. The rounding is half to even, so 2.5 gives 2 and
// 3.5 gives 4. For qint16, 32767.6 rounds to 32768 and throws Overflow, and a NaN throws as well.
template <typename T>
static T toWhole(const QVariant &value)
{
    double n = 0;
    if (!GeneralUtilities::isNumeric(value, &n))
        return 0;
    const double r = roundHalfEven(n);
    if (std::isnan(r) || r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        throw HbqdError(HbqdError::Overflow, QStringLiteral("Overflow"));
    return static_cast<T>(r);
}

QVariant GeneralUtilities::NCN(const QVariant &value)
{
    // A numeric value comes back as it was given, so numeric text stays text. Anything else
    // becomes a 16-bit 0.
    return isNumeric(value) ? value : QVariant(qint16(0));
}

float GeneralUtilities::NCSingle(const QVariant &value)
{
    double n = 0;
    if (!isNumeric(value, &n))
        return 0.0f;
    // A magnitude beyond the largest float throws instead of becoming infinity. Numbers too small
    // for float are not checked here.
    if (std::fabs(n) > double(std::numeric_limits<float>::max()))
        throw HbqdError(HbqdError::Overflow, QStringLiteral("Overflow"));
    return float(n);
}

double GeneralUtilities::NCDouble(const QVariant &value)
{
    double n = 0;
    return isNumeric(value, &n) ? n : 0.0;
}

qint32 GeneralUtilities::NCLong(const QVariant &value)
{
    return toWhole<qint32>(value);
}

qint16 GeneralUtilities::NCInteger(const QVariant &value)
{
    return toWhole<qint16>(value);
}

double GeneralUtilities::NCCurrency(const QVariant &value)
{
    double n = 0;
    if (!isNumeric(value, &n))
        return 0.0;
    if (std::fabs(n) > 922337203685477.5807)
        throw HbqdError(HbqdError::Overflow, QStringLiteral("Overflow"));
    // The value is rounded half to even at four decimal places, by scaling by 10000 and then
    // dividing back.
    return roundHalfEven(n * 10000.0) / 10000.0;
}

QVariant GeneralUtilities::NCS(const QVariant &value)
{
    return QVariant(NCString(value));
}

// The locale's decimal separator, no thousands separators: the text reads
// back as the same number.
static QString localeNumber(double value, int significantDigits)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'G', significantDigits);
}

QString GeneralUtilities::NCString(const QVariant &value)
{
    // An invalid or Null variant gives an empty string, never the text "null".
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Float:
        // Seven significant digits for a float and fifteen for a double, written in the locale's
        // form without group separators.
        return localeNumber(value.toFloat(), 7);
    case QMetaType::Double:
        return localeNumber(value.toDouble(), 15);
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return DateValues::generalDateText(DateValues::toDateTime(value));
    default:
        return value.toString();
    }
}

QDateTime GeneralUtilities::NCDate(const QVariant &value)
{
    const QDateTime dt = DateValues::toDateTime(value);
    // An unreadable value becomes the zero date, so callers never receive an invalid QDateTime.
    return dt.isValid() ? dt : DateValues::zeroDate();
}

// The pattern language of the old platform: y/yy/yyyy, m/mm/mmm/mmmm (month,
// or minutes right after an hour), d/dd/ddd/dddd, h/hh, n/nn, s/ss.
QString GeneralUtilities::NCD(const QVariant &value, const QString &pattern)
{
    const QDateTime dt = DateValues::toDateTime(value);
    // A value that is not a date gives empty text.
    if (!dt.isValid())
        return QString();
    const QLocale loc;
    QString out;
    bool lastWasHour = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        qsizetype run = 1;
        // A run is a letter repeated in any case, and its length picks the form. With "yyyy" the
        // run is 4, giving the four-digit year.
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        const QDate d = dt.date();
        const QTime t = dt.time();
        bool isHour = false;
        switch (c.unicode()) {
        case 'y':
            // One or two y's give the year modulo 100 in two digits, and three or more give four
            // digits.
            out += run >= 3 ? QString::asprintf("%04d", d.year()) : QString::asprintf("%02d", d.year() % 100);
            break;
        case 'm':
            // After "hh:" the m's are minutes, because ':' is not a letter and leaves lastWasHour
            // set. In "dd/mm" the m's follow a day, so they give the month.
            if (lastWasHour)
                out += run >= 2 ? QString::asprintf("%02d", t.minute()) : QString::number(t.minute());
            else if (run >= 4)
                out += loc.monthName(d.month());
            else if (run == 3)
                out += loc.monthName(d.month(), QLocale::ShortFormat);
            else
                out += run == 2 ? QString::asprintf("%02d", d.month()) : QString::number(d.month());
            break;
        case 'd':
            if (run >= 4)
                out += loc.dayName(d.dayOfWeek());
            else if (run == 3)
                out += loc.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else
                out += run == 2 ? QString::asprintf("%02d", d.day()) : QString::number(d.day());
            break;
        case 'h':
            out += run >= 2 ? QString::asprintf("%02d", t.hour()) : QString::number(t.hour());
            isHour = true;
            break;
        case 'n':
            out += run >= 2 ? QString::asprintf("%02d", t.minute()) : QString::number(t.minute());
            break;
        case 's':
            out += run >= 2 ? QString::asprintf("%02d", t.second()) : QString::number(t.second());
            break;
        default:
            // Characters that are not pattern letters are copied as they are, the whole run at
            // once.
            out += pattern.mid(i, run);
            break;
        }
        // Only letters reset lastWasHour, so separators between an hour and its minutes do not
        // break the link.
        if (c.isLetter())
            lastWasHour = isHour;
        i += run;
    }
    return out;
}

QString GeneralUtilities::MakeODBCDate(const QDateTime &value) { return SQLStatement::dateLiteral(value); }
QString GeneralUtilities::MakeODBCTime(const QDateTime &value) { return SQLStatement::timeLiteral(value); }
QString GeneralUtilities::MakeODBCTimeStamp(const QDateTime &value) { return SQLStatement::timeStampLiteral(value); }
QString GeneralUtilities::DateTimeToODBC(const QDateTime &value) { return DateValues::toStoredText(value); }

// The leading number of a piece of text: blanks skipped, reading stops at the
// first character that cannot continue a number; none reads 0.
static double leadingValue(QStringView piece)
{
    qsizetype i = 0;
    while (i < piece.size() && piece[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < piece.size() && (piece[i] == u'+' || piece[i] == u'-'))
        ++i;
    bool digits = false;
    while (i < piece.size() && piece[i].isDigit()) {
        ++i;
        digits = true;
    }
    if (i < piece.size() && piece[i] == u'.') {
        ++i;
        while (i < piece.size() && piece[i].isDigit()) {
            ++i;
            digits = true;
        }
    }
    // Text with no digits before an exponent, such as "+" or "-.", reads 0.
    if (!digits)
        return 0;
    // An exponent is taken only when digits follow it. So "1e" reads 1, and "1e5" reads 100000.
    if (i < piece.size() && (piece[i] == u'e' || piece[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < piece.size() && (piece[j] == u'+' || piece[j] == u'-'))
            ++j;
        if (j < piece.size() && piece[j].isDigit()) {
            while (j < piece.size() && piece[j].isDigit())
                ++j;
            i = j;
        }
    }
    return piece.mid(start, i - start).toString().toDouble();
}

double GeneralUtilities::leadingNumber(const QString &text)
{
    return leadingValue(text);
}

QDateTime GeneralUtilities::ODBCToDateTime(const QString &input)
{
    QString text = input;
    // When the text holds single quotes, only the part between the first two is read, so a quoted
    // SQL literal works as well as bare text.
    qsizetype q = text.indexOf(u'\'');
    if (q >= 0) {
        text = text.mid(q + 1).trimmed();
        q = text.indexOf(u'\'');
        if (q >= 0)
            text = text.left(q).trimmed();
    }
    text = text.trimmed();
    // A text without a single digit is no date at all; give the zero date
    // rather than the 30 November 1999 that carrying zeros would make.
    if (!std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }))
        return DateValues::zeroDate();
    // The date and time are split at the first blank. Fields are then taken by fixed position:
    // year from characters 1–4, month 6–7, day 9–10, and hour 1–2, minute 4–5, second 7–8 of the
    // time.
    QString datePart = text, timePart;
    const qsizetype blank = text.indexOf(u' ');
    if (blank >= 0) {
        datePart = text.left(blank).trimmed();
        timePart = text.mid(blank + 1).trimmed();
    }
    auto field = [](const QString &s, int from1, int len) -> double {
        return leadingValue(QStringView(s).mid(from1 - 1, len));
    };
    const double nums[6] = {field(datePart, 1, 4), field(datePart, 6, 2), field(datePart, 9, 2),
                            field(timePart, 1, 2), field(timePart, 4, 2), field(timePart, 7, 2)};
    qint64 v[6];
    for (int k = 0; k < 6; ++k) {
        const double r = roundHalfEven(nums[k]);
        // Each field is rounded half to even and must fit 16 bits, or the result is the zero date.
        if (r < -32768 || r > 32767)
            return DateValues::zeroDate();
        v[k] = qint64(r);
    }
    qint64 year = v[0], month = v[1], day = v[2];
    if (year >= 0 && year <= 99)
        year += year < 30 ? 2000 : 1900;
    // Carry months into years, then days into months (day 0 = the last day
    // of the previous month), then the time into days.
    year += (month - 1) >= 0 ? (month - 1) / 12 : -((12 - month) / 12);
    month = ((month - 1) % 12 + 12) % 12 + 1;
    if (year < 100 || year > 9999)
        return DateValues::zeroDate();
    // Days are added from the month's first day. So day 0 is the previous month's last day, and
    // day 32 of a 31-day month is the next month's first.
    QDate date = QDate(int(year), int(month), 1).addDays(day - 1);
    // The time is added as seconds, so an hour of 25 rolls into the next day.
    const qint64 seconds = v[3] * 3600 + v[4] * 60 + v[5];
    QDateTime result(date, QTime(0, 0));
    result = result.addSecs(seconds);
    // The year must still be between 100 and 9999 after all the carrying, or the result is the
    // zero date.
    if (!result.isValid() || result.date().year() < 100 || result.date().year() > 9999)
        return DateValues::zeroDate();
    return result;
}
