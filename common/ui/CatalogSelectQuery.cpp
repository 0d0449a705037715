/*
 * Holds the catalog picker's statement, which reads every catalog entry sorted by base file name.
 */
#include "common/ui/CatalogSelectQuery.h"

namespace CatalogSelectQuery {

const QString EntriesSql = QStringLiteral("SELECT * FROM qdcatalogitem order by BaseFileName;");

} // namespace CatalogSelectQuery
