/*
 * Tests the Backup, Optimize and Restore links of the database location dialog against the
 * database opened by the main window fixture. The Maintenance fixture loads the dialog, shows its
 * advanced links and records the stored database path. Each test scripts the confirmations and
 * pickers, then checks the files on disk through separate connections. It also checks the
 * remembered last backup, that the shared connection is open again and that the campaign tree was
 * reloaded. Other cases cover refused targets, a running copy blocking other commands, concurrent
 * writers and readers, damaged backups and a foreign page size.
 */
#include "app/shell/frmqdDatabaseLocation.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/Settings.h"
#include "common/ui/LinkLabel.h"
#include "hbQDSupport/db/DatabaseMaintenance.h"
#include "tests/app/shell/MainWindowFixture.h"
#include "tests/support/DatabasePeer.h"
#include "tests/support/DialogScript.h"
#include "tests/support/TestFiles.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QElapsedTimer>

namespace {

const QString Product = QStringLiteral("Harborlyn Tessaline");

// Opens its own connection to any file, so it can count rows in copies and backups as well as the
// live database. It returns the first column of the first row.
qint64 count(const QString &path, const QString &sql)
{
    auto c = std::make_shared<db::Connection>();
    c->OpenFile(path);
    db::Recordset rs;
    rs.Open(sql, c, db::adOpenStatic);
    return rs.Fields(0).toLongLong();
}

QStringList campaignNames(const QTreeWidget *tree)
{
    QStringList names;
    // QTreeWidgetItemIterator visits nested items too, so campaign names under any node are
    // collected. It takes a non-const tree, which is why the const_cast is needed.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
        names << (*it)->text(0);
    return names;
}

} // namespace

class Maintenance : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        dialog.LoadData();
        // Only ShowAdvanced makes the maintenance links visible; LoadData alone keeps them hidden,
        // as the MaintenanceLinks test shows.
        dialog.ShowAdvanced();
        dialog.show();
        // The stored database path, used to build the expected prompts and to open the live file
        // directly.
        database = read(QStringLiteral("Data"));
    }
    void click(LinkLabel *link) { QTest::mouseClick(link, Qt::LeftButton); }
    // Rows wide enough that the file has many pages.
    static void addWideContacts(int n)
    {
        auto c = ApplicationContext::DbConnection();
        // All the rows go in under one transaction and one commit.
        db::Transaction t(*c);
        for (int i = 0; i < n; ++i)
            c->Execute("INSERT INTO qdclients (Account, Email, Notes) VALUES (?, ?, ?)",
                       {QStringLiteral("ACC%1").arg(i), QStringLiteral("c%1@example.com").arg(i), QString(600, u'n')});
        t.commit();
    }

    frmqdDatabaseLocation dialog;
    QString database;
    // Backup targets go here, and QTemporaryDir removes them when the fixture is destroyed.
    QTemporaryDir folder;
};

TEST(MaintenanceLinks, ShowFromSetupOnlyAndStartUpKeepsThemHidden)
{
    frmqdDatabaseLocation fromStartUp;
    fromStartUp.LoadData();
    fromStartUp.show();
    // A dialog shown as at start-up hides the three links and the progress bar.
    for (LinkLabel *link : {fromStartUp.lblBackup, fromStartUp.lblCompress, fromStartUp.lblRestore})
        EXPECT_FALSE(link->isVisible()) << link->objectName().toStdString();
    EXPECT_FALSE(fromStartUp.pbarOperation->isVisible());

    DialogScript script;
    // The callback runs when the dialog opened from setup is shown, and checks the links inside
    // it.
    script.window([](QDialog *shown) {
        auto *location = qobject_cast<frmqdDatabaseLocation *>(shown);
        ASSERT_TRUE(location);
        EXPECT_EQ(location->lblBackup->text(), QStringLiteral("Backup"));
        EXPECT_EQ(location->lblCompress->text(), QStringLiteral("Optimize"));
        EXPECT_EQ(location->lblRestore->text(), QStringLiteral("Restore"));
        for (LinkLabel *link : {location->lblBackup, location->lblCompress, location->lblRestore})
            EXPECT_TRUE(link->isVisible()) << link->objectName().toStdString();
        // Cancel ends the shown dialog, so openDatabaseLocationFromSetup can return.
        location->CommandCancel->click();
    });
    openDatabaseLocationFromSetup(nullptr);
}

