#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace db {
class Connection;
class Recordset;
}
class idgen;

// What a builder reads: a query whose rows deliver an Account column (and
// whatever its test reads), its bound values, and the test a row must pass
// to be added (none: every row passes).
struct ListBuildSource {
    QString sql;
    QVariantList params;
    std::function<bool(const db::Recordset &)> test;
};

enum class ListBuildAction { Append = 0, Replace = 1 };

// Reports a run's progress: rows done of the total.
using ListProgress = std::function<void(int done, int total)>;

// One run of a list builder: with Replace the target's members go first,
// then every row of the source is counted and, when it passes the test,
// added to the target by the membership rule. The whole run is one
// transaction: a failure (thrown as HbqdError) leaves the target as it was.
// Returns the number of source rows examined, added or not.
int runListBuild(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &ids,
                 const QString &targetKey, ListBuildAction action, const ListBuildSource &source,
                 const ListProgress &progress = {});
