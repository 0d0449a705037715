#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {
class Connection;
}

// The contact rows of a list of members given by account (an export, a
// report), in the members' order with their duplicates; an account that
// names no contact gives a row of Nulls. Accounts match as the Account
// column compares them (NOCASE: ASCII letters folded only).
namespace MemberContactRows {

// The columns' texts of one member's row, in the order asked, as the file
// holds them (a number as its text); a Null or a missing contact gives a
// null view. Valid during the call only.
using Row = std::function<void(const QByteArrayView *values)>;

// Calls row once per member, in order, with the qdclients columns named in
// columns. Throws HbqdError when the database cannot answer, and with
// changedText when a contact changed its account while the members were
// read (another program at work): no member is then given another's row.
void read(const std::shared_ptr<db::Connection> &connection, const QStringList &accounts,
          const QStringList &columns, const QString &changedText, const Row &row);

} // namespace MemberContactRows
