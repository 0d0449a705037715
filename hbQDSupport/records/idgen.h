#pragma once

#include <QString>

// Makes the record IDs that key every table: 32 upper-case hexadecimal
// digits, the MD5 digest of a text that is unique to this call.
class idgen
{
public:
    QString GetNextRecordID();
};
