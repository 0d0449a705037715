#pragma once

#include <QString>

// The statement of the catalog picker.
namespace CatalogSelectQuery {

// Every catalog entry, by file name.
extern const QString EntriesSql;

} // namespace CatalogSelectQuery
