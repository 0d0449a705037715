#include "app/sending/SmtpAccountRules.h"

#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/core/NullHelpers.h"
#include "hbQDSupport/core/NumberRounding.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/FoldedMatch.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/GeneralUtilities.h"
#include "hbQDSupport/records/SecretStore.h"
#include "hbQDSupport/records/qdsmtpaccounts.h"

namespace {

const QString Table = QStringLiteral("qdsmtpaccounts");

// True when the query, with its values bound, finds a row.
bool anyRow(const std::shared_ptr<db::Connection> &connection, const QString &sql, const QVariantList &params)
{
    db::Recordset rs;
    rs.Open(sql, connection, params, db::adOpenForwardOnly);
    return !rs.Eof();
}

// The statement with " AND RecID <> ?" when the account has a key of its own.
QString excludingOwn(const QString &sql, const QString &ownRecID, QVariantList &params)
{
    if (ownRecID.trimmed().isEmpty())
        return sql;
    params << ownRecID;
    return sql + QStringLiteral(" AND RecID <> ?");
}

bool addressInUse(const std::shared_ptr<db::Connection> &connection, const QString &email, const QString &ownRecID)
{
    const db::FoldedMatch::Condition match = db::FoldedMatch::equals(QStringLiteral("Email"), email);
    QVariantList params = match.params;
    const QString sql =
        excludingOwn(QStringLiteral("SELECT RecID FROM qdsmtpaccounts WHERE ") + match.sql, ownRecID, params);
    return anyRow(connection, sql, params);
}

} // namespace

namespace SmtpAccountRules {

QList<Entry> accounts(const std::shared_ptr<db::Connection> &connection)
{
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT RecID, Email FROM qdsmtpaccounts ORDER BY Email;"), connection,
            QVariantList{}, db::adOpenForwardOnly);
    QList<Entry> list;
    for (; !rs.Eof(); rs.MoveNext())
        list.append({NullToEmptyString(rs.Fields(0)), NullToEmptyString(rs.Fields(1))});
    return list;
}

std::optional<qint32> portFromText(const QString &text)
{
    const double number = roundHalfEven(GeneralUtilities::leadingNumber(text));
    if (!(number >= 0 && number <= 65535))
        return std::nullopt;
    return static_cast<qint32>(number);
}

QString refusal(const std::shared_ptr<db::Connection> &connection, const QString &email, const QString &server,
                const QString &portText, const QString &ownRecID)
{
    if (email.trimmed().isEmpty())
        return QStringLiteral("Cannot Save Account.  No Email Address Specified.");
    if (server.trimmed().isEmpty())
        return QStringLiteral("Cannot Save Account.  No Outgoing Mail Server Specified.");
    if (!portFromText(portText))
        return QStringLiteral("Cannot Save Account.  Port Must Be A Number From 0 To 65535.");
    if (addressInUse(connection, email, ownRecID))
        return QStringLiteral("Cannot Save Account.  Email Address Already In Use.");
    return QString();
}

bool otherDefaultExists(const std::shared_ptr<db::Connection> &connection, const QString &ownRecID)
{
    QVariantList params;
    const QString sql =
        excludingOwn(QStringLiteral("SELECT RecID FROM qdsmtpaccounts WHERE Default = 1"), ownRecID, params);
    return anyRow(connection, sql, params);
}

bool passwordInDatabaseFile(const std::shared_ptr<db::Connection> &connection, const QString &recID)
{
    return anyRow(connection,
                  QStringLiteral("SELECT RecID FROM qdsmtpaccounts WHERE RecID = ? AND AccountPassword <> ''"),
                  {recID});
}

QString save(qdsmtpaccounts &account)
{
    const QString keyBefore = account.RecID;
    // The store's copy of the password before the save: when the default
    // update fails after the record was written, the store goes back to it.
    const std::optional<QString> heldSecret =
        account.IsNew() ? std::nullopt : SecretStore::read(Table, keyBefore);
    const std::shared_ptr<db::Connection> connection = account.Connection();
    QString error;
    try {
        db::Transaction transaction(*connection);
        if (account.Default != 1 && !otherDefaultExists(connection, account.RecID))
            account.Default = 1;
        if (!account.SaveData())
            throw HbqdError(HbqdError::CommandFailed, account.ErrorMessage);
        if (account.Default == 1)
            connection->Execute(QStringLiteral("UPDATE qdsmtpaccounts SET Default = 0 WHERE RecID <> ?;"),
                                {account.RecID});
        transaction.commit();
        return QString();
    } catch (const HbqdError &e) {
        error = e.message();
    }
    // Nothing was written: the store must not keep a password the table does not.
    if (account.RecID != keyBefore)
        SecretStore::remove(Table, account.RecID);
    else if (heldSecret)
        SecretStore::write(Table, keyBefore, *heldSecret);
    else
        SecretStore::remove(Table, keyBefore);
    account.RecID = keyBefore;
    return error;
}

} // namespace SmtpAccountRules
