/*
 * Reads and deletes message catalog entries with fixed SQL statements. Values such as a file name
 * or a key are always passed as bound parameters. Each read has two forms: one that throws
 * HbqdError, and one that returns an empty result when that error occurs.
 */
#include "common/CatalogEntries.h"

#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"

namespace CatalogEntries {

std::vector<qdcatalogitem> read(const std::shared_ptr<db::Connection> &connection)
{
    std::vector<qdcatalogitem> entries;
    db::Recordset rs;
    // The rows are read once, front to back, so a forward-only cursor is enough. The ORDER BY
    // gives every caller the same entry order.
    rs.Open(QStringLiteral("SELECT * FROM qdcatalogitem ORDER BY BaseFileName;"), connection, db::adOpenForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        qdcatalogitem item;
        // Each row fills a fresh item before it is moved into the vector. An empty table gives an
        // empty vector.
        item.LoadDataFromDS(rs);
        entries.push_back(std::move(item));
    }
    return entries;
}

std::vector<qdcatalogitem> readAll(const std::shared_ptr<db::Connection> &connection)
{
    try {
        return read(connection);
    } catch (const HbqdError &) {
        return {};
    }
}

QStringList readCategories(const std::shared_ptr<db::Connection> &connection)
{
    QStringList found;
    db::Recordset rs;
    // DISTINCT leaves one row per category. Rows with a Null category come back as a single Null
    // row.
    rs.Open(QStringLiteral("SELECT DISTINCT Category FROM qdcatalogitem ORDER BY Category;"), connection,
            db::adOpenForwardOnly);
    for (; !rs.Eof(); rs.MoveNext())
        found << rs.Fields(0).toString(); // a Null category reads as an empty text
    return found;
}

QStringList categories(const std::shared_ptr<db::Connection> &connection)
{
    try {
        return readCategories(connection);
    } catch (const HbqdError &) {
        return {};
    }
}

std::optional<qdcatalogitem> findByFileName(const std::shared_ptr<db::Connection> &connection,
                                            const QString &fileName)
{
    db::Recordset rs;
    // The file name is bound, not spliced into the SQL, so quotes in it cannot change the
    // statement. If several rows match, only the first one the cursor gives is loaded.
    rs.Open(QStringLiteral("SELECT * FROM qdcatalogitem WHERE FileName = ?;"), connection, {fileName});
    if (rs.Eof())
        return std::nullopt;
    qdcatalogitem item;
    item.LoadDataFromDS(rs);
    return item;
}

void remove(const std::shared_ptr<db::Connection> &connection, const QStringList &keys)
{
    // The deletes share one transaction. If an Execute throws, commit is never reached and none of
    // the deletions is committed. An empty key list opens and commits a transaction that does
    // nothing.
    db::Transaction transaction(*connection);
    for (const QString &key : keys)
        connection->Execute(QStringLiteral("DELETE FROM qdcatalogitem WHERE RecID = ?;"), {key});
    transaction.commit();
}

} // namespace CatalogEntries
