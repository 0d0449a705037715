// Exporting members to a comma file and to XML (each member's record read
// by its account, in the order given, the values written as the format
// says), against a plain read of the same rows in one query written to a
// file as they come. The sides run in turns; the median ratio of the rounds
// is printed with its range for each format.
//   export_bench [members] [rounds]   (default 100000 and 7)
#include "app/import/ContactExport.h"
#include "bench/Alternation.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/RecordSchema.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

const char *const Columns = "Email, First, Last, Middle, Company, Address, PO, city, state, Country, zip, HomePhone, "
                            "WorkPhone, CellPhone, FaxPhone, Title";

QStringList fill(db::Connection &c, int members)
{
    QStringList accounts;
    db::Transaction t(c);
    for (int i = 0; i < members; ++i) {
        const QString n = QString::number(i);
        const QString account = QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0')).toUpper();
        c.Execute(QStringLiteral("INSERT INTO qdclients (Account, Email, First, Last, Middle, Company, Address, PO, "
                                 "city, state, Country, zip, HomePhone, WorkPhone, CellPhone, FaxPhone, Title) "
                                 "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                  {account, "customer" + n + "@example.com", "Ann" + n, "Lee" + n, "M", "Acme, Inc.",
                   n + " Main Street", "PO " + n, "Springfield", "IL", "USA", "01234", "+1555" + n, "555-" + n, "",
                   "555-0000", "Dr."});
        accounts << account;
    }
    t.commit();
    return accounts;
}

// One query over the same rows, each row's values joined and written.
void plainRead(db::Connection &c, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(c.handle(), (QByteArray("SELECT ") + Columns + " FROM qdclients").constData(), -1, &stmt,
                       nullptr);
    QByteArray line;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        line.clear();
        for (int i = 0; i < 16; ++i) {
            if (i)
                line += ',';
            line.append(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)), sqlite3_column_bytes(stmt, i));
        }
        line += "\r\n";
        file.write(line);
    }
    sqlite3_finalize(stmt);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int members = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    QTemporaryDir dir;
    auto connection = std::make_shared<db::Connection>();
    connection->OpenFile(dir.filePath(QStringLiteral("bench.db")), db::OpenMode::CreateIfMissing);
    RecordSchema::ensure(*connection);
    const QStringList accounts = fill(*connection, members);
    const QString plainPath = dir.filePath(QStringLiteral("plain.txt"));
    for (const auto &[format, name] : {std::pair{ContactExport::CommaDelimited, "comma"},
                                       std::pair{ContactExport::Xml, "XML"}}) {
        const QString path = dir.filePath(QStringLiteral("export"));
        int written = 0;
        const bench::Comparison c = bench::alternate(
            rounds, [&] { return bench::timedMs([&] { plainRead(*connection, plainPath); }); },
            [&] {
                return bench::timedMs([&, format = format] {
                    written = ContactExport::writeContactFile(connection, accounts, format, false, path).count;
                });
            });
        std::printf("%s: %d members written\n", name, written);
        c.print(name, "plain read", "export");
    }
    return 0;
}
