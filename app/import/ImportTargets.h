#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace db {
class Connection;
}
class QComboBox;

// The lists an import can go to, as the chooser and the preview offer them:
// "MasterList" (the master list's key) first, then every campaign by name.
// Each entry of the drop-down carries its list's key as item data.
namespace ImportTargets {

// Fills the drop-down afresh from the database; nothing is selected. Throws
// HbqdError when the campaigns cannot be read.
void fill(QComboBox *targets, const std::shared_ptr<db::Connection> &connection);
// The entry whose key equals the text without regard to case; -1 for none.
int find(const QComboBox *targets, const QString &key);
// The key of the chosen entry; empty when none is chosen.
QString chosenKey(const QComboBox *targets);

} // namespace ImportTargets
