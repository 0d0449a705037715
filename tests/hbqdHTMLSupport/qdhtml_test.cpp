/*
 * Checks qdhtml as the caller of the four aids: how Mode and owner decide the way each dialog is
 * shown, how header settings reach a dialog's title strip, whose results get forwarded, and that
 * closing unloads a dialog. Each Show call makes a new dialog of its kind, and the matching
 * accessor returns the newest one, or null once it is gone. Results arrive through the fixture's
 * handler as a text plus a code: 1 for entities, 2 for the table wizard and the encoder, 3 for the
 * colour picker.
 */
#include "hbqdHTMLSupport/frmHTMLColorPicker.h"
#include "hbqdHTMLSupport/frmHTMLEncode.h"
#include "hbqdHTMLSupport/frmHTMLSymbols.h"
#include "hbqdHTMLSupport/frmHTMLTable.h"
#include "tests/hbqdHTMLSupport/HtmlAidsFixture.h"
#include "tests/support/DialogScript.h"
#include "tests/support/WindowFit.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Grabs the whole strip on each call, so a test sees what is painted at that moment.
QColor stripPixel(HtmlDialogFrame *dialog, int x, int y)
{
    return dialog->picHdr->grab().toImage().pixelColor(x, y);
}

// Whether the strip shows any pixel of the colour inside the rectangle.
bool stripShows(HtmlDialogFrame *dialog, const QRect &area, const QColor &color)
{
    // The loops stop at the image edge, so a rectangle larger than the strip is cut to it.
    const QImage image = dialog->picHdr->grab().toImage();
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x)
            if (image.pixelColor(x, y) == color)
                return true;
    return false;
}

} // namespace

TEST_F(HtmlAidsTest, ShowWizardShowsOneEmptyCaptionedBoxAndOpensNothing)
{
    // Counted first so the check below can tell a window opened by ShowWizard from the ones
    // already there.
    const int windows = QApplication::topLevelWidgets().size();
    DialogScript script;
    // The script answers the one message box with OK so that ShowWizard returns.
    script.ok();
    QWidget owner;
    html.ShowWizard(0, &owner);
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].kind, DialogSeam::Kind::Error);
    EXPECT_EQ(script.asked()[0].title, QString());
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("Feature Not Implemented"));
    EXPECT_TRUE(selections.isEmpty());
    // The owner, though never shown, is a top-level widget and adds one.
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows + 1); // only the owner made here
}

