/*
 * Steps the table wizard through its nine pages with the Forward and Back buttons and checks the
 * markup it builds. Step 1 holds the table boxes txt_tbl: columns, rows, padding, spacing, border,
 * width, class and style. Steps 2 to 8 use the ten per-column boxes txt_td under a changing
 * attribute title, and step 9 shows the result. Box texts are stored into TDArray, by attribute
 * and then column, when a page is left, and TableHTML builds the markup from them. Finish emits
 * the markup with code 2 and returns to step 1, while TableMarkup's row limit is tested on its
 * own.
 */
#include "common/ui/LinkLabel.h"
#include "hbqdHTMLSupport/TableMarkup.h"
#include "hbqdHTMLSupport/frmHTMLTable.h"
#include "tests/hbqdHTMLSupport/HtmlAidsFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// The defaults give one row and one cell holding a no-break space, with all three table numbers at
// 0 and every line ending in CR LF.
const QString DefaultTable = QStringLiteral("<TABLE CELLPADDING=\"0\" CELLSPACING=\"0\" BORDER=\"0\">\r\n"
                                            "<TR>\r\n"
                                            "  <TD>\r\n"
                                            "  &nbsp;\r\n"
                                            "  </TD>\r\n"
                                            "</TR>\r\n"
                                            "</TABLE>\r\n");

// The lines of a markup, each without its CR LF; fails when a line lacks one.
QStringList linesOf(const QString &markup)
{
    // Splitting on CR LF leaves an empty piece after the last line, which is dropped. A bare CR or
    // LF left inside a line fails the test.
    EXPECT_TRUE(markup.endsWith(QStringLiteral("\r\n")));
    QStringList lines = markup.split(QStringLiteral("\r\n"));
    lines.removeLast();
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n')) << line.toStdString();
    return lines;
}

class TableWizardTest : public HtmlAidsTest
{
protected:
    void SetUp() override
    {
        // The wizard is not made active here, since these steps are driven only by button clicks
        // and setText.
        html.ShowTable(0);
        wizard = html.frmTable();
        ASSERT_NE(wizard, nullptr);
    }

    void next(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            wizard->CommandForward->click();
    }
    void prev(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            wizard->CommandBack->click();
    }
    // Shows the markup of the current entries: on to step 9 and back to step 1.
    QString review()
    {
        // Eight Forward clicks reach step 9, where TableHTML is filled in, and eight Back clicks
        // return to step 1 so a case can change its entries.
        next(8);
        const QString markup = wizard->TableHTML();
        prev(8);
        return markup;
    }

    frmHTMLTable *wizard = nullptr;
};

} // namespace

