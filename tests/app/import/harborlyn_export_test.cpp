/*
 * Checks the Harborlyn export dialog, which writes each member account as one line of quoted,
 * comma-separated values ending with a grouping, then reports the count in a closing box. SetUp
 * stores one fully filled contact and one whose address starts with "~Tmp". dialog() builds a
 * bound, loaded dialog and adds the members in the order given. Each save runs under a
 * DialogScript armed beforehand, which answers the file chooser and each box in turn and records
 * their prompts. The tests then compare those prompts and the file's bytes.
 */
#include "app/import/ExportFormats.h"
#include "app/import/ImportCommands.h"
#include "app/import/frmqdExport.h"
#include "app/import/frmqdExportHarborlyn.h"
#include "hbQDSupport/core/Settings.h"
#include "tests/app/import/ImportFixture.h"
#include "tests/support/DialogScript.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The fully filled contact's line is an empty first field, then fifteen quoted values ending with
// the grouping "G1", then CRLF. The cell and fax numbers stored in SetUp (557, 558) appear nowhere
// in it.
const QByteArray JohnLine = ",\"Acme\",\"Mr\",\"John\",\"Smith\",\"Q\",\"1 Main\",\"PO 5\",\"Town\",\"ST\",\"US\",\"12345\","
                            "\"555\",\"556\",\"j@x.com\",\"G1\"\r\n";

class HarborlynExportTest : public ImportFixture
{
protected:
    void SetUp() override
    {
        ImportFixture::SetUp();
        auto john = newRecord<qdclients>();
        john.Email = QStringLiteral("j@x.com");
        john.Company = QStringLiteral("Acme");
        john.Title = QStringLiteral("Mr");
        john.First = QStringLiteral("John");
        john.Last = QStringLiteral("Smith");
        john.Middle = QStringLiteral("Q");
        john.Address = QStringLiteral("1 Main");
        john.PO = QStringLiteral("PO 5");
        john.city = QStringLiteral("Town");
        john.state = QStringLiteral("ST");
        john.Country = QStringLiteral("US");
        john.zip = QStringLiteral("12345");
        john.HomePhone = QStringLiteral("555");
        john.WorkPhone = QStringLiteral("556");
        john.CellPhone = QStringLiteral("557");
        john.FaxPhone = QStringLiteral("558");
        EXPECT_TRUE(john.SaveData());
        johnAccount = john.Account;
        auto temporary = newRecord<qdclients>();
        // An address of this shape is written as an empty value while the stored one stays as it
        // is. Only the last name "Doe" reaches the file.
        temporary.Email = QStringLiteral("~Tmp00000000007@?.com");
        temporary.Last = QStringLiteral("Doe");
        EXPECT_TRUE(temporary.SaveData());
        tmpAccount = temporary.Account;
    }
    // HarborlynDataPath is a setting rather than fixture state, so clearing it here keeps one
    // test's value from reaching the next.
    void TearDown() override { Settings::HarborlynDataPath.setValue(QString()); }

    // Members are added after LoadData with one AddMember call each, so duplicates and unknown
    // accounts reach the dialog unchanged.
    std::unique_ptr<frmqdExportHarborlyn> dialog(const QStringList &members)
    {
        auto w = std::make_unique<frmqdExportHarborlyn>();
        bind(*w);
        w->LoadData();
        for (const QString &m : members)
            w->AddMember(m);
        return w;
    }
    // Continue with the save dialog answered with path and No to opening
    // the file; the boxes' prompts.
    static QStringList exportTo(frmqdExportHarborlyn &w, const QString &path)
    {
        // The script must exist before click(), because the chooser and the box open and are
        // answered inside it.
        DialogScript script;
        script.file(path).no();
        w.CommandSave->click();
        return script.prompts();
    }
    // Paths sit in the fixture's QTemporaryDir, which is removed along with the fixture.
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    QString johnAccount, tmpAccount;
    QTemporaryDir dir;
};

