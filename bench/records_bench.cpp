// Inserting contacts: qdclients::SaveData (key test + insert per row) inside
// one transaction, against the sqlite3 command line's .import of the same
// rows into the same schema. Prints rows per second of both and their ratio.
//   records_bench [rows]   (default 100000)
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/records/qdclients.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

namespace {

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

QString csvField(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

std::shared_ptr<db::Connection> newDatabase(const QString &path)
{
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
    QTemporaryDir dir;

    // Through the record class, one transaction around every SaveData.
    auto records = newDatabase(dir.filePath(QStringLiteral("records.db")));
    auto ids = std::make_shared<idgen>();
    QStringList keys;
    keys.reserve(rows);
    QElapsedTimer timer;
    timer.start();
    {
        db::Transaction transaction(*records);
        for (int i = 0; i < rows; ++i) {
            qdclients c;
            c.setConnection(records);
            c.IDGenerator = ids;
            fillContact(c, i);
            if (!c.SaveData()) {
                std::fprintf(stderr, "SaveData failed: %s\n", qPrintable(c.ErrorMessage));
                return 1;
            }
            keys << c.Account;
        }
        transaction.commit();
    }
    const double saveSeconds = timer.nsecsElapsed() / 1e9;

    // The same rows, keys included, as CSV in column order for .import.
    const QString csvPath = dir.filePath(QStringLiteral("rows.csv"));
    {
        QFile csv(csvPath);
        if (!csv.open(QIODevice::WriteOnly))
            return 1;
        for (int i = 0; i < rows; ++i) {
            qdclients c;
            fillContact(c, i);
            c.Account = keys[i];
            QStringList fields;
            for (const RecordColumn &column : c.layout().columns)
                fields << csvField(column.toXmlText(column.get(c)));
            csv.write(fields.join(u',').toUtf8() + '\n');
        }
    }
    const QString importPath = dir.filePath(QStringLiteral("import.db"));
    newDatabase(importPath)->Close();

    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) {
        std::fprintf(stderr, "the sqlite3 command line is not installed\n");
        return 1;
    }
    QProcess cli;
    timer.restart();
    cli.start(sqlite3, {importPath, QStringLiteral(".import --csv %1 qdclients").arg(csvPath)});
    cli.waitForFinished(-1);
    const double importSeconds = timer.nsecsElapsed() / 1e9;
    if (cli.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 .import failed: %s\n", cli.readAllStandardError().constData());
        return 1;
    }
    auto imported = std::make_shared<db::Connection>();
    imported->OpenFile(importPath);

    const double saveRate = rows / saveSeconds;
    const double importRate = rows / importSeconds;
    std::printf("rows                       %d (saved %d, imported %d)\n", rows, rowCount(records), rowCount(imported));
    std::printf("qdclients::SaveData        %10.0f rows/s  (%.2f s)\n", saveRate, saveSeconds);
    std::printf("sqlite3 .import            %10.0f rows/s  (%.2f s)\n", importRate, importSeconds);
    std::printf("ratio .import / SaveData   %10.2f\n", importRate / saveRate);
    return 0;
}
