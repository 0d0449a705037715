#pragma once

#include <QString>

// Where the programs keep the files they write (the database, the message
// queue, logs): $HBQD_HOME when set, else "$XDG_DATA_HOME/Harborlyn Tessaline".
namespace AppPaths {

// The data folder, created private to its owner (0700) when missing.
QString dataFolder();

} // namespace AppPaths
