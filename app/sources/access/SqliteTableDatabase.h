#pragma once

#include "app/sources/access/AccessDatabase.h"

// A SQLite file read as an Access database, for tests: its tables in the
// order they were created, each column's kind from its declared type
// ("YESNO", "BOOLEAN" or "BIT" yes/no; "DATE…" or "DATETIME" a date;
// "INT…", "LONG", "COUNTER" whole numbers; "REAL", "DOUBLE", "FLOAT",
// "SINGLE", "CURRENCY" numbers; "BLOB", "BINARY", "OLE…" Other; anything else
// text). Dates are stored as "yyyy-MM-dd HH:mm:ss" text; a yes/no column may
// hold 0, 1 or Jet's -1.
namespace SqliteTableDatabase {

std::unique_ptr<AccessDatabase> open(const QString &path, AccessDatabase::OpenFailure &failure);

} // namespace SqliteTableDatabase
