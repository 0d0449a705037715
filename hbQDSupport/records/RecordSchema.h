#pragma once

namespace db {
class Connection;
}

// The tables of the contact database, made from the record classes' own
// column declarations, and the indexes for what the windows search by.
class RecordSchema
{
public:
    // Creates every table and index the file lacks, in one transaction;
    // what exists is left as it is. Throws HbqdError.
    static void ensure(db::Connection &connection);
};
