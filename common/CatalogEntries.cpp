#include "common/CatalogEntries.h"

#include "common/core/HbqdError.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"

namespace CatalogEntries {

std::vector<qdcatalogitem> readAll(const std::shared_ptr<db::Connection> &connection)
{
    std::vector<qdcatalogitem> entries;
    try {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM qdcatalogitem ORDER BY BaseFileName;"), connection,
                db::adOpenForwardOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            qdcatalogitem item;
            item.LoadDataFromDS(rs);
            entries.push_back(std::move(item));
        }
    } catch (const HbqdError &) {
        entries.clear();
    }
    return entries;
}

QStringList categories(const std::shared_ptr<db::Connection> &connection)
{
    QStringList found;
    try {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT DISTINCT Category FROM qdcatalogitem ORDER BY Category;"), connection,
                db::adOpenForwardOnly);
        for (; !rs.Eof(); rs.MoveNext())
            found << rs.Fields(0).toString(); // a Null category reads as an empty text
    } catch (const HbqdError &) {
        found.clear();
    }
    return found;
}

void remove(const std::shared_ptr<db::Connection> &connection, const QStringList &keys)
{
    db::Transaction transaction(*connection);
    for (const QString &key : keys)
        connection->Execute(QStringLiteral("DELETE FROM qdcatalogitem WHERE RecID = ?;"), {key});
    transaction.commit();
}

} // namespace CatalogEntries
