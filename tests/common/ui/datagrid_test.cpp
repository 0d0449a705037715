/*
 * Exercises DataGrid, a table view bound through its model to a shared DataArray, by driving it
 * with simulated keys and clicks and checking both the widget and the array it writes to. The
 * fixture binds array rows 3 to 7, so tests must convert between array rows (bookmarks) and model
 * rows, which cell() does. An edit opened with F2 becomes an index widget and reaches the array
 * only through commitPendingEdit or a drop-down pick. Column settings such as read-only, picture,
 * date, check box and drop-down change what the model reports and which editor opens, and they
 * follow their column through rebinding and removal.
 */
#include "common/ui/DataGrid.h"
#include "common/ui/GridDropDown.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A grid over rows 3 to 7 (not 1: the bookmark must be the array row, not
// the grid's row index) with a text, a number, a date and a picture column.
class DataGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Rows 3 to 7 and columns 0 to 3; the five model rows checked later confirm the row range.
        array = std::make_shared<DataArray>(3, 7, 0, 3);
        for (int r = 3; r <= 7; ++r) {
            array->setValue(r, 0, QStringLiteral("name %1").arg(r));
            // Numbers are stored as ints (30 to 70) so the edit test can check that an untouched
            // number keeps its type.
            array->setValue(r, 1, r * 10);
            // Column 2 is left unset here so the date test fills only the rows it needs.
            array->setValue(r, 3, QStringLiteral("-1"));
        }
        grid.addColumn(0, QStringLiteral("Name"));
        grid.addColumn(1, QStringLiteral("Number"));
        grid.addColumn(2, QStringLiteral("When"));
        grid.addColumn(3, QStringLiteral("View"));
        // The array is bound after the columns exist; a later test shows the column settings also
        // survive binding a new array.
        grid.setArray(array);
        grid.resize(640, 320);
        grid.show();
        // The clicks below use visualRect geometry, which only holds once the window is shown, so
        // the test stops here if it never appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    QModelIndex cell(int bookmark, int column) const
    {
        // Model row is bookmark minus the array's first row 3, e.g. bookmark 5 is model row 2.
        return grid.gridModel()->index(bookmark - 3, column);
    }

    // Starts editing a cell the way a user does: make it current, press F2.
    QWidget *startEdit(int bookmark, int column)
    {
        grid.setCurrentIndex(cell(bookmark, column));
        QTest::keyClick(&grid, Qt::Key_F2);
        // Returns null when no editor opened, which the read-only test relies on.
        return grid.indexWidget(cell(bookmark, column));
    }

    // True while an editor widget sits on the current cell.
    bool editing() const { return grid.indexWidget(grid.currentIndex()) != nullptr; }

    DataGrid grid;
    std::shared_ptr<DataArray> array;
};

TEST_F(DataGridTest, BookmarkIsTheArrayRowAndMovesReportThePreviousColumn)
{
    EXPECT_EQ(grid.gridModel()->rowCount(), 5);
    grid.setCurrentIndex(cell(3, 1));

    // The spy is attached after the first move so it records only the click and the
    // setCurrentIndex that follow.
    QSignalSpy moves(&grid, &DataGrid::currentCellChanged);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell(4, 0)).center());
    EXPECT_EQ(grid.bookmark(), 4);
    EXPECT_EQ(grid.currentIndex().data().toString(), QStringLiteral("name 4"));

    grid.setCurrentIndex(cell(5, 2));
    ASSERT_EQ(moves.size(), 2);
    // Each signal's first argument is the column left: the click goes from column 1 to 0, the next
    // move from 0 to 2.
    EXPECT_EQ(moves.at(0).at(0).toInt(), 1);
    EXPECT_EQ(moves.at(1).at(0).toInt(), 0);

    // Only bookmarks 3 to 7 are accepted; 8 and 2 return false and leave the current row at 7.
    EXPECT_TRUE(grid.setBookmark(7));
    EXPECT_EQ(grid.bookmark(), 7);
    EXPECT_EQ(grid.currentColumn(), 2); // the column stays
    EXPECT_FALSE(grid.setBookmark(8));
    EXPECT_FALSE(grid.setBookmark(2));
    EXPECT_EQ(grid.bookmark(), 7);

    // A never-sized array shows no rows and has no current row.
    grid.setArray(std::make_shared<DataArray>());
    EXPECT_EQ(grid.gridModel()->rowCount(), 0);
    EXPECT_FALSE(grid.bookmark().has_value());
    EXPECT_EQ(grid.currentColumn(), -1);
    EXPECT_FALSE(grid.setBookmark(1));
}

