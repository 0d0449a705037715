/*
 * Checks the HTML entities dialog, a two-column list with one row per character code from 32 to
 * 255. Each row holds the character, the text it inserts, and in its user data the code followed
 * by k. Rows are found by their offset from code 32. Double clicks are made with real mouse events
 * on the list's viewport, after a single click that selects the row. A double click on a selected
 * row emits the row's entity through qdhtml with code 1, and the dialog stays open.
 */
#include "hbqdHTMLSupport/frmHTMLSymbols.h"
#include "tests/hbqdHTMLSupport/HtmlAidsFixture.h"

#include <QTreeWidget>

namespace {

QTreeWidgetItem *rowOfCode(frmHTMLSymbols *dialog, int code)
{
    // Rows run in code order from 32, so code 38 is row 6 and 255 is row 223.
    return dialog->ListView1->topLevelItem(code - 32);
}

void doubleClickRow(frmHTMLSymbols *dialog, QTreeWidgetItem *row)
{
    QTreeWidget *list = dialog->ListView1;
    // The row is scrolled into view so its rectangle lies inside the viewport. The single click
    // selects it, which the double click relies on.
    list->scrollToItem(row);
    const QPoint centre = list->visualItemRect(row).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

} // namespace

TEST_F(HtmlAidsTest, EntityTableListsTheCodes32To255WithTheirHtmlText)
{
    html.ShowSymbols(0);
    frmHTMLSymbols *dialog = html.frmSymbols();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("HTML Entities"));
    QTreeWidget *list = dialog->ListView1;
    // 224 rows is 255 - 32 + 1.
    ASSERT_EQ(list->topLevelItemCount(), 224);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Char"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Entity"));
    EXPECT_EQ(list->topLevelItem(0)->data(0, Qt::UserRole).toString(), QStringLiteral("32k"));
    EXPECT_EQ(list->topLevelItem(223)->data(0, Qt::UserRole).toString(), QStringLiteral("255k"));

    struct Case {
        int code;
        QString character;
        QString entity;
    };
    // Printable ASCII shows as itself except the four with names, while 127 to 191 use the numeric
    // form. Code 128's character column shows U+20AC.
    const Case cases[] = {
        {32, QStringLiteral(" "), QStringLiteral(" ")},
        {39, QStringLiteral("'"), QStringLiteral("'")},
        {65, QStringLiteral("A"), QStringLiteral("A")},
        {34, QStringLiteral("\""), QStringLiteral("&quot;")},
        {38, QStringLiteral("&"), QStringLiteral("&amp;")},
        {60, QStringLiteral("<"), QStringLiteral("&lt;")},
        {62, QStringLiteral(">"), QStringLiteral("&gt;")},
        {126, QStringLiteral("~"), QStringLiteral("~")},
        {127, QString(QChar(127)), QStringLiteral("&#127;")},
        {128, QString(QChar(0x20AC)), QStringLiteral("&#128;")}, // the euro sign of the single-byte page
        {160, QString(QChar(0xA0)), QStringLiteral("&#160;")},
        {169, QString(QChar(0xA9)), QStringLiteral("&#169;")},
        {191, QString(QChar(0xBF)), QStringLiteral("&#191;")},
        {192, QString(QChar(0xC0)), QStringLiteral("&Agrave;")},
        {198, QString(QChar(0xC6)), QStringLiteral("&AElig;")},
        {208, QString(QChar(0xD0)), QStringLiteral("&#208;")},
        {215, QString(QChar(0xD7)), QStringLiteral("&#215;")},
        {222, QString(QChar(0xDE)), QStringLiteral("&THORN;")},
        {233, QString(QChar(0xE9)), QStringLiteral("&eacute;")},
        {240, QString(QChar(0xF0)), QStringLiteral("&eth;")},
        {247, QString(QChar(0xF7)), QStringLiteral("&#247;")},
        {248, QString(QChar(0xF8)), QStringLiteral("&oslash;")},
        {255, QString(QChar(0xFF)), QStringLiteral("&yuml;")},
    };
    for (const Case &c : cases) {
        QTreeWidgetItem *row = rowOfCode(dialog, c.code);
        EXPECT_EQ(row->data(0, Qt::UserRole).toString(), QStringLiteral("%1k").arg(c.code)) << c.code;
        EXPECT_EQ(row->text(0), c.character) << c.code;
        EXPECT_EQ(row->text(1), c.entity) << c.code;
    }

    // Every code from 192 to 255 but the three that are no letters has a name.
    int named = 0;
    // Of the 64 codes from 192 to 255, only 208, 215 and 247 keep the numeric form, which leaves
    // 61.
    for (int code = 192; code <= 255; ++code)
        named += rowOfCode(dialog, code)->text(1).startsWith(QStringLiteral("&#")) ? 0 : 1;
    EXPECT_EQ(named, 61);
}

TEST_F(HtmlAidsTest, EachDoubleClickOnARowHandsItsTextBackWithCodeOne)
{
    html.ShowSymbols(0);
    frmHTMLSymbols *dialog = html.frmSymbols();
    activate(dialog);

    // The same row twice gives two equal selections, so a repeat is not filtered out.
    doubleClickRow(dialog, rowOfCode(dialog, 38));
    doubleClickRow(dialog, rowOfCode(dialog, 38));
    doubleClickRow(dialog, rowOfCode(dialog, 255));
    ASSERT_EQ(selections.size(), 3);
    EXPECT_EQ(selections[0], qMakePair(QStringLiteral("&amp;"), 1));
    EXPECT_EQ(selections[1], qMakePair(QStringLiteral("&amp;"), 1));
    EXPECT_EQ(selections[2], qMakePair(QStringLiteral("&yuml;"), 1));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->ListView1->topLevelItemCount(), 224);
}

TEST_F(HtmlAidsTest, ADoubleClickWithNoRowSelectedChoosesNothing)
{
    // A dialog made here is not tied to qdhtml, so its own signal is caught with 0 as the code.
    // The signal is then emitted with no row selected.
    frmHTMLSymbols dialog;
    QObject::connect(&dialog, &frmHTMLSymbols::SelectionMade, &dialog, [this](const QString &s) {
        selections.append({s, 0});
    });
    activate(&dialog);
    emit dialog.ListView1->itemDoubleClicked(dialog.ListView1->topLevelItem(0), 0);
    EXPECT_TRUE(selections.isEmpty());
}
