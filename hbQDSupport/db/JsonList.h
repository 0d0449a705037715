#pragma once

#include <QString>
#include <QStringList>

namespace db {

// The texts as one JSON array, ["a","b",...], in order, duplicates kept: a
// list of any length bound to one "?" and read back with json_each. Written
// straight into one string: a hundred thousand keys are bound per report.
QString jsonList(const QStringList &texts);

} // namespace db
