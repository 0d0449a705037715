/*
 * Tests DialogFrame, the base that a dialog builds by setting header texts, adding command and
 * help buttons, filling body() and finally calling finishLoad, plus free helpers for button
 * widths, label sizing, the user font and help pages. SampleDialog follows that order in its
 * constructor. Settings read from ApplicationContext, such as the header image folder and the user
 * font, are set before a dialog is constructed. Help is checked through DialogScript, which
 * records the addresses opened and the prompts shown; write() stores settings such as HelpURL.
 */
#include "common/ui/DialogFrame.h"
#include "common/ui/DialogHelpers.h"
#include "tests/support/DialogScript.h"
#include "hbQDSupport/core/AppPaths.h"
#include "hbQDSupport/core/Settings.h"
#include "tests/support/CommonFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QFileInfo>
#include <QVBoxLayout>

namespace {

// The smallest dialog built on the frame.
class SampleDialog : public DialogFrame
{
public:
    // The form name lowercased is both the help code and the header picture's file name,
    // frmqdtestmode.gif.
    SampleDialog() : DialogFrame(QStringLiteral("frmqdTestMode"))
    {
        setHeaderTexts(QStringLiteral("Test Mode Setup"), QStringLiteral("Instructions"),
                       QStringLiteral("lblScreenTitle"), QStringLiteral("lblScreenInstructions"));
        save = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Continue"));
        exit = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
        help = addHelpButton();
        body()->addWidget(new QLabel(QStringLiteral("Email:"), this));
        // Called last, after every button and body widget exists.
        finishLoad(save, exit, help);
    }
    using DialogFrame::PrintHeaderText;
    QPushButton *save, *exit, *help;
};

QPixmap headerPixels(QWidget *strip)
{
    // Renders the strip so its pixels can be compared.
    return strip->grab();
}

} // namespace

using DialogFrameTest = CommonFixture;

