// The member listing report of many contacts (qdreport, code 1: one query
// for the whole account list, every cell composed, escaped and written)
// against a plain read of the same contacts with the SQLite C API, every
// column's text written to a file as one line per row. The two sides run in
// turns, so both meet the same load of the machine; prints each side's median
// time and the median of the per-round ratios with their range.
//   report_bench [contacts] [rounds]   (defaults 100000 and 9)
#include "app/campaigns/qdreport.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/records/RecordSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace {

// Columns names the 17 columns that plainRead selects, so each output row is 17 tab-terminated
// fields followed by CRLF.
const char *const Columns = "Company, First, Middle, Last, EMail, Address, PO, City, State, Country, Zip, "
                            "HomePhone, WorkPhone, CellPhone, FaxPhone, ContactDate, Notes";

QString accountKey(int i)
{
    // The result is "A" followed by i in hex, zero-padded to 31 digits and uppercased: i = 255
    // gives "A", 29 zeros, then "FF", which is 32 characters in all.
    return QStringLiteral("A%1").arg(i, 31, 16, QLatin1Char('0')).toUpper();
}

// Creates the schema if needed, inserts every contact inside one transaction, and returns the
// account keys in insertion order for the report's account list.
QStringList seed(db::Connection &connection, int contacts)
{
    RecordSchema::ensure(connection);
    db::Transaction transaction(connection);
    QStringList accounts;
    const QString insert = QStringLiteral(
        "INSERT INTO qdclients (Account, EMail, First, Middle, Last, Company, Address, PO, City, State, Country, "
        "Zip, HomePhone, WorkPhone, CellPhone, FaxPhone, ContactDate, Notes) "
        "VALUES (?, ?, ?, '', ?, ?, ?, '', 'Tessaline', 'TS', 'Harborlyn', ?, '555-0100', '555-0101', ?, '', ?, ?)");
    // The modulo patterns vary the content. Every third contact gets a company containing '&', and
    // every fifth gets a note with markup, so the report has cells to escape. Every fourth has an
    // empty QVariant for ContactDate, and odd i get a cell phone.
    for (int i = 0; i < contacts; ++i) {
        const QString n = QString::number(i);
        accounts << accountKey(i);
        // The Zip is 10000 + i % 90000, which keeps five digits (i = 95000 gives 15000). The day
        // is 1 + i % 28, zero-padded to two digits (i = 30 gives 03).
        connection.Execute(insert, {
            accountKey(i), QStringLiteral("user%1@host%2.example.com").arg(i).arg(i % 97),
            QStringLiteral("First") + n, QStringLiteral("Last") + n,
            i % 3 == 0 ? QStringLiteral("Company & Sons %1").arg(i % 500) : QString(),
            n + QStringLiteral(" Harbour Road"), QString::number(10000 + i % 90000),
            i % 2 ? QStringLiteral("555-0102") : QString(),
            i % 4 == 0 ? QVariant() : QVariant(QStringLiteral("2024-03-%1 00:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0'))),
            i % 5 == 0 ? QStringLiteral("Prefers <b>mail</b> in the morning") : QString()});
    }
    transaction.commit();
    return accounts;
}

// Every contact's columns, stepped with the C API and written as text.
int plainRead(const QString &database, const QString &out)
{
    sqlite3 *handle = nullptr;
    sqlite3_open_v2(database.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = QByteArray("SELECT ") + Columns + " FROM qdclients;";
    sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &stmt, nullptr);
    QFile file(out);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    int rows = 0;
    // The column count comes from the prepared statement, so it follows whatever Columns lists.
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            // A NULL column yields a null pointer, so only its tab is written. Every field, the
            // last included, still ends in a tab.
            if (const unsigned char *text = sqlite3_column_text(stmt, c))
                file.write(reinterpret_cast<const char *>(text), sqlite3_column_bytes(stmt, c));
            file.write("\t", 1);
        }
        file.write("\r\n", 2);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
    return rows;
}

// Returns wall time in milliseconds with a fractional part: 2,500,000 ns gives 2.5.
double timed(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

// Takes its argument by value, so sorting leaves the caller's vector in round order. An odd count
// picks the middle value; an even count averages the two middle values: {3,1,2,4} gives 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    // These variables are set before the application object is built, so the config, data and
    // HBQD_HOME paths all point inside the temporary directory.
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("HBQD_HOME", (home.path() + QStringLiteral("/hbqd")).toUtf8());
    QCoreApplication app(argc, argv);
    // A non-numeric argument converts to 0.
    const int contacts = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 9;

    const QString database = home.filePath(QStringLiteral("bench.mdb"));
    auto connection = std::make_shared<db::Connection>();
    connection->OpenFile(database, db::OpenMode::CreateIfMissing);
    const QStringList accounts = seed(*connection, contacts);

    std::vector<double> reportTimes, readTimes, ratios;
    int readRows = 0;
    // Stays true only if every round's Run() returns true.
    bool written = true;
    for (int i = 0; i < rounds; ++i) {
        // Alternate which side goes first, so neither always meets a warm cache.
        const auto runReport = [&] {
            // A fresh report each round, so no state carries over; every round rewrites the same
            // output file.
            qdreport report;
            report.Connection = connection;
            report.Code = 1;
            report.ListName = QStringLiteral("Bench");
            report.FileName = home.filePath(QStringLiteral("~tmpreport.htm"));
            for (const QString &account : accounts)
                report.AddAccount(account);
            // Run() is evaluated before the &&, so a failed earlier round never skips a later
            // round's report.
            written = report.Run() && written;
        };
        const auto runRead = [&] { readRows = plainRead(database, home.filePath(QStringLiteral("plain.txt"))); };
        double r = 0, p = 0;
        // Even rounds run the report first and odd rounds run the read first.
        if (i % 2 == 0) {
            r = timed(runReport);
            p = timed(runRead);
        } else {
            p = timed(runRead);
            r = timed(runReport);
        }
        reportTimes.push_back(r);
        readTimes.push_back(p);
        // The per-round ratio: a report at 300 ms against a read at 100 ms gives 3.00.
        ratios.push_back(r / p);
    }
    std::printf("member listing of %d contacts: report %.1f ms, plain read and write %.1f ms (%d rows); "
                "ratio median %.2f, range %.2f - %.2f over %d rounds\n",
                contacts, median(reportTimes), median(readTimes), readRows, median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
                rounds);
    // Exit code 0 requires every report run to succeed and the last plain read to return exactly
    // as many rows as were seeded.
    return written && readRows == contacts ? 0 : 1;
}