TEST_F(HtmlAidsTest, ModeAndOwnerDecideHowTheDialogIsShown)
{
    QWidget owner;
    owner.show();

    // With no Mode the owner is ignored. Mode 0 with an owner parents the dialog yet keeps it a
    // window of its own.
    html.ShowColor(std::nullopt, &owner); // no Mode: modeless and unowned, the owner ignored
    frmHTMLColorPicker *unowned = html.frmColorPicker();
    ASSERT_NE(unowned, nullptr);
    EXPECT_TRUE(unowned->isVisible());
    EXPECT_FALSE(unowned->isModal());
    EXPECT_EQ(unowned->parentWidget(), nullptr);

    html.ShowTable(0, &owner); // Mode 0 with an owner: modeless, owned
    frmHTMLTable *owned = html.frmTable();
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(owned->isVisible());
    EXPECT_FALSE(owned->isModal());
    EXPECT_EQ(owned->parentWidget(), &owner);
    EXPECT_TRUE(owned->isWindow());

    // Mode 1: modal, the call returns once the dialog has closed.
    DialogScript script;
    bool sawEncoder = false;
    // In Mode 1 the call blocks, so the script acts from inside the shown dialog. Insert emits the
    // empty text with code 2, and Cancel closes the dialog so that ShowURLEncode returns.
    script.window([&](QDialog *dialog) {
        sawEncoder = dialog->objectName() == QStringLiteral("frmHTMLEncode") && dialog->isVisible();
        dialog->findChild<QPushButton *>(QStringLiteral("CommandSave"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("CommandCancel"))->click();
    });
    html.ShowURLEncode(1, &owner);
    EXPECT_TRUE(sawEncoder);
    // Once the modal dialog has closed, the accessor is null by the time the call returns.
    EXPECT_EQ(html.frmEncode(), nullptr); // closed and gone
    ASSERT_EQ(selections.size(), 1);
    EXPECT_EQ(selections[0], qMakePair(QString(), 2));
}

TEST_F(HtmlAidsTest, TheEncoderAlwaysOpensInModeOne)
{
    html.ShowURLEncode(0);
    frmHTMLEncode *encoder = html.frmEncode();
    ASSERT_NE(encoder, nullptr);
    // Opened through qdhtml, the encoder is put in Mode 1, which brings its title and
    // instructions. A dialog made directly keeps the default label texts, and Mode 2 leaves the
    // instructions at their default.
    EXPECT_EQ(encoder->Mode(), 1);
    EXPECT_EQ(encoder->lblScreenTitle->text(), QStringLiteral("Enter Text To URL Encode"));
    EXPECT_EQ(encoder->lblScreenInstructions->text(),
              QStringLiteral("Enter in the string of characters in the top box.  When finished, Click Insert to "
                             "paste the encoded value into the message."));
    frmHTMLEncode plain;
    EXPECT_EQ(plain.lblScreenTitle->text(), QStringLiteral("Encode"));
    plain.setMode(2);
    EXPECT_EQ(plain.Mode(), 2);
    EXPECT_EQ(plain.lblScreenInstructions->text(), QStringLiteral("Instructions"));
}

TEST_F(HtmlAidsTest, HeaderLookOnlyWhenAskedAndColoursOnlyAboveZero)
{
    QTemporaryDir dir;
    // A 20 by 20 green picture saved to a temporary folder serves as the header image.
    const QString picture = dir.filePath(QStringLiteral("header.png"));
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(QColor(0, 200, 0));
    ASSERT_TRUE(image.save(picture));

    // Not asked: the strip keeps its plain look whatever the other values are.
    html.HeaderImage = picture;
    html.HeaderBackColor = 0x0000FF;
    html.HeaderForeColor = 0xFFFFFF;
    html.WriteHeaderTitle = true;
    html.ShowColor(0);
    frmHTMLColorPicker *plain = html.frmColorPicker();
    const QColor windowColor = plain->palette().color(QPalette::Window);
    EXPECT_EQ(stripPixel(plain, 5, 5), windowColor);
    EXPECT_EQ(stripPixel(plain, 300, 40), windowColor);
    EXPECT_FALSE(stripShows(plain, QRect(75, 0, 300, 45), Qt::white));

    // Asked: picture at the top left, the back colour beside it, the title in the fore colour.
    html.UseHeaderImage = true;
    html.ShowTable(0);
    frmHTMLTable *dressed = html.frmTable();
    // The colour integer holds red in its low byte, so 0x0000FF paints red beside the picture,
    // which fills the top left.
    EXPECT_EQ(stripPixel(dressed, 5, 5), QColor(0, 200, 0));
    EXPECT_EQ(stripPixel(dressed, 440, 40), QColor(255, 0, 0));
    EXPECT_TRUE(stripShows(dressed, QRect(75, 3, 300, 40), Qt::white));

    // A back colour of 0 is not handed over (the strip takes its own black), a
    // missing picture leaves the plain colour, and the title is still drawn.
    const QColor yellow(255, 255, 0);
    // A missing file leaves the picture out, and a back colour of 0 lets the strip's own black
    // show. 0x00FFFF draws the title as 255,255,0.
    html.HeaderImage = dir.filePath(QStringLiteral("missing.gif"));
    html.HeaderBackColor = 0;
    html.HeaderForeColor = 0x00FFFF;
    html.ShowURLEncode(0);
    frmHTMLEncode *black = html.frmEncode();
    EXPECT_EQ(stripPixel(black, 5, 5), QColor(Qt::black));
    EXPECT_TRUE(stripShows(black, QRect(75, 3, 300, 40), yellow));

    // A fore colour below 0 is not handed over either; without the title flag nothing is drawn.
    html.HeaderForeColor = -5;
    html.WriteHeaderTitle = false;
    html.ShowURLEncode(0);
    frmHTMLEncode *untitled = html.frmEncode();
    // -5 is not handed over, so the dialog keeps 0. With no title, no picture and a black back
    // colour, the strip's first 400 by 45 pixels are all black; converting to RGB32 gives both
    // images the same format.
    EXPECT_EQ(untitled->HeaderForeColor, 0);
    EXPECT_FALSE(untitled->WriteHeaderTitle);
    const QImage strip = untitled->picHdr->grab().toImage();
    EXPECT_EQ(strip.convertToFormat(QImage::Format_RGB32).copy(0, 0, 400, 45), [] {
        QImage all(400, 45, QImage::Format_RGB32);
        all.fill(Qt::black);
        return all;
    }());
}

TEST_F(HtmlAidsTest, OnlyTheNewestDialogOfAKindForwardsItsResults)
{
    html.ShowColor(0);
    // QPointer keeps the older picker observable. Both stay open, but only clicks in the newest
    // reach selections.
    QPointer<frmHTMLColorPicker> older = html.frmColorPicker();
    html.ShowColor(0);
    frmHTMLColorPicker *newer = html.frmColorPicker();
    ASSERT_NE(older, newer);
    EXPECT_TRUE(older->isVisible());
    EXPECT_TRUE(newer->isVisible());

    older->CommandPasteForeColor[1]->click();
    EXPECT_TRUE(selections.isEmpty());
    newer->CommandPasteForeColor[1]->click();
    ASSERT_EQ(selections.size(), 1);
    EXPECT_EQ(selections[0], qMakePair(QStringLiteral("FFFFFF"), 3));

    // The table wizard and the encoder share code 2.
    html.ShowTable(0);
    html.ShowURLEncode(0);
    // Eight Forward clicks move the wizard from step 1 to step 9, where Finish is enabled.
    for (int i = 0; i < 8; ++i)
        html.frmTable()->CommandForward->click();
    html.frmTable()->CommandFinish->click();
    html.frmEncode()->CommandSave->click();
    ASSERT_EQ(selections.size(), 3);
    EXPECT_EQ(selections[1].second, 2);
    EXPECT_TRUE(selections[1].first.startsWith(QStringLiteral("<TABLE")));
    EXPECT_EQ(selections[2], qMakePair(QString(), 2));

    // The handler members behave the same when called directly.
    html.frmSymbols_SelectionMade(QStringLiteral("&amp;"));
    html.frmColorPicker_SelectionMade(QStringLiteral("X"));
    EXPECT_EQ(selections[3], qMakePair(QStringLiteral("&amp;"), 1));
    EXPECT_EQ(selections[4], qMakePair(QStringLiteral("X"), 3));
}

TEST_F(HtmlAidsTest, ClosingADialogUnloadsIt)
{
    html.ShowSymbols(0);
    QPointer<frmHTMLSymbols> symbols = html.frmSymbols();
    symbols->CommandExit->click();
    // The dialog goes by a deferred delete, so posted DeferredDelete events must be sent before
    // the QPointer turns null.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(symbols.isNull());
    EXPECT_EQ(html.frmSymbols(), nullptr);
}

// Each aid, opened modeless as a client opens it, fits the small screen.
TEST_F(HtmlAidsTest, EveryAidFitsA1024By700Screen)
{
    // Each aid is opened modeless so all four exist together and can be measured.
    html.ShowTable(0);
    html.ShowColor(0);
    html.ShowSymbols(0);
    html.ShowURLEncode(0);
    const std::pair<QWidget *, const char *> aids[] = {{html.frmTable(), "frmHTMLTable"},
                                                       {html.frmColorPicker(), "frmHTMLColorPicker"},
                                                       {html.frmSymbols(), "frmHTMLSymbols"},
                                                       {html.frmEncode(), "frmHTMLEncode"}};
    for (const auto &[aid, name] : aids) {
        ASSERT_NE(aid, nullptr) << name;
        expectFitsSmallScreen(*aid, name);
    }
}