TEST_F(DialogFrameTest, HeaderShowsThePictureNamedAfterTheDialogOrThePlainColour)
{
    SampleDialog plain;
    const QImage colourOnly = headerPixels(plain.findChild<QWidget *>(QStringLiteral("picHdr"))).toImage();
    // With no header image folder set, the strip is a plain colour.
    EXPECT_EQ(colourOnly.pixelColor(2, 2), QColor(35, 116, 172));

    ApplicationContext::HeaderImagesPath = AppPaths::resourcesFolder() + QStringLiteral("/headerimages/");
    ASSERT_TRUE(QFile::exists(ApplicationContext::HeaderImagesPath + QStringLiteral("frmqdtestmode.gif")));
    SampleDialog pictured;
    const QImage withPicture = headerPixels(pictured.findChild<QWidget *>(QStringLiteral("picHdr"))).toImage();
    // With the folder set, the pixel at (600, 40) differs from the plain strip, so the picture was
    // drawn.
    EXPECT_NE(withPicture.pixelColor(600, 40), colourOnly.pixelColor(600, 40));

    EXPECT_EQ(pictured.findChild<QLabel *>(QStringLiteral("lblScreenTitle"))->text(), QStringLiteral("Test Mode Setup"));
    EXPECT_EQ(pictured.findChild<QWidget *>(QStringLiteral("picHdr"))->height(), 60);
    EXPECT_EQ(pictured.findChild<QLabel *>(QStringLiteral("Image1"))->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(pictured.HelpCode(), QStringLiteral("frmqdtestmode"));
}

TEST_F(DialogFrameTest, ButtonsShareTheWidestWidthAndFitTheirCaptions)
{
    SampleDialog dialog;
    // All three buttons share one width.
    EXPECT_EQ(dialog.save->width(), dialog.exit->width());
    EXPECT_EQ(dialog.exit->width(), dialog.help->width());

    QWidget window;
    QPushButton narrow(QStringLiteral("A Rather Long Caption"), &window);
    narrow.resize(20, 25);
    // A lone button narrower than its caption grows to the caption's advance plus 4 pixels.
    EqualizeButtonWidths(&window, &narrow);
    const int text = QFontMetrics(window.font()).horizontalAdvance(QStringLiteral("A Rather Long Caption"));
    EXPECT_EQ(narrow.width(), text + 4);

    QPushButton wide(QStringLiteral("&Ok"), &window);
    wide.resize(300, 25);
    // The widest button is already 300, so it keeps that width.
    EqualizeButtonWidths(&window, &wide);
    EXPECT_EQ(wide.width(), 300);

    QLabel link(QStringLiteral("Optimize"), &window);
    // The label is sized the same way, caption plus 4 pixels, in the window's font.
    SizeLabelToCaption(&link, &window);
    EXPECT_EQ(link.width(), QFontMetrics(window.font()).horizontalAdvance(QStringLiteral("Optimize")) + 4);
}

TEST_F(DialogFrameTest, UserFontReachesEveryControl)
{
    // Set before the dialog is built, since the font is applied during construction.
    ApplicationContext::UserFontName = QStringLiteral("DejaVu Serif");
    ApplicationContext::UserFontSize = 14.0f;
    SampleDialog big;
    EXPECT_EQ(big.save->font().pointSizeF(), 14.0);
    EXPECT_EQ(big.save->font().family(), QStringLiteral("DejaVu Serif"));

    // With size 0 only the family changes.
    ApplicationContext::UserFontSize = 0.0f; // no size: sizes stay as they were
    QWidget window;
    QPushButton button(QStringLiteral("x"), &window);
    const qreal before = button.font().pointSizeF();
    ApplyUserFont(&window);
    EXPECT_EQ(button.font().pointSizeF(), before);
    EXPECT_EQ(button.font().family(), QStringLiteral("DejaVu Serif"));

    // A name of spaces only leaves the font untouched, family included.
    ApplicationContext::UserFontName = QStringLiteral("   ");
    QWidget untouched;
    const QFont original = untouched.font();
    ApplyUserFont(&untouched);
    EXPECT_EQ(untouched.font(), original);
}

TEST_F(DialogFrameTest, HelpOpensThePageForTheHelpCode)
{
    // By default the pages installed with the program, one per code; a code
    // without its own page shows the contents.
    QWidget mainWindow;
    // The window's HelpCode property is the code used for topic 4 and when no topic is given.
    mainWindow.setProperty("HelpCode", QStringLiteral("frmqdmain"));
    const QString pages = AppPaths::resourcesFolder() + QStringLiteral("/help/");
    const struct {
        std::optional<int> topic;
        const char *code;
    } cases[] = {{1, "contents"}, {2, "gettingstarted"}, {3, "technicalsupport"}, {4, "frmqdmain"},
                 {std::nullopt, "frmqdmain"}};
    for (const auto &c : cases) {
        DialogScript script;
        // Each case has its own DialogScript so it sees only this call's opened address.
        ShowHelp(&mainWindow, c.topic);
        const QString page = pages + QLatin1String(c.code) + QStringLiteral(".html");
        EXPECT_TRUE(QFileInfo(page).isFile()) << c.code;
        EXPECT_EQ(script.openedUrls(), QStringList{QUrl::fromLocalFile(page).toString()}) << c.code;
    }

    // A window without a page of its own shows its family's page.
    const struct {
        const char *prefix;
        const char *code;
        const char *page;
    } families[] = {{"vrn", "frmqdimportexcel", "sources"},
                    {"vrn", "frmqdimportcustcommadel", "import"},
                    {"vrn", "frmimportpreview", "import"},
                    {"vrn", "frmqdexportharborlyn", "export"},
                    {"vrn", "frmpreviewoutlookmessages", "mailarchive"},
                    {"vrn", "frmsinglesendconfig", "singlesend"},
                    {"vrn", "frmsingle1", "frmsingle1"},
                    {"edt", "frmfind", "editor"},
                    {"vrn", "frmqdtestmode", "contents"}};
    for (const auto &f : families) {
        const QString page = pages + QLatin1String(f.page) + QStringLiteral(".html");
        EXPECT_TRUE(QFileInfo(page).isFile()) << f.page;
        // A code without a page of its own maps to its family's page, and frmqdtestmode falls back
        // to contents.
        EXPECT_EQ(helpPageAddress(QLatin1String(f.prefix), QLatin1String(f.code)), QUrl::fromLocalFile(page).toString())
            << f.code;
    }

    SampleDialog dialog;
    const QString contents = QUrl::fromLocalFile(pages + QStringLiteral("contents.html")).toString();
    {
        DialogScript script;
        // The help button uses the dialog's code, which maps to the contents page.
        QTest::mouseClick(dialog.help, Qt::LeftButton);
        EXPECT_EQ(script.openedUrls(), QStringList{contents});
    }
    // A HelpURL of spaces counts as unset, so the local pages are still used.
    write(QStringLiteral("HelpURL"), QStringLiteral("   "));
    {
        DialogScript script;
        ShowHelp(&dialog);
        EXPECT_EQ(script.openedUrls(), QStringList{contents});
    }
    write(QStringLiteral("HelpURL"), QStringLiteral("http://help.local/h.php"));
    {
        DialogScript script;
        ShowHelp(&dialog);
        // A set HelpURL gets ?code= followed by the prefix and form code.
        EXPECT_EQ(script.openedUrls(), QStringList{QStringLiteral("http://help.local/h.php?code=vrnfrmqdtestmode")});
    }
    // No program takes the page: the user is told which.
    {
        DialogScript script;
        // Makes opening the address fail and answers the prompt that follows.
        script.desktopOpensNothing().ok();
        ShowHelp(&dialog);
        EXPECT_EQ(script.prompts(),
                  QStringList{QStringLiteral("Cannot Show Help.  No Program On This Computer Opened "
                                             "http://help.local/h.php?code=vrnfrmqdtestmode (a web browser or a "
                                             "program for this kind of file is needed).")});
    }
    // Web pages and local HTML pages only: a setting naming a program or
    // another file opens nothing, and says so.
    for (const char *unsafe : {"file:///bin/sh", "file:///bin/", "/usr/bin/xterm", "javascript:alert(1)"}) {
        // Each of these is refused before anything opens, and a message starting with the fixed
        // text names it.
        write(QStringLiteral("HelpURL"), QLatin1String(unsafe));
        DialogScript script;
        script.ok();
        ShowHelp(&dialog);
        EXPECT_TRUE(script.openedUrls().isEmpty()) << unsafe;
        EXPECT_TRUE(script.prompts().value(0).startsWith(
            QStringLiteral("Cannot Show Help.  The Help Address Is Not A Web Page Or A Local HTML Page: ")))
            << unsafe;
    }
}

TEST_F(DialogFrameTest, PrintedHeaderTakesThePlaceOfTheLabels)
{
    SampleDialog dialog;
    auto *strip = dialog.findChild<QWidget *>(QStringLiteral("picHdr"));
    const QImage before = strip->grab().toImage();
    // Draws the three texts into the header strip and hides the title label.
    dialog.PrintHeaderText(QStringLiteral("Import "), QStringLiteral("Outlook"), QStringLiteral("Contacts"));
    EXPECT_TRUE(dialog.findChild<QLabel *>(QStringLiteral("lblScreenTitle"))->isHidden());
    const QImage after = strip->grab().toImage();
    int white = 0;
    for (int x = 90; x < 250; ++x)
        for (int y = 7; y < 50; ++y)
            white += after.pixelColor(x, y) == Qt::white && before.pixelColor(x, y) != Qt::white;
    // Counts pixels in the text area that turned white; more than 50 means text was drawn there.
    EXPECT_GT(white, 50);
}
