/*
 * Exercises the campaign definition window against the fixture's database. open() gives the window
 * its connection and ID generator and sets RecID before LoadData: an empty RecID gives a new
 * campaign, and a stored key loads that campaign and its messages. Helpers pick a type by its
 * code, read a cell through the window's item array, whose rows count from 1, and click a cell
 * through the view's model, whose rows count from 0. DialogScript queues answers for message
 * boxes, file prompts and the child windows the form opens, and it records what was asked. The
 * tests cover the type list, save validation, insert then update by RecID, a failed save, copying
 * messages from another campaign, the file pickers and starting the message editor.
 */
#include "tests/app/campaigns/CampaignFixture.h"
#include "app/campaigns/CampaignMessageSequence.h"
#include "app/campaigns/CampaignTypeList.h"
#include "tests/support/DialogScript.h"
#include "common/ui/LinkLabel.h"
#include "hbQDSupport/core/AppPaths.h"
#include "hbQDSupport/core/SettingsStore.h"
#include "tests/support/TestWait.h"
#include "common/ui/UpDownButtons.h"
#include "common/ui/ReportList.h"
#include "app/campaigns/frmCampaignCopy.h"
#include "app/campaigns/frmCampaignDefinition.h"
#include "common/ui/frmqdCatalogSelect.h"
#include "app/campaigns/frmqdhistory.h"
#include "app/shell/hbQDModule.h"
#include "hbQDSupport/engine/MessageFileFormat.h"

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QUrl>

using namespace CampaignMessageSequence;

