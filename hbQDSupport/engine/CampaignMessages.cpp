#include "hbQDSupport/engine/CampaignMessages.h"

#include "common/core/HbqdError.h"

namespace {

// Consecutive messages share most texts; only the ones that differ are copied.
void assign(QString &to, const QString &from)
{
    if (!to.isSharedWith(from))
        to = from;
}

} // namespace

qdCampaignMsg CampaignMessages::Item(qint32 n) const
{
    if (n < 1 || n > m_entries.size())
        throw HbqdError(HbqdError::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    qdCampaignMsg msg;
    fill(msg, m_entries[n - 1]);
    return msg;
}

void CampaignMessages::start(const RunTexts &run, const QList<ItemTexts> &items)
{
    m_run = run;
    m_items = items;
    m_accounts.clear();
    m_emails.clear();
    m_entries.clear();
}

qint32 CampaignMessages::addRecipient(const QString &account, const QString &email)
{
    m_accounts.append(account);
    m_emails.append(email);
    return qint32(m_accounts.size() - 1);
}

const qdCampaignMsg &CampaignMessages::append(qint32 recipient, qint32 item)
{
    m_entries.append({recipient, item});
    fill(m_last, m_entries.constLast());
    return m_last;
}

void CampaignMessages::fill(qdCampaignMsg &msg, const Entry &entry) const
{
    const ItemTexts &item = m_items[entry.item];
    assign(msg.CampaignType, m_run.campaignType);
    assign(msg.HistoryRecID, m_run.historyRecID);
    assign(msg.Email, m_emails[entry.recipient]);
    assign(msg.Account, m_accounts[entry.recipient]);
    assign(msg.CampaignRecID, item.campaignRecID);
    assign(msg.CampaignItemRecID, item.recID);
    assign(msg.MessageFileName, item.messageFileName);
    assign(msg.SendDate, m_run.sendDate);
    assign(msg.CampaignName, m_run.campaignName);
}
