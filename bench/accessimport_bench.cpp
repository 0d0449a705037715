// The database import on an Access table of 100,000 contacts: the file
// opened through libmdb and every row read, as Continue does, into a real
// import preview (offscreen) through a mapping of eight columns, against
// mdbtools' own mdb-export of the same table to /dev/null. The two take
// turns; the median ratio is printed with its range.
#include "app/import/ImportRows.h"
#include "app/import/frmImportPreview.h"
#include "app/sources/AccessTableImport.h"
#include "app/sources/access/MdbDatabase.h"
#include "bench/Alternation.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int Rows = 100000;
constexpr int Rounds = 5;

const char *const Layout = R"({"tables": [{"name": "Contacts", "columns": [
  {"name": "Id", "type": "long"}, {"name": "Mail", "type": "text"}, {"name": "Given", "type": "text", "size": 50},
  {"name": "Family", "type": "text", "size": 50}, {"name": "Company", "type": "text"},
  {"name": "City", "type": "text", "size": 50}, {"name": "Phone", "type": "text", "size": 30},
  {"name": "Since", "type": "date"}, {"name": "Balance", "type": "double"}, {"name": "Member", "type": "yesno"}],
  "generate": {"count": 100000, "patterns": ["{i}", "contact{i}@example.com", "Given{i}", "Family{i}",
    "Company {i}", "City{i}", "555-01{i}", "2024-02-{day} 10:30:00", "{i}.25", "{odd}"]}}]})";

bool writeDatabase(const QString &path)
{
    QProcess writer;
    writer.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(HBQD_SOURCE_DIR "/tests/support/make_jet4.py"), path, QStringLiteral("-")});
    if (!writer.waitForStarted())
        return false;
    writer.write(Layout);
    writer.closeWriteChannel();
    return writer.waitForFinished(600000) && writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0;
}

// mdbtools' own reading of the table, its CSV written to /dev/null.
bool exportPass(const QString &path)
{
    QProcess exporter;
    exporter.setStandardOutputFile(QProcess::nullDevice());
    exporter.start(QStringLiteral("mdb-export"), {path, QStringLiteral("Contacts")});
    return exporter.waitForFinished(600000) && exporter.exitCode() == 0;
}

// What Continue does: the file opened, the table read into a new preview.
qsizetype importPass(const QString &path)
{
    AccessDatabase::OpenFailure failure;
    const std::unique_ptr<AccessDatabase> database = MdbDatabase::open(path, failure);
    if (!database)
        return -1;
    FieldMapping mapping;
    const char *const sources[] = {"Mail", "Given", "Family",  "",      "Company", "Since", "", "City",
                                   "",     "",      "Balance", "Phone", "",        "",      "", "Member"};
    for (int i = 0; i < ImportTargetFields::Count; ++i)
        mapping.sources[size_t(i)] = QLatin1String(sources[i]);
    frmImportPreview preview;
    QString why;
    const bool read = AccessTableImport::readInto(
        *database, QStringLiteral("Contacts"), mapping, false, preview, [](qint64, qint64) {}, why);
    return read ? preview.rows().size() : -1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("contacts.mdb"));
    if (!writeDatabase(path)) {
        std::fprintf(stderr, "could not write the database\n");
        return 1;
    }
    std::printf("access import: %d rows of 10 columns, %.1f MB; mdb-export first in each round\n", Rows,
                QFileInfo(path).size() / 1e6);
    if (!exportPass(path) || importPass(path) != Rows) {
        std::fprintf(stderr, "a side did not read the table\n");
        return 1;
    }
    const bench::Comparison c = bench::alternate(
        Rounds, [&] { return bench::timedMs([&] { exportPass(path); }); },
        [&] { return bench::timedMs([&] { importPass(path); }); });
    c.print("100,000 rows", "mdb-export to /dev/null", "open + Continue into the preview");
    std::printf("aim: import / mdb-export at most 2\n");
    return 0;
}
