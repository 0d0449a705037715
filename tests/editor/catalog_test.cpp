#include "common/ui/ReportList.h"
#include "common/ui/frmqdCatalogSelect.h"
#include "editor/frmSaveCatalog.h"
#include "hbQDSupport/records/qdcatalogitem.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/QueryRows.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

class EditorCatalog : public EditorFixture
{
protected:
    // A saved document with this file name.
    frmDocument *savedDocument(const QString &name)
    {
        if (!frame)
            newFrame();
        run(QStringLiteral("mnuFile_New"));
        frmDocument *d = frame->activeDocument();
        d->setSubject(QStringLiteral("Hello"));
        DialogScript script;
        script.file(filePath(name));
        run(QStringLiteral("mnuFile_Save"));
        return d;
    }
    QStringList catalogRows() const
    {
        return queryRows(connection(), QStringLiteral("SELECT FileName, BaseFileName, Description, Category FROM "
                                                      "qdcatalogitem ORDER BY FileName"));
    }
    static void addEntry(const QString &path, const QString &base, const QString &description)
    {
        qdcatalogitem item;
        item.setConnection(connection());
        item.IDGenerator = ApplicationContext::RecordIdGenerator();
        item.FileName = path;
        item.BaseFileName = base;
        item.Description = description;
        ASSERT_TRUE(item.SaveData());
    }
    // Types a description and a category into the dialog and saves.
    static std::function<void(QDialog *)> fillAndSave(const QString &description, const QString &category)
    {
        return [description, category](QDialog *dialog) {
            auto *d = static_cast<frmSaveCatalog *>(dialog);
            d->txtDescription->setText(description);
            d->cmbCategory->setEditText(category);
            d->CommandSave->click();
        };
    }
};

TEST_F(EditorCatalog, SavingToTheCatalogMakesOneRowAndUpdatesItLater)
{
    const QString path = filePath(QStringLiteral("spring.txt"));
    savedDocument(QStringLiteral("spring.txt"));
    {
        DialogScript script;
        script.window(fillAndSave(QStringLiteral(" Spring offer "), QStringLiteral("Offers"))).yes();
        run(QStringLiteral("mnuFile_SaveCatalog"));
        EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Data Has Been Saved.  Do You Wish To Exit?")});
    }
    EXPECT_EQ(catalogRows(), QStringList{path + QStringLiteral("|spring.txt| Spring offer |Offers")});
    const QStringList key = queryRows(connection(), QStringLiteral("SELECT RecID FROM qdcatalogitem"));

    // Again: the stored texts show; No keeps the dialog, and a second save
    // updates the same row.
    DialogScript script;
    script.window([](QDialog *dialog) {
        auto *d = static_cast<frmSaveCatalog *>(dialog);
        EXPECT_EQ(d->txtDescription->text(), QStringLiteral(" Spring offer "));
        EXPECT_EQ(d->cmbCategory->currentText(), QStringLiteral("Offers"));
        EXPECT_EQ(d->cmbCategory->count(), 1);
        d->txtDescription->setText(QStringLiteral("First"));
        d->CommandSave->click();
        EXPECT_TRUE(d->isVisible());
        d->txtDescription->setText(QStringLiteral("Second"));
        d->CommandSave->click();
    });
    script.no().yes();
    run(QStringLiteral("mnuFile_SaveCatalog"));
    EXPECT_EQ(catalogRows(), QStringList{path + QStringLiteral("|spring.txt|Second|Offers")});
    EXPECT_EQ(queryRows(connection(), QStringLiteral("SELECT RecID FROM qdcatalogitem")), key);
}

TEST_F(EditorCatalog, APathWithAQuoteIsSavedAndFound)
{
    const QString path = filePath(QStringLiteral("o'brien's offer.txt"));
    savedDocument(QStringLiteral("o'brien's offer.txt"));
    for (const char *description : {"first", "second"}) {
        DialogScript script;
        script.window(fillAndSave(QLatin1String(description), QString())).yes();
        run(QStringLiteral("mnuFile_SaveCatalog"));
    }
    EXPECT_EQ(catalogRows(), QStringList{path + QStringLiteral("|o'brien's offer.txt|second|")});
}

