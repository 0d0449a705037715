#include "hbQDSupport/engine/SentItemSet.h"

#include "common/core/AsciiCase.h"
#include "hbQDSupport/engine/ForwardQuery.h"
#include "common/core/NullHelpers.h"
#include "hbQDSupport/db/Recordset.h"
#include "common/sql/SQLStatement.h"
#include "hbQDSupport/records/qdmrktcmpitems.h"

void SentItemSet::load(const std::shared_ptr<db::Connection> &connection, const QString &campaignRecID,
                       const QList<std::shared_ptr<qdmrktcmpitems>> &items)
{
    m_byAccount.clear();
    QHash<QString, int> itemIndex;
    for (int i = 0; i < items.size(); ++i)
        itemIndex.insert(AsciiCase::fold(items[i]->RecID), i);
    if (itemIndex.isEmpty())
        return;

    db::Recordset rs;
    openForwardQuery(connection,
                     QStringLiteral("SELECT Account, CampaignItemRecID FROM qdsentitems WHERE CampaignRecID = ")
                         + SQLStatement::Quote(campaignRecID) + u';',
                     rs);
    // The rows come grouped by message: look each message up once per group.
    QString groupItem;
    int item = -1;
    bool grouped = false;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString itemRecID = NullToEmptyString(rs.Fields(1));
        if (!grouped || itemRecID != groupItem) {
            groupItem = itemRecID;
            item = itemIndex.value(AsciiCase::fold(itemRecID), -1);
            grouped = true;
        }
        if (item < 0)
            continue;
        QBitArray &received = m_byAccount[AsciiCase::fold(NullToEmptyString(rs.Fields(0)))];
        if (received.isEmpty())
            received.resize(int(items.size()));
        received.setBit(item);
    }
}

const QBitArray *SentItemSet::receivedBy(const QString &account) const
{
    const auto it = m_byAccount.constFind(AsciiCase::fold(account));
    return it == m_byAccount.cend() ? nullptr : &*it;
}
