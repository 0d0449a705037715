/*
 * Tests the database location dialog against the settings value "Data" that the fixture reads and
 * writes. Loading shows the stored text verbatim, and Browse only fills the box. Save stores the
 * box text as typed and closes the dialog, while Cancel stores nothing. A refused write keeps the
 * dialog open with an error, and Help opens a local page. Each test queues its answers to message
 * boxes and file pickers in a DialogScript, in the order the dialog asks for them.
 */
#include "tests/support/DialogScript.h"
#include "hbQDSupport/core/AppPaths.h"
#include "tests/app/shell/ShellFixture.h"
#include "app/shell/frmqdDatabaseLocation.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QTest>

using Location = ShellFixture;

TEST_F(Location, LoadShowsDataAndBrowseOnlyFillsTheBox)
{
    // The stored path has spaces at both ends, so the checks show that neither loading nor the
    // picker's proposed value trims it.
    write(QStringLiteral("Data"), QStringLiteral(" /srv/q.mdb "));
    frmqdDatabaseLocation dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Database Location"));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("lblDesc"))->text(),
              QStringLiteral("Use this feature to set the Harborlyn Tessaline v1.0 Database location.  If you are "
                             "storing the database in a different location that the default program installation "
                             "folder, you will need to set this accordingly."));
    // LoadData copies the stored value into the box unchanged, spaces included.
    dialog.LoadData();
    EXPECT_EQ(dialog.txtDatabase->text(), QStringLiteral(" /srv/q.mdb "));

    DialogScript script;
    // Answers are used in order: the first Browse gets a cancelled picker and the second gets the
    // other path.
    script.cancel().file(QStringLiteral("/srv/other.mdb"));
    QTest::mouseClick(dialog.CommandBrowse, Qt::LeftButton);
    // A cancelled picker leaves the box as it was.
    EXPECT_EQ(dialog.txtDatabase->text(), QStringLiteral(" /srv/q.mdb "));
    QTest::mouseClick(dialog.CommandBrowse, Qt::LeftButton);
    EXPECT_EQ(dialog.txtDatabase->text(), QStringLiteral("/srv/other.mdb"));
    // The picker is offered the box's current text as its proposed path.
    EXPECT_EQ(script.asked()[0].value, QStringLiteral(" /srv/q.mdb "));
    EXPECT_EQ(script.asked()[0].filter, QStringLiteral("Database Files (*.mdb);;All Files (*)"));
    EXPECT_EQ(read(QStringLiteral("Data")), QStringLiteral(" /srv/q.mdb ")); // nothing stored before Save
    // The dialog reports itself cancelled until a Save succeeds, even though Cancel was never
    // clicked.
    EXPECT_TRUE(dialog.Cancelled());
}

TEST_F(Location, SaveStoresTheTextAsTypedCancelStoresNothing)
{
    write(QStringLiteral("Data"), QStringLiteral("/srv/q.mdb"));
    {
        frmqdDatabaseLocation dialog;
        dialog.LoadData();
        dialog.show();
        // An empty box is still saved, not refused, which the empty stored value below confirms.
        dialog.txtDatabase->clear();
        DialogScript script;
        // The one OK answers the restart note that a successful Save shows.
        script.ok();
        QTest::mouseClick(dialog.CommandSave, Qt::LeftButton);
        EXPECT_EQ(script.prompts(),
                  QStringList{QStringLiteral("Note.  If You Have Changed The Database Location.  You Must Exit Out "
                                             "And Restart The Application For The New Changes To Be In Effect.")});
        EXPECT_FALSE(dialog.Cancelled());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(read(QStringLiteral("Data")), QString());
    }
    // This dialog is not loaded, and Cancel must leave the empty value the block above stored.
    frmqdDatabaseLocation dialog;
    dialog.show();
    dialog.txtDatabase->setText(QStringLiteral("/elsewhere.mdb"));
    QTest::mouseClick(dialog.CommandCancel, Qt::LeftButton);
    EXPECT_TRUE(dialog.Cancelled());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(read(QStringLiteral("Data")), QString());
}

TEST_F(Location, EnteringThePathSelectsItAndHelpOpensItsPage)
{
    frmqdDatabaseLocation dialog;
    // A long text shows that the whole content is selected, not just part of it.
    dialog.txtDatabase->setText(QString(1500, u'p'));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Focus starts elsewhere so that the next call is a real focus-in by mouse.
    dialog.CommandSave->setFocus();
    dialog.txtDatabase->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(dialog.txtDatabase->selectedText().size(), 1500);

    DialogScript script;
    QTest::mouseClick(dialog.CommandHelp, Qt::LeftButton);
    EXPECT_EQ(script.openedUrls(),
              QStringList{QUrl::fromLocalFile(AppPaths::resourcesFolder() + QStringLiteral("/help/frmqddatabaselocation.html")).toString()});
}

TEST_F(Location, ASaveTheStoreRefusesIsReportedAndTheDialogStaysOpen)
{
    // A folder where the settings file belongs: nothing can be written.
    const QString file = SettingsStore::fileForKey(HarborlynSettingsKey);
    // A directory at the settings file's path makes the write fail.
    ASSERT_TRUE(QDir().mkpath(file));
    frmqdDatabaseLocation dialog;
    dialog.show();
    dialog.txtDatabase->setText(QStringLiteral("/elsewhere.mdb"));
    DialogScript script;
    script.ok();
    QTest::mouseClick(dialog.CommandSave, Qt::LeftButton);
    // The folder is removed right after the click, before any check, so it does not outlive the
    // test.
    QDir(file).removeRecursively();
    EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Error Saving The Database Location.")});
    // After a failed save, the dialog still reports cancelled, stays open and keeps the typed
    // text.
    EXPECT_TRUE(dialog.Cancelled());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.txtDatabase->text(), QStringLiteral("/elsewhere.mdb"));
}
