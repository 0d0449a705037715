#pragma once

#include "common/core/NullHelpers.h"

#include <QDate>
#include <QString>
#include <QVariant>

class QWidget;

// The general helpers every program uses. Paths split at "/" only: on this
// platform ":" and "\" are ordinary characters of a file name.

// Standard boxes titled with the application title, through DialogSeam.
bool AskYesNo(const QString &prompt);
void ShowErrorMessage(const QString &prompt);
void ShowInfoMessage(const QString &prompt);

// The text before the last "/"; "" when there is none or it is the first character.
QString GetFolderPart(const QString &path);
// The text after the last "/"; "" when there is none or it is the first character.
QString GetFileNamePart(const QString &path);
// The characters after the last "."; the whole text when it has none.
QString GetFileExtension(const QString &text);
// The user's documents folder (not created when missing); "" when there is none.
QString GetMyDocumentsFolder(QWidget *owner = nullptr);
// The folder itself when it exists, else the closest folder above it that
// does (the root not counted), else the user's home folder.
QString nearestExistingFolder(const QString &folder);
// True when no such file exists; otherwise asks before overwriting it.
bool ConfirmOverwriteFile(const QString &path);

// Centres a window on its screen.
void CenterForm(QWidget *window);
// Selects all the text of the focused control, if it has a text selection.
void SelectActiveControlText();
// Makes a control select its whole text whenever it takes the focus.
void SelectTextOnFocus(QWidget *control);

// A whole number typed into a text box or a grid cell: the number the text
// starts with (leading blanks ignored, "." as decimal separator), 0 when it
// starts with none, halves rounded to even, held to the 32-bit range.
qint32 WholeNumberFromText(const QString &text);

// The value unchanged when it is numeric (text that reads as a number
// included), otherwise 0.
QVariant NullToZero(const QVariant &value);
// The value unchanged when it is a date (or text that reads as one),
// otherwise an empty (invalid) value.
QVariant NullToEmptyDate(const QVariant &value);
// A date formatted with a Qt date-time pattern; "" for Null and anything else.
QString FormatDateOrBlank(const QVariant &value, const QString &pattern);
bool ToBooleanVariant(qint32 number);

// The locale's short date form, always with a four-digit year.
QString FormatShortDate(const QDate &date);
// The day after a date value, or today when the value is no date, as a short date.
QString NextDayShortDate(const QVariant &value);
