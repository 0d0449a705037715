// Set Properties for many selected contacts: the many-contacts table's load
// (one query for every contact's value rows) and save (every cell rewritten
// in one transaction) against a plain SQLite read of the same rows and a
// plain update of each of them, through the C API. The two sides run in
// turns; prints the median of the per-turn ratios and their range.
//   custom_values_bench [contacts] [turns]   (default 10000, 7)
#include "app/contacts/CustomValueSheet.h"
#include "common/ui/DataArray.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/records/idgen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

// Each contact gets one value row per property, so 10000 contacts make 50000 rows for load and
// save to handle.
constexpr int Properties = 5;

// A 32-character key: the kind letter and `i` in hexadecimal, zero-padded to 31 digits, upper
// case.
QString key(char kind, int i)
{
    return QStringLiteral("%1%2").arg(QLatin1Char(kind)).arg(i, 31, 16, QLatin1Char('0')).toUpper();
}

// Expects an open connection; the definitions and every value row go in one transaction, committed
// at the end.
void seed(db::Connection &connection, int contacts)
{
    RecordSchema::ensure(connection);
    db::Transaction transaction(connection);
    // FieldType alternates between 0 and 1 by property, and Seq follows the property's index.
    for (int p = 0; p < Properties; ++p)
        connection.Execute(QStringLiteral("INSERT INTO qdcustomfielddef (RecID, Caption, FieldType, FieldListType, Seq) "
                                          "VALUES (?, ?, ?, 0, ?)"),
                           {key('P', p), QStringLiteral("Property %1").arg(p), p % 2, p});
    for (int i = 0; i < contacts; ++i) {
        connection.Execute(QStringLiteral("INSERT INTO qdclients (Account, EMail) VALUES (?, ?)"),
                           {key('A', i), QStringLiteral("user%1@x.example").arg(i)});
        // Value keys are numbered i × Properties + p, so contact 2's property 3 gets V number 13
        // and no two rows share a key. Odd properties store a null text and the number i; even
        // ones store "Value i" and 0.
        for (int p = 0; p < Properties; ++p)
            connection.Execute(QStringLiteral("INSERT INTO qdclientscustom (RecID, Account, CustomRecID, TextValue, "
                                              "NumericValue, DateValue, BoolValue) VALUES (?, ?, ?, ?, ?, "
                                              "'1899-12-30 00:00:00', 0)"),
                               {key('V', i * Properties + p), key('A', i), key('P', p),
                                p % 2 ? QString() : QStringLiteral("Value %1").arg(i), p % 2 ? i : 0});
    }
    transaction.commit();
}

// The timer starts before the sheet is built, so adding the accounts, init, load, filling the
// column and save are all charged. A failed save is reported but its time still counted.
double viaSheet(const std::shared_ptr<db::Connection> &connection, idgen &ids, int contacts)
{
    QElapsedTimer timer;
    timer.start();
    CustomValueSheet sheet;
    for (int i = 0; i < contacts; ++i)
        sheet.add(key('A', i), QString(), QString());
    sheet.init(connection);
    auto rows = sheet.load(connection);
    CustomValueSheet::fillColumn(*rows, CustomValueSheet::FixedColumns, QStringLiteral("Gold"));
    if (!sheet.save(connection, ids, *rows).isEmpty())
        std::fprintf(stderr, "save failed\n");
    return timer.nsecsElapsed() / 1e6;
}

// Opening the file and building the account list are timed here too, matching the sheet side,
// which also builds its list inside the timer.
double plain(const QString &path, int contacts)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    QStringList accounts;
    for (int i = 0; i < contacts; ++i)
        accounts << key('A', i);
    // All accounts go as one JSON array bound to one parameter and expanded by json_each, so the
    // read is one statement whatever the count.
    const QByteArray list = QJsonDocument(QJsonArray::fromStringList(accounts)).toJson(QJsonDocument::Compact);
    sqlite3_stmt *read = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT RecID, Account, CustomRecID, TextValue, NumericValue, DateValue, BoolValue "
                       "FROM qdclientscustom WHERE Account IN (SELECT value FROM json_each(?)) ORDER BY CustomRecID",
                       -1, &read, nullptr);
    sqlite3_bind_text(read, 1, list.constData(), int(list.size()), SQLITE_TRANSIENT);
    std::vector<QByteArray> keys;
    while (sqlite3_step(read) == SQLITE_ROW) {
        // The record key is copied because the text pointer sqlite3_column_text returns is valid
        // only until the next step.
        keys.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(read, 0)));
        // The other columns are fetched as text and dropped, so the text conversion a real read
        // pays is paid here too.
        for (int c = 1; c < 7; ++c)
            sqlite3_column_text(read, c);
    }
    sqlite3_finalize(read);
    // Every update runs in one transaction, as the sheet's save does.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *write = nullptr;
    sqlite3_prepare_v2(db,
                       "UPDATE qdclientscustom SET TextValue = ?, NumericValue = ?, DateValue = ?, BoolValue = ? "
                       "WHERE RecID = ?",
                       -1, &write, nullptr);
    for (const QByteArray &k : keys) {
        // All five values are bound again for every row; SQLITE_STATIC holds for the literals and
        // for `k`, which lives in `keys` until the loop ends.
        sqlite3_bind_text(write, 1, "Gold", -1, SQLITE_STATIC);
        sqlite3_bind_double(write, 2, 0);
        sqlite3_bind_text(write, 3, "1899-12-30 00:00:00", -1, SQLITE_STATIC);
        sqlite3_bind_int(write, 4, 0);
        sqlite3_bind_text(write, 5, k.constData(), int(k.size()), SQLITE_STATIC);
        sqlite3_step(write);
        sqlite3_reset(write);
    }
    sqlite3_finalize(write);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int contacts = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int turns = argc > 2 ? std::atoi(argv[2]) : 7;
    QTemporaryDir dir;
    // The shared connection and plain's own handle open this same file, so each side reads what
    // the other last wrote.
    const QString path = dir.path() + QStringLiteral("/qdcompanion.mdb");
    auto connection = std::make_shared<db::Connection>();
    connection->OpenFile(path, db::OpenMode::CreateIfMissing);
    seed(*connection, contacts);
    idgen ids;
    std::vector<double> ratios;
    double sheetTotal = 0, plainTotal = 0;
    for (int t = 0; t < turns; ++t) {
        // Alternate which side goes first, so neither always meets a warm cache.
        double a, b;
        // Odd turns run plain first, even turns the sheet first.
        if (t % 2) {
            b = plain(path, contacts);
            a = viaSheet(connection, ids, contacts);
        } else {
            a = viaSheet(connection, ids, contacts);
            b = plain(path, contacts);
        }
        sheetTotal += a;
        plainTotal += b;
        ratios.push_back(a / b);
    }
    // Sorted once, so the middle element is the median and front and back give the range; with 7
    // turns, index 3.
    std::sort(ratios.begin(), ratios.end());
    std::printf("contacts %d x %d properties, %d turns\n", contacts, Properties, turns);
    // These two figures are means over the turns, unlike the ratio line, which gives the median.
    std::printf("set properties load+save: %.1f ms mean, plain SQLite: %.1f ms mean\n", sheetTotal / turns,
                plainTotal / turns);
    std::printf("ratio median %.2f (range %.2f .. %.2f)\n", ratios[ratios.size() / 2], ratios.front(),
                ratios.back());
    return 0;
}
