#include "hbQDSupport/engine/qdCampaignProcessor.h"

#include "common/core/DateValues.h"
#include "hbQDSupport/engine/ForwardQuery.h"
#include "common/core/HbqdError.h"
#include "hbQDSupport/db/Recordset.h"
#include "common/sql/SQLStatement.h"
#include "hbQDSupport/engine/SentItemSet.h"

namespace {

enum CampaignTypeCode : qint32 { SequentialOffset = 1, Incremental = 2 };

// Addresses made up for contacts that have none are never mailed.
bool isTemporaryAddress(const QString &email)
{
    return QStringView(email).left(4).compare(u"~tmp", Qt::CaseInsensitive) == 0;
}

bool received(const QBitArray *sent, int item)
{
    return sent && sent->testBit(item);
}

} // namespace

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
    openForwardQuery(m_connection,
                     QStringLiteral("SELECT * FROM qdmrktcmpitems WHERE CampaignRecID = ")
                         + SQLStatement::Quote(CampaignRecID) + QStringLiteral(" ORDER BY Interval;"),
                     rs);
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
    if (type != SequentialOffset && type != Incremental) {
        processAllItems();
        return;
    }
    SentItemSet sent;
    sent.load(m_connection, m_campaign->RecID, m_items);
    if (type == SequentialOffset)
        processSequentialOffset(sent);
    else
        processIncremental(sent);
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

void qdCampaignProcessor::forEachMember(bool announce, const MemberHandler &handle)
{
    const QList<CampaignMember> members = readCampaignMembers(m_connection, m_campaign->RecID, CurrentDate);
    const qint32 total = qint32(members.size());
    qint32 count = 0;
    for (const CampaignMember &member : members) {
        if (announce)
            emit StatusChange(member.email, ++count, total);
        if (!isTemporaryAddress(member.email))
            handle(member, m_messages.addRecipient(member.account, member.email));
    }
}

void qdCampaignProcessor::processAllItems()
{
    forEachMember(false, [this](const CampaignMember &, qint32 recipient) {
        for (qint32 i = 0; i < m_items.size(); ++i)
            queue(recipient, i);
    });
}

void qdCampaignProcessor::processIncremental(const SentItemSet &sent)
{
    forEachMember(true, [&](const CampaignMember &member, qint32 recipient) {
        const QBitArray *memberSent = sent.receivedBy(member.account);
        for (qint32 i = 0; i < m_items.size(); ++i) {
            if (!received(memberSent, i)) {
                queue(recipient, i);
                return;
            }
        }
    });
}

void qdCampaignProcessor::processSequentialOffset(const SentItemSet &sent)
{
    const QDate runDay = CurrentDate.date();
    forEachMember(true, [&](const CampaignMember &member, qint32 recipient) {
        const QBitArray *memberSent = sent.receivedBy(member.account);
        // Whole calendar days, 64-bit: a membership from the zero date is
        // about 40,000 days old and must not end the run.
        const qint64 days = member.since.daysTo(runDay);
        for (qint32 i = 0; i < m_items.size(); ++i) {
            if (!received(memberSent, i) && days >= m_items[i]->Interval)
                queue(recipient, i);
        }
    });
}

void qdCampaignProcessor::queue(qint32 recipient, qint32 item)
{
    const qdCampaignMsg &msg = m_messages.append(recipient, item);
    if (!UseMessageQueue)
        return;
    if (!MessageQueue)
        MessageQueue = std::make_shared<qdmsgqueue>();
    MessageQueue->WriteMessage(msg);
}
