#pragma once

#include <QString>
#include <Qt>

// The keys of the campaign tree's fixed nodes; a campaign node's key is the
// campaign's RecID. A node keeps its key in this data role of column 0.
inline const QString RootNodeKey = QStringLiteral("$$ROOT");
inline const QString MasterListKey = QStringLiteral("A12345");
constexpr int NodeKeyRole = Qt::UserRole;
