#include "app/lists/ListMembership.h"

#include "app/shell/TreeNodeKeys.h"
#include "hbQDSupport/core/AsciiCase.h"
#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/idgen.h"

ListMembership::ListMembership(std::shared_ptr<db::Connection> connection, std::shared_ptr<idgen> ids,
                               const QString &listKey)
    : m_connection(std::move(connection)), m_ids(std::move(ids)), m_listKey(listKey),
      m_today(DateValues::toStoredText(QDateTime(QDate::currentDate(), QTime(0, 0))))
{
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT Account FROM qdclientsmrktcmp WHERE CampaignRecID = ?;"), m_connection,
            QVariantList{m_listKey});
    for (; !rs.Eof(); rs.MoveNext())
        m_members.insert(AsciiCase::fold(QString::fromUtf8(rs.TextField(0))));
}

bool ListMembership::isMember(const QString &account) const
{
    return m_members.contains(AsciiCase::fold(account));
}

bool ListMembership::AddAccountToList(const QString &account)
{
    const QString folded = AsciiCase::fold(account);
    if (m_members.contains(folded))
        return false;
    m_connection->Execute(QStringLiteral("INSERT INTO qdclientsmrktcmp (RecID, Account, CampaignRecID, EffectiveDate) "
                                         "VALUES (?, ?, ?, ?);"),
                          QVariantList{m_ids->GetNextRecordID(), account, m_listKey, m_today});
    m_members.insert(folded);
    return true;
}

void ListMembership::RemoveAccountFromList(const QString &account)
{
    m_connection->Execute(QStringLiteral("DELETE FROM qdclientsmrktcmp WHERE Account = ? AND CampaignRecID = ?;"),
                          QVariantList{account, m_listKey});
    m_members.remove(AsciiCase::fold(account));
}

void ListMembership::removeAllMembers()
{
    m_connection->Execute(QStringLiteral("DELETE FROM qdclientsmrktcmp WHERE CampaignRecID = ?;"),
                          QVariantList{m_listKey});
    m_members.clear();
}

AccountSet AccountSet::ofList(const std::shared_ptr<db::Connection> &connection, const QString &listKey)
{
    AccountSet set;
    db::Recordset rs;
    if (listKey.compare(MasterListKey, Qt::CaseInsensitive) == 0)
        rs.Open(QStringLiteral("SELECT Account FROM qdclients ORDER BY Account;"), connection);
    else
        rs.Open(QStringLiteral("SELECT Account FROM qdclientsmrktcmp WHERE CampaignRecID = ? ORDER BY Account;"),
                connection, QVariantList{listKey});
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString account = QString::fromUtf8(rs.TextField(0)); // no QVariant per row
        set.m_accounts << account;
        set.m_folded.insert(AsciiCase::fold(account));
    }
    return set;
}

bool AccountSet::IsAccountInList(const QString &account) const
{
    return m_folded.contains(AsciiCase::fold(account));
}
