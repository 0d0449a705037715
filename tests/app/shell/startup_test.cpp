/*
 * Drives the program's start and end as main() does, with settings written through the fixture and
 * message boxes answered by DialogScript. Each test starts the program, then checks the main
 * window, settings read back, the database connection state and the ended flag of hbQDModule. The
 * cases cover a first start with no settings file, a settings file that fails to parse, and
 * settings that pick the window state, font and home page. They also cover a data file that is not
 * a database, and ending the program by closing the window or by File Exit.
 */
#include "tests/support/DialogScript.h"
#include "app/shell/MainContext.h"
#include "tests/app/shell/ShellFixture.h"
#include "app/shell/WebPane.h"
#include "app/shell/CampaignTree.h"
#include "common/ui/CommandTable.h"
#include "app/shell/MemberList.h"
#include "app/shell/frmQDMain.h"
#include "app/shell/frmqdDatabaseLocation.h"
#include "app/shell/hbQDModule.h"
#include "app/Startup.h"
#include "common/PrivateDB.h"
#include "hbQDSupport/core/Settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTest>
#include <memory>

namespace {

// Starts the program the way main() does and hands over its main window.
std::unique_ptr<frmQDMain> start()
{
    // These are EXPECT checks, not ASSERT, because a function that returns a value cannot use
    // ASSERT. A failed start still reaches the return.
    EXPECT_TRUE(startProgram());
    EXPECT_FALSE(hbQDModule::ProcessEnded());
    // The unique_ptr takes over the main window, so it is destroyed when the test's variable is
    // reset or goes out of scope.
    return std::unique_ptr<frmQDMain>(hbQDModule::MainWindow());
}

void click(QDialog *dialog, const char *button)
{
    // The button is looked up by object name, so the name passed in must match the dialog's
    // design.
    QTest::mouseClick(dialog->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
}

} // namespace

class Startup : public ShellFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so its settings exist before the home page is written into
        // them.
        ShellFixture::SetUp();
        // The home page of a test is one that answers at once: nothing.
        write(QStringLiteral("otherurl"), QStringLiteral("about:blank"));
    }
};