TEST_F(Maintenance, BackupCopiesTheOpenDatabaseAndRemembersTheCopy)
{
    addCampaign(QStringLiteral("Spring Offer"));
    addWideContacts(50);
    const QString target = folder.path() + QStringLiteral("/copy.mdb");
    DialogScript script;
    // The answers are continue, the target file, and OK to the finished message.
    script.yes().file(target).ok();
    click(dialog.lblBackup);
    ASSERT_EQ(script.asked().size(), 3);
    EXPECT_EQ(script.asked()[0].text,
              QStringLiteral("This Process Will Backup The Database To A Specified Location.  Do You Wish To Continue?"));
    EXPECT_EQ(script.asked()[1].title, QStringLiteral("Backup Database"));
    // The proposed target is qdcompanion.mdb in the documents folder.
    EXPECT_EQ(script.asked()[1].value, GetMyDocumentsFolder() + QStringLiteral("/qdcompanion.mdb"));
    EXPECT_EQ(script.asked()[1].filter, QStringLiteral("Database Files (*.mdb);;All Files (*)"));
    EXPECT_EQ(script.asked()[2].text,
              QStringLiteral("Database: ") + database + QStringLiteral("\n\nCopied To: ") + target);
    EXPECT_EQ(read(Settings::LastBackup.name()), target);
    // The copy holds all 50 wide contacts and the campaign.
    EXPECT_EQ(count(target, "SELECT count(*) FROM qdclients"), 50);
    EXPECT_EQ(count(target, "SELECT count(*) FROM qdmrktcmp WHERE CampaignName = 'Spring Offer'"), 1);
    // The shared connection is open again and the main window works on it.
    EXPECT_EQ(ApplicationContext::DbConnection()->State(), 1);
    EXPECT_TRUE(campaignNames(window->TreeView1).contains(QStringLiteral("Spring Offer")));
    EXPECT_FALSE(dialog.OperationRunning());
    // Once the copy is done, no operation is running and both buttons work again.
    EXPECT_TRUE(dialog.CommandSave->isEnabled() && dialog.CommandCancel->isEnabled());
}

TEST_F(Maintenance, BackupOntoTheDatabaseItselfIsRefused)
{
    DialogScript script;
    // The first target reaches the temporary folder through a "../" detour. It is not the
    // database, so it is accepted.
    script.yes().file(folder.path() + QStringLiteral("/../") + QFileInfo(folder.path()).fileName()
                      + QStringLiteral("/x.mdb"))
        .ok();
    // A path that names the database another way.
    script.yes().file(QFileInfo(database).absolutePath() + QStringLiteral("/./qdcompanion.mdb")).ok();
    click(dialog.lblBackup);
    click(dialog.lblBackup);
    EXPECT_EQ(script.prompts().last(), QStringLiteral("Cannot Backup Database.  Source And Target Are The Same."));
    // The remembered backup is the first path exactly as given; the refused second one does not
    // replace it.
    EXPECT_EQ(read(Settings::LastBackup.name()), folder.path() + QStringLiteral("/../") + QFileInfo(folder.path()).fileName()
                                                   + QStringLiteral("/x.mdb"));
    EXPECT_EQ(ApplicationContext::DbConnection()->State(), 1);
}

TEST_F(Maintenance, WhileACopyRunsTheWindowStaysOpenAndStartsNothingElse)
{
    addWideContacts(20000); // more than one copy step
    int triedWhileRunning = 0;
    bool buttonsEnabledWhileRunning = false;
    QTimer poke;
    // With interval 0, the timer fires whenever the event loop runs, including while the copy is
    // in progress.
    poke.setInterval(0);
    QObject::connect(&poke, &QTimer::timeout, [&] {
        if (!dialog.OperationRunning())
            return;
        ++triedWhileRunning;
        buttonsEnabledWhileRunning |= dialog.CommandCancel->isEnabled() || dialog.CommandSave->isEnabled()
            || dialog.lblRestore->isEnabled();
        EXPECT_FALSE(dialog.CommandCancel->toolTip().isEmpty());
        EXPECT_TRUE(dialog.pbarOperation->isVisible());
        // Attempts to close the dialog during the copy; the checks after the click show it stays
        // open.
        dialog.close();
        dialog.reject();
    });
    poke.start();
    DialogScript script;
    script.yes().file(folder.path() + QStringLiteral("/copy.mdb")).ok();
    click(dialog.lblBackup);
    poke.stop();
    EXPECT_GT(triedWhileRunning, 0);
    EXPECT_FALSE(buttonsEnabledWhileRunning);
    EXPECT_TRUE(dialog.isVisible());
    // The progress bar is hidden again once the copy ends.
    EXPECT_FALSE(dialog.pbarOperation->isVisible());
}

