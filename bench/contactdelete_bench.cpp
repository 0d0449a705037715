// Deleting selected contacts from the master list: the one contact delete
// (ContactQueries::deleteContacts, five bound deletes per contact in one
// transaction, through the database layer) against plain SQLite deletes of
// the same rows in one transaction (the five statements prepared once and
// stepped with the C API). Each round copies the seeded file twice and runs
// both sides on their own copy, alternating which goes first; prints the
// median ratio (ours / plain) with its range over the rounds.
//   contactdelete_bench [contacts] [selected] [rounds]   (default 100000 10000 9)
#include "hbQDSupport/records/ContactQueries.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/records/RecordSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

// Builds a 32-character key: the kind letter, then `i` in hexadecimal padded with zeros to 31
// digits, all upper case; hexKey('A', 255) gives "A", 29 zeros and "FF", so keys of one kind never
// collide for distinct `i`.
QString hexKey(char kind, int i)
{
    return QStringLiteral("%1%2").arg(QLatin1Char(kind)).arg(i, 31, 16, QLatin1Char('0')).toUpper();
}

// Every contact is a member of one of ten campaigns with a sent item there;
// every tenth also has a custom value and an archived message.
void seed(const QString &path, int contacts)
{
    db::Connection connection;
    connection.OpenFile(path, db::OpenMode::CreateIfMissing);
    // The tables must exist before the inserts below; the file is created empty by the open above.
    RecordSchema::ensure(connection);
    // All seeding rows go in one transaction, committed after the loop, so the inserts are not
    // each committed separately.
    db::Transaction transaction(connection);
    for (int i = 0; i < contacts; ++i) {
        const QString account = hexKey('A', i);
        // Contacts cycle through ten campaign keys: contact 23 joins campaign 3, as do 3, 13 and
        // 33.
        const QString campaign = hexKey('C', i % 10);
        connection.Execute(QStringLiteral("INSERT INTO qdclients (Account, EMail, Last, RecordAddedDate) "
                                          "VALUES (?, ?, ?, '2023-01-01 00:00:00')"),
                           {account, QStringLiteral("user%1@x.example").arg(i), QStringLiteral("Last%1").arg(i)});
        connection.Execute(QStringLiteral("INSERT INTO qdclientsmrktcmp (RecID, Account, CampaignRecID, EffectiveDate) "
                                          "VALUES (?, ?, ?, '2024-02-01 00:00:00')"),
                           {hexKey('M', i), account, campaign});
        connection.Execute(QStringLiteral("INSERT INTO qdsentitems (RecID, Account, CampaignRecID) VALUES (?, ?, ?)"),
                           {hexKey('S', i), account, campaign});
        // Contacts 0, 10, 20 and so on get the two extra rows, so 100000 contacts give 10000
        // custom values and 10000 archived-message rows.
        if (i % 10 == 0) {
            connection.Execute(QStringLiteral("INSERT INTO qdclientscustom (RecID, Account, TextValue) VALUES (?, ?, 'x')"),
                               {hexKey('V', i), account});
            connection.Execute(QStringLiteral("INSERT INTO qdolxref (RecID, Account) VALUES (?, ?)"),
                               {hexKey('O', i), account});
        }
    }
    transaction.commit();
    // Moves the write-ahead log into the main file and empties it, so copying the main file alone
    // (as copyFresh does) carries every seeded row.
    connection.Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    connection.Close();
}

// Removes the old work file and its WAL and shared-memory files first: QFile::copy does not
// overwrite an existing file, and a stale log left beside a fresh copy could be replayed into it.
void copyFresh(const QString &seeded, const QString &work)
{
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(work + QLatin1String(suffix));
    QFile::copy(seeded, work);
}

// The open happens before the timer starts and the close after it is read, so only deleteContacts
// is charged.
double ours(const QString &path, const QStringList &accounts)
{
    auto connection = std::make_shared<db::Connection>();
    connection->OpenFile(path);
    QElapsedTimer timer;
    timer.start();
    ContactQueries(connection).deleteContacts(accounts);
    const double ms = timer.nsecsElapsed() / 1e6;
    connection->Close();
    return ms;
}

