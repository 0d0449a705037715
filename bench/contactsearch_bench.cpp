// The contact search's prefix search on Last: ContactSearch::run (the bound
// statement through the database layer, each row's sixteen texts made as the
// search window shows them) against the same rows read by the index range
// alone, stepped with the SQLite C API, its columns read as text. Two
// searches: "smi" (ASCII, the index range is the whole condition) and "ŚMIG"
// (a first letter beyond ASCII: one range per case of "Ś", then our fold
// function on each row the ranges give). Both sides run on the one seeded
// file, in turns; prints the median ratio (ours / plain) with its range.
//   contactsearch_bench [contacts] [found] [rounds]   (default 100000 5000 15)
#include "bench/Alternation.h"
#include "common/ContactSearch.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/records/RecordSchema.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

// Every (contacts / found)-th contact's last name begins with "Smi", the one
// after it with "Śmig" in one of three letter cases; the others spread over
// other names, as a real list's would.
void seed(const QString &path, int contacts, int found)
{
    db::Connection connection;
    connection.OpenFile(path, db::OpenMode::CreateIfMissing);
    RecordSchema::ensure(connection);
    const int step = std::max(1, contacts / std::max(1, found));
    const char *others[] = {"Adams", "Baker", "Clark", "Evans", "Jones", "Moore", "Young", "Walker"};
    db::Transaction transaction(connection);
    for (int i = 0; i < contacts; ++i) {
        const char *polish[] = {"Śmigły", "ŚMIGŁY", "śmigły"};
        const QString last = i % step == 0   ? QStringLiteral("Smith%1").arg(i % 97)
                             : i % step == 1 ? QStringLiteral("%1%2").arg(QString::fromUtf8(polish[i % 3])).arg(i % 97)
                                             : QStringLiteral("%1%2").arg(QLatin1String(others[i % 8])).arg(i % 991);
        connection.Execute(QStringLiteral("INSERT INTO qdclients (Account, EMail, Last, First, Company, City, Zip, "
                                          "HomePhone, ContactDate, RecordAddedDate) VALUES (?, ?, ?, ?, '', "
                                          "'Springfield', '12345', '555-0100', '1899-12-30 00:00:00', "
                                          "'2023-01-01 00:00:00')"),
                           {QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0')).toUpper(),
                            QStringLiteral("user%1@x.example").arg(i), last, QStringLiteral("First%1").arg(i % 50)});
    }
    transaction.commit();
    connection.Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    connection.Close();
}

int ours(const std::shared_ptr<db::Connection> &connection, const QString &prefix)
{
    ContactSearch::Search search;
    search.mode = ContactSearch::Last;
    search.prefix = prefix;
    CompactRows rows = ContactSearch::foundRows();
    ContactSearch::run(connection, search, rows);
    return rows.size();
}

// The rows of the given index ranges on Last, in the search's order.
int plain(sqlite3 *handle, const char *ranges)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = QByteArray("SELECT Account, EMail, ContactDate, Company, Last, First, Address, City, State, "
                                      "Country, Zip, RecordAddedDate, HomePhone, WorkPhone, CellPhone, FaxPhone "
                                      "FROM qdclients WHERE ")
                           + ranges + " ORDER BY Last, First, Middle";
    sqlite3_prepare_v2(handle, sql.constData(), -1, &stmt, nullptr);
    int rows = 0;
    size_t bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < 16; ++c)
            if (sqlite3_column_text(stmt, c))
                bytes += size_t(sqlite3_column_bytes(stmt, c));
        ++rows;
    }
    sqlite3_finalize(stmt);
    return bytes > 0 ? rows : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int contacts = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int found = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5000;
    const int rounds = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 15;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seed.mdb"));
    seed(path, contacts, found);

    auto connection = std::make_shared<db::Connection>();
    connection->OpenFile(path);
    sqlite3 *handle = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    struct Case {
        const char *name;
        QString prefix;
        const char *ranges;
    } cases[] = {
        {"ASCII prefix", QStringLiteral("smi"), "Last >= 'smi' AND Last < 'smj'"},
        {"prefix beyond ASCII", QStringLiteral("ŚMIG"),
         "((Last >= 'Śmig' AND Last < 'Śmih') OR (Last >= 'śmig' AND Last < 'śmih'))"},
    };
    bool same = true;
    for (const Case &k : cases) {
        int oursRows = 0, plainRows = 0;
        const bench::Comparison c = bench::alternate(
            rounds, [&] { return bench::timedMs([&] { plainRows = plain(handle, k.ranges); }); },
            [&] { return bench::timedMs([&] { oursRows = ours(connection, k.prefix); }); });
        char label[96];
        std::snprintf(label, sizeof label, "%s, %d of %d contacts", k.name, oursRows, contacts);
        c.print(label, "plain SQLite", "ours");
        same = same && oursRows == plainRows && oursRows > 0;
    }
    sqlite3_close(handle);
    return same ? 0 : 1;
}
