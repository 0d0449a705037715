#pragma once

#include <QString>

// One column of an INSERT or UPDATE: its name and its value as an SQL literal.
class SQLFieldNameValues
{
public:
    QString FieldName;
    QString FieldValue;
    // A value that must never be shown (a password): it goes to the database
    // but reads as asterisks in LastSQLExecuted and in ErrorMessage.
    bool Secret = false;
};
