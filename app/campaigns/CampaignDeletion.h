#pragma once

#include <QString>
#include <memory>

namespace db {
class Connection;
}

// Deletes a campaign together with everything that hangs on it: its
// messages, memberships, single-send enrolments, runs and sent items, then
// the campaign row. All of it goes in one transaction, so a failure leaves
// the campaign whole. The contacts themselves are never touched: a former
// member stays on the master list and in its other lists.
class CampaignDeletion
{
public:
    explicit CampaignDeletion(std::shared_ptr<db::Connection> connection) : m_connection(std::move(connection)) {}

    // Throws HbqdError when any statement fails; nothing is deleted then.
    void deleteCampaign(const QString &campaignRecID);

private:
    std::shared_ptr<db::Connection> m_connection;
};
