#pragma once

#include <QString>
#include <memory>

namespace db {
class Connection;
class Recordset;
}

// Opens a forward-only read of the engine's own queries; a query the
// database refuses ends the caller's work with HbqdError.
void openForwardQuery(const std::shared_ptr<db::Connection> &connection, const QString &sql, db::Recordset &rs);
