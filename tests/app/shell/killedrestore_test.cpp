// A restore killed midway, at each of its steps, by a real copy of the
// program (hbqd_restore_child) sent SIGKILL; the next restore and then the
// next start find what it left. The database opens whole and no copy of it
// is left beside it.
#include "app/Startup.h"
#include "app/shell/frmQDMain.h"
#include "app/shell/hbQDModule.h"
#include "common/PrivateDB.h"
#include "common/core/Settings.h"
#include "hbQDSupport/db/DatabaseMaintenance.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/support/DialogScript.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>

namespace {

// Contacts with long notes: a database of about 40 MB, so each step of a
// restore lasts long enough to be caught.
void addWideContacts(int first, int count)
{
    db::Connection &c = *ApplicationContext::DbConnection();
    db::Transaction t(c);
    for (int i = first; i < first + count; ++i)
        c.Execute("INSERT INTO qdclients (Account, Email, Notes) VALUES (?, ?, ?)",
                  {QStringLiteral("ACC%1").arg(i), QStringLiteral("c%1@example.com").arg(i), QString(2000, u'n')});
    t.commit();
}

qint64 contactCount(const QString &path)
{
    auto c = std::make_shared<db::Connection>();
    c->OpenFile(path);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT count(*) FROM qdclients"), c, db::adOpenStatic);
    return rs.Fields(0).toLongLong();
}

} // namespace

class KilledRestore : public ShellFixture
{
protected:
    void TearDown() override
    {
        child.kill();
        child.waitForFinished();
        ShellFixture::TearDown();
    }
    // The files of the database's folder a restore makes beside it.
    QStringList restoreFiles() const
    {
        return QDir(AppPaths::dataFolder())
            .entryList(QDir::Files | QDir::Hidden, QDir::Name)
            .filter(QRegularExpression(QStringLiteral("before-restore|restoring|restorelock")));
    }

    QProcess child;
    QTemporaryDir folder;
};

TEST_F(KilledRestore, TheNextStartKeepsTheDatabaseWholeAndRemovesWhatTheRestoreLeft)
{
    write(QStringLiteral("otherurl"), QStringLiteral("about:blank"));
    ASSERT_TRUE(OpenDatabase());
    const QString database = defaultDatabasePath();
    addWideContacts(0, 20000);
    // The backup holds other contacts, with pages of another size, so the
    // restore has all its steps: set aside, bring to size, copy in.
    const QString backup = folder.filePath(QStringLiteral("backup.mdb"));
    db::vacuumInto(database, backup, {}, 1024);
    ApplicationContext::DbConnection()->Execute("DELETE FROM qdclients WHERE Account >= 'ACC19'");
    const qint64 live = contactCount(database), backedUp = contactCount(backup);
    ASSERT_NE(live, backedUp);
    ApplicationContext::DbConnection()->Close();
    write(Settings::LastBackup.name(), backup);

    const QDir dir(AppPaths::dataFolder());
    struct Step {
        const char *name;
        std::function<bool()> reached;
    };
    const Step steps[] = {
        {"the database is being set aside",
         [&] { return !dir.entryList({QStringLiteral("..qdcompanion.mdb.before-restore.*")}, QDir::Files | QDir::Hidden).isEmpty(); }},
        {"the backup is brought to the database's page size",
         [&] { return !dir.entryList({QStringLiteral(".qdcompanion.mdb.restoring.*")}, QDir::Files | QDir::Hidden).isEmpty(); }},
        {"the backup is copied in", [&] { return QFileInfo(database + QStringLiteral("-wal")).size() > 8 * 1024 * 1024; }},
    };
    bool earlierLeftovers = false;
    for (const Step &step : steps) {
        child.start(QStringLiteral(HBQD_RESTORE_CHILD), {backup});
        ASSERT_TRUE(child.waitForStarted()) << step.name;
        QElapsedTimer waited;
        waited.start();
        while (!step.reached() && child.state() == QProcess::Running && waited.elapsed() < 120000)
            QThread::msleep(1);
        child.kill();
        ASSERT_TRUE(child.waitForFinished()) << step.name;
        const QString said = QString::fromUtf8(child.readAllStandardOutput());
        ASSERT_FALSE(restoreFiles().isEmpty()) << step.name << ": the restore was not caught midway; it said " << said.toStdString();
        if (earlierLeftovers) {
            EXPECT_TRUE(said.contains(QStringLiteral("BOX\tA Database Restore Did Not Finish.  The Database Is Whole And Was Kept: ")
                                      + database))
                << step.name << ": the next restore mends what the last one left first; it said " << said.toStdString();
        }
        earlierLeftovers = true;
    }

    DialogScript script;
    script.ok();
    ASSERT_TRUE(startProgram());
    std::unique_ptr<frmQDMain> window(hbQDModule::MainWindow());
    ASSERT_TRUE(window);
    ASSERT_EQ(script.prompts().size(), 1);
    EXPECT_EQ(script.asked().value(0).kind, DialogSeam::Kind::Information);
    EXPECT_TRUE(script.prompts()[0].startsWith(
        QStringLiteral("A Database Restore Did Not Finish.  The Database Is Whole And Was Kept: ") + database
        + QStringLiteral(".\n\nFiles The Restore Left Beside The Database Were Removed: .")))
        << script.prompts()[0].toStdString();
    EXPECT_EQ(ApplicationContext::DbConnection()->State(), 1);
    EXPECT_EQ(restoreFiles(), QStringList());
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression(QStringLiteral("^\\."))), QStringList())
        << "no hidden copy is left in the data folder";
    window.reset();
    ApplicationContext::DbConnection()->Close();
    EXPECT_TRUE(db::checkDatabaseFile(database).sound());
    const qint64 after = contactCount(database);
    EXPECT_TRUE(after == live || after == backedUp) << after;
}