TEST_F(Maintenance, RestoreRefusesWhatIsNoBackupOfOurs)
{
    {
        DialogScript script;
        script.ok();
        // With no backup remembered yet, Restore stops at a single message.
        click(dialog.lblRestore);
        EXPECT_EQ(script.prompts(),
                  QStringList{QStringLiteral("Cannot Restore Database.  A Backup Has Not Yet Been Performed.")});
    }
    // A text file with the .mdb extension must still be refused as not a database.
    const QString text = writeTestFile(QDir(folder.path()), QStringLiteral("notes.mdb"),
                                       "A text file with some notes in it, not a database at all.\n");
    const QString foreign = folder.path() + QStringLiteral("/foreign.mdb");
    {
        // A valid database that lacks this program's tables.
        db::Connection c;
        c.OpenFile(foreign, db::OpenMode::CreateIfMissing);
        c.Execute("CREATE TABLE orders (id INTEGER)");
    }
    addCampaign(QStringLiteral("Kept"));
    // The remembered last backup is the picker's proposed value in every case.
    write(Settings::LastBackup.name(), text);
    struct Case {
        const char *name;
        QString source;
        QString error;
    };
    const Case cases[] = {
        {"text file", text,
         QStringLiteral("Cannot Restore Database.  Backup File Specified Is Not A ") + Product
             + QStringLiteral(" Database.")},
        {"database of another program", foreign,
         QStringLiteral("Cannot Restore Database.  Specified Backup File Is Not A ") + Product
             + QStringLiteral(" Database.")},
        {"the database itself", database, QStringLiteral("Cannot Restore Database.  Source And Target Are The Same.")},
    };
    for (const Case &c : cases) {
        DialogScript script;
        // The answers are continue, the source file, confirm, and OK to the error.
        script.yes().file(c.source).yes().ok();
        click(dialog.lblRestore);
        EXPECT_EQ(script.prompts().last(), c.error) << c.name;
        EXPECT_EQ(script.asked()[1].value, text) << c.name; // proposed: the last backup
        EXPECT_EQ(script.asked()[1].title, QStringLiteral("Select Database To Restore")) << c.name;
        // Each refusal leaves the live campaign in place and the shared connection open.
        EXPECT_EQ(count(database, "SELECT count(*) FROM qdmrktcmp WHERE CampaignName = 'Kept'"), 1) << c.name;
        EXPECT_EQ(ApplicationContext::DbConnection()->State(), 1) << c.name;
    }
    // Restore must not change the file it was offered.
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("A text file with some notes in it, not a database at all.\n"));
}

TEST_F(Maintenance, RestoreBringsBackWhatOnlyTheBackupHolds)
{
    addCampaign(QStringLiteral("Only In The Backup"));
    const QString backup = folder.path() + QStringLiteral("/backup.mdb");
    // The backup holds the campaign, and the live database then loses it, so only a restore can
    // bring it back.
    db::copyDatabaseFile(database, backup);
    write(Settings::LastBackup.name(), backup);
    ApplicationContext::DbConnection()->Execute("DELETE FROM qdmrktcmp");
    window->LoadMarketingCampaigns();
    ASSERT_FALSE(campaignNames(window->TreeView1).contains(QStringLiteral("Only In The Backup")));

    DialogScript script;
    script.yes().file(backup).yes().ok();
    click(dialog.lblRestore);
    const QStringList prompts = script.prompts();
    ASSERT_EQ(prompts.size(), 3);
    // Three prompts: the introduction, the confirmation in capitals, and the finished message.
    EXPECT_EQ(prompts[0], QStringLiteral("This Process Will Restore Database Backup: \n\n") + backup
                              + QStringLiteral("\n\nTo: ") + database
                              + QStringLiteral("\n\nYou Will Be Given The Option To Change The Database To Restore In "
                                               "The Next Step.  Do You Wish To Continue?"));
    EXPECT_EQ(prompts[1], QStringLiteral("CONFIRM RESTORING DATABASE:\n\n") + backup
                              + QStringLiteral("\n\nTHIS ACTION IS NON-REVERSABLE.  DO YOU WISH TO CONTINUE?"));
    EXPECT_EQ(prompts[2], QStringLiteral("Database: ") + backup + QStringLiteral("\n\nCopied To: ") + database);
    EXPECT_TRUE(campaignNames(window->TreeView1).contains(QStringLiteral("Only In The Backup")));
    EXPECT_EQ(read(Settings::LastBackup.name()), backup);
    // The stored location is unchanged, because the backup is copied onto the same path.
    EXPECT_EQ(read(QStringLiteral("Data")), database);
}