TEST_F(DataGridTest, AnEditStillOpenIsPostedIntoTheArray)
{
    // The text editor opens holding "name 5"; End moves the cursor past it so the typing appends.
    QWidget *editor = startEdit(5, 0);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral(" typed"));
    grid.commitPendingEdit();
    EXPECT_FALSE(editing());
    EXPECT_EQ(array->value(5, 0).toString(), QStringLiteral("name 5 typed"));

    // Only looked at: the number keeps its type.
    ASSERT_NE(startEdit(6, 1), nullptr);
    // Committing an editor nobody typed into leaves the stored int 60 as an int.
    grid.commitPendingEdit();
    EXPECT_EQ(array->value(6, 1).typeId(), QMetaType::Int);

    // Typed over: the cell holds the text as typed.
    auto *numberEditor = qobject_cast<QLineEdit *>(startEdit(6, 1));
    ASSERT_NE(numberEditor, nullptr);
    numberEditor->selectAll();
    QTest::keyClicks(numberEditor, QStringLiteral("7x"));
    grid.commitPendingEdit();
    // No conversion back to a number: the text that does not parse is stored as a QString.
    EXPECT_EQ(array->value(6, 1), QVariant(QStringLiteral("7x")));

    grid.commitPendingEdit(); // nothing open: nothing happens
    EXPECT_EQ(array->value(6, 1), QVariant(QStringLiteral("7x")));
}

TEST_F(DataGridTest, ReadOnlyAndPictureColumnsRefuseEdits)
{
    // The picture column is set with an empty icon; the setting alone makes it refuse edits.
    grid.setColumnReadOnly(1, true);
    grid.setColumnPicture(3, QIcon());
    for (int column : {1, 3}) {
        SCOPED_TRACE(column);
        const QVariant before = array->value(4, column);
        EXPECT_EQ(startEdit(4, column), nullptr);
        // Typing on the grid would otherwise start an edit on the current cell.
        QTest::keyClicks(&grid, QStringLiteral("zz"));
        EXPECT_FALSE(editing());
        // The model itself refuses the write too, so code bypassing the view cannot change these
        // cells.
        EXPECT_FALSE(grid.gridModel()->setData(cell(4, column), QStringLiteral("zz")));
        EXPECT_EQ(array->value(4, column), before);
    }
    // Clearing read-only makes the column editable again.
    grid.setColumnReadOnly(1, false);
    EXPECT_NE(startEdit(4, 1), nullptr);
}

TEST_F(DataGridTest, ColumnWidthsAreTwipsAndColumnSettingsSurviveRebinding)
{
    // At 96 pixels per 1440 twips, 720 twips is 48 pixels and 525 is 35; a width of 0 hides the
    // column.
    grid.setColumnWidthTwips(0, 720);
    grid.setColumnWidthTwips(1, 0);
    grid.setColumnVisible(2, false);
    grid.setColumnWidthTwips(3, 525);
    EXPECT_EQ(twipsToPixels(1440), 96);
    // 475 twips is 31.67 pixels, which comes out as 32.
    EXPECT_EQ(twipsToPixels(475), 32);
    EXPECT_EQ(grid.columnWidth(0), 48);
    EXPECT_EQ(grid.columnWidth(3), 35);
    EXPECT_TRUE(grid.isColumnHidden(1));
    EXPECT_TRUE(grid.isColumnHidden(2));

    // The fill column follows the grid's width, less the others' and 20 pixels.
    grid.setFillColumn(3, 720);
    grid.resize(400, 200);
    // Columns 1 and 2 are hidden, so only column 0's 48 pixels and the 20-pixel margin are taken
    // from the 400.
    EXPECT_EQ(grid.columnWidth(3), 400 - 48 - 20);

    auto bigger = std::make_shared<DataArray>(*array);
    // The copy is resized to rows 3 to 70, giving 68 model rows.
    bigger->redim(3, 70, 0, 3);
    grid.setArray(bigger);
    // After rebinding, column 0's width and column 1's hidden state are still in place.
    grid.refresh();
    EXPECT_EQ(grid.gridModel()->rowCount(), 68);
    EXPECT_EQ(grid.columnWidth(0), 48);
    EXPECT_TRUE(grid.isColumnHidden(1));

    // Removing a column shifts the others with all their settings.
    GridDropDown dropDown;
    grid.setColumnDropDown(3, &dropDown);
    // Number becomes column 0 and View column 2, keeping its drop-down and delegate; column 3 no
    // longer exists, so it has no delegate.
    grid.removeColumn(0);
    EXPECT_EQ(grid.columnCount(), 3);
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_EQ(grid.column(2).dropDown, &dropDown);
    EXPECT_NE(grid.itemDelegateForColumn(2), nullptr);
    EXPECT_EQ(grid.itemDelegateForColumn(3), nullptr);
    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("View"));
    // The fill setting moved with View to column 2, so resizing now changes column 2's width.
    grid.resize(300, 200); // the fill column moved with the removal
    EXPECT_EQ(grid.columnWidth(2), 300 - 48 - 20);
}

