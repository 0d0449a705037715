#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

namespace db {
class Connection;
}

// What a campaign run reads of one membership.
struct CampaignMember
{
    QString account;
    QString email; // Null read as empty text
    QDate since;   // the day the membership took effect; its time plays no part
};
Q_DECLARE_TYPEINFO(CampaignMember, Q_RELOCATABLE_TYPE);

// The campaign's memberships effective at any time up to the start of the
// run day whose contact exists, in address order without regard to case.
// Throws HbqdError when the database refuses the query.
QList<CampaignMember> readCampaignMembers(const std::shared_ptr<db::Connection> &connection,
                                          const QString &campaignRecID, const QDateTime &runDate);
