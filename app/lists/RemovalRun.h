#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {
class Connection;
}

// The removal run of the removals tool, without the window: each address
// of the grid (blank rows skipped, spaces around an address ignored) is
// looked up without regard to case, and every contact that has it is taken
// off the chosen lists with its sent items of those lists, or, with the
// master list chosen, deleted by the one contact delete (memberships, sent
// items, custom values, cross-references, the contact). Addresses are
// bound, so any text in a row is only ever an address. The run is one
// transaction: when the database refuses a statement it throws HbqdError
// and nothing is removed.
struct RemovalTargets {
    bool masterList = false;
    QStringList campaignKeys; // in list order
};

// Told the rows done so far and the rows in all, once per row.
using RemovalProgress = std::function<void(int row, int rows)>;

// Returns the number of addresses processed (the rows that were not blank).
int runRemovals(const std::shared_ptr<db::Connection> &connection, const QStringList &rows,
                const RemovalTargets &targets, const RemovalProgress &progress = {});
