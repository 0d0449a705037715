#include "SentItemSet.h"

#include "AsciiCase.h"
#include "HbqdError.h"
#include "NullHelpers.h"
#include "Recordset.h"
#include "SQLStatement.h"
#include "qdmrktcmpitems.h"

void SentItemSet::load(const std::shared_ptr<db::Connection> &connection, const QString &campaignRecID,
                       const QList<std::shared_ptr<qdmrktcmpitems>> &items)
{
    m_byAccount.clear();
    QHash<QString, int> itemIndex;
    for (int i = 0; i < items.size(); ++i)
        itemIndex.insert(AsciiCase::fold(items[i]->RecID), i);
    if (itemIndex.isEmpty())
        return;

    SQLStatement statement(connection);
    statement.setSql(QStringLiteral("SELECT Account, CampaignItemRecID FROM qdsentitems WHERE CampaignRecID = ")
                     + SQLStatement::Quote(campaignRecID) + u';');
    db::Recordset rs;
    if (!statement.GetRecordsetFO(rs))
        throw HbqdError(statement.ErrorCode(), statement.ErrorMessage());
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto item = itemIndex.constFind(AsciiCase::fold(NullToEmptyString(rs.Fields(1))));
        if (item == itemIndex.cend())
            continue;
        QBitArray &received = m_byAccount[AsciiCase::fold(NullToEmptyString(rs.Fields(0)))];
        if (received.isEmpty())
            received.resize(int(items.size()));
        received.setBit(*item);
    }
}

const QBitArray *SentItemSet::receivedBy(const QString &account) const
{
    const auto it = m_byAccount.constFind(AsciiCase::fold(account));
    return it == m_byAccount.cend() ? nullptr : &*it;
}
