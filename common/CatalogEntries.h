#pragma once

#include "hbQDSupport/records/qdcatalogitem.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The message catalog as its windows read and change it: the picker, the
// catalog list and the entry window share these statements, so every window
// lists the same entries in the same order.
namespace CatalogEntries {

// Every entry, by file name. Throws HbqdError when the database cannot answer.
std::vector<qdcatalogitem> read(const std::shared_ptr<db::Connection> &connection);
// The same, empty when the database cannot answer: the catalog windows then
// list nothing.
std::vector<qdcatalogitem> readAll(const std::shared_ptr<db::Connection> &connection);

// The categories in use, ascending, each once (the database folds case);
// entries without a category give one empty text. Throws HbqdError when the
// database cannot answer.
QStringList readCategories(const std::shared_ptr<db::Connection> &connection);
// The same, empty when the database cannot answer.
QStringList categories(const std::shared_ptr<db::Connection> &connection);

// The first entry that names this message file (compared as the database
// compares the column), if any. Throws HbqdError when the database cannot answer.
std::optional<qdcatalogitem> findByFileName(const std::shared_ptr<db::Connection> &connection,
                                            const QString &fileName);

// Deletes the entries with these keys, all or (when one fails) none; the
// message files themselves stay. Throws HbqdError.
void remove(const std::shared_ptr<db::Connection> &connection, const QStringList &keys);

} // namespace CatalogEntries
