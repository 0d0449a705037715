// Inserting contacts: qdclients::SaveData (key test + insert per row) inside
// one transaction, against the sqlite3 command line's .import of the same
// rows into the same schema. The two take turns, each into a fresh database,
// and the median ratio of the rounds is printed with its range. The aim: a
// median ratio within 2.5.
//   records_bench [rows] [rounds]   (default 100000 5)
#include "bench/Alternation.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/records/qdclients.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Makes a contact's fields from i alone, so both sides store the same rows. For i = 7: Last is
// "O'Last7", zip is "10007", WorkPhone is "555-0007". The Notes text holds a comma and double
// quotes, which the CSV must quote. Account is not set here.
void fillContact(qdclients &c, int i)
{
    c.First = QStringLiteral("First%1").arg(i);
    c.Last = QStringLiteral("O'Last%1").arg(i);
    c.Email = QStringLiteral("user%1@example.com").arg(i);
    c.Address = QStringLiteral("%1 Harbour Road").arg(i);
    c.city = QStringLiteral("Tessaline");
    c.state = QStringLiteral("TS");
    c.zip = QStringLiteral("%1").arg(10000 + i % 90000);
    c.Company = QStringLiteral("Company %1").arg(i % 500);
    c.WorkPhone = QStringLiteral("555-%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
    c.Notes = QStringLiteral("Imported, \"bench\" row %1").arg(i);
    c.MailingList = qint16(i % 2);
    c.RecordAddedDate = QDateTime(QDate(2024, 1, 1).addDays(i % 365), QTime(0, 0));
    c.RecordEditedDate = QDateTime(QDate(2024, 6, 1), QTime(12, i % 60, i % 60));
}

// Quotes every field and doubles inner quotes. `Imported, "bench" row 3` becomes `"Imported,
// ""bench"" row 3"`, so the comma stays inside the field.
QString csvField(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// Removes the database and its -wal and -shm side files, so each round starts from an empty file
// with a fresh schema.
std::shared_ptr<db::Connection> newDatabase(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
    auto connection = std::make_shared<db::Connection>();
    connection->OpenFile(path, db::OpenMode::CreateIfMissing);
    RecordSchema::ensure(*connection);
    return connection;
}

int rowCount(const std::shared_ptr<db::Connection> &connection)
{
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*) AS n FROM qdclients"), connection);
    return rs.Fields(QStringLiteral("n")).toInt();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;
    QTemporaryDir dir;
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) {
        std::fprintf(stderr, "the sqlite3 command line is not installed\n");
        return 1;
    }

    // The rows, keys included, as CSV in column order for .import.
    const QString csvPath = dir.filePath(QStringLiteral("rows.csv"));
    {
        QFile csv(csvPath);
        if (!csv.open(QIODevice::WriteOnly))
            return 1;
        // Account keys come from the same kind of generator the save side uses, so both sides
        // store comparable keys.
        idgen ids;
        for (int i = 0; i < rows; ++i) {
            qdclients c;
            fillContact(c, i);
            c.Account = ids.GetNextRecordID();
            QStringList fields;
            // Fields follow the layout's column order. .import into an existing table takes CSV
            // columns by position, so this order must match the table. No header line is written,
            // since every line is read as data.
            for (const RecordColumn &column : c.layout().columns)
                fields << csvField(column.toXmlText(column.get(c)));
            csv.write(fields.join(u',').toUtf8() + '\n');
        }
    }

    const QString importPath = dir.filePath(QStringLiteral("import.db"));
    const QString savePath = dir.filePath(QStringLiteral("records.db"));
    int imported = 0, saved = 0;
    const bench::Comparison c = bench::alternate(
        rounds,
        [&] {
            // The schema is created and the connection closed before timing, so the import time
            // covers only the sqlite3 process, including its start-up.
            newDatabase(importPath)->Close();
            QProcess cli;
            const double ms = bench::timedMs([&] {
                cli.start(sqlite3, {importPath, QStringLiteral(".import --csv %1 qdclients").arg(csvPath)});
                cli.waitForFinished(-1);
            });
            // The exit code is checked after timing, so a failed import aborts instead of yielding
            // a meaningless ratio.
            if (cli.exitCode() != 0)
                qFatal("sqlite3 .import failed: %s", cli.readAllStandardError().constData());
            auto check = std::make_shared<db::Connection>();
            check->OpenFile(importPath);
            imported = rowCount(check);
            return ms;
        },
        [&] {
            // Each round gets a fresh database and a fresh ID generator, so no keys are left over
            // from earlier rounds.
            auto records = newDatabase(savePath);
            auto ids = std::make_shared<idgen>();
            const double ms = bench::timedMs([&] {
                // All saves share one transaction, and the commit falls inside the timed span.
                db::Transaction transaction(*records);
                for (int i = 0; i < rows; ++i) {
                    qdclients contact;
                    contact.setConnection(records);
                    contact.IDGenerator = ids;
                    fillContact(contact, i);
                    if (!contact.SaveData())
                        qFatal("SaveData failed: %s", qPrintable(contact.ErrorMessage));
                }
                transaction.commit();
            });
            saved = rowCount(records);
            return ms;
        });
    std::printf("rows %d (saved %d, imported %d)\n", rows, saved, imported);
    // Rows per second is rows over the median seconds. For example, 100000 rows in a 2000 ms
    // median gives 50000.
    std::printf("rows/s: sqlite3 .import %.0f, qdclients::SaveData %.0f (medians)\n",
                rows / (bench::Comparison::median(c.a) / 1000), rows / (bench::Comparison::median(c.b) / 1000));
    c.print("contacts", "sqlite3 .import", "SaveData");
    // The exit code is 0 only when both databases hold exactly `rows` contacts.
    return saved == rows && imported == rows ? 0 : 1;
}