TEST_F(HarborlynExportTest, TheExportDialogsFormatOpensItWithTheSelectedMembers)
{
    Settings::HarborlynDataPath.setValue(QStringLiteral("/data/hrblyn34.mdb"));
    // Adds the Harborlyn entry to the general export dialog's formats; the registration is
    // replaced with an empty value once the export has run.
    registerHarborlynExport();
    frmqdExport exporter;
    bind(exporter);
    exporter.LoadData();
    exporter.AddMember(johnAccount);
    EXPECT_TRUE(exporter.chkEmailAddressOnly->isEnabled());
    // The format is chosen by its item data, not by its position in the list.
    exporter.cmbExportType->setCurrentIndex(exporter.cmbExportType->findData(ExportFormats::HarborlynImport));
    // The file holds every value: the addresses-only box is not offered.
    EXPECT_FALSE(exporter.chkEmailAddressOnly->isEnabled());
    EXPECT_FALSE(exporter.chkEmailAddressOnly->toolTip().isEmpty());

    QString caption, title, instructions;
    DialogScript script;
    // The window handler answers the Harborlyn dialog opened by the export dialog's save. Inside
    // it, the dialog's own save consumes the file and No queued after it, and Cancel then closes
    // it so the outer click returns.
    script.window([&](QDialog *d) {
        auto *w = static_cast<frmqdExportHarborlyn *>(d);
        caption = w->windowTitle();
        title = w->findChild<QLabel *>(QStringLiteral("lblTitle"))->text();
        instructions = w->findChild<QLabel *>(QStringLiteral("lblDesc"))->text();
        EXPECT_EQ(w->HarborlynExportMembers(), QStringList{johnAccount});
        EXPECT_TRUE(w->txtGrouping->text().isEmpty());
        w->txtGrouping->setText(QStringLiteral("G1"));
        w->CommandSave->click();
        EXPECT_TRUE(w->isVisible()); // the dialog stays after an export
        w->CommandCancel->click();
    });
    script.file(path("harborlynimport.txt")).no();
    exporter.CommandSave->click();
    // Registers the format again with an empty value, replacing what registerHarborlynExport set.
    ExportFormats::registerFormat(ExportFormats::HarborlynImport, {});

    EXPECT_EQ(caption, QStringLiteral("Create Harborlyn Import File"));
    EXPECT_EQ(title, QStringLiteral("Export For Harborlyn Import"));
    EXPECT_EQ(instructions, QStringLiteral("This feature exports your contacts in a format compatible with Harborlyn "
                                           "Import.  Specify a Grouping (Optional) and then click Continue to create "
                                           "the Export file."));
    EXPECT_EQ(script.prompts(),
              QStringList{"Harborlyn Export Process Complete.  1 Records Processed.  Do You Wish To Open The File?"});
    EXPECT_EQ(testFileBytes(path("harborlynimport.txt")), JohnLine);
}

TEST_F(HarborlynExportTest, OneLinePerAccountInOrder)
{
    // A temporary address is written blank (and stays stored), an account
    // without a contact gives a line of empty values, a duplicate two lines.
    auto w = dialog({johnAccount, tmpAccount, QStringLiteral("no such account"), johnAccount});
    w->txtGrouping->setText(QStringLiteral("G1"));
    EXPECT_EQ(exportTo(*w, path("out.txt")),
              QStringList{"Harborlyn Export Process Complete.  4 Records Processed.  Do You Wish To Open The File?"});
    // Fourteen empty values, which with the grouping make the fifteen values a line holds.
    const QByteArray empties = QByteArray(",\"\"").repeated(14);
    // Traced per member: John; then the temporary contact with empty company, title and first
    // name, "Doe", ten more empties (its address among them) and G1; then the unknown account with
    // fourteen empties and G1; then John again for the duplicate.
    EXPECT_EQ(testFileBytes(path("out.txt")),
              JohnLine + ",\"\",\"\",\"\",\"Doe\"" + QByteArray(",\"\"").repeated(10) + ",\"G1\"\r\n" + empties
                  + ",\"G1\"\r\n" + JohnLine);
    EXPECT_EQ(query(QStringLiteral("SELECT Email FROM qdclients WHERE Account = ?"), {tmpAccount}),
              QStringList{"~Tmp00000000007@?.com"});

    // An empty grouping ends every line with two quotes.
    w->txtGrouping->clear();
    DialogScript script;
    // The chooser gives the same path, so the overwrite question comes first (Yes), then the
    // open-the-file question (No).
    script.file(path("out.txt")).yes().no();
    w->CommandSave->click();
    EXPECT_EQ(script.prompts().value(0), QStringLiteral("A File With The Same Name Already Exists.  Do You Wish To Overwrite?"));
    const QByteArray again = testFileBytes(path("out.txt"));
    // All four lines now end with an empty grouping, and the last one is John's, ending with his
    // address.
    EXPECT_EQ(again.count(",\"\"\r\n"), 4);
    EXPECT_TRUE(again.endsWith(",\"j@x.com\",\"\"\r\n"));
}

