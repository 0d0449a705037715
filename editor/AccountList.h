#pragma once

#include <QStringList>
#include <memory>

namespace db {
class Connection;
}

// The sending accounts a message may name, as the document's drop-down lists them.
namespace AccountList {

// Every account's address, in address order (a Null address as empty
// text). Throws HbqdError when the database cannot answer.
QStringList addresses(const std::shared_ptr<db::Connection> &connection);

} // namespace AccountList
