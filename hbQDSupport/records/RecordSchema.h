#pragma once

namespace db {
class Connection;
}

// The tables of the contact database, made from the record classes' own
// column declarations, and the indexes for what the windows search by.
//
// The file carries its schema version in SQLite's user_version. A file made
// before versions began reads 0; it has today's tables and is brought up by
// the steps in RecordSchema.cpp, one per version, each written against the
// shape the version before it left. A change to the schema adds a step and
// raises CurrentVersion; a new file is made at the latest shape at once.
class RecordSchema
{
public:
    static constexpr int CurrentVersion = 1;

    // Brings the file to CurrentVersion: runs the steps from the file's
    // version on, creates every table and index it lacks and writes the
    // version, all in one transaction. A file at CurrentVersion with every
    // table and index is not written at all; one written by a later program
    // (a higher version) keeps its version. Throws HbqdError.
    static void ensure(db::Connection &connection);

    // The version the file carries (0 for one made before versions began).
    static int version(db::Connection &connection);
};
