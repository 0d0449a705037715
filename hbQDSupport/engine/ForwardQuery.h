#pragma once

#include <QString>
#include <QVariantList>
#include <memory>

namespace db {
class Connection;
class Recordset;
}

// Opens a forward-only read of one of the engine's own queries with its
// values bound; a query the database refuses ends the caller's work with
// HbqdError, whose message is the statement text and the error number.
void openForwardQuery(const std::shared_ptr<db::Connection> &connection, const QString &sql,
                      const QVariantList &params, db::Recordset &rs);
