#pragma once

#include "hbQDSupport/engine/CampaignMessages.h"
#include "hbQDSupport/engine/qdCampaignMsg.h"
#include "hbQDSupport/records/qdmrktcmp.h"
#include "hbQDSupport/records/qdmrktcmphistory.h"
#include "hbQDSupport/records/qdmrktcmpitems.h"
#include "hbQDSupport/engine/qdmsgqueue.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace db {
class Connection;
}
class idgen;
struct CampaignMember;
class ReceivedItems;

// One run of one campaign: records the run, selects the members effective on
// the run date and queues the messages each is due by the campaign's type:
// 1 every message not yet received whose day offset has passed, 2 the first
// message not yet received, anything else every message.
// Members are read in address order and each is queued as it is read, so a
// run holds one member at a time however large the campaign, besides the
// campaign's sent rows, which it keeps up to SentItemsMemoryLimit.
// Failures are not caught: they end the call as HbqdError, and what was done
// before (the run row, queued lines, collected messages) stays done.
class qdCampaignProcessor : public QObject
{
    Q_OBJECT

public:
    explicit qdCampaignProcessor(QObject *parent = nullptr);
    ~qdCampaignProcessor() override;

    // When true, every queued message is also written to MessageQueue, which
    // the caller opened for writing; a processor given none writes to a
    // closed queue of its own, and that write fails.
    bool UseMessageQueue = false;
    std::shared_ptr<qdmsgqueue> MessageQueue;

    // The run row of the last Process; date zero before the first.
    QDateTime LastRunEffectiveDate() const;
    QDateTime LastRunDate() const;

    void setConnection(const std::shared_ptr<db::Connection> &connection) { m_connection = connection; }
    std::shared_ptr<idgen> IDGenerator;
    QString CampaignRecID;
    // The run date; today at midnight when the object is made.
    QDateTime CurrentDate;

    // 1-based; throws HbqdError (SubscriptOutOfRange) outside the collection.
    qdCampaignMsg Message(qint32 n) const { return m_messages.Item(n); }
    const CampaignMessages &Messages() const { return m_messages; }
    std::shared_ptr<qdmrktcmpitems> CampaignItem(qint32 n) const;
    const QList<std::shared_ptr<qdmrktcmpitems>> &CampaignItems() const { return m_items; }

    bool NoPrompt = false;

    // The most memory a run holds the campaign's sent rows in; a campaign
    // whose sent rows need more reads each member's from the database.
    qsizetype SentItemsMemoryLimit = 64 << 20;

    std::shared_ptr<qdmrktcmp> Campaign() const { return m_campaign; }
    std::shared_ptr<qdmrktcmphistory> History() const { return m_history; }

    void LoadCampaign();
    // Replaces the items loaded before, in ascending Interval order.
    void LoadCampaignItems();
    void LoadData();
    void Process();
    // Removes the run row of the last Process; nothing else is undone.
    void Delete();

signals:
    // Before each member row of an incremental or sequential-offset run:
    // its address, its 1-based number and the number of member rows.
    void StatusChange(const QString &Message, qint32 cnt, qint32 total);

private:
    void saveRun();
    // The messages due to one member, by the campaign's type.
    void queueDue(qint32 type, const CampaignMember &member, const ReceivedItems &received);
    void queue(qint32 item);

    std::shared_ptr<db::Connection> m_connection;
    std::shared_ptr<qdmrktcmp> m_campaign;
    QList<std::shared_ptr<qdmrktcmpitems>> m_items;
    CampaignMessages m_messages;
    std::shared_ptr<qdmrktcmphistory> m_history;
};
