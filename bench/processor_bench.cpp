// Campaign processing against plain SQLite reads of the same rows.
//
// One campaign of 100,000 members and 10 messages; half of the messages are
// already sent to half of the members. The campaign is processed as a
// sequential-offset and as an incremental campaign into a queue file, and the
// time SQLite alone takes to step through the member rows and the sent rows
// once is measured in the same run. The aim: processing within 3 times that.

#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/engine/qdCampaignProcessor.h"
#include "hbQDSupport/engine/qdmsgqueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int Members = 100000;
constexpr int Messages = 10;
constexpr int Repeats = 5; // best of: the figures are for a quiet machine
const QDate RunDay(2004, 1, 15);

QString account(int i) { return QString::asprintf("K%06d", i); }
QString item(int i) { return QString::asprintf("ITEM%02d", i); }

void fill(db::Connection &c)
{
    RecordSchema::ensure(c);
    db::Transaction t(c);
    c.Execute("INSERT INTO qdmrktcmp (RecID, CampaignName, CampaignType) VALUES ('C', 'Bench', 1)");
    for (int m = 0; m < Messages; ++m)
        c.Execute("INSERT INTO qdmrktcmpitems (RecID, CampaignRecID, Interval, MessageFileName) VALUES (?, 'C', ?, ?)",
                  {item(m), m, QString::asprintf("/messages/message%02d.txt", m)});
    const QDateTime since(RunDay.addDays(-30), QTime(9, 0));
    for (int i = 0; i < Members; ++i) {
        // Addresses in another order than the accounts, so the sort has work to do.
        const int scrambled = int((qint64(i) * 7919) % Members);
        c.Execute("INSERT INTO qdclients (Account, EMail) VALUES (?, ?)",
                  {account(i), QString::asprintf("member%06d@example.com", scrambled)});
        c.Execute("INSERT INTO qdclientsmrktcmp (RecID, Account, CampaignRecID, EffectiveDate) VALUES (?, ?, 'C', ?)",
                  {QString::asprintf("M%06d", i), account(i), since});
        if (i % 2 == 0)
            for (int m = 0; m < Messages / 2; ++m)
                c.Execute("INSERT INTO qdsentitems (RecID, Account, CampaignItemRecID, CampaignRecID, HistoryRecID, "
                          "SentDate) VALUES (?, ?, ?, 'C', 'OLDRUN', ?)",
                          {QString::asprintf("S%06d_%d", i, m), account(i), item(m), QDateTime(RunDay, QTime())});
    }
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

struct PlainRead
{
    double membersMs = 1e300;
    double sentMs = 1e300;
    qint64 memberRows = 0;
    qint64 sentRows = 0;
    double totalMs() const { return membersMs + sentMs; }
};

PlainRead plainRead(sqlite3 *handle)
{
    PlainRead best;
    for (int r = 0; r < Repeats; ++r) {
        QElapsedTimer timer;
        timer.start();
        best.memberRows = readAll(handle,
                                  "SELECT qdclientsmrktcmp.*, qdclients.email FROM qdclientsmrktcmp INNER JOIN "
                                  "qdclients ON qdclientsmrktcmp.Account = qdclients.account WHERE "
                                  "qdclientsmrktcmp.CampaignRecID = 'C' AND qdclientsmrktcmp.EffectiveDate <= "
                                  "'2004-01-15 00:00:00' ORDER BY qdclients.email COLLATE NOCASE;");
        best.membersMs = std::min(best.membersMs, timer.nsecsElapsed() / 1e6);
        timer.restart();
        best.sentRows = readAll(handle, "SELECT Account, CampaignItemRecID FROM qdsentitems WHERE CampaignRecID = 'C';");
        best.sentMs = std::min(best.sentMs, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

double processMs(const std::shared_ptr<db::Connection> &c, qint32 type, const QString &queuePath, qint64 &queued)
{
    c->Execute("UPDATE qdmrktcmp SET CampaignType = ? WHERE RecID = 'C'", {type});
    double best = 1e300;
    for (int r = 0; r < Repeats; ++r) {
        auto queue = std::make_shared<qdmsgqueue>();
        queue->setMessageQueueFileName(queuePath);
        qdCampaignProcessor processor;
        processor.setConnection(c);
        processor.IDGenerator = std::make_shared<idgen>();
        processor.CampaignRecID = "C";
        processor.CurrentDate = QDateTime(RunDay, QTime());
        processor.UseMessageQueue = true;
        processor.MessageQueue = queue;

        QElapsedTimer timer;
        timer.start();
        if (!queue->OpenQueueWrite())
            qFatal("cannot open the queue file");
        processor.LoadData();
        processor.Process();
        queue->CloseQueue();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
        queued = processor.Messages().Count();
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    auto connection = std::make_shared<db::Connection>();
    connection->OpenFile(dir.filePath("qdcompanion.mdb"), db::OpenMode::CreateIfMissing);
    fill(*connection);

    const PlainRead read = plainRead(connection->handle());
    const double readMs = read.totalMs();
    std::printf("plain SQLite read: %lld member rows in %.1f ms + %lld sent rows in %.1f ms = %.1f ms\n",
                read.memberRows, read.membersMs, read.sentRows, read.sentMs, readMs);

    const struct { qint32 type; const char *name; } runs[] = {{1, "sequential offset"}, {2, "incremental"}};
    for (const auto &run : runs) {
        qint64 queued = 0;
        const double ms = processMs(connection, run.type, dir.filePath("queue.txt"), queued);
        std::printf("%-17s: %lld messages queued in %.1f ms, %.0f members/s, %.2f x the plain read (aim <= 3)\n",
                    run.name, queued, ms, Members / (ms / 1000.0), ms / readMs);
    }
    return 0;
}