TEST_F(DataGridTest, HeaderAndPictureClicksAreReported)
{
    grid.setColumnPicture(3, QIcon());
    QSignalSpy headers(&grid, &DataGrid::headerClicked);
    QSignalSpy pictures(&grid, &DataGrid::pictureClicked);
    QHeaderView *header = grid.horizontalHeader();
    // A point 5 pixels inside the left edge of section 2, halfway down the header.
    const QPoint onSection(header->sectionViewportPosition(2) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onSection);
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.at(0).at(0).toInt(), 2);

    // A right click on a picture cell reports array row 6 and column 3 and also makes row 6
    // current.
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.visualRect(cell(6, 3)).center());
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures.at(0).at(0).toInt(), 6);
    EXPECT_EQ(pictures.at(0).at(1).toInt(), 3);
    EXPECT_EQ(grid.bookmark(), 6);

    // Neither a left click on a text cell nor one near the viewport's lower-left corner adds a
    // picture signal.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell(6, 0)).center());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(5, grid.viewport()->height() - 2));
    EXPECT_EQ(pictures.size(), 1);
}

TEST_F(DataGridTest, DatesShowAFourDigitYearAndEditAsDates)
{
    const QLocale saved;
    // Pins the US English short-date form so the expected texts below hold on any machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    grid.setColumnDate(2);
    array->setValue(4, 2, QDate(2031, 5, 6));
    array->setValue(5, 2, QDateTime(QDate(2030, 1, 2), QTime(14, 30)));
    EXPECT_EQ(cell(4, 2).data().toString(), QStringLiteral("5/6/2031"));
    // Only the start is checked: the date and a space precede the time, whose form depends on the
    // locale.
    EXPECT_TRUE(cell(5, 2).data().toString().startsWith(QStringLiteral("1/2/2030 ")));

    auto *dateEditor = qobject_cast<QDateEdit *>(startEdit(4, 2));
    ASSERT_NE(dateEditor, nullptr);
    // The editor also uses a four-digit year.
    EXPECT_EQ(dateEditor->displayFormat(), QStringLiteral("M/d/yyyy"));
    EXPECT_EQ(dateEditor->date(), QDate(2031, 5, 6));
    dateEditor->setDate(QDate(2032, 12, 31));
    grid.commitPendingEdit();
    EXPECT_EQ(array->value(4, 2), QVariant(QDate(2032, 12, 31)));

    auto *timedEditor = qobject_cast<QDateEdit *>(startEdit(5, 2));
    ASSERT_NE(timedEditor, nullptr);
    timedEditor->setDate(QDate(2030, 1, 3));
    grid.commitPendingEdit();
    // Changing the date of a date-time keeps its 14:30 time.
    EXPECT_EQ(array->value(5, 2), QVariant(QDateTime(QDate(2030, 1, 3), QTime(14, 30))));
    QLocale::setDefault(saved);
}

