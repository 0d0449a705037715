#include "hbQDSupport/engine/qdCampaignProcessor.h"

#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/engine/CampaignMembers.h"
#include "hbQDSupport/engine/CampaignQueries.h"
#include "hbQDSupport/engine/CampaignTypeCodes.h"
#include "hbQDSupport/engine/ForwardQuery.h"
#include "hbQDSupport/engine/ReceivedItems.h"
#include "hbQDSupport/engine/SentItemsByAccount.h"
#include "hbQDSupport/records/TemporaryEmailAddress.h"

#include <QMetaMethod>
#include <optional>

qdCampaignProcessor::qdCampaignProcessor(QObject *parent)
    : QObject(parent), CurrentDate(QDate::currentDate(), QTime(0, 0))
{
}

qdCampaignProcessor::~qdCampaignProcessor() = default;

QDateTime qdCampaignProcessor::LastRunEffectiveDate() const
{
    return m_history ? m_history->EffectiveDate : DateValues::zeroDate();
}

QDateTime qdCampaignProcessor::LastRunDate() const
{
    return m_history ? m_history->RunDate : DateValues::zeroDate();
}

std::shared_ptr<qdmrktcmpitems> qdCampaignProcessor::CampaignItem(qint32 n) const
{
    if (n < 1 || n > m_items.size())
        throw HbqdError(HbqdError::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return m_items[n - 1];
}

void qdCampaignProcessor::LoadCampaign()
{
    auto campaign = std::make_shared<qdmrktcmp>();
    campaign->setConnection(m_connection);
    campaign->IDGenerator = IDGenerator;
    campaign->RecID = CampaignRecID;
    campaign->LoadData();
    m_campaign = campaign;
    if (campaign->Error)
        throw HbqdError(HbqdError::CommandFailed, campaign->ErrorMessage);
}

void qdCampaignProcessor::LoadCampaignItems()
{
    m_items.clear();
    db::Recordset rs;
    openForwardQuery(m_connection, CampaignQueries::Items, {CampaignRecID}, rs);
    for (; !rs.Eof(); rs.MoveNext()) {
        auto item = std::make_shared<qdmrktcmpitems>();
        item->setConnection(m_connection);
        item->LoadDataFromDS(rs);
        m_items.append(item);
    }
    rs.Close();
}

void qdCampaignProcessor::LoadData()
{
    LoadCampaign();
    LoadCampaignItems();
    m_messages.clear();
}

void qdCampaignProcessor::Process()
{
    m_messages.clear();
    if (!m_campaign)
        throw HbqdError(HbqdError::ObjectRequired, QStringLiteral("Object required: no campaign is loaded"));
    saveRun();
    const QDate runDay = CurrentDate.date();
    QList<CampaignMessages::ItemTexts> itemTexts;
    for (const auto &item : std::as_const(m_items))
        itemTexts.append({item->CampaignRecID, item->RecID, item->MessageFileName});
    m_messages.start({m_campaign->CampaignName, QString::number(m_campaign->CampaignType), m_history->RecID,
                      QString::asprintf("%04d-%02d-%02d", runDay.year(), runDay.month(), runDay.day())},
                     itemTexts);

    const qint32 type = m_campaign->CampaignType;
    const bool tracked = type == CampaignTypeCodes::SequentialOffset || type == CampaignTypeCodes::Incremental;
    // Only the tracked runs announce their members; the count that the
    // announcements carry costs a query, made only when someone listens.
    const bool announce =
        tracked && isSignalConnected(QMetaMethod::fromSignal(&qdCampaignProcessor::StatusChange));
    const qint32 total = announce ? CampaignMemberReader::count(m_connection, m_campaign->RecID, CurrentDate) : 0;
    ReceivedItems received(m_items);
    // The tracked runs need each member's received messages. The campaign's
    // sent rows are read once and kept, unless they would take more memory
    // than allowed; then each member row brings its own from the database.
    // The member read opens first, so that the sent rows come from the same
    // state of the file as the members.
    const bool withSent = tracked && !m_items.isEmpty();
    std::optional<CampaignMemberReader> members;
    members.emplace(m_connection, m_campaign->RecID, CurrentDate, false);
    SentItemsByAccount sent;
    const bool sentKept =
        withSent && sent.load(m_connection, m_campaign->RecID, received, SentItemsMemoryLimit);
    if (withSent && !sentKept)
        members.emplace(m_connection, m_campaign->RecID, CurrentDate, true);
    CampaignMember member;
    qint32 count = 0;
    while (members->next(member)) {
        if (announce)
            emit StatusChange(QString::fromUtf8(member.email), ++count, total);
        // Addresses made up for contacts that have none are never mailed.
        if (TemporaryEmailAddress::beginsWithPlaceholder(member.email))
            continue;
        m_messages.setRecipient(member.account, member.email);
        if (sentKept)
            received.assign(sent.find(member.account));
        else if (withSent)
            received.read(member.sent);
        queueDue(type, member, received);
    }
}

void qdCampaignProcessor::Delete()
{
    if (m_history)
        m_history->Delete();
}

// Every run leaves its row, saved before any member is looked at; its key
// travels with every message, so a run whose row is not saved must not queue.
void qdCampaignProcessor::saveRun()
{
    m_history.reset();
    auto history = std::make_shared<qdmrktcmphistory>();
    history->setConnection(m_connection);
    history->IDGenerator = IDGenerator;
    history->CampaignRecID = m_campaign->RecID;
    history->EffectiveDate = CurrentDate;
    history->RunDate = DateValues::now();
    if (!history->SaveData())
        throw HbqdError(HbqdError::CommandFailed,
                        QStringLiteral("The campaign run could not be recorded: ") + history->ErrorMessage);
    m_history = history;
}

void qdCampaignProcessor::queueDue(qint32 type, const CampaignMember &member, const ReceivedItems &received)
{
    const qint32 items = qint32(m_items.size());
    if (type == CampaignTypeCodes::Incremental) {
        for (qint32 i = 0; i < items; ++i) {
            if (!received.has(i)) {
                queue(i);
                return;
            }
        }
    } else if (type == CampaignTypeCodes::SequentialOffset) {
        // Whole calendar days, 64-bit: a membership from the zero date is
        // about 40,000 days old and must not end the run.
        const qint64 days = member.since.daysTo(CurrentDate.date());
        for (qint32 i = 0; i < items; ++i)
            if (!received.has(i) && days >= m_items[i]->Interval)
                queue(i);
    } else {
        for (qint32 i = 0; i < items; ++i)
            queue(i);
    }
}

void qdCampaignProcessor::queue(qint32 item)
{
    m_messages.append(item);
    if (!UseMessageQueue)
        return;
    if (!MessageQueue)
        MessageQueue = std::make_shared<qdmsgqueue>();
    MessageQueue->writeLine(m_messages.line(item), m_messages.recipientEmail(), m_messages.recipientAccount());
}