double plain(const QString &path, const QStringList &accounts)
{
    sqlite3 *handle = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(handle, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    std::vector<QByteArray> keys;
    keys.reserve(size_t(accounts.size()));
    for (const QString &a : accounts)
        keys.push_back(a.toUtf8());
    QElapsedTimer timer;
    timer.start();
    // Four child tables keyed by Account, then the contact row itself.
    const char *sql[] = {"DELETE FROM qdclientsmrktcmp WHERE Account = ?", "DELETE FROM qdsentitems WHERE Account = ?",
                         "DELETE FROM qdclientscustom WHERE Account = ?", "DELETE FROM qdolxref WHERE Account = ?",
                         "DELETE FROM qdclients WHERE Account = ?"};
    sqlite3_stmt *stmts[5];
    for (int s = 0; s < 5; ++s)
        sqlite3_prepare_v2(handle, sql[s], -1, &stmts[s], nullptr);
    // IMMEDIATE takes the write lock at the start, so all deletes run under one lock and one
    // commit.
    sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const QByteArray &key : keys)
        for (sqlite3_stmt *stmt : stmts) {
            // SQLITE_STATIC avoids a copy; it holds because each key's bytes live in `keys` until
            // the function returns, and the next bind replaces this one before the following step.
            sqlite3_bind_text(stmt, 1, key.constData(), int(key.size()), SQLITE_STATIC);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
    sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    for (sqlite3_stmt *stmt : stmts)
        sqlite3_finalize(stmt);
    const double ms = timer.nsecsElapsed() / 1e6;
    sqlite3_close(handle);
    return ms;
}

// Counts what is left in qdclients, so main can check that the deletes really happened.
int remaining(const QString &path)
{
    sqlite3 *handle = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(handle, "SELECT COUNT(*) FROM qdclients", -1, &stmt, nullptr);
    sqlite3_step(stmt);
    const int n = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int contacts = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int selected = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10000;
    const int rounds = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 9;
    QTemporaryDir dir;
    const QString seeded = dir.filePath(QStringLiteral("seed.mdb"));
    seed(seeded, contacts);
    // Every tenth contact is selected, as a user's selection spreads over the list.
    QStringList accounts;
    // With the defaults, 100000 / 10000 gives a step of 10, selecting contacts 0, 10, 20 and so
    // on: exactly the ones seeded with custom and archived rows, so every selected contact has
    // rows in all five tables. The inner max keeps a zero selection from dividing by zero; the
    // outer one keeps the step at least 1 when more are asked for than exist.
    const int step = std::max(1, contacts / std::max(1, selected));
    for (int i = 0; i < contacts && accounts.size() < selected; i += step)
        accounts << hexKey('A', i);

    const QString oursFile = dir.filePath(QStringLiteral("ours.mdb"));
    const QString plainFile = dir.filePath(QStringLiteral("plain.mdb"));
    std::vector<double> ratios, oursMs, plainMs;
    for (int r = 0; r < rounds; ++r) {
        copyFresh(seeded, oursFile);
        copyFresh(seeded, plainFile);
        double o = 0, p = 0;
        // Even rounds run ours first, odd rounds plain first, so neither side is always the one
        // meeting a warm disk cache.
        if (r % 2 == 0) {
            o = ours(oursFile, accounts);
            p = plain(plainFile, accounts);
        } else {
            p = plain(plainFile, accounts);
            o = ours(oursFile, accounts);
        }
        oursMs.push_back(o);
        plainMs.push_back(p);
        ratios.push_back(o / p);
    }
    const int left = remaining(oursFile);
    // The vector is taken by copy, so sorting leaves the recorded series in round order; with an
    // even count this picks the upper of the two middle values, and with 9 rounds the fifth
    // smallest (index 4).
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("delete %lld of %d contacts: ours %.1f ms, plain SQLite %.1f ms (medians of %d rounds)\n",
                static_cast<long long>(accounts.size()), contacts, median(oursMs), median(plainMs), rounds);
    std::printf("ratio ours/plain: median %.2f, range %.2f .. %.2f\n", median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    // Succeeds only if the last round's ours file lost exactly the selected contacts: 100000 −
    // 10000 leaves 90000.
    return left == contacts - int(accounts.size()) ? 0 : 1;
}
