#pragma once

#include <QString>
#include <QVariant>

// Null-safe helpers shared by every program and the support library.

// The value as text; Null gives "".
QString NullToEmptyString(const QVariant &value);

// "{d 'yyyy-mm-dd'}" for a date (or a text that reads as one), time dropped;
// "{d ''}" for anything else, Null included.
QString ToOdbcDateLiteral(const QVariant &value);
