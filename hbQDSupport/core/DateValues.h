#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QVariant>

// Date-time values as the database and the record classes see them.
namespace DateValues {

// The date-time with day count 0: unset or unreadable dates.
QDateTime zeroDate();

// True for a value that is a date-time or a date.
bool isDateValue(const QVariant &value);

// "YYYY-MM-DD HH:MM:SS", the stored and machine form whatever the locale;
// the zero date's text for a date-time that holds no date.
QString toStoredText(const QDateTime &value);

// The one reader of the stored form, which every reader of stored dates
// (records, member list, campaign runs) goes through: "YYYY-MM-DD HH:MM:SS",
// or the date alone "YYYY-MM-DD" (that day's midnight), every digit in its
// place, a real calendar day and time of day. Anything else, Null included,
// holds no date: an invalid QDateTime, an invalid QDate, a null view.
QDateTime fromStoredText(const QString &text);
QDateTime fromStoredText(QByteArrayView utf8);
QDate storedDay(QByteArrayView utf8);
// The "YYYY-MM-DD" part of a text in the stored form, without a copy.
QByteArrayView storedDayText(QByteArrayView utf8);
// True for text that holds no date and for the zero date at midnight.
bool isUnsetOrZero(QByteArrayView utf8);

// The locale's short date pattern with a four-digit year (Qt's short
// patterns have two-digit years, which read back as 19xx).
QString shortDateFormat();

// The locale's forms as shown to the user: the short date with a four-digit
// year, the long time without its time-zone name, and the general form (short
// date, a blank and long time; the date alone at exactly midnight).
QString shortDateText(const QDate &date);
QString longTimeText(const QTime &time);
QString generalDateText(const QDateTime &dateTime);

// Reads a text the way a user types a date: the locale's short or long date
// form (with a two- or four-digit year), optionally followed by a time, or the
// ISO form. An invalid QDateTime when the text is no date.
QDateTime parseDateText(const QString &text);

// The locale's long time pattern without its time-zone name.
QString longTimeFormat();
// A time of day as the locale writes it, long or short, or as longTimeText
// shows it; an invalid QTime for any other text.
QTime parseTimeText(const QString &text);
// A date, a time (on the zero date) or both: parseDateText, else
// parseTimeText; an invalid QDateTime for any other text.
QDateTime parseDateOrTimeText(const QString &text);
// What parseDateOrTimeText reads back: the general form, or the long time
// alone for a time on the zero date.
QString dateOrTimeText(const QDateTime &value);

// A date-time for a date-time, a date, or a text that reads as a date;
// an invalid QDateTime for anything else (numbers, Null, other text).
QDateTime toDateTime(const QVariant &value);

// The local time now, to the second.
QDateTime now();

} // namespace DateValues
