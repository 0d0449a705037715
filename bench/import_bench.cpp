// Importing an e-mail list of new addresses into a campaign the way a user
// does: the list file read through the comma reader into the import preview
// (its rows, model and view), then the preview's commit (a contact and a
// membership per address, one transaction, bound statements), against the
// sqlite3 shell's `.import` of the same addresses, as whole contact rows with
// keys of the same form (32 hex digits of an MD5 digest), into the contact
// table of the same schema (its columns and indexes). Each round starts from a fresh database on both sides; the sides
// run in turns and the median ratio of the rounds is printed with its range,
// and the preview fill and the commit each with their medians.
//   import_bench [addresses] [rounds]   (default 100000 and 7)
#include "app/import/CommaImportReader.h"
#include "app/import/ImportCommit.h"
#include "app/import/ImportPreviewModel.h"
#include "app/import/frmImportPreview.h"
#include "app/shell/hbQDModule.h"
#include "bench/Alternation.h"
#include "common/ApplicationContext.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/records/idgen.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const QString CampaignKey = QStringLiteral("0F0F0F0F0F0F0F0F0F0F0F0F0F0F0F0F");

QString address(int i)
{
    return QStringLiteral("customer%1@host%2.example.com").arg(i).arg(i % 97);
}

QString freshDatabase(const QTemporaryDir &dir, const QString &name, bool withCampaign)
{
    const QString path = dir.filePath(name);
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    db::Connection connection;
    connection.OpenFile(path, db::OpenMode::CreateIfMissing);
    RecordSchema::ensure(connection);
    if (withCampaign)
        connection.Execute(QStringLiteral("INSERT INTO qdmrktcmp (RecID, CampaignName) VALUES (?, 'Bench')"),
                           {CampaignKey});
    connection.Close();
    return path;
}

// The contact table's columns in order, each as the value a new contact
// holds: the key and the address from the row, the zero date, 0 or empty.
QStringList contactColumns(const QTemporaryDir &dir)
{
    const auto connection = std::make_shared<db::Connection>();
    connection->OpenFile(freshDatabase(dir, QStringLiteral("columns.mdb"), false));
    db::Recordset rs;
    rs.Open(QStringLiteral("PRAGMA table_info(qdclients)"), connection, db::adOpenStatic);
    QStringList columns;
    for (; !rs.Eof(); rs.MoveNext())
        columns << rs.Fields(QStringLiteral("name")).toString() + u' ' + rs.Fields(QStringLiteral("type")).toString();
    return columns;
}

void writeFiles(const QString &listFile, const QString &csvFile, const QStringList &columns, int count)
{
    QFile list(listFile), csv(csvFile);
    if (!list.open(QIODevice::WriteOnly) || !csv.open(QIODevice::WriteOnly))
        std::abort();
    for (int i = 0; i < count; ++i) {
        const QByteArray a = address(i).toUtf8();
        list.write(a + "\r\n");
        QByteArrayList fields;
        for (const QString &c : columns) {
            const QString name = c.section(u' ', 0, 0);
            if (name.compare(QLatin1String("Account"), Qt::CaseInsensitive) == 0)
                fields << QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Md5).toHex().toUpper();
            else if (name.compare(QLatin1String("EMail"), Qt::CaseInsensitive) == 0)
                fields << a;
            else if (c.contains(QLatin1String("DATETIME")))
                fields << "1899-12-30 00:00:00";
            else if (c.contains(QLatin1String("INTEGER")) || c.contains(QLatin1String("REAL")))
                fields << "0";
            else
                fields << "";
        }
        csv.write(fields.join(',') + "\n");
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    QTemporaryDir dir;
    const QString listFile = dir.filePath(QStringLiteral("list.txt"));
    const QString csvFile = dir.filePath(QStringLiteral("contacts.csv"));
    writeFiles(listFile, csvFile, contactColumns(dir), count);
    const auto ids = std::make_shared<idgen>();

    std::vector<double> fills, commits;
    const bench::Comparison c = bench::alternate(
        rounds,
        [&] {
            const QString database = freshDatabase(dir, QStringLiteral("shell.mdb"), false);
            return bench::timedMs([&] {
                QProcess sqlite;
                sqlite.start(QStringLiteral("sqlite3"),
                             {database, QStringLiteral(".mode csv"), QStringLiteral(".import ") + csvFile +
                                                                         QStringLiteral(" qdclients")});
                if (!sqlite.waitForFinished(-1) || sqlite.exitCode() != 0)
                    std::fprintf(stderr, "sqlite3 failed: %s\n", sqlite.readAllStandardError().constData());
            });
        },
        [&] {
            const auto connection = std::make_shared<db::Connection>();
            connection->OpenFile(freshDatabase(dir, QStringLiteral("ours.mdb"), true));
            frmImportPreview preview;
            preview.setConnection(connection);
            preview.setIDGenerator(ids);
            preview.CampaignRecID = CampaignKey;
            preview.LoadData();
            QProgressBar bar;
            bar.setRange(0, 100);
            const double fill = bench::timedMs([&] {
                CommaImportReader reader(listFile, CommaImportReader::Kind::EmailList);
                if (!reader.open())
                    std::abort();
                readInto(reader, preview,
                         [&bar](const ImportProgress &p) { SetProgressPercent(&bar, p.done, p.total, ProgressRounding::Down); });
                preview.model()->publish();
            });
            ImportCommit::Options options;
            options.targetKey = CampaignKey;
            int imported = 0;
            const double commit = bench::timedMs([&] {
                imported = ImportCommit(connection, ids)
                               .run(preview.rows(), options,
                                    [&bar](int done, int total) {
                                        SetProgressPercent(&bar, done, total, ProgressRounding::Down);
                                    })
                               .imported;
            });
            if (imported != count)
                std::fprintf(stderr, "imported %d of %d\n", imported, count);
            fills.push_back(fill);
            commits.push_back(commit);
            return fill + commit;
        });
    std::printf("import of %d new addresses into a campaign\n", count);
    std::printf("preview fill: median %.1f ms; commit: median %.1f ms\n", bench::Comparison::median(fills),
                bench::Comparison::median(commits));
    c.print("import", "sqlite3 .import", "reader+preview+commit");
    return 0;
}