TEST_F(TableWizardTest, TheDefaultsThroughEveryStepGiveOneEmptyCell)
{
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("HTML Table Generator"));
    // CurrentStep counts from 0 while the titles count from 1.
    EXPECT_EQ(wizard->CurrentStep(), 0);
    EXPECT_EQ(wizard->Frame1->currentIndex(), 0);
    EXPECT_EQ(wizard->txt_tbl[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(wizard->txt_tbl[1]->text(), QStringLiteral("1"));
    for (int i = 2; i < 8; ++i)
        EXPECT_TRUE(wizard->txt_tbl[i]->text().isEmpty()) << i;
    EXPECT_EQ(wizard->lblTitle->text(), QStringLiteral("1. Table Definition"));
    EXPECT_EQ(wizard->lblInstructions->text(),
              QStringLiteral("Define the number of rows and columns (maximum of 10) in the table.  Also, specify "
                             "basic style elements. Note that each row corresponds to a column."));
    EXPECT_FALSE(wizard->CommandBack->isEnabled());
    EXPECT_FALSE(wizard->CommandBack->toolTip().isEmpty());
    EXPECT_TRUE(wizard->CommandForward->isEnabled());
    EXPECT_FALSE(wizard->CommandFinish->isEnabled());
    EXPECT_FALSE(wizard->CommandFinish->toolTip().isEmpty());

    next();
    EXPECT_EQ(wizard->Frame1->currentIndex(), 1);
    EXPECT_EQ(wizard->lbl_td_title->text(), QStringLiteral("CLASS"));
    EXPECT_EQ(wizard->lblTitle->text(), QStringLiteral("2. Specify Class Definitions For Table Columns."));
    // With one column only position 0 is enabled, yet all ten labels exist.
    EXPECT_TRUE(wizard->txt_td[0]->isEnabled());
    EXPECT_FALSE(wizard->txt_td[1]->isEnabled());
    EXPECT_FALSE(wizard->lbl_td[1]->isEnabled());
    EXPECT_EQ(wizard->lbl_td[9]->text(), QStringLiteral("<TD> 10:"));
    EXPECT_TRUE(wizard->CommandBack->isEnabled());
    EXPECT_FALSE(wizard->CommandFinish->isEnabled());

    next(7);
    EXPECT_EQ(wizard->CurrentStep(), 8);
    EXPECT_EQ(wizard->Frame1->currentIndex(), 2);
    EXPECT_EQ(wizard->lblTitle->text(), QStringLiteral("9. Review Results."));
    EXPECT_EQ(wizard->lblInstructions->text(), QStringLiteral("Review Results and Click Paste To Finish."));
    EXPECT_FALSE(wizard->CommandForward->isEnabled());
    EXPECT_TRUE(wizard->CommandFinish->isEnabled());
    EXPECT_EQ(wizard->TableHTML(), DefaultTable);
    // The shown text uses LF only, while TableHTML keeps CR LF.
    EXPECT_EQ(wizard->txtOut->toPlainText(), QString(DefaultTable).replace(QStringLiteral("\r\n"), "\n"));

    // Finish emits the markup and returns to step 1 with Finish disabled again and the wizard
    // still open.
    wizard->CommandFinish->click();
    ASSERT_EQ(selections.size(), 1);
    EXPECT_EQ(selections[0], qMakePair(DefaultTable, 2));
    EXPECT_EQ(wizard->CurrentStep(), 0);
    EXPECT_EQ(wizard->Frame1->currentIndex(), 0);
    EXPECT_FALSE(wizard->CommandFinish->isEnabled());
    EXPECT_TRUE(wizard->isVisible());
}

TEST_F(TableWizardTest, CountsAreHeldAndRewrittenAsTheWholeNumbersTheMarkupUses)
{
    struct Case {
        QString columns;
        QString rows;
        QString shownColumns;
        QString shownRows;
    };
    // Columns are held to 1 to 10 and rows to at least 1, with no upper bound seen here. Text is
    // read up to its first non-number, blank or junk text gives 1, and halves round to even: 3.5
    // gives 4, 2.5 gives 2, and " 2 rows" gives 2.
    const Case cases[] = {
        {QStringLiteral("25"), QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("1")},
        {QStringLiteral("0"), QStringLiteral("25"), QStringLiteral("1"), QStringLiteral("25")},
        {QStringLiteral("abc"), QStringLiteral("-4"), QStringLiteral("1"), QStringLiteral("1")},
        {QStringLiteral("-3"), QStringLiteral(" 2 rows"), QStringLiteral("1"), QStringLiteral("2")},
        {QStringLiteral("3.5"), QStringLiteral("2.5"), QStringLiteral("4"), QStringLiteral("2")},
        {QStringLiteral("2.5"), QStringLiteral("40000"), QStringLiteral("2"), QStringLiteral("40000")},
    };
    for (const Case &c : cases) {
        wizard->txt_tbl[0]->setText(c.columns);
        wizard->txt_tbl[1]->setText(c.rows);
        next();
        EXPECT_EQ(wizard->txt_tbl[0]->text(), c.shownColumns) << c.columns.toStdString();
        EXPECT_EQ(wizard->txt_tbl[1]->text(), c.shownRows) << c.rows.toStdString();
        const int columns = c.shownColumns.toInt();
        // Only the first shownColumns positions are enabled on step 2.
        for (int p = 0; p < 10; ++p)
            EXPECT_EQ(wizard->txt_td[p]->isEnabled(), p < columns) << c.columns.toStdString() << " " << p;
        next(7);
        const QString markup = wizard->TableHTML();
        // For the first case, 10 columns and 1 row give one <TR>, ten cells and no blank line.
        EXPECT_EQ(markup.count(QStringLiteral("<TR>")), c.shownRows.toInt()) << c.rows.toStdString();
        EXPECT_EQ(markup.count(QStringLiteral("<TD")), columns * c.shownRows.toInt()) << c.columns.toStdString();
        // Empty lines stand between rows only.
        EXPECT_EQ(markup.count(QStringLiteral("</TR>\r\n\r\n<TR>")), c.shownRows.toInt() - 1);
        EXPECT_TRUE(markup.endsWith(QStringLiteral("</TR>\r\n</TABLE>\r\n")));
        prev(8);
    }
}

TEST_F(TableWizardTest, ColumnValuesReachTheCellsAndWidthOnlyTheFirstRow)
{
    // txt_tbl[4] is the border box, so the TABLE line below gets BORDER="1".
    wizard->txt_tbl[0]->setText(QStringLiteral("2"));
    wizard->txt_tbl[1]->setText(QStringLiteral("2"));
    wizard->txt_tbl[4]->setText(QStringLiteral("1"));
    next();                                                  // CLASS
    wizard->txt_td[0]->setText(QStringLiteral("  first  ")); // trimmed when stored
    next();                                                  // WIDTH
    wizard->txt_td[1]->setText(QStringLiteral("50%"));
    // Two steps on from WIDTH is VALIGN. The step in between stays blank and adds nothing.
    next(2); // VALIGN
    wizard->txt_td[1]->setText(QStringLiteral("top"));
    next(4);
    const QStringList lines = linesOf(wizard->TableHTML());
    // WIDTH appears only in the first row's cells, while CLASS and VALIGN repeat in every row.
    // Attributes follow step order, and a blank line separates the rows.
    const QStringList expected = {
        "<TABLE CELLPADDING=\"0\" CELLSPACING=\"0\" BORDER=\"1\">",
        "<TR>",
        "  <TD CLASS=\"first\">",
        "  &nbsp;",
        "  </TD>",
        "  <TD WIDTH=\"50%\" VALIGN=\"top\">",
        "  &nbsp;",
        "  </TD>",
        "</TR>",
        "",
        "<TR>",
        "  <TD CLASS=\"first\">",
        "  &nbsp;",
        "  </TD>",
        "  <TD VALIGN=\"top\">",
        "  &nbsp;",
        "  </TD>",
        "</TR>",
        "</TABLE>",
    };
    EXPECT_EQ(lines, expected);
    // CLASS is attribute 0, and TDArray holds its text trimmed.
    EXPECT_EQ(wizard->TDArray()[0][0], QStringLiteral("first"));
}

TEST_F(TableWizardTest, TableAndTbodySettingsAreWrittenAsTyped)
{
    struct Case {
        const char *name;
        QStringList boxes; // padding, spacing, border, width, class, style
        QString tableLine;
        QString tbodyLine; // empty: no TBODY
    };
    // A blank or whitespace-only box adds no attribute, and padding, spacing and border default to
    // 0. TBODY appears only when a class or style is set, and it wraps the rows inside TABLE.
    const Case cases[] = {
        {"all given",
         {"2", "3", "1", "100%", "grid", "color:red"},
         "<TABLE CELLPADDING=\"2\" CELLSPACING=\"3\" BORDER=\"1\" WIDTH=\"100%\">",
         "<TBODY CLASS=\"grid\" STYLE=\"color:red\">"},
        {"style only",
         {"", "", "", "", " ", "x"},
         "<TABLE CELLPADDING=\"0\" CELLSPACING=\"0\" BORDER=\"0\">",
         "<TBODY STYLE=\"x\">"},
        {"a quote is not escaped",
         {"", "", "", "5\"", "", ""},
         "<TABLE CELLPADDING=\"0\" CELLSPACING=\"0\" BORDER=\"0\" WIDTH=\"5\"\">",
         ""},
    };
    for (const Case &c : cases) {
        for (int i = 0; i < 6; ++i)
            wizard->txt_tbl[i + 2]->setText(c.boxes[i]);
        // review ends back at step 1, so each case starts by overwriting all six boxes.
        const QStringList lines = linesOf(review());
        ASSERT_GE(lines.size(), 7) << c.name;
        EXPECT_EQ(lines[0], c.tableLine) << c.name;
        if (c.tbodyLine.isEmpty()) {
            EXPECT_EQ(lines[1], QStringLiteral("<TR>")) << c.name;
            EXPECT_EQ(lines.last(), QStringLiteral("</TABLE>")) << c.name;
        } else {
            EXPECT_EQ(lines[1], c.tbodyLine) << c.name;
            EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("</TBODY>")) << c.name;
            EXPECT_EQ(lines.last(), QStringLiteral("</TABLE>")) << c.name;
        }
    }
}

