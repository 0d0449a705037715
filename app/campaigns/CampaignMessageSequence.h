#pragma once

#include "common/ui/DataArray.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class Connection;
}
class idgen;

// A campaign's message sequence as the campaign definition edits it: the
// rows of qdmrktcmpitems for one campaign in a DataArray (rows 1 to N + 64,
// columns 0 to 8), and how those rows are saved back. A row with a key and a
// file is a saved item (updated), a key without a file an item the user
// cleared (deleted), a file without a key a new message (inserted); a row
// with neither is ignored whatever else it holds.
namespace CampaignMessageSequence {

enum Column : int {
    KeyColumn = 0,      // the item's RecID; empty for a row not yet saved
    CampaignColumn = 1, // the item's CampaignRecID
    IntervalColumn = 2, // a number when loaded, text when typed or copied
    DescriptionColumn = 3,
    FileColumn = 4,     // the message file's full path
    ViewColumn = 5,     // the action columns: always "-1", drawn as a picture
    EditColumn = 6,
    SelColumn = 7,
    CatColumn = 8,
};
constexpr int LastColumn = CatColumn;
// The empty rows below the items where new messages are entered.
constexpr int SpareRows = 64;

// The items of a campaign in Interval order, then the spare rows. When the
// items cannot be read, error receives why and only the spare rows come back.
std::shared_ptr<DataArray> Fill(const std::shared_ptr<db::Connection> &connection, const QString &campaignKey,
                                QString *error);

// Writes every row for the campaign, in row order. The array is not changed:
// new rows keep their empty key. Throws HbqdError at the first write that
// fails; the caller runs it inside the campaign's transaction.
void Save(const DataArray &items, const std::shared_ptr<db::Connection> &connection,
          const std::shared_ptr<idgen> &generator, const QString &campaignRecID);

// Puts copied messages into the rows after the last row that names a file,
// with the row number as their interval text; rows are added when the
// spare ones run out. Returns the first row written (0 when none).
int AppendCopied(DataArray &items, const QStringList &files, const QStringList &descriptions);

} // namespace CampaignMessageSequence
