#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class qdclientscustom;

// How a custom property value travels between the text a user sees or types
// and the four value columns of a qdclientscustom row. One rule for every
// window that shows or saves such values (one contact, many contacts, the
// one-value dialog, imports, the list builders), so a value shown anywhere
// reads back to the value stored: numbers are shown with "." whatever the
// locale and dates with four-digit years and no time-zone name.
namespace CustomValueCodec {

// FieldType codes.
enum FieldType { TextField = 0, Numeric = 1, DateAndTime = 2, DateOnly = 3, TimeOnly = 4, YesNo = 5 };
// FieldListType codes.
enum ListType { ListNotUsed = 0, PickOrEdit = 1, PickOnly = 2 };

bool isDateType(int fieldType);

// The leading-number rule: blanks, tabs and line feeds anywhere are ignored;
// then an optional sign, digits, one point, an exponent by E or D, or a
// whole number after "&H" (hexadecimal) or "&O" (octal). 0 without one.
double leadingNumber(const QString &text);
// The leading number at single precision, as NumericValue holds it.
float numericValue(const QString &text);
// 0 for "NO" in any letter case (nothing trimmed), 1 for anything else.
qint32 boolValue(const QString &text);
// A date, a time (on the zero date) or both as the locale writes them, the
// shown forms of this codec included; none for any other text.
std::optional<QDateTime> dateValue(const QString &text);

// Shown texts: a number in general form with seven significant digits, more
// only where the single-precision value needs them to read back the same,
// and "." as separator; a date in the short date form with a
// four-digit year followed by the long time unless it is midnight, the zero
// date's day left out (the zero date shows the time of midnight alone).
QString numberText(double number);
QString dateText(const QDateTime &value);
// "YES" for 1, else "NO" (strictYes); with strictYes false any non-zero
// value shows "YES" (the many-contacts grid's reading).
QString boolText(qint32 value, bool strictYes = true);

// A value is blank when it is empty after trimming; blank values leave no row.
bool isBlank(const QString &text);

// The stored value of a row as text, by FieldType.
QString shownText(const qdclientscustom &row, int fieldType, bool strictYes = true);

// Writes a typed text into the column of the FieldType. neutralOthers first
// gives the other three columns their neutral values (empty text, 0, zero
// date, 0). False, with the row untouched, when a date property's text is no
// date or time.
bool storeText(qdclientscustom &row, int fieldType, const QString &text, bool neutralOthers);

// The refusal for a text that is not a date, naming the property.
QString notADateMessage(const QString &caption, const QString &text);

// "(Text)", "(Numeric)", "(DateTime)", "(Date)", "(Time)", "(Yes/No)"; any
// other code "(Text)".
QString typeLabel(int fieldType);
// The caption, one blank and the type label.
QString nameText(const QString &caption, int fieldType);

// A time-only property without a pick list is edited with a time box.
bool usesTimeEditor(int fieldType, int listType);

// A typed display position (a definition's or a choice's Seq): the leading
// number, halves rounded to even; none when that does not fit a 32-bit
// whole number.
std::optional<qint32> sequenceValue(const QString &text);
// The refusal of such a number.
QString sequenceRangeMessage(const QString &text);

// A property's pick list: "", "YES", "NO" for yes/no; "" and the stored
// choices when the property uses a list that has choices; else nothing.
QStringList pickList(int fieldType, int listType, const QStringList &choices);

} // namespace CustomValueCodec