TEST_F(TableWizardTest, LoweringColumnsDisablesAndClearsTheLaterPositions)
{
    // Five class values are entered, and lowering the count to three must drop positions 4 and 5
    // from both the boxes and TDArray.
    wizard->txt_tbl[0]->setText(QStringLiteral("5"));
    next();
    for (int p = 0; p < 5; ++p)
        wizard->txt_td[p]->setText(QStringLiteral("c%1").arg(p + 1));
    prev();
    wizard->txt_tbl[0]->setText(QStringLiteral("3"));
    next();
    EXPECT_EQ(wizard->txt_td[2]->text(), QStringLiteral("c3"));
    EXPECT_FALSE(wizard->txt_td[3]->isEnabled());
    EXPECT_TRUE(wizard->txt_td[3]->text().isEmpty());
    // Leaving the page stores its boxes, so only now does TDArray show the cleared positions.
    next();
    EXPECT_TRUE(wizard->TDArray()[0][3].isEmpty());
    EXPECT_TRUE(wizard->TDArray()[0][4].isEmpty());
    EXPECT_EQ(wizard->TDArray()[0][2], QStringLiteral("c3"));
}

TEST_F(TableWizardTest, SetAllAndClearAllFillOrEmptyTheEnabledBoxes)
{
    wizard->txt_tbl[0]->setText(QStringLiteral("4"));
    // STYLE is step 7, which is index 5 in TDArray.
    next(6); // STYLE
    EXPECT_EQ(wizard->lbl_td_title->text(), QStringLiteral("STYLE"));
    wizard->txt_td[0]->setText(QStringLiteral("  bold  "));
    // Set All copies the trimmed first box into every enabled box, four here, and disabled boxes
    // stay empty.
    QTest::mouseClick(wizard->lbl_td_setall, Qt::LeftButton);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(wizard->txt_td[p]->text(), QStringLiteral("bold")) << p;
    EXPECT_TRUE(wizard->txt_td[4]->text().isEmpty());
    // Set All changes only the boxes; TDArray follows when the page is left.
    EXPECT_TRUE(wizard->TDArray()[5][1].isEmpty()); // reaches the values when the page is left
    next();
    EXPECT_EQ(wizard->TDArray()[5][3], QStringLiteral("bold"));
    prev();
    QTest::mouseClick(wizard->lbl_td_clearall, Qt::LeftButton);
    for (int p = 0; p < 4; ++p)
        EXPECT_TRUE(wizard->txt_td[p]->text().isEmpty()) << p;
}

