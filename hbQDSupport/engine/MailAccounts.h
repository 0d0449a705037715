#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class Connection;
}
class dvoESMTP;
class qdsmtpaccounts;

// The SMTP sending accounts as every sending window and program uses them:
// the list offered for a choice with the one to preselect, the account a
// message file or a typed address names, and the mail client set up from
// an account. Addresses and keys are bound. Reads throw HbqdError when the
// database cannot answer.
namespace MailAccounts {

struct Entry {
    QString recID;
    QString email;
    QString friendly;
};
// The accounts in address order, and the row to preselect: the last-used
// account (its address matched without regard to case), else the default
// (the last of several), else none (-1).
struct AccountList {
    QList<Entry> accounts;
    int selected = -1;
    QStringList emails() const;
};
AccountList list(const std::shared_ptr<db::Connection> &connection, const QString &lastUsed = QString());

// The account whose address is exactly the text; nullptr when none is.
std::shared_ptr<qdsmtpaccounts> byEmail(const std::shared_ptr<db::Connection> &connection, const QString &email);

// The account a window sends through: as byEmail, and nullptr too when the
// accounts cannot be read (an account that cannot be read cannot send).
std::shared_ptr<qdsmtpaccounts> sendingAccount(const std::shared_ptr<db::Connection> &connection,
                                               const QString &email);

// True when an account has this key; false for a blank key and when the
// accounts cannot be read (an account that cannot be read cannot send).
bool exists(const std::shared_ptr<db::Connection> &connection, const QString &recID);

// Gives the client the account's server (port 0 means 25), login and sender.
void setUpClient(dvoESMTP &client, const qdsmtpaccounts &account);

} // namespace MailAccounts
