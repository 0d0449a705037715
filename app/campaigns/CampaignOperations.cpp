#include "app/campaigns/CampaignOperations.h"

#include "hbQDSupport/core/AsciiCase.h"
#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/engine/CampaignTypeCodes.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/records/qdmrktcmp.h"
#include "hbQDSupport/records/qdmrktcmphistory.h"

#include <QSet>

CampaignOperations::CampaignOperations(std::shared_ptr<db::Connection> connection, std::shared_ptr<idgen> ids)
    : m_connection(std::move(connection)), m_ids(std::move(ids))
{
}

void CampaignOperations::load(const QString &campaignRecID)
{
    qdmrktcmp campaign;
    campaign.setConnection(m_connection);
    campaign.IDGenerator = m_ids;
    campaign.RecID = campaignRecID;
    campaign.LoadData();
    if (campaign.Error)
        throw HbqdError(0, campaign.ErrorMessage);
    m_campaignRecID = campaignRecID;
    m_campaignName = campaign.CampaignName;
    m_campaignType = campaign.CampaignType;

    m_messages.clear();
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT RecID, MessageFileName FROM qdmrktcmpitems WHERE CampaignRecID = ? "
                           "ORDER BY MessageFileName, rowid;"),
            m_connection, QVariantList{campaignRecID}, db::adOpenForwardOnly);
    for (; !rs.Eof(); rs.MoveNext())
        m_messages.push_back({rs.Fields(0).toString(), rs.Fields(1).toString()});
}

std::vector<CampaignOperations::Member> CampaignOperations::members(const QString &itemRecID) const
{
    // The status comes with each member instead of one query per member.
    db::Recordset rs;
    rs.Open(QStringLiteral(
                "SELECT m.RecID, c.Email, c.Account, c.Company, c.Last, c.First, m.EffectiveDate, "
                "EXISTS (SELECT 1 FROM qdsentitems AS s WHERE s.CampaignRecID = ? AND s.CampaignItemRecID = ? "
                "AND s.Account = c.Account) "
                "FROM qdclients AS c INNER JOIN qdclientsmrktcmp AS m ON c.Account = m.Account "
                "WHERE m.CampaignRecID = ? ORDER BY c.Email;"),
            m_connection, QVariantList{m_campaignRecID, itemRecID, m_campaignRecID}, db::adOpenForwardOnly);
    std::vector<Member> out;
    for (; !rs.Eof(); rs.MoveNext()) {
        Member m;
        m.key = rs.Fields(0).toString();
        m.email = rs.Fields(1).toString();
        m.account = rs.Fields(2).toString();
        m.website = websiteOf(m.email);
        m.name = nameOf(rs.Fields(3).toString(), rs.Fields(4).toString(), rs.Fields(5).toString());
        const QDateTime effective = DateValues::toDateTime(rs.Fields(6));
        if (effective.isValid())
            m.effective = effective.date().toString(QStringLiteral("yyyy-MM-dd"));
        m.sent = rs.Fields(7).toInt() != 0;
        out.push_back(std::move(m));
    }
    return out;
}

CampaignOperations::Refusal CampaignOperations::refusal() const
{
    if (m_campaignType != CampaignTypeCodes::SequentialOffset && m_campaignType != CampaignTypeCodes::Incremental)
        return Refusal::NotIncrementalOrSequential;
    if (m_messages.empty())
        return Refusal::NoFile;
    return Refusal::None;
}

void CampaignOperations::setAsSent(const QString &itemRecID, const QStringList &accounts, const QDate &today,
                                   const Progress &progress)
{
    const QDateTime day(today, QTime(0, 0));
    db::Transaction transaction(*m_connection);
    qdmrktcmphistory run;
    run.setConnection(m_connection);
    run.IDGenerator = m_ids;
    run.CampaignRecID = m_campaignRecID;
    run.LoadLatestByRunDate();
    if (run.RecID.isEmpty()) {
        run.EffectiveDate = day;
        run.RunDate = day;
        if (!run.SaveData())
            throw HbqdError(0, run.ErrorMessage);
    }
    // Who has the message already, read once; an account given twice is
    // marked after its first insert, so it still gets one row. The
    // transaction keeps other writers out between the read and the inserts.
    QSet<QString> marked;
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT Account FROM qdsentitems WHERE CampaignRecID = ? AND CampaignItemRecID = ?;"),
                m_connection, QVariantList{m_campaignRecID, itemRecID}, db::adOpenForwardOnly);
        for (; !rs.Eof(); rs.MoveNext())
            marked.insert(AsciiCase::fold(rs.Fields(0).toString()));
    }
    const QString insert = QStringLiteral(
        "INSERT INTO qdsentitems (RecID, Account, CampaignRecID, CampaignItemRecID, HistoryRecID, SentDate) "
        "VALUES (?, ?, ?, ?, ?, ?);");
    const QString sentDate = DateValues::toStoredText(day);
    const int total = int(accounts.size());
    for (int i = 0; i < total; ++i) {
        const QString &account = accounts[i];
        if (!marked.contains(AsciiCase::fold(account))) {
            m_connection->Execute(insert,
                                  {m_ids->GetNextRecordID(), account, m_campaignRecID, itemRecID, run.RecID, sentDate});
            marked.insert(AsciiCase::fold(account));
        }
        if (progress)
            progress(i + 1, total);
    }
    transaction.commit();
}

void CampaignOperations::setAsNotSent(const QString &itemRecID, const QStringList &accounts,
                                      const Progress &progress)
{
    db::Transaction transaction(*m_connection);
    const int total = int(accounts.size());
    for (int i = 0; i < total; ++i) {
        m_connection->Execute(QStringLiteral("DELETE FROM qdsentitems WHERE CampaignRecID = ? "
                                             "AND CampaignItemRecID = ? AND Account = ?;"),
                              {m_campaignRecID, itemRecID, accounts[i]});
        if (progress)
            progress(i + 1, total);
    }
    transaction.commit();
}

QString CampaignOperations::websiteOf(const QString &email)
{
    const qsizetype at = email.indexOf(u'@');
    return at < 0 ? QString() : email.mid(at + 1);
}

QString CampaignOperations::nameOf(const QString &company, const QString &last, const QString &first)
{
    if (!company.trimmed().isEmpty())
        return company;
    return first.isEmpty() ? last : last + QStringLiteral(", ") + first;
}
