// SET AS SENT for every member of a campaign, through the campaign
// operations' own marking (the run lookup, one insert-if-missing per member
// with a new record ID, one transaction), against a plain SQLite insert of
// the same rows in one transaction (one prepared INSERT stepped per row, the
// keys made beforehand). Between rounds the sent rows are deleted, outside
// the timing. The sides run in turns, the first side alternating. Prints
// the median ratio (ours / plain) with its range.
//   campaignops_bench [members] [rounds]   (default 50000 and 7)
#include "app/campaigns/CampaignOperations.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/records/idgen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace {

// Fixed 32-character keys for the campaign, its single item and its single run, used in seeding
// and as the values both sides insert.
const QString CampaignKey = QStringLiteral("0F0F0F0F0F0F0F0F0F0F0F0F0F0F0F0F");
const QString ItemKey = QStringLiteral("1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E1E");
const QString RunKey = QStringLiteral("2D2D2D2D2D2D2D2D2D2D2D2D2D2D2D2D");

// kind, then i in 31 zero-padded upper-case hex digits: hexKey('A', 255) is "A", 29 zeros and
// "FF", 32 characters in all.
QString hexKey(char kind, int i)
{
    return QStringLiteral("%1%2").arg(QLatin1Char(kind)).arg(i, 31, 16, QLatin1Char('0')).toUpper();
}

// Seeds one campaign with one item and one history row, then a contact and a membership row per
// member, in one transaction so the many inserts commit once.
void seed(db::Connection &connection, int members)
{
    RecordSchema::ensure(connection);
    db::Transaction transaction(connection);
    connection.Execute(QStringLiteral("INSERT INTO qdmrktcmp (RecID, CampaignName, CampaignType) VALUES (?, 'Bench', 2)"),
                       {CampaignKey});
    connection.Execute(QStringLiteral("INSERT INTO qdmrktcmpitems (RecID, CampaignRecID, Interval, MessageFileName) "
                                      "VALUES (?, ?, 1, 'm.txt')"),
                       {ItemKey, CampaignKey});
    connection.Execute(QStringLiteral("INSERT INTO qdmrktcmphistory (RecID, CampaignRecID, RunDate, EffectiveDate) "
                                      "VALUES (?, ?, '2024-01-01 00:00:00', '2024-01-01 00:00:00')"),
                       {RunKey, CampaignKey});
    for (int i = 0; i < members; ++i) {
        connection.Execute(QStringLiteral("INSERT INTO qdclients (Account, EMail) VALUES (?, ?)"),
                           {hexKey('A', i), QStringLiteral("user%1@example.com").arg(i)});
        connection.Execute(QStringLiteral("INSERT INTO qdclientsmrktcmp (RecID, Account, CampaignRecID) VALUES (?, ?, ?)"),
                           {hexKey('M', i), hexKey('A', i), CampaignKey});
    }
    transaction.commit();
}

// The plain side: the same rows through the C API on its own handle.
void plainInsert(sqlite3 *handle, const QStringList &accounts, const std::vector<QByteArray> &keys)
{
    // BEGIN IMMEDIATE takes SQLite's write lock at once, and the whole run of inserts then commits
    // together.
    sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(handle,
                       "INSERT INTO qdsentitems (RecID, Account, CampaignRecID, CampaignItemRecID, HistoryRecID, "
                       "SentDate) VALUES (?, ?, ?, ?, ?, '2026-12-13 00:00:00')",
                       -1, &stmt, nullptr);
    const QByteArray campaign = CampaignKey.toUtf8(), item = ItemKey.toUtf8(), run = RunKey.toUtf8();
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        const QByteArray account = accounts[i].toUtf8();
        // The record keys and the campaign, item and run bytes outlive the statement, so they are
        // bound SQLITE_STATIC without a copy; account lives only for this iteration, so
        // SQLITE_TRANSIENT makes SQLite take its own copy.
        sqlite3_bind_text(stmt, 1, keys[size_t(i)].constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, account.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 3, campaign.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 4, item.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 5, run.constData(), -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) != SQLITE_DONE)
            std::fprintf(stderr, "insert failed: %s\n", sqlite3_errmsg(handle));
        // Resetting lets the one prepared statement be stepped again for the next row, with all
        // five values bound afresh.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
}

// Milliseconds a call takes, from QElapsedTimer's nanoseconds.
double timed(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int members = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50000;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 7;
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("qdcompanion.mdb"));
    auto connection = std::make_shared<db::Connection>();
    connection->OpenFile(database, db::OpenMode::CreateIfMissing);
    seed(*connection, members);

    QStringList accounts;
    for (int i = 0; i < members; ++i)
        accounts << hexKey('A', i);
    auto ids = std::make_shared<idgen>();
    // The plain side's record IDs come from the same generator here, before any timing, so its
    // rounds time the inserts alone.
    std::vector<QByteArray> keys;
    for (int i = 0; i < members; ++i)
        keys.push_back(ids->GetNextRecordID().toUtf8());

    // A second handle on the same file; the five-second busy timeout makes it wait, not fail,
    // while the other connection holds a lock.
    sqlite3 *plain = nullptr;
    sqlite3_open(database.toUtf8().constData(), &plain);
    sqlite3_busy_timeout(plain, 5000);

    CampaignOperations operations(connection, ids);
    // Loading is done once, outside the timing; each round's setAsSent marks every account sent
    // for the one item on 2026-12-13, the date the plain side writes.
    operations.load(CampaignKey);
    const auto clear = [&] { connection->Execute(QStringLiteral("DELETE FROM qdsentitems")); };
    const auto ours = [&] { operations.setAsSent(ItemKey, accounts, QDate(2026, 12, 13)); };
    const auto theirs = [&] { plainInsert(plain, accounts, keys); };

    std::vector<double> ratios, oursMs, theirsMs;
    for (int i = 0; i < rounds; ++i) {
        double a, b;
        clear();
        // Even rounds time ours first and odd rounds the plain side first. Each side starts on an
        // empty qdsentitems, emptied outside both timings, and the ratio is ours over plain.
        if (i % 2 == 0) {
            a = timed(ours);
            clear();
            b = timed(theirs);
        } else {
            b = timed(theirs);
            clear();
            a = timed(ours);
        }
        oursMs.push_back(a);
        theirsMs.push_back(b);
        ratios.push_back(a / b);
    }
    // The last delete returns how many rows the last timed side left, printed as a check that it
    // wrote one row per member.
    const qsizetype sent = connection->Execute(QStringLiteral("DELETE FROM qdsentitems"));
    sqlite3_close(plain);
    // For an even count this takes the upper middle value: of four sorted values it picks the
    // third.
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    // The lowest and highest ratio over all rounds, printed as the range around the median.
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("SET AS SENT, %d members (%lld rows left by the last side): ours %.1f ms   plain insert %.1f ms   "
                "median ratio %.2f (range %.2f-%.2f, %d rounds)\n",
                members, static_cast<long long>(sent), median(oursMs), median(theirsMs), median(ratios), *low, *high,
                rounds);
    return 0;
}
