#pragma once

#include "app/sources/mailstore/MailItem.h"

class QTreeWidgetItem;
class QWidget;
class ReportList;

// The list the message history and the archive maintenance share: one row
// per cross-reference, showing its mail item ("Received From / Sent To",
// "Subject", "Effective Date", "Action" and the hidden "mType", and in the
// maintenance the hidden "RecID"). Rows are keyed by the row's RecID, since
// one item may be archived for two contacts; the date column sorts as a date.
namespace ArchiveList {

ReportList *create(QWidget *parent, bool withRecIdColumn);

// A row for a cross-reference; without its item (no longer in the store) the
// item's columns stay blank.
QTreeWidgetItem *addRow(ReportList *list, const QString &recId, const QString &entryId, bool sent,
                        const MailStore::MailHeaders *item);

QString entryIdOf(const QTreeWidgetItem *row);
bool isSent(const QTreeWidgetItem *row);

// "yyyy-mm-dd hh:nn:ss AM/PM" whatever the user's language.
QString dateText(const QDateTime &date);

} // namespace ArchiveList
