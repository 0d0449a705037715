// The update road's commit: 50,000 of 100,000 contacts updated from the
// import preview in update mode (the selected rows looked up by address,
// eleven columns written, one transaction), against plain bound UPDATE
// statements by address through the SQLite C API in one transaction. Each
// round starts from a fresh copy of the same database on both sides; the
// sides run in turns and the median ratio of the rounds is printed with its
// range.
//   update_bench [contacts] [rounds]   (default 100000 and 7)
#include "app/import/ImportPreviewModel.h"
#include "app/import/UpdateCommit.h"
#include "app/import/frmImportPreview.h"
#include "app/shell/hbQDModule.h"
#include "bench/Alternation.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/records/RecordInsert.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/records/idgen.h"
#include "hbQDSupport/records/qdclients.h"

#include <QApplication>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

QString address(int i)
{
    return QStringLiteral("customer%1@host%2.example.com").arg(i).arg(i % 97);
}

// The updated values of contact i, in the statement's order.
QStringList updatedValues(int i)
{
    const QString n = QString::number(i);
    return {QStringLiteral("Lee") + n, QStringLiteral("Ann") + n, QStringLiteral("M"), QStringLiteral("Acme"),
            n + QStringLiteral(" Main Street"), QStringLiteral("PO ") + n, QStringLiteral("Springfield"),
            QStringLiteral("IL"), QStringLiteral("USA"), QStringLiteral("01234"), QStringLiteral("Dr.")};
}

void makeTemplate(const QString &path, int contacts)
{
    db::Connection connection;
    connection.OpenFile(path, db::OpenMode::CreateIfMissing);
    RecordSchema::ensure(connection);
    idgen ids;
    RecordInsert contact{qdclients()};
    const int email = contact.column(QStringLiteral("Email"));
    const int last = contact.column(QStringLiteral("Last"));
    db::Transaction transaction(connection);
    for (int i = 0; i < contacts; ++i) {
        contact.set(email, address(i));
        contact.set(last, QStringLiteral("Old"));
        contact.insert(connection, ids);
    }
    transaction.commit();
    connection.Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
    connection.Close();
}

QString freshCopy(const QString &from, const QString &to)
{
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(to + QLatin1String(suffix));
    if (!QFile::copy(from, to))
        std::abort();
    return to;
}

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int contacts = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    QTemporaryDir dir;
    const QString templatePath = dir.filePath(QStringLiteral("template.mdb"));
    makeTemplate(templatePath, contacts);
    const int updates = contacts / 2;

    // The preview's rows: every other contact, as a file would bring them.
    frmImportPreview preview;
    preview.setMode(2);
    for (int i = 0; i < contacts; i += 2) {
        const QStringList v = updatedValues(i);
        ImportRecord r;
        r[ImportRecord::Email] = address(i);
        r[ImportRecord::Last] = v[0];
        r[ImportRecord::First] = v[1];
        r[ImportRecord::Middle] = v[2];
        r[ImportRecord::Company] = v[3];
        r[ImportRecord::Address] = v[4];
        r[ImportRecord::POBox] = v[5];
        r[ImportRecord::City] = v[6];
        r[ImportRecord::State] = v[7];
        r[ImportRecord::Country] = v[8];
        r[ImportRecord::Postal] = v[9];
        r[ImportRecord::Title] = v[10];
        preview.AddLine(r);
    }
    preview.model()->publish();

    int updated = 0;
    const bench::Comparison c = bench::alternate(
        rounds,
        [&] {
            const QString path = freshCopy(templatePath, dir.filePath(QStringLiteral("plain.mdb")));
            sqlite3 *db = nullptr;
            check(sqlite3_open(QFile::encodeName(path).constData(), &db), db);
            check(sqlite3_exec(db, "PRAGMA journal_mode = WAL;", nullptr, nullptr, nullptr), db);
            const double ms = bench::timedMs([&] {
                sqlite3_stmt *stmt = nullptr;
                check(sqlite3_prepare_v2(db,
                                         "UPDATE qdclients SET Last = ?, First = ?, Middle = ?, Company = ?, "
                                         "Address = ?, PO = ?, City = ?, State = ?, Country = ?, Zip = ?, Title = ? "
                                         "WHERE EMail = ?",
                                         -1, &stmt, nullptr),
                      db);
                check(sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), db);
                for (int i = 0; i < contacts; i += 2) {
                    const QStringList v = updatedValues(i);
                    for (int k = 0; k < v.size(); ++k) {
                        const QByteArray text = v[k].toUtf8();
                        sqlite3_bind_text(stmt, k + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                    }
                    const QByteArray a = address(i).toUtf8();
                    sqlite3_bind_text(stmt, 12, a.constData(), int(a.size()), SQLITE_TRANSIENT);
                    check(sqlite3_step(stmt), db);
                    sqlite3_reset(stmt);
                }
                check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db);
                sqlite3_finalize(stmt);
            });
            sqlite3_close(db);
            return ms;
        },
        [&] {
            const auto connection = std::make_shared<db::Connection>();
            connection->OpenFile(freshCopy(templatePath, dir.filePath(QStringLiteral("ours.mdb"))));
            QProgressBar bar;
            bar.setRange(0, 100);
            const double ms = bench::timedMs([&] {
                updated = UpdateCommit(connection)
                              .run(preview.rows(), [&bar](int done, int total) { SetProgressPercent(&bar, done, total); })
                              .updated;
            });
            connection->Close();
            return ms;
        });
    if (updated != updates)
        std::fprintf(stderr, "updated %d of %d\n", updated, updates);
    std::printf("update of %d of %d contacts\n", updates, contacts);
    c.print("update", "plain bound UPDATEs", "update commit");
    return 0;
}
