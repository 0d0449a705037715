#pragma once

#include <QString>

// The statement of the campaign properties window; the key is bound to "?".
namespace CampaignSpecificQuery {

// The membership of a key, to tell whether it is still there.
extern const QString MembershipSql;

} // namespace CampaignSpecificQuery
