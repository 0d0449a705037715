#pragma once

#include "hbQDSupport/engine/QueueLineFormat.h"
#include "hbQDSupport/engine/SpillBuffer.h"
#include "hbQDSupport/engine/qdCampaignMsg.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

// The messages one campaign run queued, in queue order. A run of a million
// members queues millions whose texts repeat per member and per campaign
// message, so the collection keeps one record per member (its account, its
// address and which campaign messages it got) in a SpillBuffer, which moves
// to a temporary file once it grows past a quarter of a megabyte; a message
// is made whole only when asked for. The limit is small on purpose: each
// fresh page of process memory costs a page fault, which the file's page
// cache writes do not, and the records are read back rarely and in order.
class CampaignMessages
{
public:
    // Records beyond memoryLimit bytes go to the temporary file.
    explicit CampaignMessages(qsizetype memoryLimit = 256 << 10) : m_records(memoryLimit) {}

    qint32 Count() const { return qint32(m_count); }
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
    // The member the next appends queue messages for, as UTF-8.
    void setRecipient(QByteArrayView account, QByteArrayView email);
    // Queues campaign message `item` (0-based) for the recipient.
    void append(qint32 item);
    // The queue line of campaign message `item` for any member, and the
    // recipient's address and account as UTF-8 to complete it.
    const QueueLineFormat::LineTemplate &line(qint32 item) const { return m_lines[item]; }
    QByteArrayView recipientEmail() const { return m_current.email; }
    QByteArrayView recipientAccount() const { return m_current.account; }

private:
    // One member's record, decoded.
    struct Recipient
    {
        qint64 first = 0;      // its first message's 0-based number
        qint64 offset = -1;    // where its record starts in the buffer
        qint64 next = 0;       // where the next record starts
        QByteArray account;
        QByteArray email;
        std::vector<quint32> items;
    };
    void writeCurrent();
    const Recipient &recipientOf(qint64 message) const;
    void readRecord(qint64 offset, qint64 first, Recipient &into) const;
    qdCampaignMsg message(const Recipient &recipient, quint32 item) const;

    RunTexts m_run;
    QList<ItemTexts> m_items;
    QList<QueueLineFormat::LineTemplate> m_lines; // per campaign message

    SpillBuffer m_records;
    // Every 64th record's first message and offset, to find a message's record.
    std::vector<std::pair<qint64, qint64>> m_checkpoints;
    qint64 m_recordCount = 0;
    qint64 m_count = 0;
    Recipient m_current;        // the member being queued, not yet in m_records
    mutable Recipient m_cursor; // the record read last: reading in order costs one read per member
};
