#include "hbQDSupport/core/DateValues.h"

#include <QLocale>
#include <QStringList>

namespace DateValues {

QDateTime zeroDate()
{
    // Made once: building a local date-time consults the time-zone data.
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0, 0));
    return zero;
}

bool isDateValue(const QVariant &value)
{
    const int id = value.typeId();
    return id == QMetaType::QDateTime || id == QMetaType::QDate;
}

QString toStoredText(const QDateTime &value)
{
    // A date-time that holds no date is the unset date, never a malformed text.
    if (!value.isValid())
        return QStringLiteral("1899-12-30 00:00:00");
    // Written digit by digit: this runs for every date of every saved row.
    const QDate d = value.date();
    const QTime t = value.time();
    char16_t buf[19] = {'0', '0', '0', '0', '-', '0', '0', '-', '0', '0', ' ',
                        '0', '0', ':', '0', '0', ':', '0', '0'};
    auto put = [&buf](int pos, int width, int number) {
        for (int i = pos + width - 1; i >= pos; --i, number /= 10)
            buf[i] = char16_t(u'0' + number % 10);
    };
    put(0, 4, d.year());
    put(5, 2, d.month());
    put(8, 2, d.day());
    put(11, 2, t.hour());
    put(14, 2, t.minute());
    put(17, 2, t.second());
    return QString(reinterpret_cast<const QChar *>(buf), 19);
}

namespace {

// The parts of a text in the stored form; valid only when every part is.
struct StoredParts
{
    QDate day;
    QTime time;
    bool valid() const { return day.isValid() && time.isValid(); }
};

// Byte-level: this runs for every date of every row read.
template <typename Char>
StoredParts storedParts(const Char *text, qsizetype size)
{
    if (size != 10 && size != 19)
        return {};
    auto digit = [&](int i) { return text[i] >= Char('0') && text[i] <= Char('9'); };
    auto number = [&](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i)
            value = value * 10 + int(text[i] - Char('0'));
        return value;
    };
    if (text[4] != Char('-') || text[7] != Char('-'))
        return {};
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!digit(i))
            return {};
    StoredParts parts;
    if (size == 19) {
        if (text[10] != Char(' ') || text[13] != Char(':') || text[16] != Char(':'))
            return {};
        for (int i : {11, 12, 14, 15, 17, 18})
            if (!digit(i))
                return {};
        parts.time = QTime(number(11, 2), number(14, 2), number(17, 2));
    } else {
        parts.time = QTime(0, 0);
    }
    parts.day = QDate(number(0, 4), number(5, 2), number(8, 2));
    return parts;
}

StoredParts storedParts(QByteArrayView utf8)
{
    return storedParts(utf8.data(), utf8.size());
}

QDateTime toDateTime(const StoredParts &parts)
{
    if (!parts.valid())
        return QDateTime();
    // The unset date is by far the most common stored date (every value
    // column a row does not use holds it), and building a local date-time
    // consults the time-zone data: it comes from its one copy.
    if (parts.day == QDate(1899, 12, 30) && parts.time == QTime(0, 0))
        return zeroDate();
    return QDateTime(parts.day, parts.time);
}

} // namespace

QDateTime fromStoredText(const QString &text)
{
    return toDateTime(storedParts(reinterpret_cast<const char16_t *>(text.utf16()), text.size()));
}

QDateTime fromStoredText(QByteArrayView utf8)
{
    return toDateTime(storedParts(utf8));
}

QDate storedDay(QByteArrayView utf8)
{
    const StoredParts parts = storedParts(utf8);
    return parts.valid() ? parts.day : QDate();
}

QByteArrayView storedDayText(QByteArrayView utf8)
{
    return storedParts(utf8).valid() ? utf8.first(10) : QByteArrayView();
}

bool isUnsetOrZero(QByteArrayView utf8)
{
    const StoredParts parts = storedParts(utf8);
    return !parts.valid() || (parts.day == zeroDate().date() && parts.time == QTime(0, 0));
}

QString shortDateFormat()
{
    QString pattern = QLocale().dateFormat(QLocale::ShortFormat);
    if (!pattern.contains(QLatin1String("yyyy")))
        pattern.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return pattern;
}

