#pragma once

#include "hbQDSupport/db/Recordset.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>

namespace db {
class Connection;
}

// What a campaign run reads of one membership: views of the current row's
// UTF-8 texts, valid until the next row is read.
struct CampaignMember
{
    QByteArrayView account;
    QByteArrayView email; // Null read as empty text
    QDate since;          // the day the membership took effect; its time plays no part
    QByteArrayView sent;  // the keys of the campaign messages received, separated by char 31
};

// Reads the campaign's memberships effective at any time up to the start of
// the run day whose contact exists, in address order without regard to
// case, one row at a time: a run holds one member at once, however many.
// Throws HbqdError when the database refuses the query.
class CampaignMemberReader
{
public:
    // withSent: each row also names the campaign messages the member received.
    CampaignMemberReader(const std::shared_ptr<db::Connection> &connection, const QString &campaignRecID,
                         const QDateTime &runDate, bool withSent);
    // The number of rows the read gives, counted by a query of its own.
    static qint32 count(const std::shared_ptr<db::Connection> &connection, const QString &campaignRecID,
                        const QDateTime &runDate);
    // Moves to the next row; false at the end.
    bool next(CampaignMember &member);

private:
    db::Recordset m_rs;
    bool m_withSent;
    bool m_started = false;
};
