#include "tests/app/campaigns/CampaignFixture.h"
#include "tests/support/DialogScript.h"
#include "common/ui/ReportList.h"
#include "common/ui/frmqdCatalogSelect.h"

#include <QHeaderView>
#include <QPushButton>

namespace {

class CatalogSelect : public CampaignFixture
{
protected:
    std::unique_ptr<frmqdCatalogSelect> open()
    {
        auto picker = std::make_unique<frmqdCatalogSelect>();
        picker->setConnection(connection());
        picker->setIDGenerator(ids);
        picker->LoadData();
        picker->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
        return picker;
    }

    static QStringList column(const frmqdCatalogSelect &picker, int c)
    {
        QStringList texts;
        for (int i = 0; i < picker.ListView1->topLevelItemCount(); ++i)
            texts << picker.ListView1->topLevelItem(i)->text(c);
        return texts;
    }
};

TEST_F(CatalogSelect, SelectionIsTheStoredFullPathOfEveryListedRow)
{
    addCatalogEntry(QStringLiteral("b.htm"), QStringLiteral("/lib/b.htm"), QStringLiteral("Bee"), QStringLiteral("x"));
    addCatalogEntry(QString(), QStringLiteral("/lib/o'neil.txt"), QStringLiteral("no base name"));
    addCatalogEntry(QStringLiteral("a.txt"), QStringLiteral("/lib/a.txt"));
    addCatalogEntry(QStringLiteral("a again"), QStringLiteral("/lib/a.txt")); // the same file twice
    auto picker = open();
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("File Catalog - Select Item"));
    EXPECT_EQ(picker->HelpCode(), QStringLiteral("frmqdcatalogselect"));
    EXPECT_TRUE(picker->Cancelled());
    EXPECT_EQ(column(*picker, 0),
              (QStringList{QString(), QStringLiteral("a again"), QStringLiteral("a.txt"), QStringLiteral("b.htm")}));
    EXPECT_EQ(column(*picker, 1).at(3), QStringLiteral("Bee"));
    EXPECT_EQ(column(*picker, 2).at(3), QStringLiteral("x"));
    EXPECT_TRUE(picker->ListView1->isColumnHidden(frmqdCatalogSelect::FullFileNameColumn));

    picker->ListView1->setCurrentItem(picker->ListView1->topLevelItem(0));
    QTest::mouseClick(picker->CommandSave, Qt::LeftButton);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_FALSE(picker->Cancelled());
    EXPECT_EQ(picker->Selection(), QStringLiteral("/lib/o'neil.txt"));

    // A double click selects as the button does.
    auto again = open();
    QTreeWidgetItem *row = again->ListView1->topLevelItem(1);
    const QPoint centre = again->ListView1->visualItemRect(row).center();
    QTest::mouseClick(again->ListView1->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(again->ListView1->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_FALSE(again->Cancelled());
    EXPECT_EQ(again->Selection(), QStringLiteral("/lib/a.txt"));
}

TEST_F(CatalogSelect, NothingSelectedIsRefusedAndEscapeCancels)
{
    auto picker = open();
    EXPECT_EQ(picker->ListView1->topLevelItemCount(), 0);
    DialogScript script;
    script.ok();
    QTest::mouseClick(picker->CommandSave, Qt::LeftButton);
    EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Invalid Selection")});
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(picker->Cancelled());

    picker->ListView1->setFocus();
    QTest::keyClick(picker->ListView1, Qt::Key_Escape);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(picker->Cancelled());
    EXPECT_EQ(picker->Selection(), QString());

    // The frame only hides it too.
    addCatalogEntry(QStringLiteral("a"), QStringLiteral("/lib/a"));
    auto framed = open();
    framed->close();
    EXPECT_FALSE(framed->isVisible());
    EXPECT_TRUE(framed->Cancelled());
}

TEST_F(CatalogSelect, HeaderClicksSortAscendingWithoutRegardToCase)
{
    addCatalogEntry(QStringLiteral("m"), QStringLiteral("/1"), QStringLiteral("beta"));
    addCatalogEntry(QStringLiteral("n"), QStringLiteral("/2"), QStringLiteral("Alpha"));
    addCatalogEntry(QStringLiteral("o"), QStringLiteral("/3"), QStringLiteral("Gamma"));
    auto picker = open();
    QHeaderView *header = picker->ListView1->header();
    const QPoint description(header->sectionViewportPosition(1) + 5, header->height() / 2);
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, description);
        EXPECT_EQ(column(*picker, 1),
                  (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Gamma")}));
    }
}

TEST_F(CatalogSelect, WideningShowsTheFullPathColumn)
{
    auto picker = open();
    const int loadWidth = picker->width();
    picker->resize(loadWidth + 21, picker->height());
    EXPECT_FALSE(picker->ListView1->isColumnHidden(frmqdCatalogSelect::FullFileNameColumn));
    EXPECT_EQ(picker->ListView1->columnWidth(frmqdCatalogSelect::FullFileNameColumn), 380);
    picker->ListView1->setColumnWidth(frmqdCatalogSelect::FullFileNameColumn, 200); // the user's own width stays
    picker->resize(loadWidth + 60, picker->height());
    EXPECT_EQ(picker->ListView1->columnWidth(frmqdCatalogSelect::FullFileNameColumn), 200);
    picker->resize(loadWidth + 20, picker->height());
    EXPECT_TRUE(picker->ListView1->isColumnHidden(frmqdCatalogSelect::FullFileNameColumn));
}

} // namespace