TEST_F(EditorCatalog, ExitStoresNothingAndNoSubjectOpensNoDialog)
{
    frmDocument *d = savedDocument(QStringLiteral("a.txt"));
    {
        DialogScript script;
        script.window([](QDialog *dialog) {
            static_cast<frmSaveCatalog *>(dialog)->txtDescription->setText(QStringLiteral("typed"));
            static_cast<frmSaveCatalog *>(dialog)->CommandCancel->click();
        });
        run(QStringLiteral("mnuFile_SaveCatalog"));
    }
    d->setSubject(QStringLiteral("  "));
    DialogScript script;
    script.ok();
    run(QStringLiteral("mnuFile_SaveCatalog"));
    EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Cannot Save Document.  A Subject Must Be Specified.")});
    EXPECT_TRUE(catalogRows().isEmpty());
}

TEST_F(EditorCatalog, AFailedSaveIsSaidAndTheDialogStays)
{
    savedDocument(QStringLiteral("a.txt"));
    DialogScript script;
    script.window([this](QDialog *dialog) {
        auto *d = static_cast<frmSaveCatalog *>(dialog);
        connection()->Execute(QStringLiteral("DROP TABLE qdcatalogitem"));
        d->CommandSave->click();
        EXPECT_TRUE(d->isVisible());
        d->CommandCancel->click();
    });
    script.ok();
    run(QStringLiteral("mnuFile_SaveCatalog"));
    ASSERT_EQ(script.prompts().size(), 1);
    EXPECT_TRUE(script.prompts()[0].startsWith(QStringLiteral("Error Reading The Message Catalog.  ")));
}

TEST_F(EditorCatalog, ThePickerListsEveryEntryAndOpensTheChosenFile)
{
    const QString b = write(QStringLiteral("b.txt"), "[HEADER]\r\nSubject: Bee\r\n[/HEADER]\r\n");
    addEntry(b, QStringLiteral("b.txt"), QStringLiteral("second"));
    addEntry(filePath(QStringLiteral("a.txt")), QStringLiteral("a.txt"), QStringLiteral("first"));
    addEntry(b, QStringLiteral("b.txt"), QStringLiteral("same file again"));
    newFrame();
    DialogScript script;
    script.window([&](QDialog *dialog) {
        auto *picker = static_cast<frmqdCatalogSelect *>(dialog);
        EXPECT_EQ(picker->width(), 770);
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("File Catalog - Select Item"));
        EXPECT_FALSE(picker->ListView1->isColumnHidden(frmqdCatalogSelect::FullFileNameColumn));
        EXPECT_EQ(picker->findChild<QPushButton *>(QStringLiteral("CommandHelp")), nullptr);
        QStringList rows;
        for (int i = 0; i < picker->ListView1->topLevelItemCount(); ++i)
            rows << picker->ListView1->topLevelItem(i)->text(0) + u'|'
                        + picker->ListView1->topLevelItem(i)->text(3);
        EXPECT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[0], QStringLiteral("a.txt|") + filePath(QStringLiteral("a.txt")));
        picker->ListView1->setCurrentItem(picker->ListView1->topLevelItem(1));
        picker->CommandSave->click();
    });
    run(QStringLiteral("Toolbar1_Catalog")); // no document needed
    ASSERT_NE(frame->activeDocument(), nullptr);
    EXPECT_EQ(frame->activeDocument()->FileName, b);
    EXPECT_EQ(frame->activeDocument()->Subject(), QStringLiteral("Bee"));

    // Cancel opens nothing; Select without a row says so and stays.
    script.window([](QDialog *dialog) {
        auto *picker = static_cast<frmqdCatalogSelect *>(dialog);
        picker->ListView1->clearSelection();
        picker->ListView1->setCurrentItem(nullptr);
        picker->CommandSave->click();
        EXPECT_TRUE(picker->isVisible());
        picker->CommandCancel->click();
    });
    script.ok();
    run(QStringLiteral("mnuFile_OpenFromCatalog"));
    EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Invalid Selection")});
    EXPECT_EQ(frame->documents().size(), 1);
}

} // namespace
