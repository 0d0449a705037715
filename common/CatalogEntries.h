#pragma once

#include "hbQDSupport/records/qdcatalogitem.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace db {
class Connection;
}

// The message catalog as its windows read and change it: the picker, the
// catalog list and the entry window share these statements, so every window
// lists the same entries in the same order.
namespace CatalogEntries {

// Every entry, by file name. Empty when the database cannot answer: the
// windows then list nothing, as the catalog windows always have.
std::vector<qdcatalogitem> readAll(const std::shared_ptr<db::Connection> &connection);

// The categories in use, ascending, each once; entries without a category
// give one empty text. Empty when the database cannot answer.
QStringList categories(const std::shared_ptr<db::Connection> &connection);

// Deletes the entries with these keys, all or (when one fails) none; the
// message files themselves stay. Throws HbqdError.
void remove(const std::shared_ptr<db::Connection> &connection, const QStringList &keys);

} // namespace CatalogEntries
