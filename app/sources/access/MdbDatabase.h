#pragma once

#include "app/sources/access/AccessDatabase.h"

// An Access (Jet 3 and Jet 4, .mdb and unencrypted .accdb) file read
// through libmdb. The file's first page must carry the Jet signature; an
// encrypted .accdb (a compound file) is not a database to it.
namespace MdbDatabase {

std::unique_ptr<AccessDatabase> open(const QString &path, AccessDatabase::OpenFailure &failure);

} // namespace MdbDatabase
