#pragma once

#include "hbQDSupport/engine/qdCampaignMsg.h"

#include <QList>
#include <QString>

// The messages one campaign run queued, in queue order. A large run queues
// hundreds of thousands whose texts repeat per member and per campaign
// message, so each entry keeps only which member got which message and the
// full message is made when asked for.
class CampaignMessages
{
public:
    qint32 Count() const { return qint32(m_entries.size()); }
    // 1-based; throws HbqdError (SubscriptOutOfRange) outside 1 to Count.
    qdCampaignMsg Item(qint32 n) const;

    // What every message of the run shares, and the texts of each campaign message.
    struct RunTexts
    {
        QString campaignName;
        QString campaignType;
        QString historyRecID;
        QString sendDate;
    };
    struct ItemTexts
    {
        QString campaignRecID;
        QString recID;
        QString messageFileName;
    };

    // Empties the collection for a new run.
    void start(const RunTexts &run, const QList<ItemTexts> &items);
    void clear() { start({}, {}); }
    // A member who may get messages; the result names it in append.
    qint32 addRecipient(const QString &account, const QString &email);
    // Queues campaign message `item` (0-based) for the recipient. The message
    // given back stays valid until the next append.
    const qdCampaignMsg &append(qint32 recipient, qint32 item);

private:
    struct Entry
    {
        qint32 recipient;
        qint32 item;
    };
    void fill(qdCampaignMsg &msg, const Entry &entry) const;

    RunTexts m_run;
    QList<ItemTexts> m_items;
    QList<QString> m_accounts; // per recipient
    QList<QString> m_emails;   // per recipient
    QList<Entry> m_entries;
    qdCampaignMsg m_last; // the latest appended, refreshed field by field
};
