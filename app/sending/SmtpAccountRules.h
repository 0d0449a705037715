#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace db {
class Connection;
}
class qdsmtpaccounts;

// The rules the SMTP sending accounts keep, apart from the window that edits
// them: no two accounts share an address (compared without regard to case),
// at most one account is the default one, an account saved while no other is
// the default becomes it, and saving a default account clears the mark on
// every other. Values from the user are always bound, never spliced.
namespace SmtpAccountRules {

struct Entry {
    QString recID;
    QString email; // a Null address reads as ""
};

// Every account in address order. Throws HbqdError when the table cannot be read.
QList<Entry> accounts(const std::shared_ptr<db::Connection> &connection);

// The port a typed text asks for: the number it starts with ("." as the
// decimal point whatever the locale, halves to the even neighbour), 0 for a
// blank or non-numeric text; nothing when that number is outside 0 to 65535.
std::optional<qint32> portFromText(const QString &text);

// Why Finish must refuse the typed account, in the order the user is told:
// blank address, blank server, a port out of range, an address another
// account holds. "" when it may be saved. ownRecID is the account's own key
// ("" for a new one), so it may keep its address. Throws HbqdError when the
// table cannot be read.
QString refusal(const std::shared_ptr<db::Connection> &connection, const QString &email, const QString &server,
                const QString &portText, const QString &ownRecID);

// True when an account other than ownRecID is the default one. Throws HbqdError.
bool otherDefaultExists(const std::shared_ptr<db::Connection> &connection, const QString &ownRecID);

// Saves the account and keeps the default rule, in one transaction: made the
// default when no other account is, and the only default when it is one.
// Returns "" when saved; otherwise the record's error (never the password),
// nothing is written, a new account keeps no key, and the secret store holds
// what it held before.
QString save(qdsmtpaccounts &account);

// True when the saved account's password lies in the database file (no
// secret store took it) rather than in the desktop's secret store. Throws
// HbqdError.
bool passwordInDatabaseFile(const std::shared_ptr<db::Connection> &connection, const QString &recID);

} // namespace SmtpAccountRules
