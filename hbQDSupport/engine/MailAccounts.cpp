/*
 * Reads the SMTP accounts table for the mail code. list gathers every account in Email order and
 * chooses the selected one, while byEmail and sendingAccount load one account by address. exists
 * checks a key, and setUpClient copies an account's settings into a dvoESMTP client. byEmail lets
 * database errors through as HbqdError, whereas sendingAccount and exists turn them into nullptr
 * or false.
 */
#include "hbQDSupport/engine/MailAccounts.h"

#include "hbQDSupport/core/CaseFold.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/core/NullHelpers.h"
#include "hbQDSupport/db/FoldedMatch.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/mail/dvoESMTP.h"
#include "hbQDSupport/records/qdsmtpaccounts.h"

namespace MailAccounts {

QStringList AccountList::emails() const
{
    QStringList result;
    for (const Entry &entry : accounts)
        result << entry.email;
    return result;
}

AccountList list(const std::shared_ptr<db::Connection> &connection, const QString &lastUsed)
{
    AccountList list;
    // These rows are indexes into list.accounts, -1 for none. selected prefers the last-used
    // address over the Default flag, and stays -1 when neither matches.
    int lastUsedRow = -1;
    int defaultRow = -1;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM qdsmtpaccounts ORDER BY Email;"), connection, db::adOpenForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        Entry entry{NullToEmptyString(rs.Fields(QStringLiteral("RecID"))),
                    NullToEmptyString(rs.Fields(QStringLiteral("Email"))),
                    NullToEmptyString(rs.Fields(QStringLiteral("EmailFriendly")))};
        // When several rows are flagged Default or match lastUsed, the later row in Email order
        // wins, because each match overwrites the one before.
        if (rs.Fields(QStringLiteral("Default")).toInt() == 1)
            defaultRow = int(list.accounts.size());
        // A blank lastUsed selects nothing, even an account whose Email is empty.
        if (!lastUsed.trimmed().isEmpty() && CaseFold::equal(lastUsed, entry.email))
            lastUsedRow = int(list.accounts.size());
        list.accounts << entry;
    }
    list.selected = lastUsedRow >= 0 ? lastUsedRow : defaultRow;
    return list;
}

std::shared_ptr<qdsmtpaccounts> byEmail(const std::shared_ptr<db::Connection> &connection, const QString &email)
{
    // The address may come from a message file: it is bound, never spliced,
    // and matched without regard to case for every letter.
    const db::FoldedMatch::Condition match = db::FoldedMatch::equals(QStringLiteral("Email"), email);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM qdsmtpaccounts WHERE ") + match.sql, connection, match.params,
            db::adOpenForwardOnly);
    // No match gives nullptr; when several rows match, only the first is loaded.
    if (rs.Eof())
        return nullptr;
    auto account = std::make_shared<qdsmtpaccounts>();
    account->setConnection(connection);
    account->LoadDataFromDS(rs);
    return account;
}

std::shared_ptr<qdsmtpaccounts> sendingAccount(const std::shared_ptr<db::Connection> &connection,
                                               const QString &email)
{
    try {
        return byEmail(connection, email);
    } catch (const HbqdError &) {
        return nullptr;
    }
}

bool exists(const std::shared_ptr<db::Connection> &connection, const QString &recID)
{
    // A blank key or a missing connection answers false without running a query.
    if (recID.trimmed().isEmpty() || !connection)
        return false;
    try {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT RecID FROM qdsmtpaccounts WHERE RecID = ?;"), connection,
                QVariantList{recID}, db::adOpenForwardOnly);
        return !rs.Eof();
    } catch (const HbqdError &) {
        return false;
    }
}

void setUpClient(dvoESMTP &client, const qdsmtpaccounts &account)
{
    client.AccountName = account.AccountName;
    client.AccountPassword = account.AccountPassword;
    client.setMailServer(account.MailServer);
    // A stored port of 0 means the SMTP default, 25.
    client.Port = account.Port == 0 ? 25 : account.Port;
    // Any nonzero stored value turns authentication on.
    client.UseAuthentication = account.UseAuthentication != 0;
    client.Sender = account.Email;
    client.SenderFriendly = account.EmailFriendly;
}

} // namespace MailAccounts
