#pragma once

#include <QString>

// The statements of the mail archive, its history and its maintenance, every
// value bound.
namespace ArchiveQueries {

// Every contact's address, in the order the table keeps them: the first
// contact of an address is the one its mail is tied to.
inline const QString ContactAddressesSql = QStringLiteral("SELECT Account, Email FROM qdclients ORDER BY rowid");
// The pairs already archived.
inline const QString ArchivedPairsSql = QStringLiteral("SELECT EntryID, Account FROM qdolxref");
// One contact's rows, oldest first.
inline const QString ContactRowsSql = QStringLiteral(
    "SELECT RecID, EntryID, SentReceived, SentReceivedDate FROM qdolxref WHERE Account = ? "
    "ORDER BY SentReceivedDate, RecID");
// The rows dated in [from, to), oldest first.
inline const QString RowsInRangeSql = QStringLiteral(
    "SELECT RecID, EntryID, SentReceived, SentReceivedDate FROM qdolxref "
    "WHERE SentReceivedDate >= ? AND SentReceivedDate < ? ORDER BY SentReceivedDate, RecID");
inline const QString DeleteRowSql = QStringLiteral("DELETE FROM qdolxref WHERE RecID = ?");

} // namespace ArchiveQueries
