#include "qdCampaignProcessor.h"

#include "DateValues.h"
#include "HbqdError.h"
#include "NullHelpers.h"
#include "Recordset.h"
#include "SQLStatement.h"
#include "SentItemSet.h"
#include "qdclientsmrktcmp.h"

namespace {

enum CampaignTypeCode : qint32 { SequentialOffset = 1, Incremental = 2 };

// Opens a query of the processor; a query the database refuses ends the run.
void openQuery(const std::shared_ptr<db::Connection> &connection, const QString &sql, db::Recordset &rs,
               bool exactCount)
{
    SQLStatement statement(connection);
    statement.setSql(sql);
    const bool opened = exactCount ? statement.GetRecordsetRO(rs) : statement.GetRecordsetFO(rs);
    if (!opened)
        throw HbqdError(statement.ErrorCode(), statement.ErrorMessage());
}

// Addresses made up for contacts that have none are never mailed.
bool isTemporaryAddress(const QString &email)
{
    return email.left(4).compare(QLatin1String("~tmp"), Qt::CaseInsensitive) == 0;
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

const qdCampaignMsg &qdCampaignProcessor::Message(qint32 n) const
{
    if (n < 1 || n > m_messages.size())
        throw HbqdError(HbqdError::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return m_messages[n - 1];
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
    openQuery(m_connection,
              QStringLiteral("SELECT * FROM qdmrktcmpitems WHERE CampaignRecID = ")
                  + SQLStatement::Quote(CampaignRecID) + QStringLiteral(" ORDER BY Interval;"),
              rs, false);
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
    m_sendDate = QString::asprintf("%04d-%02d-%02d", CurrentDate.date().year(), CurrentDate.date().month(),
                                   CurrentDate.date().day());
    m_campaignType = QString::number(m_campaign->CampaignType);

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
    // Members effective at any time up to the start of the run date.
    db::Recordset rs;
    openQuery(m_connection,
              QStringLiteral("SELECT qdclientsmrktcmp.*, qdclients.email "
                             "FROM qdclientsmrktcmp INNER JOIN qdclients ON qdclientsmrktcmp.Account = qdclients.account "
                             "WHERE qdclientsmrktcmp.CampaignRecID = ")
                  + SQLStatement::Quote(m_campaign->RecID)
                  + QStringLiteral(" AND qdclientsmrktcmp.EffectiveDate <= ") + ToOdbcDateLiteral(CurrentDate)
                  + QStringLiteral(" ORDER BY qdclients.email COLLATE NOCASE;"),
              rs, true);
    const qint32 total = rs.RecordCount();
    qint32 count = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        qdclientsmrktcmp member;
        member.LoadDataFromDS(rs);
        const QString email = NullToEmptyString(rs.Fields(QStringLiteral("Email")));
        if (announce)
            emit StatusChange(email, ++count, total);
        if (!isTemporaryAddress(email))
            handle(member, email);
    }
}

void qdCampaignProcessor::processAllItems()
{
    forEachMember(false, [this](const qdclientsmrktcmp &member, const QString &email) {
        for (const auto &item : std::as_const(m_items))
            queue(member, email, *item);
    });
}

void qdCampaignProcessor::processIncremental(const SentItemSet &sent)
{
    forEachMember(true, [&](const qdclientsmrktcmp &member, const QString &email) {
        const QBitArray *memberSent = sent.receivedBy(member.Account);
        for (int i = 0; i < m_items.size(); ++i) {
            if (!received(memberSent, i)) {
                queue(member, email, *m_items[i]);
                return;
            }
        }
    });
}

void qdCampaignProcessor::processSequentialOffset(const SentItemSet &sent)
{
    const QDate runDay = CurrentDate.date();
    forEachMember(true, [&](const qdclientsmrktcmp &member, const QString &email) {
        const QBitArray *memberSent = sent.receivedBy(member.Account);
        // Whole calendar days; the times of day play no part.
        const qint64 days = member.EffectiveDate.date().daysTo(runDay);
        for (int i = 0; i < m_items.size(); ++i) {
            if (!received(memberSent, i) && days >= m_items[i]->Interval)
                queue(member, email, *m_items[i]);
        }
    });
}

void qdCampaignProcessor::queue(const qdclientsmrktcmp &member, const QString &email, const qdmrktcmpitems &item)
{
    qdCampaignMsg msg;
    msg.Account = member.Account;
    msg.CampaignName = m_campaign->CampaignName;
    msg.CampaignRecID = item.CampaignRecID;
    msg.CampaignItemRecID = item.RecID;
    msg.CampaignType = m_campaignType;
    msg.Email = email;
    msg.MessageFileName = item.MessageFileName;
    msg.HistoryRecID = m_history->RecID;
    msg.SendDate = m_sendDate;
    m_messages.append(msg);
    if (!UseMessageQueue)
        return;
    if (!MessageQueue)
        MessageQueue = std::make_shared<qdmsgqueue>();
    MessageQueue->WriteMessage(msg);
}
