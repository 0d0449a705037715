#include "app/import/ImportPreviewModel.h"
#include "app/import/ImportSources.h"
#include "app/import/frmImportPreview.h"
#include "app/import/frmqdImport.h"
#include "common/ui/CommandTable.h"
#include "common/core/Settings.h"
#include "extension/hbqdcust/hbqdcustom.h"
#include "tests/app/import/ImportFixture.h"
#include "tests/support/DialogScript.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class ImportChooser : public ImportFixture
{
protected:
    void SetUp() override
    {
        ImportFixture::SetUp();
        spring = addCampaign(QStringLiteral("Spring"));
    }
    void TearDown() override { Settings::HarborlynDataPath.setValue(QString()); }

    // A chooser opened on a tree node, as the main window opens it.
    std::unique_ptr<frmqdImport> chooserOn(const QString &node)
    {
        auto w = std::make_unique<frmqdImport>();
        bind(*w);
        w->CurrentNode = node;
        w->LoadData();
        return w;
    }
    static void choose(frmqdImport &w, int code)
    {
        w.cmbImportType->setCurrentIndex(w.cmbImportType->findData(code));
    }
    static QStringList sources(const frmqdImport &w)
    {
        QStringList texts;
        for (int i = 0; i < w.cmbImportType->count(); ++i)
            texts << w.cmbImportType->itemText(i);
        return texts;
    }
    // The preview's address column as the chooser shows it, closed unanswered.
    static std::function<void(QDialog *)> readPreview(QStringList &addresses, QString &target)
    {
        return [&addresses, &target](QDialog *d) {
            auto &preview = *static_cast<frmImportPreview *>(d);
            for (int row = 0; row < preview.rows().size(); ++row)
                addresses << preview.rows().text(row, 0);
            target = preview.cmbImportTo->currentText();
            preview.reject();
        };
    }

    QString spring;
    QTemporaryDir dir;
};

const QStringList FixedSources = {
    "Email Addresses Only (Comma Delimited)", "Comma Delimited File", "Tab Delimited File", "Tessaline Type",
    "Text or HTML Files Containing Email Addresses", "Outlook Express Message Files", "Microsoft Access Database",
    "Mail Program Mail And Contact Folders", "Excel Spreadsheet Files", "Quickbooks Customers, Vendors, Employees, etc.",
    "XML Document Files",
};

} // namespace