TEST_F(Maintenance, OptimizeKeepsASafetyCopyAndShrinksTheFile)
{
    addCampaign(QStringLiteral("Still There"));
    addWideContacts(4000);
    // Deleting the even rowids leaves 2000 of 4000 contacts and frees many pages.
    ApplicationContext::DbConnection()->Execute("DELETE FROM qdclients WHERE rowid % 2 = 0");
    ApplicationContext::DbConnection()->Close(); // the log folded in: the file at its full size
    const qint64 before = QFileInfo(database).size();
    // The connection is reopened so the dialog works on an open database.
    ASSERT_TRUE(OpenDatabase());

    DialogScript script;
    script.yes().ok();
    click(dialog.lblCompress);
    EXPECT_EQ(script.prompts(),
              (QStringList{QStringLiteral("This Process Will Optimize Your Database.  Do You Wish To Continue?"),
                           QStringLiteral("Database Compression Complete.")}));
    const QStringList copies =
        QDir(QFileInfo(database).absolutePath()).entryList({QStringLiteral("qdcompanion-*.bak")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    // The safety copy holds 2000 contacts, the data as it was after the delete.
    EXPECT_EQ(count(QFileInfo(database).absolutePath() + u'/' + copies[0], "SELECT count(*) FROM qdclients"), 2000);
    EXPECT_EQ(count(database, "SELECT count(*) FROM qdclients"), 2000);
    EXPECT_TRUE(campaignNames(window->TreeView1).contains(QStringLiteral("Still There")));
    // No temporary file is left beside the database.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(database).absolutePath() + QStringLiteral("/~tmp.mdb")));
    ApplicationContext::DbConnection()->Close();
    // With half the wide rows gone, the optimized file is under three quarters of its earlier
    // size.
    EXPECT_LT(QFileInfo(database).size(), before * 3 / 4);
}

TEST_F(Maintenance, OptimizeKeepsEveryRowAnotherProgramCommitsMeanwhile)
{
    addWideContacts(4000);
    // The peer keeps committing transactions into the live file while Optimize runs.
    DatabasePeer writer(DatabasePeer::Mode::CommitLoop, database);
    ASSERT_TRUE(writer.ready());
    DialogScript script;
    script.yes().ok();
    click(dialog.lblCompress);
    ASSERT_EQ(script.prompts().size(), 2);
    EXPECT_TRUE(script.prompts()[1].startsWith(QStringLiteral("Database Compression Complete.")));
    const int committed = writer.stop();
    ASSERT_GT(committed, 0);
    // Each committed transaction adds 10 rows, so every commit survives whole; 7 commits must
    // leave 70 rows.
    EXPECT_EQ(count(database, "SELECT count(*) FROM peer_rows"), 10 * committed);
    EXPECT_EQ(count(database, "SELECT count(DISTINCT txn) FROM peer_rows"), committed);
    EXPECT_EQ(count(database, "SELECT count(*) FROM qdclients"), 4000);
}

TEST_F(Maintenance, AnotherProgramsReadNeitherFreezesTheWindowNorGoesUnsaid)
{
    addWideContacts(2000);
    // The peer holds a read on the database throughout.
    DatabasePeer reader(DatabasePeer::Mode::ReadLock, database);
    ASSERT_TRUE(reader.ready());
    // The window's own timer keeps ticking while the work waits on the database.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer tick;
    tick.setInterval(20);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // Records the longest wait between ticks; ticks only run while the event loop turns.
        longestGap = std::max(longestGap, sinceTick.restart());
    });
    // This note is added to both finished messages while another program has the file open.
    const QString note = QStringLiteral("\n\nAnother Program Has The Database Open.  The Database File Reaches Its "
                                        "Final Size When That Program Closes It.");
    const QString backup = folder.path() + QStringLiteral("/backup.mdb");
    db::copyDatabaseFile(database, backup);
    write(Settings::LastBackup.name(), backup);
    DialogScript script;
    script.yes().ok();
    // The answers for Optimize come first, then those for Restore.
    script.yes().file(backup).yes().ok();
    sinceTick.start();
    tick.start();
    click(dialog.lblCompress);
    click(dialog.lblRestore);
    tick.stop();
    // Five prompts: optimize confirm, optimize done, restore introduction, restore confirm,
    // restore done.
    ASSERT_EQ(script.prompts().size(), 5);
    EXPECT_EQ(script.prompts()[1], QStringLiteral("Database Compression Complete.") + note);
    EXPECT_EQ(script.prompts()[4],
              QStringLiteral("Database: ") + backup + QStringLiteral("\n\nCopied To: ") + database + note);
    // Far below the busy wait of 10 s that a checkpoint would have held it.
    EXPECT_LT(longestGap, 3000);
    reader.stop();
}

