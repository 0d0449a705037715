#pragma once

#include <QString>

// Where the programs are, where their read-only files are and where they
// keep the files they write for the user.
namespace AppPaths {

// The folder of the running program.
QString programFolder();
// The read-only files that come with the programs (header pictures, licence,
// sample messages): "../share/hbqd" from the program, in the build tree as
// when installed.
QString resourcesFolder();

// The application's data folder: $HBQD_HOME when set, else
// "Harborlyn Tessaline" in the user's data location. Made on first use,
// readable by its owner only.
QString dataFolder();

// One path per file, links resolved: the file's own when it exists, else its
// folder's (as far as that exists) with the file's name; so the locks kept
// beside a database are one whichever path names it.
QString resolvedPath(const QString &path);

} // namespace AppPaths
