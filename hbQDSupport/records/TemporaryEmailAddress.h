#pragma once

#include <QString>
#include <memory>

namespace db {
class Connection;
}
class idgen;

// The placeholder address a contact imported without one is given: "~tmp",
// the next value of the counter in qdcontrolparameters as eleven digits, and
// "@?.com". The counter is stored before the address is handed out, so no
// value is used twice; it outlives imports and keeps growing.
namespace TemporaryEmailAddress {

// The address for one counter value ("~tmp00000000001@?.com" for 1).
QString make(qint32 counter);

// GetTemporaryEmailAddress: increments and saves the counter of the first
// row of qdcontrolparameters (a row holding 1 is made when the table is
// empty) and gives the address for the new value. Run it inside the
// caller's write transaction: the three programs share the counter. Throws
// HbqdError when the database refuses, or when the counter is at its
// largest value.
QString next(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &ids);

} // namespace TemporaryEmailAddress
