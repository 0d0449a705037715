#include "app/import/ContactExport.h"
#include "app/import/FieldMappingStep.h"
#include "app/import/ImportCommands.h"
#include "app/import/ImportRows.h"
#include "app/import/ImportSources.h"
#include "app/import/frmImportPreview.h"
#include "app/import/frmqdImport.h"
#include "app/import/frmqdImportCustCommaDel.h"
#include "app/import/frmqdImportCustTabDel.h"
#include "common/core/Settings.h"
#include "common/ui/DataArray.h"
#include "common/ui/DataGrid.h"
#include "common/ui/GridDropDown.h"
#include "tests/app/import/ImportFixture.h"
#include "tests/support/DialogScript.h"
#include "tests/support/TestFiles.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

class DelimitedWizardTest : public ImportFixture
{
protected:
    template <class Wizard>
    std::unique_ptr<Wizard> open()
    {
        auto w = std::make_unique<Wizard>();
        bind(*w);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    QString file(const QByteArray &bytes) { return writeTestFile(QDir(dir.path()), QStringLiteral("in.txt"), bytes); }

    // Types the path and presses Next.
    static void next(DelimitedWizard &w, const QString &path)
    {
        w.txtFileName->setText(path);
        w.CommandForward->click();
    }
    // Picks a row of the drop-down (1 the blank row, 2 FIELD 1, ...) for a
    // target (1 EMAIL ... 16 TITLE), through the cell's editor as a user does.
    static void pick(DelimitedWizard &w, int target, int choice)
    {
        DataGrid *grid = w.mappingStep->TDBGrid1;
        const QModelIndex cell = grid->gridModel()->index(target - 1, 1);
        grid->setCurrentIndex(cell);
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = qobject_cast<QComboBox *>(grid->indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        editor->showPopup();
        QAbstractItemView *list = editor->view();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(choice - 1, 0)).center());
    }
    // Types a source's name into a target's cell and leaves the edit open.
    static void type(DelimitedWizard &w, int target, const QString &text)
    {
        DataGrid *grid = w.mappingStep->TDBGrid1;
        const QModelIndex cell = grid->gridModel()->index(target - 1, 1);
        grid->setCurrentIndex(cell);
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = qobject_cast<QComboBox *>(grid->indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor->lineEdit(), text);
    }
    static QStringList column(const DataArray &array, int c)
    {
        QStringList out;
        for (int r = array.lowerBound(DataArray::Rows); r <= array.upperBound(DataArray::Rows); ++r)
            out << array.value(r, c).toString();
        return out;
    }
    // The preview's rows as "address|last|first", closed unanswered.
    static std::function<void(QDialog *)> readPreview(QStringList &rows, QString *target = nullptr,
                                                      qint16 *mode = nullptr)
    {
        return [&rows, target, mode](QDialog *d) {
            auto &preview = *static_cast<frmImportPreview *>(d);
            for (int r = 0; r < preview.rows().size(); ++r)
                rows << preview.rows().text(r, 0) + u'|' + preview.rows().text(r, ImportRows::columnOf(ImportRecord::Last))
                            + u'|' + preview.rows().text(r, ImportRows::columnOf(ImportRecord::First));
            if (target)
                *target = preview.CampaignRecID;
            if (mode)
                *mode = preview.Mode();
            preview.reject();
        };
    }

    QTemporaryDir dir;
};

const QStringList Targets = {"EMAIL", "FIRST", "LAST",    "MIDDLE",    "COMPANY",   "ADDRESS", "PO BOX", "CITY",
                             "STATE", "COUNTRY", "POSTAL", "MAINPHONE", "ALTPHONE", "CELLPHONE", "FAX", "TITLE"};

} // namespace

