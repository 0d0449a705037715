#pragma once

#include <QString>

namespace db {
struct UnfinishedRestore;
}

// A restore that did not finish (its program killed or crashed mid-copy)
// leaves copies of the contacts beside the database, one more each time.
// The program's start and the next restore mend it first
// (db::mendUnfinishedRestore) and say here what was done: an information box
// when the database is whole, an error box when it is not and nothing could
// mend it. Nothing is shown when nothing was left.
void sayUnfinishedRestore(const QString &database, const db::UnfinishedRestore &found);
