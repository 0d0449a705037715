/*
 * Keeps a campaign run's queued messages compactly. start stores the run's shared texts and builds
 * one queue-line template per campaign message. setRecipient and append collect the current
 * member's campaign message numbers, and the next setRecipient writes that member as one
 * SpillBuffer record. Messages are numbered from 0 in append order, and every 64th record's first
 * message number and offset are kept as checkpoints. Item rebuilds a qdCampaignMsg by finding its
 * record through recipientOf, which reuses the record read last or restarts at the nearest
 * checkpoint.
 */
#include "hbQDSupport/engine/CampaignMessages.h"

#include "hbQDSupport/core/HbqdError.h"

#include <algorithm>
#include <cstring>

namespace {

// With 64, a lookup from a checkpoint reads at most 63 records before the one it wants.
constexpr qint64 CheckpointEvery = 64;

// A record: three 32-bit counts (account bytes, address bytes, messages),
// the account, the address, then one 32-bit campaign message number each.
constexpr qsizetype HeaderSize = 3 * sizeof(quint32);

// Copies into the array's own memory, which the next member's text reuses.
void setBytes(QByteArray &to, QByteArrayView from)
{
    to.resize(from.size());
    // An empty source skips memcpy, whose pointer may be null for an empty view.
    if (!from.isEmpty())
        memcpy(to.data(), from.data(), size_t(from.size()));
}

} // namespace

void CampaignMessages::start(const RunTexts &run, const QList<ItemTexts> &items)
{
    m_run = run;
    m_items = items;
    const QByteArray name = run.campaignName.toUtf8(), type = run.campaignType.toUtf8(),
                     history = run.historyRecID.toUtf8(), sendDate = run.sendDate.toUtf8();
    m_lines.clear();
    for (const ItemTexts &item : items) {
        const QByteArray campaign = item.campaignRecID.toUtf8(), key = item.recID.toUtf8(),
                         file = item.messageFileName.toUtf8();
        // One template per campaign message, in items order, so line(item) and m_items[item] share
        // the 0-based number append takes.
        m_lines.append(QueueLineFormat::LineTemplate(
            QueueLineFormat::LineFields{{QByteArrayView(), file, QByteArrayView(), key, name, campaign, history, type, sendDate}}));
    }
    m_records.clear();
    m_checkpoints.clear();
    m_recordCount = 0;
    m_count = 0;
    m_current = Recipient();
    // Its offset goes back to -1, so the next lookup starts from a checkpoint rather than a record
    // of the previous run.
    m_cursor = Recipient();
}

void CampaignMessages::setRecipient(QByteArrayView account, QByteArrayView email)
{
    // The previous member is written before its texts are overwritten; first becomes the number
    // this member's first message will get.
    writeCurrent();
    setBytes(m_current.account, account);
    setBytes(m_current.email, email);
    m_current.items.clear();
    m_current.first = m_count;
}

void CampaignMessages::append(qint32 item)
{
    // There is no range check here; message() later indexes m_items with this value, so it must
    // lie within start's items.
    m_current.items.push_back(quint32(item));
    ++m_count;
}

// A member who got no message leaves no record.
void CampaignMessages::writeCurrent()
{
    if (m_current.items.empty())
        return;
    // The checkpoint is taken before the append, so its offset is where this record starts.
    // Records 0, 64, 128 and so on each get one.
    if (m_recordCount % CheckpointEvery == 0)
        m_checkpoints.emplace_back(m_current.first, m_records.size());
    // The counts are written in host byte order, and readRecord reads them back the same way.
    const quint32 header[3] = {quint32(m_current.account.size()), quint32(m_current.email.size()),
                               quint32(m_current.items.size())};
    m_records.append({QByteArrayView(reinterpret_cast<const char *>(header), HeaderSize), m_current.account,
                      m_current.email,
                      QByteArrayView(reinterpret_cast<const char *>(m_current.items.data()),
                                     qsizetype(m_current.items.size() * sizeof(quint32)))});
    ++m_recordCount;
    // Clearing marks the member as written, so a later writeCurrent with no new appends writes
    // nothing.
    m_current.items.clear();
}

void CampaignMessages::readRecord(qint64 offset, qint64 first, Recipient &into) const
{
    quint32 header[3];
    memcpy(header, m_records.read(offset, HeaderSize).data(), HeaderSize);
    // For example, a 5-byte account, a 12-byte address and 3 messages give 5 + 12 + 12 = 29 body
    // bytes, so next = offset + 12 + 29.
    const qsizetype body = qsizetype(header[0]) + qsizetype(header[1]) + qsizetype(header[2]) * 4;
    const QByteArrayView bytes = m_records.read(offset + HeaderSize, body);
    into.first = first;
    into.offset = offset;
    into.next = offset + HeaderSize + body;
    setBytes(into.account, bytes.first(header[0]));
    setBytes(into.email, bytes.sliced(header[0], header[1]));
    into.items.resize(header[2]);
    memcpy(into.items.data(), bytes.data() + header[0] + header[1], header[2] * sizeof(quint32));
}

const CampaignMessages::Recipient &CampaignMessages::recipientOf(qint64 message) const
{
    // The member still being queued is not in the buffer yet and is answered from m_current.
    if (message >= m_current.first && !m_current.items.empty())
        return m_current;
    // Start from the record read last when it comes before, else from the
    // nearest checkpoint, and walk forward.
    Recipient &r = m_cursor;
    // The first record written starts at message 0, since only append advances m_count.
    // upper_bound therefore finds a checkpoint past begin for any message in range, and the one
    // before it is the last starting at or before the message.
    if (r.offset < 0 || message < r.first) {
        auto cp = std::upper_bound(m_checkpoints.begin(), m_checkpoints.end(), message,
                                   [](qint64 m, const std::pair<qint64, qint64> &c) { return m < c.first; });
        --cp;
        readRecord(cp->second, cp->first, r);
    }
    // For example, a record with first 10 and 3 messages covers 10 to 12, and message 13 reads the
    // next record with first 13.
    while (message >= r.first + qint64(r.items.size()))
        readRecord(r.next, r.first + qint64(r.items.size()), r);
    return r;
}

qdCampaignMsg CampaignMessages::Item(qint32 n) const
{
    // n is 1-based while message numbers are 0-based: n = 1 is message 0.
    if (n < 1 || n > m_count)
        throw HbqdError(HbqdError::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    const Recipient &r = recipientOf(n - 1);
    // The position within the member's messages: n = 12 with first = 10 gives index 1, its second
    // message.
    return message(r, r.items[size_t(n - 1 - r.first)]);
}

qdCampaignMsg CampaignMessages::message(const Recipient &recipient, quint32 item) const
{
    const ItemTexts &texts = m_items[item];
    qdCampaignMsg msg;
    msg.CampaignType = m_run.campaignType;
    msg.HistoryRecID = m_run.historyRecID;
    msg.Email = QString::fromUtf8(recipient.email);
    msg.Account = QString::fromUtf8(recipient.account);
    msg.CampaignRecID = texts.campaignRecID;
    msg.CampaignItemRecID = texts.recID;
    msg.MessageFileName = texts.messageFileName;
    msg.SendDate = m_run.sendDate;
    msg.CampaignName = m_run.campaignName;
    return msg;
}

