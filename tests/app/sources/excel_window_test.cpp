#include "app/sources/frmqdImportExcel.h"
#include "tests/app/sources/SourceWindowFixture.h"
#include "tests/support/DialogScript.h"
#include "tests/support/QtPrinters.h"

#include <QCheckBox>
#include <QLocale>
#include <QPushButton>

namespace {

QString workbook(const char *name)
{
    return QStringLiteral(HBQD_SOURCE_DIR "/tests/app/sources/workbook/files/") + QLatin1String(name);
}

class ExcelWindow : public SourceWindowFixture
{
protected:
    void SetUp() override
    {
        SourceWindowFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Names the workbook and presses Next; true when the mapping step shows.
    static bool next(frmqdImportExcel &w, const QString &path)
    {
        w.txtFileName->setText(path);
        w.CommandForward->click();
        return w.CurrentStep == 1;
    }
    // Finish answered Yes; the preview's rows.
    static QStringList finish(frmqdImportExcel &w)
    {
        QStringList rows;
        DialogScript script;
        script.yes().window(readPreview(rows));
        w.CommandFinish->click();
        return rows;
    }
};

} // namespace

TEST_F(ExcelWindow, TheColumnListOffersTheBlocksNamedColumnsWithTheirRowOneValues)
{
    auto w = window<frmqdImportExcel>();
    {
        DialogScript script;
        script.ok();
        EXPECT_FALSE(next(*w, QStringLiteral("   ")));
        EXPECT_EQ(script.prompts(), QStringList{"Cannot Continue Process.  No File Name Specified."});
    }
    EXPECT_FALSE(w->CommandBack->isEnabled());
    ASSERT_TRUE(next(*w, workbook("contacts.xlsx")));
    // Column C has a blank row-1 cell: it lies in the block but cannot be mapped.
    EXPECT_EQ(offered(*w->mappingStep), (QStringList{"|", "A|Email", "B|Name", "D|City"}));
    EXPECT_TRUE(w->CommandFinish->isEnabled());
    EXPECT_FALSE(w->CommandForward->isEnabled());
}

TEST_F(ExcelWindow, TheSameRowsAsXlsAndAsXlsxGiveTheSamePreviewRows)
{
    // address, last, first, middle, company, address, PO box, city, ... title
    const QStringList expected{
        "ann@example.com||Ann Lee|||||Springfield||||||||",
        "bob@example.com||Bob Ray|||||Shelbyville||||||||",
        "carl@example.com||Carl|||||Ogdenville||||||||",
        "||Dee|||||North Haverbrook||||||||",
    };
    for (const char *name : {"contacts.xls", "contacts.xlsx"}) {
        auto w = window<frmqdImportExcel>();
        ASSERT_TRUE(next(*w, workbook(name))) << name;
        type(*w->mappingStep, 1, QStringLiteral("A"));
        type(*w->mappingStep, 2, QStringLiteral("b")); // typed letters in any case
        type(*w->mappingStep, 8, QStringLiteral("D"));
        EXPECT_EQ(finish(*w), expected) << name;
        // Without the header flag row 1 is a record; the blank address is
        // dropped when the chooser asked for that.
        w->mappingStep->chkfcfn->setChecked(false);
        w->SkipBlankEmails = true;
        const QStringList rows = finish(*w);
        ASSERT_EQ(rows.size(), 4) << name;
        EXPECT_EQ(rows.first(), QStringLiteral("email||Name|||||City||||||||")) << name;
    }
}

TEST_F(ExcelWindow, AtMost2500RowsOfTheBlockAreReadRowOneIncluded)
{
    auto w = window<frmqdImportExcel>();
    ASSERT_TRUE(next(*w, workbook("long.xlsx")));
    type(*w->mappingStep, 1, QStringLiteral("A"));
    QStringList rows = finish(*w);
    ASSERT_EQ(rows.size(), 2499);
    EXPECT_TRUE(rows.last().startsWith(QStringLiteral("r2500@example.com|")));
    w->mappingStep->chkfcfn->setChecked(false);
    rows = finish(*w);
    ASSERT_EQ(rows.size(), 2500);
    EXPECT_TRUE(rows.first().startsWith(QStringLiteral("email|")));
}

TEST_F(ExcelWindow, WhatCannotBeReadOrMappedIsSaidAndGoesNoFurther)
{
    struct Case {
        const char *name;
        QString path;
        QString message;
    };
    const QString missing = dir.filePath(QStringLiteral("none.xlsx"));
    const Case cases[] = {
        {"missing", missing, "Error Opening file " + missing},
        {"a folder", dir.path(), "Error Opening file " + dir.path()},
        {"not a workbook", file("notes.xlsx", "hello"), "Loading And Or Processing Excel File"},
        {"encrypted .xlsx", workbook("encrypted.xlsx"), "Loading And Or Processing Excel File"},
        {"encrypted .xls", workbook("filepass.xls"), "Loading And Or Processing Excel File"},
    };
    for (const Case &c : cases) {
        auto w = window<frmqdImportExcel>();
        w->txtPassword->setText(QStringLiteral("secret"));
        DialogScript script;
        script.ok();
        EXPECT_FALSE(next(*w, c.path)) << c.name;
        EXPECT_EQ(script.prompts(), QStringList{c.message}) << c.name;
    }

    auto w = window<frmqdImportExcel>();
    ASSERT_TRUE(next(*w, workbook("contacts.xlsx")));
    DialogScript script;
    script.ok();
    w->CommandFinish->click();
    type(*w->mappingStep, 1, QStringLiteral("C"));
    script.yes().ok();
    w->CommandFinish->click();
    EXPECT_EQ(script.prompts(), (QStringList{"Cannot Continue.  Email Field Not Defined.", "Confirm Running Process?",
                                             "Cannot Continue.  Column \"C\" Is Not A Column Of The Spreadsheet's "
                                             "Data."}));
}
