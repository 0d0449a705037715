#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

// Test databases for the Access readers. A real Access (Jet 4) file is
// written by tests/support/make_jet4.py from a JSON description of its
// tables (the script's own text describes it); MdbDatabase reads it.
inline void writeJetDatabase(const QString &path, const QByteArray &json)
{
    QProcess writer;
    writer.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(HBQD_SOURCE_DIR "/tests/support/make_jet4.py"), path, QStringLiteral("-")});
    ASSERT_TRUE(writer.waitForStarted()) << "python3 did not start";
    writer.write(json);
    writer.closeWriteChannel();
    ASSERT_TRUE(writer.waitForFinished(120000)) << "the database writer did not finish";
    ASSERT_EQ(writer.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
}

// A SQLite file stands in for an
// Access file where a table is clearer written as SQL (SqliteTableDatabase
// reads it): column types "TEXT", "LONG", "DOUBLE", "DATETIME" (values as
// 'yyyy-MM-dd HH:mm:ss'), "YESNO" (0, 1 or -1).
inline void writeSqliteTables(const QString &path, const char *sql)
{
    QFile::remove(path);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    const QString why = error ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << why.toStdString();
}
