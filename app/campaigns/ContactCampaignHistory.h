#pragma once

#include "common/ui/DataArray.h"

#include <QString>
#include <memory>

namespace db {
class Connection;
}
class idgen;

// One contact's sent status in one campaign, as the contact campaign history
// edits it: a row per message of the campaign in Interval order, "SENT" when
// the contact has a sent-item row for it from any run, else "NOT SENT". The
// statuses are saved back against the campaign's latest run. Keys are bound.
namespace ContactCampaignHistory {

enum Column : int {
    ItemColumn = 0,        // the message's RecID
    CampaignColumn = 1,    // the message's CampaignRecID
    AccountColumn = 2,     // the contact's Account
    IntervalColumn = 3,    // "#"
    DescriptionColumn = 4, // the message's own description
    FileColumn = 5,        // the message file
    StatusColumn = 6,      // "SENT" or "NOT SENT"
    SendColumn = 7,        // "-1": the send picture
    ViewColumn = 8,        // "-1": the view picture
};
constexpr int LastColumn = ViewColumn;

inline const QString Sent = QStringLiteral("SENT");
inline const QString NotSent = QStringLiteral("NOT SENT");

// The drop-down's two choices, "SENT" then "NOT SENT" (rows 1 and 2, column 0).
std::shared_ptr<DataArray> StatusList();

// The campaign's messages with the contact's status, rows 1 to the number of
// messages (an array sized without rows for a campaign without messages).
// Throws HbqdError.
std::shared_ptr<DataArray> Fill(const std::shared_ptr<db::Connection> &connection, const QString &account,
                                const QString &campaignRecID);

enum class SaveResult { Saved, NeverRun };

// Writes every row's status, changed or not: "NOT SENT" (any letter case)
// deletes the contact's sent-item rows of that message from every run; any
// other text makes sure one exists, adding a row dated today for the latest
// run (by run date) when there is none. A campaign never run saves nothing.
// One transaction: throws HbqdError when a write fails, and nothing is then
// written.
SaveResult Save(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &generator,
                const QString &campaignRecID, const DataArray &rows);

} // namespace ContactCampaignHistory
