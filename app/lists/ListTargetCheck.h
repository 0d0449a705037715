#pragma once

#include <QString>

// Whether a list tool may fill the list with this tree key: not the root
// (no list) and not the master list (every contact). The Tools menu's list
// tools refuse such a node with an error box; the tree's popup does not
// offer them there.
bool isListToolTarget(const QString &nodeKey);
// Shows "Cannot Perform Action.  This Action Is Not Available To The
// Currently Selected Campaign (List)." and returns false for such a node.
bool checkListToolTarget(const QString &nodeKey);