TEST_F(DataGridTest, CheckBoxesWriteTheirFlag)
{
    // The second argument is the value written for checked, as the -1 read back below shows;
    // unchecked writes 0.
    grid.setColumnCheckBox(1, -1);
    array->setValue(4, 1, 0);
    EXPECT_EQ(cell(4, 1).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // Row 5 holds 50, which reads as checked.
    EXPECT_EQ(cell(5, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // A check-box cell shows no text beside its box.
    EXPECT_FALSE(cell(5, 1).data(Qt::DisplayRole).isValid());
    EXPECT_TRUE(grid.gridModel()->setData(cell(4, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(array->value(4, 1).toInt(), -1);
    EXPECT_TRUE(grid.gridModel()->setData(cell(4, 1), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(array->value(4, 1).toInt(), 0);
}

// The drop-down of a campaign column: choices built when the list opens, a
// blank first row, the key in a second array column the window reads.
TEST_F(DataGridTest, DropDownPicksTheFirstColumnAndReportsTheRow)
{
    GridDropDown dropDown;
    // Choices are built in the dropDownOpened handler, so the list is filled only when the popup
    // opens.
    grid.setColumnDropDown(0, &dropDown);
    QList<int> opened;
    QObject::connect(&grid, &DataGrid::dropDownOpened, &grid, [&](int column) {
        opened << column;
        // Choice rows 1 to 3: row 1 is left blank, so the first list entry is empty.
        auto choices = std::make_shared<DataArray>(1, 3, 0, 1);
        choices->setValue(2, 0, QStringLiteral("Spring"));
        choices->setValue(2, 1, QStringLiteral("K1"));
        choices->setValue(3, 0, QStringLiteral("Autumn"));
        choices->setValue(3, 1, QStringLiteral("K2"));
        dropDown.setArray(choices);
    });
    // Captures the state inside rowPicked to show the cell already holds the choice when the
    // signal fires.
    int pickedRow = 0;
    QString cellAtPick, keyAtPick;
    QObject::connect(&dropDown, &GridDropDown::rowPicked, &grid, [&](int row) {
        pickedRow = row;
        // A cell is current here, so the optional bookmark has a value to dereference.
        cellAtPick = array->value(*grid.bookmark(), 0).toString();
        keyAtPick = dropDown.array()->value(row, 1).toString();
    });

    auto *editor = qobject_cast<QComboBox *>(startEdit(5, 0));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral("!"));
    editor->showPopup();
    EXPECT_EQ(opened, QList<int>{0});
    // Rebuilding the choices while the popup opened did not replace the typed text.
    EXPECT_EQ(editor->currentText(), QStringLiteral("name 5!")); // rebuilding kept the typing
    EXPECT_EQ(editor->maxVisibleItems(), 10);

    QAbstractItemView *list = editor->view();
    ASSERT_TRUE(list->isVisible());
    // List index 2 is the third entry: blank, Spring, Autumn, which is array row 3.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(2, 0)).center());
    EXPECT_EQ(pickedRow, 3);
    EXPECT_EQ(cellAtPick, QStringLiteral("Autumn"));
    EXPECT_EQ(keyAtPick, QStringLiteral("K2"));
    EXPECT_EQ(array->value(5, 0).toString(), QStringLiteral("Autumn"));
    // Only the edited column changes; column 1 of row 5 keeps 50.
    EXPECT_EQ(array->value(5, 1).toInt(), 50);

    // Typed text that is no choice is kept as typed.
    auto *second = qobject_cast<QComboBox *>(startEdit(6, 0));
    ASSERT_NE(second, nullptr);
    second->lineEdit()->selectAll();
    QTest::keyClicks(second, QStringLiteral("Winter"));
    grid.commitPendingEdit();
    EXPECT_EQ(array->value(6, 0).toString(), QStringLiteral("Winter"));
}

TEST_F(DataGridTest, DropDownShowsAtMostItsVisibleRows)
{
    GridDropDown dropDown;
    // 25 choices in rows 1 to 25, more than either visible-row limit below.
    auto choices = std::make_shared<DataArray>(1, 25, 0, 0);
    for (int r = 1; r <= 25; ++r)
        choices->setValue(r, 0, QStringLiteral("choice %1").arg(r));
    dropDown.setArray(choices);
    grid.setColumnDropDown(0, &dropDown);
    for (int rows : {10, 17}) {
        SCOPED_TRACE(rows);
        dropDown.setMaxVisibleRows(rows);
        auto *editor = qobject_cast<QComboBox *>(startEdit(4, 0));
        ASSERT_NE(editor, nullptr);
        editor->showPopup();
        QAbstractItemView *list = editor->view();
        const int rowHeight = list->visualRect(list->model()->index(0, 0)).height();
        // Visible rows are the viewport height divided by one row's height, which must equal the
        // limit set.
        EXPECT_EQ(list->viewport()->height() / rowHeight, rows);
        // The popup is closed and the edit committed so the next round opens a fresh editor.
        editor->hidePopup();
        grid.commitPendingEdit();
    }
}

} // namespace