TEST_F(TableWizardTest, PasteReturnsToStepOneWithTheEntriesKept)
{
    // Finish keeps the entries, so a second run with three rows gives the same markup.
    wizard->txt_tbl[1]->setText(QStringLiteral("3"));
    next(8);
    wizard->CommandFinish->click();
    EXPECT_EQ(wizard->CurrentStep(), 0);
    EXPECT_EQ(wizard->txt_tbl[1]->text(), QStringLiteral("3"));
    next(8);
    wizard->CommandFinish->click();
    ASSERT_EQ(selections.size(), 2);
    EXPECT_EQ(selections[0], selections[1]);
    EXPECT_EQ(selections[0].second, 2);
    EXPECT_EQ(selections[0].first.count(QStringLiteral("<TR>")), 3);

    // Exit closes the wizard and hands nothing back.
    QPointer<frmHTMLTable> closing = wizard;
    // Cancel removes the wizard by a deferred delete, so posted deletions are sent before
    // checking; no further selection is emitted.
    wizard->CommandCancel->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
    EXPECT_EQ(selections.size(), 2);
}

TEST(TableMarkup, RowsAreHeldToAMarkupThatFitsInMemory)
{
    // rowsThatFit limits Rows so the markup stays within MaxLength. With ten columns the limit
    // lies above 32767 yet below the largest qint32, and asking one row more gives the same limit.
    TableMarkup::TableSettings settings;
    settings.Columns = 10;
    settings.Rows = std::numeric_limits<qint32>::max();
    const qint64 rows = TableMarkup::rowsThatFit(settings);
    EXPECT_GT(rows, 32767);
    EXPECT_LT(rows, settings.Rows);
    settings.Rows = rows;
    const QString markup = TableMarkup::BuildTableHTML(settings);
    EXPECT_LE(markup.size(), TableMarkup::MaxLength);
    settings.Rows = rows + 1;
    EXPECT_EQ(TableMarkup::rowsThatFit(settings), rows);
    // One row past the limit still builds markup rather than nothing.
    EXPECT_GT(TableMarkup::BuildTableHTML(settings).size(), 0);
}
