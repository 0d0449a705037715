#pragma once

#include <QString>
#include <QVariantList>

struct sqlite3;

// Conditions that compare a text column with user text without regard to
// case for every letter (CaseFold), while the column's NOCASE index still
// answers them. NOCASE folds ASCII only; the file keeps it, so the sqlite3
// shell reads and writes the database as before (a collation of our own
// would make the shell refuse the columns, an index on a function of ours
// would make it refuse to write them). Instead the condition is an index
// range on the longest ASCII start of the text, one range per case variant
// of the first letter beyond ASCII, and where the text goes beyond ASCII a
// test of the folded value by the function "hbqd_fold", which every
// connection registers. Text never reaches the statement: wildcards, quotes
// and the escape character are ordinary characters.
namespace db::FoldedMatch {

struct Condition {
    QString sql;          // to stand in a WHERE clause as one term
    QVariantList params;  // bound to its "?" in order
};

// The column's value begins with text (text not empty).
Condition startsWith(const QString &column, const QString &text);
// The column's value equals text.
Condition equals(const QString &column, const QString &text);

// Registers hbqd_fold(text): the text folded by CaseFold::fold; Null stays Null.
void registerFunctions(sqlite3 *db);

} // namespace db::FoldedMatch