TEST_F(HarborlynExportTest, AnEmptySetGivesAnEmptyFileAndAFailureKeepsTheEarlierOne)
{
    // With no members the file is still created, with zero bytes, and the box reports 0.
    auto w = dialog({});
    EXPECT_EQ(exportTo(*w, path("none.txt")),
              QStringList{"Harborlyn Export Process Complete.  0 Records Processed.  Do You Wish To Open The File?"});
    EXPECT_TRUE(QFileInfo::exists(path("none.txt")));
    EXPECT_EQ(testFileBytes(path("none.txt")), QByteArray());

    const QString kept = writeTestFile(dir.path(), "kept.txt", "earlier\r\n");
    auto one = dialog({johnAccount});
    {
        DialogScript script;
        // The file already exists, so No answers the overwrite question and the earlier text
        // stays.
        script.file(kept).no();
        one->CommandSave->click();
    }
    {
        DialogScript script;
        // A folder that does not exist makes the write fail. There is one box, answered OK,
        // starting with the failure text, and no closing box.
        script.file(path("no/such/folder/harborlynimport.txt")).ok();
        one->CommandSave->click();
        ASSERT_EQ(script.prompts().size(), 1);
        EXPECT_TRUE(script.prompts().first().startsWith("Cannot Export Contacts.  ")) << script.prompts().first().toStdString();
    }
    {
        DialogScript script;
        // Cancelling the chooser writes nothing and shows no box.
        script.cancel();
        one->CommandSave->click();
        EXPECT_TRUE(script.prompts().isEmpty());
    }
    EXPECT_EQ(testFileBytes(kept), QByteArray("earlier\r\n"));
}

TEST_F(HarborlynExportTest, ValuesAreQuotedSoTheyReadBackAndWrittenInWindows1252)
{
    db::Connection &c = *connection();
    // The values hold a comma, quotes and a CRLF, plus characters inside Windows-1252 (ë, €) and
    // outside it (Ł here, and ✓ in the grouping).
    c.Execute(QStringLiteral("UPDATE qdclients SET Company = ?, Title = ?, First = ?, Last = ?, Middle = ? "
                             "WHERE Account = ?"),
              {QStringLiteral("Smith, \"Bob\""), QStringLiteral("a\r\nb"), QStringLiteral("Zoë"),
               QStringLiteral("Łukasz"), QStringLiteral("€"), johnAccount});
    auto w = dialog({johnAccount});
    w->txtGrouping->setText(QStringLiteral("Grüppe ✓"));
    // The box counts values, not characters: the last name and the grouping each held one
    // character the file cannot hold, giving 2.
    EXPECT_EQ(exportTo(*w, path("odd.txt")),
              QStringList{"Harborlyn Export Process Complete.  1 Records Processed.  2 Values Held Characters The "
                          "File Cannot Hold; Each Was Written As \"?\".  Do You Wish To Open The File?"});
    // Inner quotes are doubled and the CRLF stays inside its quotes. ë is written as byte 0xEB, €
    // as 0x80 and Ł as ?.
    EXPECT_TRUE(testFileBytes(path("odd.txt"))
                    .startsWith(QByteArray(",\"Smith, \"\"Bob\"\"\",\"a\r\nb\",\"Zo\xEB\",\"?ukasz\",\"\x80\",")));
    // ü becomes 0xFC and ✓ becomes ?, just before the closing quote and CRLF.
    EXPECT_TRUE(testFileBytes(path("odd.txt")).endsWith(QByteArray(",\"Gr\xFCppe ?\"\r\n")));
}

} // namespace
