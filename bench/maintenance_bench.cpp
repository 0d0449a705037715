// Backup and Optimize of the contact database against the sqlite3 shell
// doing the same work: our backup (online backup API into a private file,
// moved into place) against `.backup`; our optimise (safety copy through the
// backup API, VACUUM in place, checkpoint) against `.backup` of the safety
// copy followed by `VACUUM`. The sides run in turns,
// the first side alternating, on the same file. Prints each pair's median
// ratio (ours / shell) with its range.
//   maintenance_bench [contacts] [rounds]   (default 200000 and 7)
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/DatabaseMaintenance.h"
#include "hbQDSupport/records/RecordSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

QString hexKey(char kind, int i)
{
    return QStringLiteral("%1%2").arg(QLatin1Char(kind)).arg(i, 31, 16, QLatin1Char('0')).toUpper();
}

// Builds the benchmark database in one transaction: `contacts` rows with varied text. Every fifth
// contact gets a note, so row sizes differ. After the commit, every tenth rowid is deleted. With
// the default 200000 that removes 20000 rows.
void seed(db::Connection &connection, int contacts)
{
    RecordSchema::ensure(connection);
    // Without this transaction each insert would commit on its own, and seeding would take far
    // longer than the measured work.
    db::Transaction transaction(connection);
    const QString insert = QStringLiteral(
        "INSERT INTO qdclients (Account, EMail, First, Last, Company, Address, City, State, Country, Zip, "
        "HomePhone, Notes, RecordAddedDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < contacts; ++i) {
        const QString n = QString::number(i);
        connection.Execute(insert, {hexKey('A', i), QStringLiteral("user%1@host%2.example.com").arg(i).arg(i % 97),
                                    QStringLiteral("First") + n, QStringLiteral("Last") + n,
                                    QStringLiteral("Company %1").arg(i % 500), n + QStringLiteral(" Harbour Road"),
                                    QStringLiteral("Tessaline"), QStringLiteral("TS"), QStringLiteral("Harborlyn"),
                                    QString::number(10000 + i % 90000), QStringLiteral("555-0100"),
                                    i % 5 == 0 ? QStringLiteral("Met at the spring fair; asked for the price list.")
                                               : QString(),
                                    QStringLiteral("2023-01-01 00:00:00")});
    }
    transaction.commit();
    // Leave free pages behind, as deleted contacts do, so compaction has work.
    connection.Execute(QStringLiteral("DELETE FROM qdclients WHERE rowid % 10 = 0"));
}

// Runs the sqlite3 shell with the database path followed by each command as its own argument, and
// waits with no timeout. A failure is only printed to stderr, so that round's time is still
// counted.
void shell(const QString &database, const QStringList &commands)
{
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), QStringList{database} + commands);
    if (!sqlite.waitForFinished(-1) || sqlite.exitCode() != 0)
        std::fprintf(stderr, "sqlite3 failed: %s\n", sqlite.readAllStandardError().constData());
}

double timed(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

// Times both sides once per round. Even rounds run ours first and odd rounds run the shell first,
// so neither side always meets a warm or cold cache. Nothing is reset between sides, so both work
// on the file as the previous turn left it. A round's ratio is ours over theirs, so 1.2 means ours
// took 20% longer.
void compare(const char *what, int rounds, const std::function<void()> &ours, const std::function<void()> &theirs)
{
    std::vector<double> ratios, oursMs, theirsMs;
    for (int i = 0; i < rounds; ++i) {
        double a, b;
        if (i % 2 == 0) {
            a = timed(ours);
            b = timed(theirs);
        } else {
            b = timed(theirs);
            a = timed(ours);
        }
        oursMs.push_back(a);
        theirsMs.push_back(b);
        ratios.push_back(a / b);
    }
    // Takes its vector by value, so sorting leaves the stored series in round order. It picks
    // element size/2: with 7 rounds that is the 4th smallest, and with an even count it is the
    // upper of the two middle values.
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("%-9s ours %8.1f ms   sqlite3 shell %8.1f ms   median ratio %.2f (range %.2f-%.2f, %d rounds)\n",
                what, median(oursMs), median(theirsMs), median(ratios), *low, *high, rounds);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int contacts = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 7;
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("qdcompanion.mdb"));
    {
        db::Connection connection;
        connection.OpenFile(database, db::OpenMode::CreateIfMissing);
        seed(connection, contacts);
    }
    // The size is in binary megabytes: 1048576 bytes each.
    std::printf("%d contacts, database %.1f MB\n", contacts, QFileInfo(database).size() / 1048576.0);

    const QString oursCopy = dir.filePath(QStringLiteral("ours.mdb"));
    const QString shellCopy = dir.filePath(QStringLiteral("shell.mdb"));
    // Both sides read the same source and write separate copies, each overwritten every round.
    compare("Backup", rounds, [&] { db::copyDatabaseFile(database, oursCopy); },
            [&] { shell(database, {QStringLiteral(".backup '%1'").arg(shellCopy)}); });

    const QString oursSafety = dir.filePath(QStringLiteral("ours.bak"));
    const QString shellSafety = dir.filePath(QStringLiteral("shell.bak"));
    // Both sides compact the same database file in place, one after the other. Only the first
    // compaction meets the pages freed by seed's delete; later rounds mostly measure copying and
    // rewriting an already compact file.
    compare("Optimize", rounds,
            [&] {
                const db::CompactionResult failure = db::compactDatabase(database, oursSafety);
                // A failed compaction is reported, but its time still enters the ratios.
                if (failure.failed())
                    std::fprintf(stderr, "compaction failed: %s\n", qPrintable(failure.reason));
            },
            [&] { shell(database, {QStringLiteral(".backup '%1'").arg(shellSafety), QStringLiteral("VACUUM")}); });
    return 0;
}
