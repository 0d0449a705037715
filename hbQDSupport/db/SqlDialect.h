#pragma once

#include <QString>

// Turns the SQL the programs compose into the statement SQLite runs with the
// same meaning. Only text outside quoted literals and quoted names changes:
//  - the ODBC escapes {d '...'}, {t '...'} and {ts '...'} become the stored
//    text 'YYYY-MM-DD HH:MM:SS' (a date is that day's midnight, a time sits
//    on the zero date); an escape around an empty text becomes NULL;
//  - the column name Default, a keyword in SQLite, is quoted.
namespace SqlDialect {

QString translate(const QString &sql);

// The stored text an ODBC escape stands for, or a null QString when the body
// does not read as one ("" for an empty body, which stands for NULL).
QString escapeToStored(const QString &kind, const QString &body);

} // namespace SqlDialect