namespace {

// The prompt texts the save path shows. The tests compare them whole, so a change in wording here
// must match the window.
const QString SavedQuestion = QStringLiteral("Data Has Been Saved.  Do You Wish To Exit?");
const QString NoNameMessage = QStringLiteral("Cannot Save Campaign.  No Name Specified.");
const QString ZeroIntervalMessage =
    QStringLiteral("Cannot Save Campaign.  Specified Interval Must Not Be 0 For This Type Of Campaign.");

class CampaignDefinition : public CampaignFixture
{
protected:
    // RecID has to be in place before LoadData, because loading decides from it whether to read a
    // stored campaign.
    std::unique_ptr<frmCampaignDefinition> open(const QString &recID = QString())
    {
        auto window = std::make_unique<frmCampaignDefinition>();
        window->setConnection(connection());
        window->setIDGenerator(ids);
        window->RecID = recID;
        window->LoadData();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    // findData returns -1 for a code that is not listed. setCurrentIndex(-1) then leaves the combo
    // with no current entry.
    static void pickType(frmCampaignDefinition &w, qint32 code)
    {
        w.cmbCampaignType->setCurrentIndex(w.cmbCampaignType->findData(code));
    }

    // Goes through CampaignItemArray rather than the view, so it sees values the grid has
    // committed, using the same 1-based row number as the bookmark.
    static QString cell(const frmCampaignDefinition &w, int row, int column)
    {
        return w.CampaignItemArray()->value(row, column).toString();
    }

    // Row is 1-based and is turned into the model's 0-based index. The cell is scrolled into view
    // first so its visual rectangle lies inside the viewport and the click lands on it.
    static void clickCell(frmCampaignDefinition &w, int row, int column)
    {
        const QModelIndex index = w.TDBGrid1->gridModel()->index(row - 1, column);
        w.TDBGrid1->scrollTo(index);
        QTest::mouseClick(w.TDBGrid1->viewport(), Qt::LeftButton, {}, w.TDBGrid1->visualRect(index).center());
    }

    QStringList campaigns() const
    {
        // The fixture's rows() joins each row's fields with '|', so a campaign reads as
        // name|type|interval|reminder|disabled.
        return rows(QStringLiteral("SELECT CampaignName, CampaignType, Interval, Reminder, Disabled FROM qdmrktcmp"));
    }

    // Answers the campaign copy window by selecting the named campaign.
    static std::function<void(QDialog *)> copyFrom(const QString &name)
    {
        // The name is captured by value because the script runs this only later, when the
        // definition window opens the copy window.
        return [name](QDialog *dialog) {
            auto *copy = static_cast<frmCampaignCopy *>(dialog);
            const auto found = copy->ListView1->findItems(name, Qt::MatchExactly, 0);
            ASSERT_EQ(found.size(), 1);
            copy->ListView1->setCurrentItem(found.first());
            QTest::mouseClick(copy->CommandSave, Qt::LeftButton);
        };
    }
};

TEST_F(CampaignDefinition, TypeListIsInDisplayOrderWithTheIntervalCaptions)
{
    auto w = open();
    // The list holds 56 types. Its start is not in code order (0, 2, 1, then the 400s, the 200s
    // and 100), and index 21 to the last index hold codes 300 to 334, 35 entries.
    ASSERT_EQ(w->cmbCampaignType->count(), 56);
    const QList<int> expectedStart{0, 2, 1, 400, 401, 402, 403, 404, 405, 406, 200, 201, 202, 203, 100};
    for (int i = 0; i < expectedStart.size(); ++i)
        EXPECT_EQ(w->cmbCampaignType->itemData(i).toInt(), expectedStart[i]) << i;
    EXPECT_EQ(w->cmbCampaignType->itemData(21).toInt(), 300);
    EXPECT_EQ(w->cmbCampaignType->itemData(55).toInt(), 334);
    EXPECT_EQ(w->cmbCampaignType->itemText(55), QStringLiteral("Send Every Last Sunday Of The Month"));
    // Each entry's text must equal CampaignTypeDescription for its code, so the combo and the copy
    // window's type column agree.
    for (int i = 0; i < 56; ++i)
        EXPECT_EQ(w->cmbCampaignType->itemText(i), CampaignTypeDescription(w->cmbCampaignType->itemData(i).toInt()));

    // The interval column's caption follows the selected type: N/A for 0, Offset for 1 and # for
    // 304. Switching back to 0 restores N/A.
    const auto caption = [&] { return w->TDBGrid1->column(IntervalColumn).caption; };
    EXPECT_EQ(caption(), QStringLiteral("N/A"));
    pickType(*w, 1);
    EXPECT_EQ(caption(), QStringLiteral("Offset"));
    pickType(*w, 304);
    EXPECT_EQ(caption(), QStringLiteral("#"));
    pickType(*w, 0);
    EXPECT_EQ(caption(), QStringLiteral("N/A"));
}

TEST_F(CampaignDefinition, NewCampaignStartsEmptyWithSpareRows)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Campaign Definition"));
    EXPECT_EQ(w->txtTitle->text(), QString());
    EXPECT_EQ(w->cmbCampaignType->currentText(), QStringLiteral("Standard List"));
    EXPECT_EQ(w->dtEffectiveDate->date(), QDate::currentDate());
    EXPECT_EQ(w->txtInterval->text(), QStringLiteral("0"));
    EXPECT_EQ(w->txtReminder->text(), QStringLiteral("3"));
    EXPECT_FALSE(w->chkDisabled->isChecked());
    EXPECT_FALSE(w->lblHistory->isVisible());
    // A new campaign gets 64 empty rows with the bookmark on row 1. Even the last spare row holds
    // -1 in each column from View to Cat.
    EXPECT_EQ(w->TDBGrid1->gridModel()->rowCount(), 64);
    EXPECT_EQ(w->TDBGrid1->bookmark(), 1);
    for (int c = ViewColumn; c <= CatColumn; ++c)
        EXPECT_EQ(cell(*w, 64, c), QStringLiteral("-1"));
    // The key and campaign columns are hidden but still hold values; the copy test reads a row's
    // key from them.
    EXPECT_TRUE(w->TDBGrid1->isColumnHidden(KeyColumn));
    EXPECT_TRUE(w->TDBGrid1->isColumnHidden(CampaignColumn));
    EXPECT_EQ(w->TDBGrid1->columnWidth(IntervalColumn), 48);
    EXPECT_EQ(w->TDBGrid1->columnWidth(ViewColumn), 35);
    // The file column takes what the fixed columns leave.
    EXPECT_EQ(w->TDBGrid1->columnWidth(FileColumn), w->TDBGrid1->width() - 332 - 20);

