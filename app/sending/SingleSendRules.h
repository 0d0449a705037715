#pragma once

#include "common/ui/DataArray.h"

#include <QString>
#include <memory>

namespace db {
class Connection;
}
class idgen;

// The single-send rules as their configuration window edits them: each rule
// ties a message file (or "*.*" for every file) to the campaign a recipient
// of that file joins. The rule array has rows 1 to the rules plus 64 spare
// rows; the campaign choices are the contact editor's (row 1 empty, then
// every campaign by name, column 0 the name, column 1 the key).
namespace SingleSendRules {

enum Column : int {
    KeyColumn = 0,      // the rule's RecID; empty for a rule not stored yet
    CampaignColumn = 1, // the campaign's RecID
    NameColumn = 2,     // the campaign's name, as shown
    FileColumn = 3,     // the message file, or "*.*"
    BrowseColumn = 4,   // "-1": the browse picture
};
constexpr int LastColumn = BrowseColumn;
constexpr int SpareRows = 64;

// Every stored rule, in the order the table yields them, each with the name
// of its campaign (empty when no campaign has its key), then the spare rows.
// Throws HbqdError.
std::shared_ptr<DataArray> Fill(const std::shared_ptr<db::Connection> &connection, const DataArray &choices);

// A campaign picked for a row: its key goes with its name; the empty first
// choice clears both.
void Pick(DataArray &rows, int row, const DataArray &choices, int choice);

// Gives every row the campaign its name shows: a typed name takes the key
// of the campaign of that name (any case), a name the user cleared drops
// its campaign (a rule whose campaign is gone keeps its key: it shows no
// name without the user clearing one). Returns the first typed name no
// campaign has, and changes nothing more after it; empty when all matched.
QString MatchNames(DataArray &rows, const DataArray &choices);

// Writes the array back: a stored rule with neither campaign nor file is
// deleted, any other stored rule updated, a new one inserted; spare rows
// are passed over. One transaction: throws HbqdError naming the row when
// a write fails, and nothing is then written.
void Save(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &generator,
          const DataArray &rows);

} // namespace SingleSendRules
