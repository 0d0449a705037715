#pragma once

#include "common/ui/DataArray.h"

#include <QString>
#include <memory>

namespace db {
class Connection;
}
class idgen;
class qdclients;

// A contact's list memberships as the contact editor edits them: the
// membership rows (rows 1 to M + spare rows, columns 0 to 3)
// and how the contact and its memberships are saved together. A row with a
// name and a key is a stored membership (updated), a key without a name one
// the user cleared (deleted), a name without a key a new membership
// (inserted unless the contact already is a member of that campaign).
namespace ContactMemberships {

enum Column : int {
    NameColumn = 0,      // the campaign's CampaignName
    EffectiveColumn = 1, // a QDate when loaded or picked, text when typed
    KeyColumn = 2,       // the membership's RecID; empty for a row not stored yet
    CampaignColumn = 3,  // the campaign's RecID
};
constexpr int LastColumn = CampaignColumn;
// Empty rows kept below the last row the user reached.
constexpr int SpareRows = 64;

// The contact's memberships (those whose campaign still exists), then the
// spare rows. When they cannot be read, error receives why and only the
// spare rows come back.
std::shared_ptr<DataArray> Fill(const std::shared_ptr<db::Connection> &connection, const QString &account,
                                QString *error);

// A new contact opened from a campaign's list starts as its member: row 1
// names that campaign, effective today. Keys of the master list and the
// root, and a blank key, add nothing.
void AddListRow(DataArray &rows, const std::shared_ptr<db::Connection> &connection, const QString &listKey);

// A campaign picked in row `row` (choice row `choice`): the campaign's key
// goes with its name, and an empty effective date becomes today. The empty
// first choice clears the name and the key.
void Pick(DataArray &rows, int row, const DataArray &choices, int choice);

// Adds spare rows when the row the user is in comes near the last one.
// True when rows were added.
bool KeepSpareRows(DataArray &rows, int currentRow);

// True when two rows name the same campaign key (letter case ignored).
bool HasDuplicateCampaigns(const DataArray &rows);

// Writes the contact and then its memberships, in one transaction; a new
// contact gets its key. Throws HbqdError when a write fails; nothing is
// then written and the contact keeps the key it had. The array's cells that
// are not dates get today's date.
void SaveContact(qdclients &contact, DataArray &rows, const std::shared_ptr<idgen> &generator);

} // namespace ContactMemberships