TEST_F(DelimitedWizardTest, ATabFileIsScannedMappedAndReadIntoThePreview)
{
    auto w = open<frmqdImportCustTabDel>();
    EXPECT_EQ(w->CurrentStep, 0);
    EXPECT_FALSE(w->CommandBack->isEnabled());
    EXPECT_FALSE(w->CommandFinish->isEnabled());
    EXPECT_TRUE(w->mappingStep->chkfcfn->isChecked());

    const QString path = file("EMAIL\tFIRST\tLAST\r\na@x.com\tAnn\tLee\r\n");
    next(*w, QStringLiteral("  ") + path + QStringLiteral(" "));
    EXPECT_EQ(w->CurrentStep, 1);
    EXPECT_EQ(w->Frame1->currentIndex(), 1);
    EXPECT_EQ(w->ImportFileName, path);
    EXPECT_EQ(w->SourceFieldCount, 3);
    EXPECT_FALSE(w->CommandForward->isEnabled());
    EXPECT_TRUE(w->CommandFinish->isEnabled());
    const DataArray &sources = *w->mappingStep->TDBDropDown1->array();
    EXPECT_EQ(column(sources, 0), (QStringList{"", "FIELD 1", "FIELD 2", "FIELD 3"}));
    EXPECT_EQ(column(sources, 1), (QStringList{"", "EMAIL", "FIRST", "LAST"}));
    const QAbstractItemModel *choices = w->mappingStep->TDBDropDown1->model();
    EXPECT_EQ(choices->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Field#"));
    EXPECT_EQ(choices->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Sample Data"));
    EXPECT_EQ(w->mappingStep->TDBDropDown1->maxVisibleRows(), 17);
    const DataArray &map = *w->mappingStep->TDBGrid1->array();
    EXPECT_EQ(column(map, 0), Targets);
    EXPECT_EQ(column(map, 1), QStringList(16, QString()));
    const QAbstractItemModel *grid = w->mappingStep->TDBGrid1->model();
    EXPECT_EQ(grid->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Target"));
    EXPECT_EQ(grid->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Your Field"));

    pick(*w, 1, 2); // EMAIL from FIELD 1
    pick(*w, 2, 3); // FIRST from FIELD 2
    type(*w, 3, QStringLiteral("FIELD 3")); // LAST typed, its edit still open at Finish

    QStringList rows;
    {
        DialogScript script;
        script.yes().window(readPreview(rows));
        w->CommandFinish->click();
        EXPECT_EQ(script.prompts().value(0), QStringLiteral("Confirm Running Process?"));
    }
    EXPECT_EQ(rows, QStringList{"a@x.com|Lee|Ann"});
    EXPECT_EQ(column(map, 1).mid(0, 4), (QStringList{"FIELD 1", "FIELD 2", "FIELD 3", ""}));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->CurrentStep, 1);
    EXPECT_TRUE(w->ProgressBar1->isHidden());

    // Finish again, the header box cleared: the header is a record too, and
    // a new preview gets the whole file once more.
    w->mappingStep->chkfcfn->setChecked(false);
    rows.clear();
    {
        DialogScript script;
        script.yes().window(readPreview(rows));
        w->CommandFinish->click();
    }
    EXPECT_EQ(rows, (QStringList{"email|LAST|FIRST", "a@x.com|Lee|Ann"}));

    // Picking the blank row clears a mapping; without EMAIL nothing is read.
    pick(*w, 1, 1);
    {
        DialogScript script;
        script.ok();
        w->CommandFinish->click();
        EXPECT_EQ(script.prompts(), QStringList{"Cannot Continue.  Email Field Not Defined."});
    }
    EXPECT_EQ(w->CurrentStep, 1);

    // Back and forth scans again and leaves every target unmapped.
    w->CommandBack->click();
    EXPECT_EQ(w->CurrentStep, 0);
    EXPECT_TRUE(w->CommandForward->isEnabled());
    w->CommandForward->click();
    EXPECT_EQ(column(*w->mappingStep->TDBGrid1->array(), 1), QStringList(16, QString()));
}

TEST_F(DelimitedWizardTest, TheFileStepSaysWhyAFileCannotBeMapped)
{
    auto w = open<frmqdImportCustCommaDel>();
    const QString missing = dir.filePath(QStringLiteral("gone.txt"));
    const struct {
        const char *name;
        QString path;
        QString message;
    } cases[] = {
        {"no name", QStringLiteral("   "), QStringLiteral("Cannot Continue Process.  No File Name Specified.")},
        {"no line end", file("a,b,c"), QStringLiteral("Cannot Continue Process.  Invalid File Format.")},
        {"missing", missing, QStringLiteral("Cannot Continue Process.  The File Cannot Be Read: ") + missing},
        {"a folder", dir.path(), QStringLiteral("Cannot Continue Process.  The File Cannot Be Read: ") + dir.path()},
    };
    for (const auto &c : cases) {
        DialogScript script;
        script.ok();
        next(*w, c.path);
        EXPECT_EQ(script.prompts(), QStringList{c.message}) << c.name;
        EXPECT_EQ(w->CurrentStep, 0) << c.name;
    }

    // Browse starts on the typed name and a pick replaces it; Cancel keeps it.
    w->txtFileName->setText(QStringLiteral("/data/old.csv"));
    {
        DialogScript script;
        script.file(QStringLiteral("/data/new.csv")).cancel();
        w->CommandBrowseDBFileName->click();
        EXPECT_EQ(w->txtFileName->text(), QStringLiteral("/data/new.csv"));
        w->CommandBrowseDBFileName->click();
        EXPECT_EQ(w->txtFileName->text(), QStringLiteral("/data/new.csv"));
        EXPECT_EQ(script.asked().at(0).value, QStringLiteral("/data/old.csv"));
        EXPECT_EQ(script.asked().at(0).filter, QStringLiteral("Text Files (*.txt *.csv);;All Files (*)"));
    }

    // A file gone between the scan and Finish is reported; no preview, the
    // wizard stays on the mapping step.
    const QString path = file("E,F\r\na@x.com,Ann\r\n");
    next(*w, path);
    ASSERT_EQ(w->CurrentStep, 1);
    pick(*w, 1, 2);
    QFile::remove(path);
    {
        DialogScript script;
        script.yes().ok();
        w->CommandFinish->click();
        EXPECT_EQ(script.prompts().value(1), QStringLiteral("Cannot Continue Process.  The File Cannot Be Read: ") + path);
    }
    EXPECT_EQ(w->CurrentStep, 1);
    EXPECT_TRUE(w->isVisible());
}

// A value past the import's value limit (an unclosed quote running to the
// end of a file, a broken export) stops Finish with the line it began on;
// no preview opens. Within the limit a long value reaches the preview whole.
TEST_F(DelimitedWizardTest, AValuePastTheLimitStopsFinishAndSaysWhichLine)
{
    ASSERT_TRUE(Settings::ImportValueSizeLimitKB.setValue(QStringLiteral("64")));
    const QByteArray company(64 * 1024, 'c');
    const QString path = file("E,C\r\na@x.com,\"" + company + "\"\r\nb@x.com,\"Acme\r\nc@x.com,Co\r\n"
                              + QByteArray(100 * 1024, 'x') + "\r\n");
    auto w = open<frmqdImportCustCommaDel>();
    next(*w, path);
    pick(*w, 1, 2); // EMAIL from FIELD 1
    pick(*w, 5, 3); // COMPANY from FIELD 2
    {
        DialogScript script;
        script.yes().ok();
        w->CommandFinish->click();
        EXPECT_EQ(script.prompts().value(1),
                  QStringLiteral("Cannot Continue Process.  Line 3 Of ") + path
                      + QStringLiteral(" Holds A Value Longer Than The Limit Of 64 KB Set By ImportValueSizeLimitKB."));
        EXPECT_EQ(script.prompts().size(), 2) << "no preview";
    }
    ASSERT_TRUE(Settings::ImportValueSizeLimitKB.setValue(QString()));

    QString read;
    DialogScript script;
    script.yes().window([&read](QDialog *d) {
        auto &preview = *static_cast<frmImportPreview *>(d);
        read = preview.rows().text(0, ImportRows::columnOf(ImportRecord::Company));
        preview.reject();
    });
    w->CommandFinish->click();
    EXPECT_EQ(read, QString::fromLatin1(company));
}

TEST_F(DelimitedWizardTest, CommaFilesThroughTheWizardWithTheChoosersTargetAndSkipBox)
{
    registerFileSources();
    const QString spring = addCampaign(QStringLiteral("Spring"));
    const QString crlf = file("\"Last, First\",Email,City\r\n\"Lee, Ann\",a@x.com,Paris\r\n\"Mo, Bo\",,Rome\r\n");
    auto chooser = std::make_unique<frmqdImport>();
    bind(*chooser);
    chooser->CurrentNode = spring;
    chooser->LoadData();
    chooser->cmbImportType->setCurrentIndex(chooser->cmbImportType->findData(int(ImportSources::CommaDelimited)));
    chooser->chkSkipBlankEmailAddresses->setChecked(true);

    QStringList samples, rows;
    QString caption, target;
    qint16 mode = -1;
    {
        DialogScript script;
        script.window([&](QDialog *d) {
            auto &w = *static_cast<frmqdImportCustCommaDel *>(d);
            caption = w.windowTitle();
            next(w, crlf);
            samples = column(*w.mappingStep->TDBDropDown1->array(), 1);
            pick(w, 1, 3); // EMAIL from FIELD 2
            pick(w, 3, 2); // LAST from FIELD 1
            DialogScript inner;
            inner.yes().window(readPreview(rows, &target, &mode));
            w.CommandFinish->click();
            w.reject();
        });
        chooser->CommandSave->click();
    }
    EXPECT_EQ(caption, QStringLiteral("Import Custom Comma Delimited File"));
    EXPECT_EQ(samples, (QStringList{"", "Last First", "Email", "City"}));
    EXPECT_EQ(rows, QStringList{"a@x.com|Lee, Ann|"}); // the row without an address was skipped
    EXPECT_EQ(target, spring);
    EXPECT_EQ(mode, 0);
    for (int code : {ImportSources::CommaDelimited, ImportSources::TabDelimited, ImportSources::AddressFiles,
                     ImportSources::MessageFiles})
        ImportSources::registerSource(code, {});
}

TEST_F(DelimitedWizardTest, AnExportedCommaFileReadsBackThroughTheWizard)
{
    auto contact = newRecord<qdclients>();
    contact.Email = QStringLiteral("ann@x.com");
    contact.Company = QStringLiteral("Smith, \"Bob\"");
    ASSERT_TRUE(contact.SaveData());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("export.txt"));
    ASSERT_TRUE(ContactExport::writeContactFile(connection(), {contact.Account}, ContactExport::CommaDelimited,
                                                false, path)
                    .ok());
    auto w = open<frmqdImportCustCommaDel>();
    next(*w, path);
    pick(*w, 1, 2); // EMAIL from FIELD 1
    pick(*w, 5, 6); // COMPANY from FIELD 5
    QStringList companies;
    DialogScript script;
    script.yes().window([&companies](QDialog *d) {
        auto &preview = *static_cast<frmImportPreview *>(d);
        for (int r = 0; r < preview.rows().size(); ++r)
            companies << preview.rows().text(r, ImportRows::columnOf(ImportRecord::Company));
        preview.reject();
    });
    w->CommandFinish->click();
    EXPECT_EQ(companies, QStringList{"Smith, \"Bob\""}); // the header row holds the names
}

TEST_F(DelimitedWizardTest, LineEndsOfEitherKindGiveTheSameRows)
{
    const QByteArray crlf = "E\tL\tF\r\na@x.com\tLee\tAnn\r\nb@x.com\tMo\tBo\r\n";
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    QStringList byKind[2];
    for (int i = 0; i < 2; ++i) {
        auto w = open<frmqdImportCustTabDel>();
        next(*w, file(i == 0 ? crlf : lf));
        pick(*w, 1, 2);
        pick(*w, 3, 3);
        pick(*w, 2, 4);
        DialogScript script;
        script.yes().window(readPreview(byKind[i]));
        w->CommandFinish->click();
    }
    EXPECT_EQ(byKind[0], (QStringList{"a@x.com|Lee|Ann", "b@x.com|Mo|Bo"}));
    EXPECT_EQ(byKind[1], byKind[0]);
}

TEST_F(DelimitedWizardTest, EachWizardHasItsTextsInBothModes)
{
    struct Case {
        const char *name;
        std::function<std::unique_ptr<DelimitedWizard>()> make;
        qint16 mode;
        QString caption, fileTitle, mappingTitle, helpCode;
    };
    const Case cases[] = {
        {"tab import", [] { return std::make_unique<frmqdImportCustTabDel>(); }, 0, "Custom Tab Delimited File Import",
         "Select Tab Delimited File To Import", "Match Fields In Import File", "frmqdimportcusttabdel"},
        {"tab update", [] { return std::make_unique<frmqdImportCustTabDel>(); }, 2, "Update With Tab Delimited File",
         "Select Tab Delimited File", "Match Fields In Update File", "frmqdimportcusttabdel"},
        {"comma import", [] { return std::make_unique<frmqdImportCustCommaDel>(); }, 0,
         "Import Custom Comma Delimited File", "Select Comma Delimited File To Import", "Match Fields In Import File",
         "frmqdimportcustcommadel"},
        {"comma update", [] { return std::make_unique<frmqdImportCustCommaDel>(); }, 2,
         "Update With Comma Delimited File", "Select Comma Delimited File", "Match Fields In Update File",
         "frmqdimportcustcommadel"},
    };
    const QString path = file("a@x.com\r\n");
    for (const Case &c : cases) {
        auto w = c.make();
        bind(*w);
        w->setMode(c.mode);
        EXPECT_EQ(w->windowTitle(), c.caption) << c.name;
        EXPECT_EQ(w->HelpCode(), c.helpCode) << c.name;
        EXPECT_EQ(w->lblTitle->text(), c.fileTitle) << c.name;
        EXPECT_TRUE(w->lblInstructions->text().startsWith(c.mode == 2 ? "Select the file to update with." : "Select the file to import."))
            << c.name;
        next(*w, path);
        EXPECT_EQ(w->lblTitle->text(), c.mappingTitle) << c.name;
    }

    // Switching to update mode on the mapping step changes its texts at once.
    auto w = open<frmqdImportCustCommaDel>();
    next(*w, path);
    w->setMode(2);
    EXPECT_EQ(w->lblTitle->text(), QStringLiteral("Match Fields In Update File"));
    EXPECT_EQ(w->lblInstructions->text(),
              QStringLiteral("For every field in column 1, match the equivalent field found in the update file."));

    EXPECT_EQ(frmqdImportCustTabDel::ShowSampleText().count(QStringLiteral("<CRLF>\r\n")), 5);
    EXPECT_TRUE(frmqdImportCustTabDel::ShowSampleText().startsWith("John<TAB>Miller<TAB>Portland<TAB>OR<CRLF>\r\n"));
    EXPECT_TRUE(frmqdImportCustCommaDel::ShowSampleText().startsWith("\"John\",\"Miller\",\"Portland\",\"OR\"<CRLF>\r\n"));
    EXPECT_EQ(w->lblSample->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(w->lblSampleTitle->text(), QStringLiteral("Sample Comma Delimited File"));
}
