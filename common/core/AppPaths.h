#pragma once

#include <QString>

// Where the programs keep the files they write for the user.
namespace AppPaths {

// The application's data folder: $HBQD_HOME when set, else
// "Harborlyn Tessaline" in the user's data location. Made on first use,
// readable by its owner only.
QString dataFolder();

} // namespace AppPaths