TEST_F(Startup, FirstStartCreatesTheDatabaseAndShowsTheMainWindowMaximised)
{
    // Removing the settings file makes this a first start. It also drops the blank home page
    // written in SetUp, which is why the default home page is expected below.
    QFile::remove(SettingsStore::fileForKey(HarborlynSettingsKey));
    auto window = start();
    ASSERT_TRUE(window);
    EXPECT_EQ(read(QStringLiteral("Data")), defaultDatabasePath());
    // A new database holds 14 tables.
    EXPECT_EQ(tables().size(), 14);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(window->wb1->isVisible());
    EXPECT_FALSE(window->ListView1->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Harborlyn Tessaline v1.0 [") + defaultDatabasePath() + u']');
    EXPECT_EQ(MainContext::HomePageUrl, Settings::defaultHomePage());
    EXPECT_EQ(window->commands().action(QStringLiteral("mnuHelp_About"))->text(), QStringLiteral("About Harborlyn Tessaline v1.0"));
    // The start page is the program's own, installed with it: no network needed.
    EXPECT_FALSE(window->wb1->showingOfflinePage());
    EXPECT_TRUE(window->wb1->toPlainText().contains(QStringLiteral("Choose Master List on the left")));
}

TEST_F(Startup, ASettingsFileThatDoesNotParseIsReported)
{
    // A valid setting is written first so the file exists. The appended text opens a section
    // header without closing it and adds control bytes.
    write(QStringLiteral("testmodeenabled"), QStringLiteral("Y"));
    QFile file(SettingsStore::fileForKey(HarborlynSettingsKey));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("[General\n\x01\x02 not a setting\n");
    file.close();
    DialogScript script;
    script.ok();
    auto window = start();
    ASSERT_TRUE(window);
    // Exactly one message is raised and answered with the single queued OK, and the start still
    // goes on to a main window.
    ASSERT_EQ(script.prompts().size(), 1);
    EXPECT_TRUE(script.prompts()[0].startsWith(QStringLiteral("The Settings File Cannot Be Read: ")
                                               + SettingsStore::fileForKey(HarborlynSettingsKey)))
        << script.prompts()[0].toStdString();
}

TEST_F(Startup, SettingsShapeTheStart)
{
    // Window state 1 gives a minimised window. The font name is kept with its blanks, "10.5pt"
    // reads as 10.5, and a home page of only blanks falls back to the default.
    write(QStringLiteral("startupwindowstate"), QStringLiteral("1"));
    write(QStringLiteral("FontName"), QStringLiteral("  DejaVu Sans  "));
    write(QStringLiteral("FontSize"), QStringLiteral("10.5pt"));
    write(QStringLiteral("otherurl"), QStringLiteral("   "));
    auto window = start();
    EXPECT_TRUE(window->isMinimized());
    EXPECT_EQ(ApplicationContext::UserFontName, QStringLiteral("  DejaVu Sans  "));
    EXPECT_EQ(ApplicationContext::UserFontSize, 10.5f);
    EXPECT_EQ(MainContext::HomePageUrl, Settings::defaultHomePage());
    // Destroys the first main window before the second start.
    window.reset();

    // Window state 0 gives a normal window. A blank font name becomes Arial, an unreadable size
    // becomes 0, and a real home page is used as given.
    write(QStringLiteral("startupwindowstate"), QStringLiteral("0"));
    write(QStringLiteral("FontName"), QStringLiteral("   "));
    write(QStringLiteral("FontSize"), QStringLiteral("big"));
    write(QStringLiteral("otherurl"), QStringLiteral("about:blank"));
    window = start();
    EXPECT_FALSE(window->isMinimized() || window->isMaximized());
    EXPECT_EQ(ApplicationContext::UserFontName, QStringLiteral("Arial"));
    EXPECT_EQ(ApplicationContext::UserFontSize, 0.0f);
    EXPECT_EQ(MainContext::HomePageUrl, QStringLiteral("about:blank"));
}

TEST_F(Startup, AnUnreadableDatabaseOffersTheLocationAndEnds)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("readme.txt"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Not a database, only text that happens to be named as the data file.\n");
    f.close();
    const QString chosen = dir.filePath(QStringLiteral("elsewhere.mdb"));

    // Each pass runs the same failed start, once changing the location and saving, once cancelling
    // the location dialog.
    for (bool save : {true, false}) {
        write(QStringLiteral("Data"), text);
        DialogScript script;
        // The OK answers the opening error. The window handler then receives the location dialog,
        // which must show the failing path before it is changed or cancelled.
        script.ok().window([&](QDialog *dialog) {
            auto *location = qobject_cast<frmqdDatabaseLocation *>(dialog);
            ASSERT_TRUE(location);
            EXPECT_EQ(location->txtDatabase->text(), text);
            if (save) {
                location->txtDatabase->setText(chosen);
                click(dialog, "CommandSave");
            } else {
                click(dialog, "CommandCancel");
            }
        });
        // After a save, two more messages come and each takes an OK. The last of them is the end
        // message checked below.
        if (save)
            script.ok().ok();

        // Either way the start fails, the process counts as ended and no main window is left.
        EXPECT_FALSE(startProgram());
        EXPECT_TRUE(hbQDModule::ProcessEnded());
        EXPECT_EQ(hbQDModule::MainWindow(), nullptr);
        const QStringList prompts = script.prompts();
        ASSERT_FALSE(prompts.isEmpty());
        EXPECT_TRUE(prompts.first().startsWith(QStringLiteral("Error Opening Database ") + text
                                               + QStringLiteral(".  You Will Now Be Given The Chance To Change It.  \r\n\r\n")));
        // The reason the database gave, not advice that holds on Windows only.
        EXPECT_TRUE(prompts.first().endsWith(OpenDatabaseFailureReason()));
        // Guards the check above it, because an empty reason would let endsWith pass for any text.
        EXPECT_FALSE(OpenDatabaseFailureReason().isEmpty());
        EXPECT_FALSE(prompts.first().contains(QStringLiteral("Windows")));
        if (save) {
            ASSERT_EQ(prompts.size(), 3);
            EXPECT_EQ(prompts[2], QStringLiteral("You Have Changed The Database Location.  The Program Will Now End.  "
                                                 "Please Restart The Application To Use The New Database."));
            EXPECT_EQ(read(QStringLiteral("Data")), chosen);
        } else {
            EXPECT_EQ(prompts.size(), 1);
            EXPECT_EQ(read(QStringLiteral("Data")), text);
        }
    }
}

// Stands for a window in the middle of work (the send): it must get the
// chance to finish its step in its own close handler before the program ends.
class BusyWindow : public QWidget
{
public:
    // Set only in closeEvent, so it shows the window was closed through its handler and not simply
    // deleted.
    bool closedByItsHandler = false;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        closedByItsHandler = true;
        QWidget::closeEvent(event);
    }
};

TEST_F(Startup, ClosingAsksAndSavesTheWindowState)
{
    auto window = start();
    BusyWindow sending;
    sending.show();
    window->setWindowStateCode(2);
    {
        DialogScript script;
        script.no();
        // Answering No refuses the close: the window stays, the database stays open (state 1) and
        // no window state is written.
        EXPECT_FALSE(window->close());
        EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Confirm Exiting Harborlyn Tessaline v1.0?")});
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ApplicationContext::DbConnection()->State(), 1);
    EXPECT_FALSE(hbQDModule::ProcessEnded());
    EXPECT_EQ(read(QStringLiteral("startupwindowstate")), QString());

    DialogScript script;
    script.yes();
    // Answering Yes saves state code 2, closes the database (state 0), marks the process ended and
    // closes the other open window through its own handler.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(read(QStringLiteral("startupwindowstate")), QStringLiteral("2"));
    EXPECT_EQ(ApplicationContext::DbConnection()->State(), 0);
    EXPECT_TRUE(hbQDModule::ProcessEnded());
    EXPECT_TRUE(sending.closedByItsHandler);
}

// The menu exit asks the same question but leaves the stored window state alone: "0" stays,
// although the code was set to 2.
TEST_F(Startup, FileExitEndsWithoutSavingTheWindowState)
{
    write(QStringLiteral("startupwindowstate"), QStringLiteral("0"));
    auto window = start();
    window->setWindowStateCode(2);
    {
        DialogScript script;
        script.no();
        window->commands().action(QStringLiteral("mnuiFile_Exit"))->trigger();
    }
    EXPECT_FALSE(hbQDModule::ProcessEnded());
    EXPECT_EQ(ApplicationContext::DbConnection()->State(), 1);

    DialogScript script;
    script.yes();
    window->commands().action(QStringLiteral("mnuiFile_Exit"))->trigger();
    EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Confirm Exiting Harborlyn Tessaline v1.0?")});
    EXPECT_TRUE(hbQDModule::ProcessEnded());
    EXPECT_EQ(ApplicationContext::DbConnection()->State(), 0);
    EXPECT_EQ(read(QStringLiteral("startupwindowstate")), QStringLiteral("0"));
}
