#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {
class Connection;
}

// The statements of the report writer, in one place, every value bound.
// All of them throw HbqdError when the database cannot answer.
namespace ReportQueries {

// The number of contacts; 0 when the count is missing or not a number.
int contactCount(const std::shared_ptr<db::Connection> &connection);
// The number of members of one campaign; 0 likewise.
int memberCount(const std::shared_ptr<db::Connection> &connection, const QString &campaignKey);

// One contact's columns as the listing shows them, straight from the row
// (a Null or a missing contact gives null views). Valid during the call only.
struct ContactFields
{
    enum Column {
        Company, First, Middle, Last, Email, Address, PO, City, State, Country, Zip,
        HomePhone, WorkPhone, CellPhone, FaxPhone, ContactDate, Notes, ColumnCount
    };
    QByteArrayView text[ColumnCount];
};

// The contacts of the account list (MemberContactRows), in the list's order
// with its duplicates; an account that names no contact gives a row of nulls.
void contacts(const std::shared_ptr<db::Connection> &connection, const QStringList &accounts,
              const std::function<void(const ContactFields &)> &row);

} // namespace ReportQueries