    // The up-down buttons count the box's number, from 0 when it holds none.
    w->txtInterval->setText(QStringLiteral("2.5 days"));
    // '2.5 days' steps up to 3. 'none' counts as 0 and steps down to 0, so the reminder does not
    // go below zero.
    QTest::mouseClick(w->UpDownInterval->upButton(), Qt::LeftButton);
    EXPECT_EQ(w->txtInterval->text(), QStringLiteral("3"));
    w->txtReminder->setText(QStringLiteral("none"));
    QTest::mouseClick(w->UpDownReminder->downButton(), Qt::LeftButton);
    EXPECT_EQ(w->txtReminder->text(), QStringLiteral("0"));

    // The script records opened URLs instead of launching them. Help must point to a local file
    // under the resources folder.
    DialogScript script;
    QTest::mouseClick(w->CommandHelp, Qt::LeftButton);
    EXPECT_EQ(script.openedUrls(),
              QStringList{QUrl::fromLocalFile(AppPaths::resourcesFolder() + QStringLiteral("/help/frmcampaigndefinition.html")).toString()});

    // Exit writes nothing and asks nothing.
    w->txtTitle->setText(QStringLiteral("never saved"));
    QTest::mouseClick(w->CommandCancel, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(campaigns().isEmpty());
}

TEST_F(CampaignDefinition, SequentialOffsetCampaignSavedReopenedInIntervalOrderAndTrimmed)
{
    QString key;
    {
        auto w = open();
        // keyClicks types the spaces too, and the saved name keeps them, as the stored row and the
        // reopened title show.
        QTest::keyClicks(w->txtTitle, QStringLiteral(" Welcome series "));
        pickType(*w, 1);
        // Typed out of order: the database gives them back by Interval.
        const QList<std::pair<QString, QString>> typed{{QStringLiteral("14"), QStringLiteral("/m/third.htm")},
                                                       {QStringLiteral("0"), QStringLiteral("/m/first.htm")},
                                                       {QStringLiteral("7"), QStringLiteral("/m/second.htm")}};
        // Rows 1 to 3 get interval 14, 0 and 7 with their files, in that typed order.
        for (int r = 1; r <= 3; ++r) {
            ASSERT_NE(typeIntoCell(w->TDBGrid1, r, IntervalColumn, typed[r - 1].first), nullptr);
            ASSERT_NE(typeIntoCell(w->TDBGrid1, r, FileColumn, typed[r - 1].second), nullptr);
        }
        DialogScript script;
        // Answering no to the exit question keeps the window open after the save.
        script.no();
        QTest::mouseClick(w->CommandSave, Qt::LeftButton);
        EXPECT_EQ(script.prompts(), QStringList{SavedQuestion});
        EXPECT_TRUE(w->isVisible());
        // Interval stays 0 and reminder keeps its default 3. The offsets live only in the message
        // rows.
        EXPECT_EQ(campaigns(), QStringList{QStringLiteral(" Welcome series |1|0|3|0")});
        // The save fills RecID from the ID generator. A later save with it set updates instead of
        // inserting.
        key = w->RecID;
        ASSERT_FALSE(key.isEmpty());
        // Each item reads interval|description|file. They come back in interval order 0, 7, 14
        // although they were typed 14, 0, 7.
        EXPECT_EQ(itemsOf(key), (QStringList{QStringLiteral("0||/m/first.htm"), QStringLiteral("7||/m/second.htm"),
                                             QStringLiteral("14||/m/third.htm")}));
        // Staying in the window shows the saved campaign: the rows carry their keys now.
        EXPECT_TRUE(w->lblHistory->isVisible());
        // After the save the grid is reloaded with the 3 saved rows plus 64 spare ones, 67 in all,
        // and each saved row now carries its item key.
        EXPECT_EQ(w->TDBGrid1->gridModel()->rowCount(), 67);
        EXPECT_FALSE(cell(*w, 1, KeyColumn).isEmpty());

        // The history link shows the runs of this campaign.
        script.window([key](QDialog *d) {
            auto *history = static_cast<frmqdhistory *>(d);
            EXPECT_EQ(history->CampaignRecID, key);
            QTest::mouseClick(history->CommandCancel, Qt::LeftButton);
        });
        QTest::mouseClick(w->lblHistory, Qt::LeftButton);

        // A second save updates; it makes no second campaign and no new items.
        script.no();
        // A second save with RecID set must update the one campaign row and the three existing
        // items in place.
        QTest::mouseClick(w->CommandSave, Qt::LeftButton);
        EXPECT_EQ(campaigns().size(), 1);
        EXPECT_EQ(itemsOf(key).size(), 3);
    }

    // Reopening by key shows the stored name with its spaces, type 1 with its Offset caption, and
    // the same 67 rows.
    auto w = open(key);
    EXPECT_EQ(w->txtTitle->text(), QStringLiteral(" Welcome series "));
    EXPECT_EQ(w->cmbCampaignType->currentData().toInt(), 1);
    EXPECT_EQ(w->TDBGrid1->column(IntervalColumn).caption, QStringLiteral("Offset"));
    EXPECT_EQ(w->TDBGrid1->gridModel()->rowCount(), 67);
    // Reads through the model with 0-based rows to show the view's order as well as the array's.
    EXPECT_EQ(w->TDBGrid1->gridModel()->index(0, IntervalColumn).data().toString(), QStringLiteral("0"));
    EXPECT_EQ(w->TDBGrid1->gridModel()->index(1, IntervalColumn).data().toString(), QStringLiteral("7"));
    EXPECT_EQ(w->TDBGrid1->gridModel()->index(2, IntervalColumn).data().toString(), QStringLiteral("14"));
    EXPECT_EQ(cell(*w, 2, FileColumn), QStringLiteral("/m/second.htm"));

    // Clearing the middle row's file deletes that message.
    ASSERT_NE(typeIntoCell(w->TDBGrid1, 2, FileColumn, QString()), nullptr);
    DialogScript script;
    // Answering yes to the exit question closes the window as accepted.
    script.yes();
    QTest::mouseClick(w->CommandSave, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(itemsOf(key), (QStringList{QStringLiteral("0||/m/first.htm"), QStringLiteral("14||/m/third.htm")}));
}

TEST_F(CampaignDefinition, ScheduleTypesRefuseAZeroIntervalAndWriteNothing)
{
    // An empty message means the save should succeed and store stored as the interval. Otherwise
    // the message is the one refusal expected.
    struct Case {
        qint32 type;
        QString name;
        QString interval;
        QString message; // empty: saved
        qint32 stored;
    };
    // For types 203 and 406, intervals that read as zero are refused: '0', empty, a word and
    // '0.5'. '0.6' stores 1 and ' 12 days' stores 12, while type 400 accepts 0. A name of two
    // spaces counts as no name.
    const QList<Case> cases{
        {203, QStringLiteral("m"), QStringLiteral("0"), ZeroIntervalMessage, 0},
        {406, QStringLiteral("d"), QStringLiteral("0"), ZeroIntervalMessage, 0},
        {406, QStringLiteral("d"), QString(), ZeroIntervalMessage, 0},
        {203, QStringLiteral("m"), QStringLiteral("word"), ZeroIntervalMessage, 0},
        {406, QStringLiteral("d"), QStringLiteral("0.5"), ZeroIntervalMessage, 0},
        {203, QStringLiteral("  "), QStringLiteral("0"), NoNameMessage, 0}, // the name is checked first
        {406, QStringLiteral("d"), QStringLiteral("0.6"), QString(), 1},
        {203, QStringLiteral("m"), QStringLiteral(" 12 days"), QString(), 12},
        {400, QStringLiteral("e"), QStringLiteral("0"), QString(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((QString::number(c.type) + u'/' + c.interval).toStdString());
        // Both tables are emptied each round, so a refused save must leave no campaign row and no
        // item row at all.
        connection()->Execute(QStringLiteral("DELETE FROM qdmrktcmp"));
        connection()->Execute(QStringLiteral("DELETE FROM qdmrktcmpitems"));
        auto w = open();
        w->txtTitle->setText(c.name);
        pickType(*w, c.type);
        w->txtInterval->setText(c.interval);
        // Row 1 gets a file so that a refused case also proves no item was written.
        ASSERT_NE(typeIntoCell(w->TDBGrid1, 1, FileColumn, QStringLiteral("/m/a.txt")), nullptr);
        DialogScript script;
        // One prompt is expected per case: the exit question on success, or the single refusal,
        // which is answered with ok.
        if (c.message.isEmpty())
            script.yes();
        else
            script.ok();
        QTest::mouseClick(w->CommandSave, Qt::LeftButton);
        EXPECT_EQ(script.prompts(), QStringList{c.message.isEmpty() ? SavedQuestion : c.message});
        if (c.message.isEmpty()) {
            EXPECT_EQ(rows(QStringLiteral("SELECT CampaignType, Interval FROM qdmrktcmp")),
                      QStringList{QStringLiteral("%1|%2").arg(c.type).arg(c.stored)});
        } else {
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(campaigns().isEmpty());
            EXPECT_TRUE(rows(QStringLiteral("SELECT RecID FROM qdmrktcmpitems")).isEmpty());
        }
    }
}

TEST_F(CampaignDefinition, AnEditStillOpenAtSaveIsSaved)
{
    const QString key = addCampaign(QStringLiteral("Open edit"));
    addItem(key, 1, QStringLiteral("/m/one.txt"), QStringLiteral("before"));
    auto w = open(key);
    // typeIntoCell returns the cell editor and leaves it open with the typed text not yet
    // committed.
    QLineEdit *editor = typeIntoCell(w->TDBGrid1, 1, DescriptionColumn, QStringLiteral("typed, not left"));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(w->TDBGrid1->indexWidget(w->TDBGrid1->currentIndex()));
    DialogScript script;
    script.yes();
    w->CommandSave->click(); // a click that takes no focus: the editor is still open
    // The save must take the open editor's text before writing, so the new description is stored
    // in place of 'before'.
    EXPECT_EQ(itemsOf(key), QStringList{QStringLiteral("1|typed, not left|/m/one.txt")});
}

TEST_F(CampaignDefinition, StoredTypeOutsideTheListShowsStandardListAndSavesZero)
{
    // Type 999 is not in the list, so the combo shows Standard List. The save writes that entry's
    // code, 0, not 999.
    const QString key = addCampaign(QStringLiteral("odd"), 999);
    auto w = open(key);
    EXPECT_EQ(w->cmbCampaignType->currentText(), QStringLiteral("Standard List"));
    EXPECT_EQ(w->TDBGrid1->column(IntervalColumn).caption, QStringLiteral("N/A"));
    DialogScript script;
    script.yes();
    QTest::mouseClick(w->CommandSave, Qt::LeftButton);
    EXPECT_EQ(rows(QStringLiteral("SELECT CampaignType FROM qdmrktcmp")), QStringList{QStringLiteral("0")});
}

TEST_F(CampaignDefinition, AFailedSaveIsReportedWritesNothingAndKeepsTheEntries)
{
    auto w = open();
    w->txtTitle->setText(QStringLiteral("Kept"));
    w->txtDescription->setText(QStringLiteral("as typed"));
    ASSERT_NE(typeIntoCell(w->TDBGrid1, 1, FileColumn, QStringLiteral("/m/a.txt")), nullptr);
    // The trigger aborts any insert into the items table, so the save fails while writing messages
    // after the campaign row.
    connection()->Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON qdmrktcmpitems "
                                         "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
    {
        DialogScript script;
        script.ok();
        QTest::mouseClick(w->CommandSave, Qt::LeftButton);
        ASSERT_EQ(script.prompts().size(), 1);
        // The message is the fixed prefix followed by the reason the database gave in RAISE.
        EXPECT_EQ(script.prompts()[0], QStringLiteral("Error Saving Campaign.  disk says no"))
            << "the database's reason, not the statement";
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(campaigns().isEmpty()); // the campaign row went back with its messages
    // RecID stays empty, so the next save inserts again instead of updating a row that was rolled
    // back.
    EXPECT_TRUE(w->RecID.isEmpty());
    EXPECT_EQ(w->txtTitle->text(), QStringLiteral("Kept"));
    EXPECT_EQ(w->txtDescription->text(), QStringLiteral("as typed"));
    EXPECT_EQ(cell(*w, 1, FileColumn), QStringLiteral("/m/a.txt"));

    // With the trigger dropped, the same entries, left untouched, save in one go.
    connection()->Execute(QStringLiteral("DROP TRIGGER refuse"));
    DialogScript script;
    script.yes();
    QTest::mouseClick(w->CommandSave, Qt::LeftButton);
    EXPECT_EQ(campaigns().size(), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT MessageFileName FROM qdmrktcmpitems")), QStringList{QStringLiteral("/m/a.txt")});
}

TEST_F(CampaignDefinition, CopyFromAppendsAfterTheLastFileInIntervalOrder)
{
    const QString source = addCampaign(QStringLiteral("Source"));
    addItem(source, 9, QStringLiteral("/s/late.txt"), QStringLiteral("late"));
    addItem(source, 2, QStringLiteral("/s/early.txt"), QStringLiteral("early"));
    const QString target = addCampaign(QStringLiteral("Target"));
    // Target has files at intervals 1, 2 and 3 in rows 1 to 3.
    addItem(target, 1, QStringLiteral("/t/1.txt"));
    addItem(target, 2, QStringLiteral("/t/2.txt"));
    const QString cleared = addItem(target, 3, QStringLiteral("/t/3.txt"));

    auto w = open(target);
    ASSERT_NE(typeIntoCell(w->TDBGrid1, 3, FileColumn, QString()), nullptr);
    // Committing makes the cleared cell reach the item array before the copy looks for the last
    // row with a file.
    w->TDBGrid1->commitPendingEdit();
    DialogScript script;
    // The copy window is answered by picking Source, whose messages come back in interval order:
    // early at 2, then late at 9.
    script.window(copyFrom(QStringLiteral("Source")));
    QTest::mouseClick(w->lblCampaignCopy, Qt::LeftButton);
    // Row 3 lost its file, so the copies start there, numbered by their rows.
    EXPECT_EQ(cell(*w, 3, FileColumn), QStringLiteral("/s/early.txt"));
    EXPECT_EQ(cell(*w, 3, DescriptionColumn), QStringLiteral("early"));
    // The interval becomes the row number 3, not the source's 2. Likewise late gets 4, not 9.
    EXPECT_EQ(cell(*w, 3, IntervalColumn), QStringLiteral("3"));
    // Row 3 keeps the key of the cleared item, so the save rewrites that item rather than adding
    // one.
    EXPECT_EQ(cell(*w, 3, KeyColumn), cleared);
    EXPECT_EQ(cell(*w, 4, FileColumn), QStringLiteral("/s/late.txt"));
    EXPECT_EQ(cell(*w, 4, IntervalColumn), QStringLiteral("4"));
    // The model's 0-based row 3 shows the same value as array row 4, so the view was refreshed
    // after the copy.
    EXPECT_EQ(w->TDBGrid1->gridModel()->index(3, FileColumn).data().toString(), QStringLiteral("/s/late.txt"));

    script.yes();
    QTest::mouseClick(w->CommandSave, Qt::LeftButton);
    EXPECT_EQ(itemsOf(target), (QStringList{QStringLiteral("1||/t/1.txt"), QStringLiteral("2||/t/2.txt"),
                                            QStringLiteral("3|early|/s/early.txt"),
                                            QStringLiteral("4|late|/s/late.txt")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT MessageFileName FROM qdmrktcmpitems WHERE RecID = ?"), {cleared}),
              QStringList{QStringLiteral("/s/early.txt")});
    // The source campaign's two items are left as they were.
    EXPECT_EQ(itemsOf(source).size(), 2);
}

TEST_F(CampaignDefinition, CopyFromGrowsTheRowsBeyondTheSpareOnes)
{
    const QString source = addCampaign(QStringLiteral("Long"));
    // Intervals 1 to 66 with zero-padded names, so the copies arrive as /s/01.txt to /s/66.txt.
    for (int i = 1; i <= 66; ++i)
        addItem(source, i, QStringLiteral("/s/%1.txt").arg(i, 2, 10, QLatin1Char('0')));
    auto w = open();
    ASSERT_NE(typeIntoCell(w->TDBGrid1, 1, FileColumn, QStringLiteral("/t/own.txt")), nullptr);
    DialogScript script;
    script.window(copyFrom(QStringLiteral("Long")));
    QTest::mouseClick(w->lblCampaignCopy, Qt::LeftButton);
    // One own file plus 66 copies need rows 1 to 67, three past the 64 spare rows, so the grid
    // grows to 67.
    EXPECT_EQ(w->TDBGrid1->gridModel()->rowCount(), 67);
    EXPECT_EQ(cell(*w, 1, FileColumn), QStringLiteral("/t/own.txt"));
    EXPECT_EQ(cell(*w, 67, FileColumn), QStringLiteral("/s/66.txt"));
    EXPECT_EQ(cell(*w, 67, IntervalColumn), QStringLiteral("67"));
    // The grown row gets -1 in the button columns, like the spare rows.
    EXPECT_EQ(cell(*w, 67, CatColumn), QStringLiteral("-1"));

    // Cancelling the copy, or copying a campaign without messages, changes nothing.
    addCampaign(QStringLiteral("Empty"));
    // Two answers are queued: cancel for the first copy window and the Empty campaign for the
    // second. Each click on the link uses one.
    script.window([](QDialog *d) { QTest::mouseClick(static_cast<frmCampaignCopy *>(d)->CommandCancel, Qt::LeftButton); })
        .window(copyFrom(QStringLiteral("Empty")));
    QTest::mouseClick(w->lblCampaignCopy, Qt::LeftButton);
    QTest::mouseClick(w->lblCampaignCopy, Qt::LeftButton);
    EXPECT_EQ(w->TDBGrid1->gridModel()->rowCount(), 67);
}

TEST_F(CampaignDefinition, SelAndCatPutTheChosenFileIntoTheRow)
{
    addCatalogEntry(QStringLiteral("news.htm"), QStringLiteral("/library/news.htm"));
    auto w = open();
    ASSERT_NE(typeIntoCell(w->TDBGrid1, 2, FileColumn, QStringLiteral("/m/old.HTM")), nullptr);
    w->TDBGrid1->commitPendingEdit();

    DialogScript script;
    // The first file prompt is cancelled and the second answers /m/new.txt.
    script.cancel().file(QStringLiteral("/m/new.txt"));
    clickCell(*w, 2, SelColumn);
    EXPECT_EQ(cell(*w, 2, FileColumn), QStringLiteral("/m/old.HTM")); // cancelled: unchanged
    clickCell(*w, 2, SelColumn);
    EXPECT_EQ(cell(*w, 2, FileColumn), QStringLiteral("/m/new.txt"));
    ASSERT_EQ(script.asked().size(), 2);
    // The prompt starts at the row's current file, offers the message file filter and preselects
    // All Files.
    EXPECT_EQ(script.asked()[0].value, QStringLiteral("/m/old.HTM"));
    EXPECT_EQ(script.asked()[0].filter, MessageFileFormat::browseFilter());
    EXPECT_EQ(script.asked()[0].selectedFilter, QStringLiteral("All Files (*)"));

    // Escape closes the catalog picker without a choice, leaving row 5 empty. The second time the
    // first entry is chosen.
    script.window([](QDialog *d) {
              auto *picker = static_cast<frmqdCatalogSelect *>(d);
              QTest::keyClick(picker, Qt::Key_Escape);
          })
        .window([](QDialog *d) {
            auto *picker = static_cast<frmqdCatalogSelect *>(d);
            picker->ListView1->setCurrentItem(picker->ListView1->topLevelItem(0));
            QTest::mouseClick(picker->CommandSave, Qt::LeftButton);
        });
    clickCell(*w, 5, CatColumn);
    EXPECT_EQ(cell(*w, 5, FileColumn), QString());
    clickCell(*w, 5, CatColumn);
    // The row gets the catalog entry's full path, not its short name, and the bookmark moves to
    // the clicked row.
    EXPECT_EQ(cell(*w, 5, FileColumn), QStringLiteral("/library/news.htm"));
    EXPECT_EQ(w->TDBGrid1->bookmark(), 5);
}

TEST_F(CampaignDefinition, ViewAndEditStartTheEditorWithTheFileAsItsOneArgument)
{
    // A stand-in editor that records its working folder and its arguments.
    QTemporaryDir folder;
    const QString log = folder.path() + QStringLiteral("/started.txt");
    QFile editor(folder.path() + QStringLiteral("/hbqdedit"));
    ASSERT_TRUE(editor.open(QIODevice::WriteOnly));
    // The script appends its working folder and each argument in brackets to started.txt beside
    // itself. Every start therefore adds one "start in" line.
    editor.write("#!/bin/sh\n{ echo \"start in $(pwd)\"; for a in \"$@\"; do echo \"[$a]\"; done; } >> \"$(dirname \"$0\")/started.txt\"\n");
    editor.close();
    // Without the owner execute bit the script could not be started.
    editor.setPermissions(editor.permissions() | QFileDevice::ExeOwner);
    // EditorPath names a folder. The window starts hbqdedit inside it, as the error text below
    // spells out.
    ASSERT_TRUE(WriteRegistryString(QStringLiteral("EditorPath"), HarborlynSettingsKey, folder.path()));
    // Counts "start in" lines in the log, and gives 0 until the script has written the log once.
    const auto started = [&] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).count(QStringLiteral("start in"))
                                           : qsizetype(0);
    };

    const QString key = addCampaign(QStringLiteral("Files"));
    // The name holds spaces, a quote, a dollar sign and a semicolon. The log must still show it as
    // one argument, unsplit and unexpanded.
    const QString file = QStringLiteral("/m/my file's $HOME; rm -rf.htm");
    addItem(key, 1, file);
    auto w = open(key);
    clickCell(*w, 2, ViewColumn); // an empty row starts nothing
    clickCell(*w, 1, ViewColumn);
    // The test polls for up to 5000 ms until the log shows the run.
    ASSERT_TRUE(TestWait::until([&] { return started() == 1; }, 5000));
    clickCell(*w, 1, EditColumn);
    ASSERT_TRUE(TestWait::until([&] { return started() == 2; }, 5000));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The editor runs in the program folder and gets only the file, in one bracketed line. View
    // and Edit each add one such block.
    const QString expected = QStringLiteral("start in ") + AppPaths::programFolder() + QStringLiteral("\n[")
                             + file + QStringLiteral("]\n");
    EXPECT_EQ(QString::fromUtf8(f.readAll()), expected + expected);

    // No editor where the setting points: the user is told.
    QTemporaryDir empty;
    // The setting now points at a folder without hbqdedit, so starting fails and one message names
    // the path tried.
    ASSERT_TRUE(WriteRegistryString(QStringLiteral("EditorPath"), HarborlynSettingsKey, empty.path()));
    DialogScript script;
    script.ok();
    clickCell(*w, 1, EditColumn);
    EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Cannot Open File.  The Message Editor Could Not Be Started (")
                                            + empty.path() + QStringLiteral("/hbqdedit).")});
    // The setting is cleared so later tests do not find this temporary folder.
    WriteRegistryString(QStringLiteral("EditorPath"), HarborlynSettingsKey, QString());
}

TEST(CampaignMessageRows, CopiesWithoutRoomGrowTheArrayAndKeepEveryRow)
{
    // The array starts with rows 1 and 2 and has columns 0 to LastColumn. Row 2 holds only blanks.
    DataArray items(1, 2, 0, LastColumn);
    items.setValue(1, FileColumn, QStringLiteral("/a"));
    items.setValue(2, FileColumn, QStringLiteral("  "));
    // The blank row 2 counts as free, so /x goes there. /y needs row 3, which grows the array by
    // one, and the count of copies, 2, is returned.
    EXPECT_EQ(AppendCopied(items, {QStringLiteral("/x"), QStringLiteral("/y")}, {QStringLiteral("X")}), 2);
    EXPECT_EQ(items.upperBound(DataArray::Rows), 3);
    EXPECT_EQ(items.value(1, FileColumn).toString(), QStringLiteral("/a"));
    EXPECT_EQ(items.value(2, FileColumn).toString(), QStringLiteral("/x"));
    EXPECT_EQ(items.value(3, FileColumn).toString(), QStringLiteral("/y"));
    // With only one description given, the second copy gets an empty description.
    EXPECT_EQ(items.value(3, DescriptionColumn).toString(), QString());
    EXPECT_EQ(items.value(3, ViewColumn).toString(), QStringLiteral("-1"));
    // Copying nothing returns 0 and leaves the bounds as they were.
    EXPECT_EQ(AppendCopied(items, {}, {}), 0);
    EXPECT_EQ(items.upperBound(DataArray::Rows), 3);
}

} // namespace
