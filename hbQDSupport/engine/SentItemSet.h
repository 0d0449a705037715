#pragma once

#include <QBitArray>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace db {
class Connection;
}
class qdmrktcmpitems;

// Which of a campaign's messages each member has received: the campaign's
// sent-item rows, read once, so a run tests members and messages in memory.
// Keys compare as the database compares them (ASCII letters without regard
// to case); rows of messages not in the list are of no interest.
class SentItemSet
{
public:
    void load(const std::shared_ptr<db::Connection> &connection, const QString &campaignRecID,
              const QList<std::shared_ptr<qdmrktcmpitems>> &items);

    // The messages (by position in the item list) the account has received,
    // or nullptr when it has received none.
    const QBitArray *receivedBy(const QString &account) const;

private:
    QHash<QString, QBitArray> m_byAccount;
};