TEST_F(ImportChooser, SourcesInTheirOrderAndTheTreeNodeAsTarget)
{
    auto w = chooserOn(QStringLiteral("$$root"));
    EXPECT_EQ(sources(*w), FixedSources + QStringList{"Custom Developed Import Feature"});
    EXPECT_EQ(w->cmbImportType->currentIndex(), 0);
    EXPECT_FALSE(w->chkSkipBlankEmailAddresses->isChecked());
    EXPECT_EQ(w->cmbImportTo->currentText(), QStringLiteral("MasterList"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Import Contacts"));

    const struct {
        QString node;
        QString target;
    } nodes[] = {{QStringLiteral("A12345"), "MasterList"}, {spring.toLower(), "Spring"}, {"gone", ""}};
    for (const auto &n : nodes)
        EXPECT_EQ(chooserOn(n.node)->cmbImportTo->currentText(), n.target) << n.node.toStdString();

    // With the Harborlyn System installed its seven lists and its user lists
    // stand before the extension.
    Settings::HarborlynDataPath.setValue(QStringLiteral("/data/hrblyn34.mdb"));
    ImportSources::registerHarborlynUserLists([] {
        return QList<ImportSources::Entry>{{"Harborlyn User List - Friends", ImportSources::HarborlynUserList, "F1"}};
    });
    const QStringList withHarborlyn = sources(*chooserOn(spring));
    ImportSources::registerHarborlynUserLists({});
    const QStringList harborlyn = {"Harborlyn System - Vendors List",     "Harborlyn System - Agents List",
                                   "Harborlyn System - All Clients",      "Harborlyn System - Email List",
                                   "Harborlyn System - Mailing List",     "Harborlyn System - HotSheet List",
                                   "Harborlyn System - Last Minute List", "Harborlyn User List - Friends",
                                   "Custom Developed Import Feature"};
    EXPECT_EQ(withHarborlyn, FixedSources + harborlyn);
}

TEST_F(ImportChooser, AnAddressListGoesToThePreviewAndTheChooserKeepsItsChoices)
{
    const QString list = writeTestFile(QDir(dir.path()), QStringLiteral("list.txt"), " A@x.com ,b@x.com\r\n\r\nc@x.com\r\n\r\n");
    auto w = chooserOn(spring);
    w->chkSkipBlankEmailAddresses->setChecked(true); // the address list hands on empty records all the same
    QStringList addresses;
    QString target;
    {
        DialogScript script;
        script.file(list).window(readPreview(addresses, target));
        w->CommandSave->click();
        EXPECT_EQ(script.asked().at(0).filter, QStringLiteral("Text Files (*.txt *.csv);;All Files (*)"));
    }
    EXPECT_EQ(addresses, (QStringList{"a@x.com", "b@x.com", "", "c@x.com"}));
    EXPECT_EQ(target, QStringLiteral("Spring"));
    EXPECT_EQ(w->cmbImportType->currentIndex(), 0);
    EXPECT_EQ(w->cmbImportTo->currentText(), QStringLiteral("Spring"));
    EXPECT_TRUE(w->ProgressBar1->isHidden());
    EXPECT_EQ(w->LastImportFileName, list);

    // The program's own file starts its browse at the file chosen last.
    const QString native = writeTestFile(QDir(dir.path()), QStringLiteral("own.txt"),
                                         "\" E@X.COM \",Smith,John,M,Acme,1 Main,PO 5,Town,ST,US,01234,555,556,557,558,Mr");
    choose(*w, ImportSources::TessalineType);
    DialogScript script;
    script.file(native).window([](QDialog *d) {
        auto &preview = *static_cast<frmImportPreview *>(d);
        ASSERT_EQ(preview.rows().size(), 1);
        EXPECT_EQ(preview.rows().text(0, 0), QStringLiteral("e@x.com"));
        EXPECT_EQ(preview.rows().text(0, ImportRows::columnOf(ImportRecord::Postal)), QStringLiteral("01234"));
        EXPECT_EQ(preview.rows().text(0, ImportRows::columnOf(ImportRecord::Title)), QStringLiteral("Mr"));
        preview.reject();
    });
    w->CommandSave->click();
    EXPECT_EQ(script.asked().at(0).value, list);
}

TEST_F(ImportChooser, AFileThatCannotBeReadIsReportedAndNoPreviewShown)
{
    auto w = chooserOn(spring);
    for (const QString &path : {dir.filePath(QStringLiteral("missing.txt")), dir.path(), QStringLiteral("/dev/null")}) {
        DialogScript script;
        script.file(path).ok();
        w->CommandSave->click();
        EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Cannot Run Import.  The File Cannot Be Read: ") + path});
    }
    // A cancelled browse does nothing and keeps the last file.
    DialogScript script;
    script.cancel();
    w->CommandSave->click();
    EXPECT_EQ(w->LastImportFileName, QStringLiteral("/dev/null"));

    // Called without a file, as an extension might.
    w->LastImportFileName = QStringLiteral("  ");
    DialogScript none;
    none.ok();
    EXPECT_FALSE(w->LoadCommaDelimited(1));
    EXPECT_EQ(none.prompts(), QStringList{QStringLiteral("Cannot Run Import.  No Import File Specified.")});
}

TEST_F(ImportChooser, SourcesComeFromTheTableOrSayTheyAreNotAvailableYet)
{
    auto w = chooserOn(spring);
    choose(*w, ImportSources::AccessDatabase);
    {
        DialogScript script;
        script.ok();
        w->CommandSave->click();
        ASSERT_EQ(script.asked().size(), 1);
        EXPECT_EQ(script.asked().first().kind, DialogSeam::Kind::Information);
        EXPECT_EQ(script.asked().first().text, CommandTable::NotAvailableYet);
    }

    // A source's window gets the chooser's choices.
    ImportSources::Request given;
    ImportSources::registerSource(ImportSources::AccessDatabase,
                                  {[&given](const ImportSources::Request &r) { given = r; }, {}});
    w->chkSkipBlankEmailAddresses->setChecked(true);
    w->CommandSave->click();
    EXPECT_EQ(given.campaignRecID, spring);
    EXPECT_EQ(given.currentNode, spring);
    EXPECT_TRUE(given.skipBlankEmails);
    EXPECT_EQ(given.entry.code, int(ImportSources::AccessDatabase));
    EXPECT_EQ(given.data.connection, connection());
    EXPECT_EQ(given.owner, w.get());

    // A reader source fills a preview the chooser prepares.
    class TwoRecords : public ImportReader
    {
    public:
        bool open() override { return true; }
        std::optional<ImportRecord> next() override
        {
            if (m_left == 0)
                return std::nullopt;
            ImportRecord r;
            r[ImportRecord::Email] = QStringLiteral("r%1@x.com").arg(m_left--);
            return r;
        }
        ImportProgress progress() const override { return {2 - m_left, 2}; }
        QString errorText() const override { return {}; }

    private:
        int m_left = 2;
    };
    ImportSources::registerSource(ImportSources::Xml,
                                  {{}, [](const ImportSources::Request &) { return std::make_unique<TwoRecords>(); }});
    choose(*w, ImportSources::Xml);
    QStringList addresses;
    QString target;
    DialogScript script;
    script.window(readPreview(addresses, target));
    w->CommandSave->click();
    ImportSources::registerSource(ImportSources::AccessDatabase, {});
    ImportSources::registerSource(ImportSources::Xml, {});
    EXPECT_EQ(addresses, (QStringList{"r2@x.com", "r1@x.com"}));
    EXPECT_EQ(target, QStringLiteral("Spring"));
    EXPECT_FALSE(ImportSources::find(ImportSources::Xml));
}

TEST_F(ImportChooser, TheExtensionRunsWithTheChooserAsItsMainForm)
{
    auto w = chooserOn(spring);
    choose(*w, ImportSources::CustomExtension);
    {
        // The shipped extension only says so; the chooser stays as it was.
        DialogScript script;
        script.ok();
        w->CommandSave->click();
        EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Custom Extension Not Defined.")});
        EXPECT_EQ(w->cmbImportType->currentText(), QStringLiteral("Custom Developed Import Feature"));
    }

    // A customer's extension imports through the chooser's members; what it
    // adds is shown in the preview.
    class AddingExtension : public hbqdcustomValues
    {
    public:
        void ShowClass() override
        {
            QMetaObject::invokeMethod(mainForm, "AddEmailAddress", Q_ARG(QString, QStringLiteral(" X@y.com ")));
            calls << QStringLiteral("Mode=%1 Key=%2 App=%3 Form=%4")
                         .arg(mode)
                         .arg(selectedKey, applicationName, mainForm->objectName());
        }
        QStringList calls;
    } extension;
    QStringList addresses;
    QString target;
    DialogScript script;
    script.window(readPreview(addresses, target));
    w->runExtension(extension);
    EXPECT_EQ(extension.calls,
              QStringList{QStringLiteral("Mode=2 Key=%1 App=Harborlyn Tessaline v1.0 Form=frmqdImport").arg(spring)});
    EXPECT_EQ(addresses, QStringList{"x@y.com"});
    EXPECT_FALSE(w->preparedPreview());
}
