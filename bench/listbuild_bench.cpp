// List algebra against plain SQLite statements doing the same set operation.
//
// 100,000 contacts; two lists of 20,000 members that overlap by half. AND of
// the two lists, and APPEND of the master list into an empty list, each run
// by the list tools' own code (both lists read once, one transaction, one
// reused insert per new member with a generated record ID) and by one
// INSERT ... SELECT in SQLite alone, the first side alternating, the target
// emptied between runs. Prints the median ratio (ours / plain) with its
// range. The aim: within 3 times.

#include "app/lists/ListAlgebra.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/records/idgen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int Contacts = 100000;
constexpr int ListSize = 20000;

QString account(int i) { return QString::asprintf("K%06d", i); }

void fill(db::Connection &c)
{
    RecordSchema::ensure(c);
    db::Transaction t(c);
    for (const char *list : {"A", "B", "T"})
        c.Execute("INSERT INTO qdmrktcmp (RecID, CampaignName) VALUES (?, ?)", {QLatin1String(list), QLatin1String(list)});
    for (int i = 0; i < Contacts; ++i)
        c.Execute("INSERT INTO qdclients (Account, EMail) VALUES (?, ?)",
                  {account(i), QString::asprintf("c%06d@example.com", i)});
    const QDateTime since(QDate(2024, 1, 2), QTime(0, 0));
    for (int i = 0; i < ListSize; ++i) {
        c.Execute("INSERT INTO qdclientsmrktcmp (RecID, Account, CampaignRecID, EffectiveDate) VALUES (?, ?, 'A', ?)",
                  {QString::asprintf("MA%06d", i), account(i), since});
        c.Execute("INSERT INTO qdclientsmrktcmp (RecID, Account, CampaignRecID, EffectiveDate) VALUES (?, ?, 'B', ?)",
                  {QString::asprintf("MB%06d", i), account(i + ListSize / 2), since});
    }
    t.commit();
}

double timed(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

void compare(const char *what, int rounds, const std::function<void()> &reset, const std::function<void()> &ours,
             const std::function<void()> &plain)
{
    std::vector<double> ratios, oursMs, plainMs;
    for (int i = 0; i < rounds; ++i) {
        double a, b;
        reset();
        if (i % 2 == 0) {
            a = timed(ours);
            reset();
            b = timed(plain);
        } else {
            b = timed(plain);
            reset();
            a = timed(ours);
        }
        oursMs.push_back(a);
        plainMs.push_back(b);
        ratios.push_back(a / b);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("%-7s ours %8.1f ms   plain SQLite %8.1f ms   median ratio %.2f (range %.2f-%.2f, %d rounds, aim <= 3)\n",
                what, median(oursMs), median(plainMs), median(ratios), *low, *high, rounds);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 7;
    QTemporaryDir dir;
    auto connection = std::make_shared<db::Connection>();
    connection->OpenFile(dir.filePath("qdcompanion.mdb"), db::OpenMode::CreateIfMissing);
    fill(*connection);
    auto ids = std::make_shared<idgen>();
    const auto reset = [&] { connection->Execute("DELETE FROM qdclientsmrktcmp WHERE CampaignRecID = 'T'"); };
    const QString today = QDate::currentDate().startOfDay().toString("yyyy-MM-dd HH:mm:ss");
    // The same rule in SQL: add each account of the set that the target lacks.
    const auto plainInsert = [&](const QString &accountsOf) {
        db::Transaction t(*connection);
        connection->Execute("INSERT INTO qdclientsmrktcmp (RecID, Account, CampaignRecID, EffectiveDate) "
                            "SELECT upper(hex(randomblob(16))), s.Account, 'T', ? FROM (" + accountsOf + ") s "
                            "WHERE s.Account NOT IN (SELECT Account FROM qdclientsmrktcmp WHERE CampaignRecID = 'T') "
                            "ORDER BY s.Account",
                            {today});
        t.commit();
    };

    compare(
        "AND", rounds, reset,
        [&] { runListOperation(connection, ids, "T", OperationAnd, "A", "B"); },
        [&] {
            plainInsert("SELECT Account FROM qdclientsmrktcmp WHERE CampaignRecID = 'A' AND Account IN "
                        "(SELECT Account FROM qdclientsmrktcmp WHERE CampaignRecID = 'B')");
        });
    compare(
        "APPEND", rounds, reset,
        [&] { runListOperation(connection, ids, "T", OperationAppend, "A12345", QString()); },
        [&] { plainInsert("SELECT Account FROM qdclients"); });
    // The share of ours that is record IDs: the plain side draws random
    // blobs, ours makes each ID as every table's key is made.
    const double idMs = timed([&] {
        for (int i = 0; i < ListSize / 2; ++i)
            ids->GetNextRecordID();
    });
    std::printf("(%d record IDs alone take %.1f ms)\n", ListSize / 2, idMs);
    return 0;
}
