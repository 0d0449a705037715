#include "app/sending/SingleSendRules.h"
#include "app/sending/frmSingleSendConfig.h"
#include "common/ui/DataGrid.h"
#include "common/ui/GridDropDown.h"
#include "tests/app/sending/SendingFixture.h"
#include "tests/support/DialogScript.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace SingleSendRules;

namespace {

class SingleSendConfig : public SendingFixture
{
protected:
    std::unique_ptr<frmSingleSendConfig> open()
    {
        auto w = std::make_unique<frmSingleSendConfig>();
        w->setConnection(connection());
        w->setIDGenerator(ids());
        w->LoadData();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    static DataArray &grid(frmSingleSendConfig &w) { return *w.TDBGrid1->array(); }
    // Picks the campaign of that name in a row, as the drop-down does.
    static void pick(frmSingleSendConfig &w, int row, const QString &name)
    {
        const DataArray &choices = *w.TDBDropDown1->array();
        for (int c = 1; c <= choices.upperBound(DataArray::Rows); ++c)
            if (choices.value(c, 0).toString() == name) {
                w.TDBGrid1->setBookmark(row);
                emit w.TDBDropDown1->rowPicked(c);
                return;
            }
        ADD_FAILURE() << "no campaign " << name.toStdString();
    }
    static QStringList stored()
    {
        return rows(QStringLiteral("SELECT r.MessageFileName, coalesce(c.CampaignName, '(' || coalesce(r.CampaignRecID, '') || ')') "
                                   "FROM qdsinglemessageconfig AS r LEFT JOIN qdmrktcmp AS c "
                                   "ON c.RecID = r.CampaignRecID ORDER BY 1, 2"));
    }
};

} // namespace

TEST_F(SingleSendConfig, LoadShowsEachRuleWithItsCampaignThenSixtyFourSpareRows)
{
    auto empty = open();
    EXPECT_EQ(empty->TDBGrid1->model()->rowCount(), 64);
    for (int r = 1; r <= 64; ++r)
        ASSERT_EQ(grid(*empty).value(r, BrowseColumn).toString(), QStringLiteral("-1")) << r;

    const QString spring = addCampaign(QStringLiteral("Spring"), 0);
    addRule(QStringLiteral("/m/a.txt"), spring.toLower()); // keys match without regard to case
    addRule(QStringLiteral("*.*"), QStringLiteral("GONE"));
    auto w = open();
    const DataArray &rules = grid(*w);
    EXPECT_EQ(rules.upperBound(DataArray::Rows), 66);
    EXPECT_EQ(rules.value(1, NameColumn).toString(), QStringLiteral("Spring"));
    EXPECT_EQ(rules.value(1, FileColumn).toString(), QStringLiteral("/m/a.txt"));
    EXPECT_EQ(rules.value(2, NameColumn).toString(), QString());
    EXPECT_EQ(rules.value(2, CampaignColumn).toString(), QStringLiteral("GONE"));
    EXPECT_EQ(w->TDBDropDown1->array()->value(1, 0).toString(), QString()); // the blank choice first
}

TEST_F(SingleSendConfig, SaveDeletesClearedRulesUpdatesTheOthersAndAddsNewOnes)
{
    const QString spring = addCampaign(QStringLiteral("Spring"), 0);
    const QString summer = addCampaign(QStringLiteral("Summer"), 1);
    addCampaign(QStringLiteral("Winter"), 2);
    addRule(QStringLiteral("/m/a.txt"), spring);   // row 1: both cleared
    addRule(QStringLiteral("/m/b.txt"), summer);   // row 2: file cleared
    addRule(QStringLiteral("/m/c.txt"), spring);   // row 3: campaign cleared
    addRule(QStringLiteral("/m/g.txt"), "GONE");   // row 4: untouched, campaign gone
    addRule(QStringLiteral("/m/d.txt"), spring);   // row 5: moved by typing a name
    auto w = open();
    DataArray &rules = grid(*w);
    pick(*w, 1, QString());
    rules.setValue(1, FileColumn, QStringLiteral(" "));
    rules.setValue(2, FileColumn, QString());
    rules.setValue(3, NameColumn, QString());
    rules.setValue(5, NameColumn, QStringLiteral("winter"));
    pick(*w, 6, QStringLiteral("Summer"));
    rules.setValue(6, FileColumn, QStringLiteral("*.*"));
    rules.setValue(7, NameColumn, QStringLiteral("Spring")); // typed, file left blank

    DialogScript script;
    script.yes();
    QTest::mouseClick(w->CommandSave, Qt::LeftButton);
    EXPECT_EQ(script.prompts(), QStringList{"Data Has Been Saved.  Do You Wish To Exit?"});
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(stored(), (QStringList{"|Spring", "|Summer", "*.*|Summer", "/m/c.txt|()", "/m/d.txt|Winter",
                                     "/m/g.txt|(GONE)"}));
}

TEST_F(SingleSendConfig, NoAfterSavingReloadsExitDropsEditsAndATypedUnknownNameSavesNothing)
{
    const QString spring = addCampaign(QStringLiteral("Spring"), 0);
    addRule(QStringLiteral("/m/a.txt"), spring);
    auto w = open();
    pick(*w, 2, QStringLiteral("Spring"));
    grid(*w).setValue(2, FileColumn, QStringLiteral("/m/new.txt"));
    DialogScript script;
    script.no();
    QTest::mouseClick(w->CommandSave, Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(grid(*w).upperBound(DataArray::Rows), 66);
    EXPECT_FALSE(grid(*w).value(2, KeyColumn).toString().isEmpty()); // the new rule has its key now

    grid(*w).setValue(1, FileColumn, QStringLiteral("/m/changed.txt"));
    grid(*w).setValue(3, NameColumn, QStringLiteral("Autumn"));
    grid(*w).setValue(3, FileColumn, QStringLiteral("/m/x.txt"));
    script.ok();
    QTest::mouseClick(w->CommandSave, Qt::LeftButton);
    EXPECT_EQ(script.prompts().last(), QStringLiteral("Cannot Save Data.  No Campaign Is Named Autumn."));
    QTest::mouseClick(w->CommandCancel, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(stored(), (QStringList{"/m/a.txt|Spring", "/m/new.txt|Spring"}));
}

TEST_F(SingleSendConfig, AFailedWriteIsReportedAndNothingIsSaved)
{
    const QString spring = addCampaign(QStringLiteral("Spring"), 0);
    addRule(QStringLiteral("/m/a.txt"), spring);
    connection()->Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON qdsinglemessageconfig "
                                         "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    auto w = open();
    grid(*w).setValue(1, FileColumn, QStringLiteral("/m/changed.txt"));
    pick(*w, 2, QStringLiteral("Spring"));
    grid(*w).setValue(2, FileColumn, QStringLiteral("/m/new.txt"));
    DialogScript script;
    script.ok();
    QTest::mouseClick(w->CommandSave, Qt::LeftButton);
    ASSERT_EQ(script.prompts().size(), 1);
    EXPECT_TRUE(script.prompts()[0].startsWith(QStringLiteral("Error Saving Configuration.  Nothing Has Been Saved.")))
        << script.prompts()[0].toStdString();
    EXPECT_TRUE(script.prompts()[0].contains(QStringLiteral("Row 2: "))) << script.prompts()[0].toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(stored(), QStringList{"/m/a.txt|Spring"});
}

TEST_F(SingleSendConfig, TheBrowsePictureOpensTheFileDialogOnTheFilterOfTheFilesExtension)
{
    auto w = open();
    struct Case {
        const char *name;
        QString file;
        QString filter;
        std::optional<QString> chosen;
        QString after;
    };
    const Case cases[] = {
        {"txt", "/m/a.txt", "Text Files (*.txt)", "/m/b.htm", "/m/b.htm"},
        {"html", "/m/b.html", "HTML Files (*.htm *.html)", "/m/c.txt", "/m/c.txt"},
        {"upper-case TXT", "/m/A.TXT", "All Files (*)", "/m/d.txt", "/m/d.txt"},
        {"no file yet", "", "All Files (*)", "/m/e.txt", "/m/e.txt"},
        {"cancelled", "/m/f.TXT", "All Files (*)", std::nullopt, "/m/f.TXT"},
    };
    for (const Case &c : cases) {
        grid(*w).setValue(3, FileColumn, c.file);
        w->TDBGrid1->refresh();
        DialogScript script;
        if (c.chosen)
            script.file(*c.chosen);
        else
            script.cancel();
        const QModelIndex cell = w->TDBGrid1->model()->index(2, BrowseColumn);
        QTest::mouseClick(w->TDBGrid1->viewport(), Qt::LeftButton, {},
                          w->TDBGrid1->visualRect(cell).center());
        ASSERT_EQ(script.asked().size(), 1) << c.name;
        EXPECT_EQ(script.asked()[0].value, c.file) << c.name;
        EXPECT_EQ(script.asked()[0].selectedFilter, c.filter) << c.name;
        EXPECT_EQ(grid(*w).value(3, FileColumn).toString(), c.after) << c.name;
    }
}
