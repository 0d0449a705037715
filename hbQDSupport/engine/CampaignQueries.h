#pragma once

#include <QString>

// The campaign engine's own reads, in one place: every value is bound to a
// "?" at use, the run date as a date value (its midnight in the stored form).
namespace CampaignQueries {

// The campaign's messages in the order a run queues them. 1: campaign key.
inline const QString Items = QStringLiteral(
    "SELECT * FROM qdmrktcmpitems WHERE CampaignRecID = ? ORDER BY Interval;");

// The memberships effective up to the start of the run day whose contact
// exists, in address order without regard to case. 1: campaign key, 2: run day.
// Columns: Account, email, EffectiveDate (as stored).
inline const QString Members = QStringLiteral(
    "SELECT qdclientsmrktcmp.Account, qdclients.email, qdclientsmrktcmp.EffectiveDate "
    "FROM qdclientsmrktcmp INNER JOIN qdclients ON qdclientsmrktcmp.Account = qdclients.account "
    "WHERE qdclientsmrktcmp.CampaignRecID = ? AND qdclientsmrktcmp.EffectiveDate <= ? "
    "ORDER BY qdclients.email COLLATE NOCASE;");

// The same rows with, as a fourth column, the campaign messages each member
// has received (any run, any date): their keys joined by the unit separator
// (char 31), Null for none. For campaigns whose sent rows are too many to
// keep in memory: the sent rows are found per member through the index on
// qdsentitems' account, campaign and message, which holds all the subquery
// reads, so the run holds no member's sent rows but its own; the "+" keeps
// the planner off the campaign's index, which would walk every sent row of
// the campaign for every member.
inline const QString MembersWithSent = QStringLiteral(
    "SELECT qdclientsmrktcmp.Account, qdclients.email, qdclientsmrktcmp.EffectiveDate, "
    "(SELECT group_concat(qdsentitems.CampaignItemRecID, char(31)) FROM qdsentitems "
    "WHERE qdsentitems.Account = qdclientsmrktcmp.Account "
    "AND +qdsentitems.CampaignRecID = qdclientsmrktcmp.CampaignRecID) "
    "FROM qdclientsmrktcmp INNER JOIN qdclients ON qdclientsmrktcmp.Account = qdclients.account "
    "WHERE qdclientsmrktcmp.CampaignRecID = ? AND qdclientsmrktcmp.EffectiveDate <= ? "
    "ORDER BY qdclients.email COLLATE NOCASE;");

// The campaign's sent rows, any run, any date, by message key, read once
// per run instead of per member. 1: campaign key. Columns: Account,
// CampaignItemRecID.
inline const QString SentItems = QStringLiteral(
    "SELECT Account, CampaignItemRecID FROM qdsentitems WHERE CampaignRecID = ?;");

// The number of rows Members gives, for the progress events. Same parameters.
inline const QString MemberCount = QStringLiteral(
    "SELECT COUNT(*) "
    "FROM qdclientsmrktcmp INNER JOIN qdclients ON qdclientsmrktcmp.Account = qdclients.account "
    "WHERE qdclientsmrktcmp.CampaignRecID = ? AND qdclientsmrktcmp.EffectiveDate <= ?;");

} // namespace CampaignQueries
