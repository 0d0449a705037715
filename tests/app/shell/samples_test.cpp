#include "app/shell/ModuleRunOnce.h"
#include "app/shell/frmQDMain.h"
#include "app/shell/hbQDModule.h"
#include "hbQDSupport/core/Settings.h"
#include "common/PrivateDB.h"
#include "hbQDSupport/core/AppPaths.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <memory>

namespace {

struct CatalogRow {
    QString fileName, baseFileName, category, description;
};

QList<CatalogRow> sampleRows()
{
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT FileName, BaseFileName, Category, Description FROM qdcatalogitem "
                           "WHERE Category = '_Sample' ORDER BY rowid"),
            ApplicationContext::DbConnection(), db::adOpenStatic);
    QList<CatalogRow> rows;
    for (; !rs.Eof(); rs.MoveNext())
        rows.append({rs.Fields(0).toString(), rs.Fields(1).toString(), rs.Fields(2).toString(),
                     rs.Fields(3).toString()});
    return rows;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SampleToken, ReplacedInAnyCaseAndNeverTwice)
{
    struct Case {
        const char *name;
        QByteArray text, folder, expected;
    };
    const Case cases[] = {
        {"lower case", "Attach: apppath$/samples/a.txt", "/opt/x", "Attach: /opt/x/samples/a.txt"},
        {"upper case at the very end", "Inline: APPPATH$", "/opt/x", "Inline: /opt/x"},
        {"twice, once at the end", "ApPpAtH$/a apppath$", "/p", "/p/a /p"},
        {"a folder holding the token", "apppath$|apppath$", "/apppath$", "/apppath$|/apppath$"},
        {"no token: byte for byte", "caf\xe9\r\n\xff line\r\n", "/p", "caf\xe9\r\n\xff line\r\n"},
        {"a near miss", "apppath /apppat$", "/p", "apppath /apppat$"},
        {"empty", "", "/p", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ModuleRunOnce::ReplaceAppPathToken(c.text, c.folder), c.expected) << c.name;
}

class Samples : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ASSERT_TRUE(OpenDatabase());
    }
    static QString sampleFolder() { return AppPaths::dataFolder() + QStringLiteral("/samples"); }
};

TEST_F(Samples, FirstRunInstallsTheFourShippedSamplesOnce)
{
    ModuleRunOnce::installSampleMessagesOnce();
    const QList<CatalogRow> rows = sampleRows();
    const QStringList files{"textsample.txt", "htmlsample.htm", "attachsample.htm", "ilattachsample.htm"};
    const QStringList descriptions{"Text Sample Message", "HTML Sample Message", "Attachment Sample Message",
                                   "Attachment, Inline Content Sample Message"};
    ASSERT_EQ(rows.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].fileName, sampleFolder() + u'/' + files[i]);
        EXPECT_EQ(rows[i].baseFileName, files[i]);
        EXPECT_EQ(rows[i].category, QStringLiteral("_Sample"));
        EXPECT_EQ(rows[i].description, descriptions[i]);
        const QByteArray text = contents(rows[i].fileName);
        EXPECT_TRUE(text.startsWith("[HEADER]\r\n")) << files[i].toStdString();
        EXPECT_FALSE(text.toLower().contains("apppath$")) << files[i].toStdString();
        // The Subject goes out as written: a merge marker in it would reach the reader unfilled.
        const qsizetype subject = text.indexOf("\r\nSubject: ");
        ASSERT_GE(subject, 0) << files[i].toStdString();
        EXPECT_FALSE(text.mid(subject, text.indexOf("\r\n", subject + 2) - subject).contains("<!--")) << files[i].toStdString();
    }
    // The attachments the samples name are found where the token pointed.
    const QByteArray withInline = contents(rows[3].fileName);
    const QByteArray inlinePrefix = "Inline: " + QFile::encodeName(AppPaths::resourcesFolder());
    EXPECT_TRUE(withInline.contains(inlinePrefix + "/samples/samplelogo.png, samplelogo\r\n"));
    EXPECT_TRUE(QFileInfo::exists(AppPaths::resourcesFolder() + QStringLiteral("/samples/samplelogo.png")));
    EXPECT_EQ(read(Settings::RunOnce.name()), QStringLiteral("Y"));

    // Done once: a deleted sample row stays deleted at the next start.
    ApplicationContext::DbConnection()->Execute("DELETE FROM qdcatalogitem WHERE BaseFileName = 'textsample.txt'");
    ModuleRunOnce::installSampleMessagesOnce();
    EXPECT_EQ(sampleRows().size(), 3);
    // Cleared, it runs again and replaces its rows instead of adding to them.
    write(Settings::RunOnce.name(), QString());
    ModuleRunOnce::installSampleMessagesOnce();
    ModuleRunOnce::installSampleMessagesOnce();
    EXPECT_EQ(sampleRows().size(), 4);
    // "y" counts as done, as "Y" does: nothing is installed again.
    ApplicationContext::DbConnection()->Execute("DELETE FROM qdcatalogitem WHERE BaseFileName = 'textsample.txt'");
    write(Settings::RunOnce.name(), QStringLiteral("y"));
    ModuleRunOnce::installSampleMessagesOnce();
    EXPECT_EQ(sampleRows().size(), 3);
}

TEST_F(Samples, AMissingTemplateSkipsOnlyItsSample)
{
    QTemporaryDir templates;
    const QDir dir(templates.path());
    writeTestFile(dir, QStringLiteral("templatetext.txt"), "[HEADER]\r\nAttach: x\r\n[/HEADER]\r\nAt the end: APPPATH$");
    writeTestFile(dir, QStringLiteral("templateattachment.txt"), "no token \xe9\r\n");
    ASSERT_TRUE(dir.mkdir(QStringLiteral("templateinattach.txt"))); // a folder, not a file
    const int installed = ModuleRunOnce::InstallSampleMessages(
        ApplicationContext::DbConnection(), ApplicationContext::RecordIdGenerator(), templates.path(),
        sampleFolder(), QStringLiteral("/opt/o'hara"));
    EXPECT_EQ(installed, 2);
    const QList<CatalogRow> rows = sampleRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].description, QStringLiteral("Text Sample Message"));
    EXPECT_EQ(rows[1].description, QStringLiteral("Attachment Sample Message"));
    EXPECT_EQ(contents(sampleFolder() + QStringLiteral("/textsample.txt")),
              QByteArray("[HEADER]\r\nAttach: x\r\n[/HEADER]\r\nAt the end: /opt/o'hara"));
    EXPECT_EQ(contents(sampleFolder() + QStringLiteral("/attachsample.htm")), QByteArray("no token \xe9\r\n"));
    EXPECT_FALSE(QFileInfo::exists(sampleFolder() + QStringLiteral("/htmlsample.htm")));
    EXPECT_EQ(read(Settings::RunOnce.name()), QStringLiteral("Y"));
}

TEST_F(Samples, StartUpInstallsThemOnTheFirstStart)
{
    ApplicationContext::DbConnection()->Close();
    write(QStringLiteral("otherurl"), QStringLiteral("about:blank"));
    ASSERT_TRUE(hbQDModule::Main());
    std::unique_ptr<frmQDMain> window(hbQDModule::MainWindow());
    EXPECT_EQ(sampleRows().size(), 4);
    EXPECT_EQ(read(Settings::RunOnce.name()), QStringLiteral("Y"));
}