TEST_F(Maintenance, RestoreRefusesABackupWithDamagedPagesAndTouchesNothing)
{
    addCampaign(QStringLiteral("Kept"));
    addWideContacts(3000);
    const QString backup = folder.path() + QStringLiteral("/backup.mdb");
    db::copyDatabaseFile(database, backup);
    // Damages part of the backup's pages.
    zeroFilePages(backup, 200, 16);
    write(Settings::LastBackup.name(), backup);
    // The bytes of the live file and its -wal log are captured to show that a refused restore
    // writes nothing.
    const QByteArray liveBefore = testFileBytes(database), logBefore = testFileBytes(database + "-wal");

    DialogScript script;
    script.yes().file(backup).yes().ok();
    click(dialog.lblRestore);
    ASSERT_EQ(script.prompts().size(), 3);
    EXPECT_TRUE(script.prompts()[2].startsWith(
        QStringLiteral("Cannot Restore Database.  Backup File Specified Is Damaged.\n\n")))
        << script.prompts()[2].toStdString();
    // The refusal is shown as an error box.
    EXPECT_EQ(script.asked().last().kind, DialogSeam::Kind::Error);
    EXPECT_EQ(testFileBytes(database), liveBefore) << "the live database is byte for byte as it was";
    EXPECT_EQ(testFileBytes(database + "-wal"), logBefore);
    EXPECT_EQ(ApplicationContext::DbConnection()->State(), 1);
    EXPECT_EQ(count(database, "SELECT count(*) FROM qdmrktcmp WHERE CampaignName = 'Kept'"), 1);
}

TEST_F(Maintenance, RestoreTakesASoundBackupWithAnotherPageSize)
{
    addCampaign(QStringLiteral("Only In The Backup"));
    addWideContacts(500);
    const QString backup = folder.path() + QStringLiteral("/small-pages.mdb");
    // Copies the database with 1024-byte pages, which the next line confirms.
    db::vacuumInto(database, backup, {}, 1024);
    ASSERT_EQ(count(backup, "PRAGMA page_size"), 1024);
    write(Settings::LastBackup.name(), backup);
    // The live tables are emptied, so only the backup can explain the counts after the restore.
    ApplicationContext::DbConnection()->Execute("DELETE FROM qdmrktcmp");
    ApplicationContext::DbConnection()->Execute("DELETE FROM qdclients");

    DialogScript script;
    script.yes().file(backup).yes().ok();
    click(dialog.lblRestore);
    ASSERT_EQ(script.prompts().size(), 3);
    EXPECT_EQ(script.prompts()[2], QStringLiteral("Database: ") + backup + QStringLiteral("\n\nCopied To: ") + database);
    EXPECT_EQ(count(database, "SELECT count(*) FROM qdclients"), 500);
    EXPECT_TRUE(campaignNames(window->TreeView1).contains(QStringLiteral("Only In The Backup")));
}
