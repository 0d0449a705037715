// Campaign processing against plain SQLite reads of the same rows.
//
// One campaign of N members (default 100,000) and 10 messages; half of the
// messages are already sent to half of the members. The campaign is
// processed as a sequential-offset and as an incremental campaign into a
// queue file, and compared with SQLite alone stepping through the member
// rows and the campaign's sent rows once. Each side runs in a process of its
// own, so that each one's peak memory is its own; the sides take turns
// (plain, run, plain, run ...) and the median ratio of the rounds is printed
// with its range. The aim: within 2 times the plain read in time, and
// within 3 times its peak memory; run it with 1000000 members as well.
//   processor_bench [members] [rounds]   (default 100000 5)

#include "bench/Alternation.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/engine/qdCampaignProcessor.h"
#include "hbQDSupport/engine/qdmsgqueue.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/records/idgen.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int Messages = 10;
const QDate RunDay(2004, 1, 15);

// Filled by the database itself: a million rows take seconds, not minutes.
void fill(db::Connection &c, int members)
{
    RecordSchema::ensure(c);
    db::Transaction t(c);
    c.Execute("INSERT INTO qdmrktcmp (RecID, CampaignName, CampaignType) VALUES ('C', 'Bench', 1)");
    for (int m = 0; m < Messages; ++m)
        c.Execute("INSERT INTO qdmrktcmpitems (RecID, CampaignRecID, Interval, MessageFileName) VALUES (?, 'C', ?, ?)",
                  {QString::asprintf("ITEM%02d", m), m, QString::asprintf("/messages/message%02d.txt", m)});
    const QString numbers = "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) ";
    // Addresses in another order than the accounts, so the sort has work to do.
    c.Execute(numbers + "INSERT INTO qdclients (Account, EMail) "
                        "SELECT printf('K%07d', i), printf('member%07d@example.com', (i * 7919) % ?) FROM n",
              {members, members});
    c.Execute(numbers + "INSERT INTO qdclientsmrktcmp (RecID, Account, CampaignRecID, EffectiveDate) "
                        "SELECT printf('M%07d', i), printf('K%07d', i), 'C', ? FROM n",
              {members, QDateTime(RunDay.addDays(-30), QTime(9, 0))});
    c.Execute(numbers + ", m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k + 1 < ?) "
                        "INSERT INTO qdsentitems (RecID, Account, CampaignItemRecID, CampaignRecID, HistoryRecID, "
                        "SentDate) SELECT printf('S%07d_%d', i, k), printf('K%07d', i), printf('ITEM%02d', k), 'C', "
                        "'OLDRUN', ? FROM n, m WHERE i % 2 = 0",
              {members, Messages / 2, QDateTime(RunDay, QTime())});
    t.commit();
}

// Steps through every row of the query, reading every column as text.
qint64 readAll(sqlite3 *handle, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("cannot prepare: %s", sqlite3_errmsg(handle));
    qint64 rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int col = 0; col < sqlite3_column_count(stmt); ++col)
            sqlite3_column_text(stmt, col);
    }
    sqlite3_finalize(stmt);
    return rows;
}

double plainRead(db::Connection &c)
{
    return bench::timedMs([&] {
        readAll(c.handle(), "SELECT qdclientsmrktcmp.*, qdclients.email FROM qdclientsmrktcmp INNER JOIN "
                            "qdclients ON qdclientsmrktcmp.Account = qdclients.account WHERE "
                            "qdclientsmrktcmp.CampaignRecID = 'C' AND qdclientsmrktcmp.EffectiveDate <= "
                            "'2004-01-15 00:00:00' ORDER BY qdclients.email COLLATE NOCASE;");
        readAll(c.handle(), "SELECT Account, CampaignItemRecID FROM qdsentitems WHERE CampaignRecID = 'C';");
    });
}

double processRun(const std::shared_ptr<db::Connection> &c, qint32 type, const QString &queuePath)
{
    c->Execute("UPDATE qdmrktcmp SET CampaignType = ? WHERE RecID = 'C'", {type});
    auto queue = std::make_shared<qdmsgqueue>();
    queue->setMessageQueueFileName(queuePath);
    qdCampaignProcessor processor;
    processor.setConnection(c);
    processor.IDGenerator = std::make_shared<idgen>();
    processor.CampaignRecID = "C";
    processor.CurrentDate = QDateTime(RunDay, QTime());
    processor.UseMessageQueue = true;
    processor.MessageQueue = queue;
    return bench::timedMs([&] {
        if (!queue->OpenQueueWrite())
            qFatal("cannot open the queue file");
        processor.LoadData();
        processor.Process();
        queue->CloseQueue();
    });
}

// One side in this process: prints its milliseconds and its peak memory in KiB.
int child(const QString &side, const QString &dbPath, const QString &queuePath)
{
    auto c = std::make_shared<db::Connection>();
    c->OpenFile(dbPath);
    const double ms = side == u"plain" ? plainRead(*c) : processRun(c, side.toInt(), queuePath);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%f %ld\n", ms, usage.ru_maxrss);
    return 0;
}

struct Side
{
    QString name;
    long peakKiB = 0;
};

double runChild(Side &side, const QString &dbPath, const QString &queuePath)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {"--child", side.name, dbPath, queuePath});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        qFatal("the %s side failed: %s", qPrintable(side.name), p.readAllStandardError().constData());
    const QList<QByteArray> out = p.readAllStandardOutput().trimmed().split(' ');
    side.peakKiB = std::max(side.peakKiB, out.value(1).toLong());
    return out.value(0).toDouble();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == u"--child")
        return child(args.value(2), args.value(3), args.value(4));
    const int members = args.size() > 1 ? args[1].toInt() : 100000;
    const int rounds = args.size() > 2 ? args[2].toInt() : 5;

    QTemporaryDir dir;
    const QString dbPath = dir.filePath("qdcompanion.mdb");
    {
        db::Connection c;
        c.OpenFile(dbPath, db::OpenMode::CreateIfMissing);
        fill(c, members);
    }
    std::printf("%d members x %d messages, %d rounds\n", members, Messages, rounds);
    const struct { const char *type; const char *name; } runs[] = {{"1", "sequential offset"}, {"2", "incremental"}};
    for (const auto &run : runs) {
        Side plain{"plain"}, processed{run.type};
        const bench::Comparison c = bench::alternate(
            rounds, [&] { return runChild(plain, dbPath, dir.filePath("unused")); },
            [&] { return runChild(processed, dbPath, dir.filePath("queue.txt")); });
        c.print(run.name, "plain read", "campaign run");
        std::printf("%s: peak memory plain read %.1f MiB, campaign run %.1f MiB, ratio %.2f (aim <= 3)\n", run.name,
                    plain.peakKiB / 1024.0, processed.peakKiB / 1024.0, double(processed.peakKiB) / plain.peakKiB);
    }
    return 0;
}