// A Qt time format without its time-zone name: the zone letters outside
// quoted literal text, the brackets some locales put around them and the
// blank (or ", ") that separates them, so nothing dangles.
static QString withoutTimeZone(const QString &format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't') {
            out += c;
            continue;
        }
        while (i + 1 < format.size() && format[i + 1] == u't')
            ++i;
        if (out.endsWith(u'(') || out.endsWith(u'['))
            out.chop(1);
        if (i + 1 < format.size() && (format[i + 1] == u')' || format[i + 1] == u']'))
            ++i;
        if (out.endsWith(u' ')) {
            out.chop(1);
            if (out.endsWith(u','))
                out.chop(1);
        } else if (i + 1 < format.size() && format[i + 1] == u' ')
            ++i;
    }
    return out;
}

QString shortDateText(const QDate &date)
{
    return QLocale().toString(date, shortDateFormat());
}

QString longTimeFormat()
{
    return withoutTimeZone(QLocale().timeFormat(QLocale::LongFormat));
}

QString longTimeText(const QTime &time)
{
    return QLocale().toString(time, longTimeFormat());
}

QTime parseTimeText(const QString &text)
{
    const QLocale locale;
    const QString t = text.trimmed();
    // The shown long time drops the time-zone name: "h:mm:ss AP" and
    // "HH:mm:ss" cover it in the locales whose long form carries one.
    for (const QString &format : {longTimeFormat(), locale.timeFormat(QLocale::LongFormat),
                                  locale.timeFormat(QLocale::ShortFormat), QStringLiteral("HH:mm:ss"),
                                  QStringLiteral("HH:mm"), QStringLiteral("h:mm:ss AP"), QStringLiteral("h:mm AP")}) {
        QTime time = locale.toTime(t, format);
        if (!time.isValid())
            time = QTime::fromString(t, format);
        if (time.isValid())
            return time;
    }
    return QTime();
}

QDateTime parseDateOrTimeText(const QString &text)
{
    const QDateTime date = parseDateText(text);
    if (date.isValid())
        return date;
    const QTime time = parseTimeText(text);
    return time.isValid() ? QDateTime(zeroDate().date(), time) : QDateTime();
}

QString dateOrTimeText(const QDateTime &value)
{
    if (value.date() == zeroDate().date())
        return longTimeText(value.time());
    return generalDateText(value);
}

QString generalDateText(const QDateTime &dateTime)
{
    const QString date = shortDateText(dateTime.date());
    if (dateTime.time() == QTime(0, 0))
        return date;
    return date + u' ' + longTimeText(dateTime.time());
}

static QStringList dateFormats()
{
    const QLocale loc;
    const QString shortFmt = loc.dateFormat(QLocale::ShortFormat);
    QStringList dates;
    if (shortDateFormat() != shortFmt)
        dates << shortDateFormat();
    dates << shortFmt << loc.dateFormat(QLocale::LongFormat) << QStringLiteral("yyyy-MM-dd")
          << QStringLiteral("yyyy/MM/dd");
    return dates;
}

QDateTime parseDateText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    const QDateTime stored = fromStoredText(t);
    if (stored.isValid())
        return stored;
    const QLocale loc;
    const QStringList times = {QString(), QStringLiteral(" HH:mm:ss"), QStringLiteral(" HH:mm"),
                               QStringLiteral(" h:mm:ss AP"), QStringLiteral(" h:mm AP"),
                               QStringLiteral("THH:mm:ss")};
    for (const QString &df : dateFormats()) {
        for (const QString &tf : times) {
            QDateTime dt = loc.toDateTime(t, df + tf);
            if (!dt.isValid())
                dt = QDateTime::fromString(t, df + tf);
            if (dt.isValid()) {
                if (df.count(QLatin1Char('y')) == 2 && dt.date().year() < 1930)
                    dt = dt.addYears(100); // two-digit years 00..29 are 2000..2029
                return dt;
            }
        }
    }
    return {};
}

QDateTime toDateTime(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QString:
        return parseDateText(value.toString());
    default:
        return {};
    }
}

QDateTime now()
{
    QDateTime n = QDateTime::currentDateTime();
    n.setTime(QTime(n.time().hour(), n.time().minute(), n.time().second()));
    return n;
}

} // namespace DateValues
