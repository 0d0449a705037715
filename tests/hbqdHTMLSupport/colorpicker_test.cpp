/*
 * Drives the colour picker dialog the way a user would and checks what its boxes, swatches, sample
 * and sliders show. Each test opens a fresh modeless picker through the fixture's qdhtml object in
 * SetUp. It then reads results back either from the widgets or from the selections the fixture
 * collects. Colours are judged from grabbed images: a swatch by its centre pixel, the sample by
 * scanning for any pixel of the colour. Many expectations hang on focus: a hex or component box
 * rewrites its side only when the focus leaves it, and a slider counts from the components it
 * found when it took the focus.
 */
#include "common/ui/LinkLabel.h"
#include "common/ui/UpDownButtons.h"
#include "hbqdHTMLSupport/frmHTMLColorPicker.h"
#include "tests/hbqdHTMLSupport/HtmlAidsFixture.h"
#include "tests/support/DialogScript.h"

#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace {

// Reads only the centre pixel of the grabbed swatch, so the colour is judged away from its edges.
QColor swatchColor(QWidget *swatch)
{
    return swatch->grab().toImage().pixelColor(swatch->width() / 2, swatch->height() / 2);
}

// Returns the three texts unparsed, so a test sees exactly what the picker wrote into the boxes.
QStringList components(const std::array<QLineEdit *, 3> &boxes)
{
    return {boxes[0]->text(), boxes[1]->text(), boxes[2]->text()};
}

// Uses setText, which moves no focus, so nothing the picker does on focus-out happens until a test
// moves the focus itself.
void setComponents(const std::array<QLineEdit *, 3> &boxes, const QStringList &values)
{
    for (int k = 0; k < 3; ++k)
        boxes[k]->setText(values[k]);
}

// Whether the sample shows any pixel of the colour.
bool sampleShows(QWidget *sample, const QColor &color)
{
    // Scans every pixel and stops at the first match; an empty grab gives false.
    const QImage image = sample->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color)
                return true;
    return false;
}

class ColorPickerTest : public HtmlAidsTest
{
protected:
    // Mode 0 opens the picker modeless, so the call returns at once and the dialog stays reachable
    // through frmColorPicker. Activating it lets later focus changes take effect.
    void SetUp() override
    {
        html.ShowColor(0);
        picker = html.frmColorPicker();
        ASSERT_NE(picker, nullptr);
        activate(picker);
    }

    frmHTMLColorPicker *picker = nullptr;
};

} // namespace

// 808080 is 128 in each component, and both sliders rest at 256.
TEST_F(ColorPickerTest, ANewPickerShowsWhiteOnGrey)
{
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Color Picker"));
    EXPECT_EQ(picker->Frame1->title(), QStringLiteral("Background Sample "));
    EXPECT_EQ(picker->Frame2->title(), QStringLiteral("Foreground Sample "));
    EXPECT_EQ(picker->txtForeColorHex->text(), QStringLiteral("FFFFFF"));
    EXPECT_EQ(picker->txtBackColorHex->text(), QStringLiteral("808080"));
    EXPECT_EQ(components(picker->txtForeColor), QStringList({"255", "255", "255"}));
    EXPECT_EQ(components(picker->txtBackColor), QStringList({"128", "128", "128"}));
    EXPECT_EQ(swatchColor(picker->picForeColor), QColor(255, 255, 255));
    EXPECT_EQ(swatchColor(picker->picBackColor), QColor(128, 128, 128));
    EXPECT_EQ(picker->txtTest->text(), QStringLiteral("Sample Text"));
    EXPECT_TRUE(sampleShows(picker->picSample, QColor(128, 128, 128)));
    EXPECT_TRUE(sampleShows(picker->picSample, QColor(255, 255, 255)));
    EXPECT_EQ(picker->SliderBackColor->value(), 256);
    EXPECT_EQ(picker->SliderForeColor->value(), 256);
}

// Button [0] wraps the code in double quotes and [1] hands it back bare. Each click is one
// selection with code 3, and the picker stays open.
TEST_F(ColorPickerTest, QuoteAndPasteHandTheCodeBackWithCodeThree)
{
    picker->CommandPasteForeColor[0]->click();
    picker->CommandPasteForeColor[1]->click();
    picker->CommandPasteBackColor[1]->click();
    ASSERT_EQ(selections.size(), 3);
    EXPECT_EQ(selections[0], qMakePair(QStringLiteral("\"FFFFFF\""), 3));
    EXPECT_EQ(selections[1], qMakePair(QStringLiteral("FFFFFF"), 3));
    EXPECT_EQ(selections[2], qMakePair(QStringLiteral("808080"), 3));
    EXPECT_EQ(picker->CommandPasteForeColor[0]->text(), QStringLiteral("Quote"));
    EXPECT_EQ(picker->CommandPasteForeColor[1]->text(), QStringLiteral("Paste"));
    EXPECT_TRUE(picker->isVisible());
}

TEST_F(ColorPickerTest, TypingACodeSetsTheComponentsAtOnce)
{
    enter(picker->txtBackColorHex);
    // keyClicks types one character at a time, so the components follow each keystroke while the
    // hex text keeps the lower case it was typed in.
    QTest::keyClicks(picker->txtBackColorHex, QStringLiteral("ff8000"));
    EXPECT_EQ(components(picker->txtBackColor), QStringList({"255", "128", "0"}));
    EXPECT_EQ(swatchColor(picker->picBackColor), QColor(255, 128, 0));
    EXPECT_TRUE(sampleShows(picker->picSample, QColor(255, 128, 0)));
    EXPECT_EQ(picker->txtBackColorHex->text(), QStringLiteral("ff8000")); // not rewritten while typing
    picker->txtTest->setFocus();
    EXPECT_EQ(picker->txtBackColorHex->text(), QStringLiteral("FF8000"));

    struct Case {
        QString typed;
        QStringList whileTyping;
        QString left;
        QStringList afterLeaving;
    };
    // While typing, each pair of characters is read as far as its leading hex digits go, and a
    // lone last digit counts as 0: "ABC" gives AB=171, then 0. On leaving, non-hex characters
    // become 0, and the code is padded with 0 or cut to six, with the components following: ABC000
    // gives 171, 192, 0, and "7G" gives 7 while typing, then 700000 gives 112.
    const Case cases[] = {
        {QStringLiteral("ABC"), {"171", "0", "0"}, QStringLiteral("ABC000"), {"171", "192", "0"}},
        {QStringLiteral("7G"), {"7", "0", "0"}, QStringLiteral("700000"), {"112", "0", "0"}},
        {QStringLiteral("12XZ34"), {"18", "0", "52"}, QStringLiteral("120034"), {"18", "0", "52"}},
        {QStringLiteral("F"), {"0", "0", "0"}, QStringLiteral("F00000"), {"240", "0", "0"}},
        {QStringLiteral("0a0b0c0d"), {"10", "11", "12"}, QStringLiteral("0A0B0C"), {"10", "11", "12"}},
    };
    for (const Case &c : cases) {
        enter(picker->txtForeColorHex);
        QTest::keyClicks(picker->txtForeColorHex, c.typed);
        EXPECT_EQ(components(picker->txtForeColor), c.whileTyping) << c.typed.toStdString();
        picker->txtTest->setFocus();
        EXPECT_EQ(picker->txtForeColorHex->text(), c.left) << c.typed.toStdString();
        EXPECT_EQ(components(picker->txtForeColor), c.afterLeaving) << c.typed.toStdString();
    }
}

TEST_F(ColorPickerTest, ComponentsAreHeldTo0To255OnTheirWayToTheCode)
{
    struct Case {
        QStringList typed;
        QString code;
    };
    // Each component is rounded with halves to even and held to 0 to 255. Text that does not
    // parse, the empty one included, reads as 0, and junk after a number is dropped: "7x" gives 7,
    // "13.5" gives 14 (0E), "1e3" gives 1000 and then 255.
    const Case cases[] = {
        {{"255", "128", "0"}, QStringLiteral("FF8000")},
        {{"300", "-5", "abc"}, QStringLiteral("FF0000")},
        {{" 12.5", "13.5", "1e3"}, QStringLiteral("0C0EFF")}, // halves to even
        {{"", "99999999999", "7x"}, QStringLiteral("00FF07")},
    };
    for (const Case &c : cases) {
        setComponents(picker->txtBackColor, c.typed);
        // The focus must go into a component box and then out, since only its leaving rewrites the
        // hex code.
        picker->txtBackColor[0]->setFocus();
        picker->txtTest->setFocus(); // leaving a component box shows its side's code
        EXPECT_EQ(picker->txtBackColorHex->text(), c.code) << c.typed.join(u',').toStdString();
        // name() gives "#rrggbb" in lower case, so the hash is dropped and the rest upper-cased to
        // match the code.
        EXPECT_EQ(swatchColor(picker->picBackColor).name().mid(1).toUpper(), c.code);
    }
}

TEST_F(ColorPickerTest, ArrowsCountAComponentByOneWithinItsRange)
{
    // Up from 254 reaches 255 and stops there, down from 0 stays at 0, and 7 goes to 6, which
    // gives FF0006.
    setComponents(picker->txtForeColor, {"254", "0", "7"});
    picker->scrollForeColor[0]->upButton()->click();
    EXPECT_EQ(picker->txtForeColor[0]->text(), QStringLiteral("255"));
    picker->scrollForeColor[0]->upButton()->click();
    EXPECT_EQ(picker->txtForeColor[0]->text(), QStringLiteral("255"));
    picker->scrollForeColor[1]->downButton()->click();
    EXPECT_EQ(picker->txtForeColor[1]->text(), QStringLiteral("0"));
    picker->scrollForeColor[2]->downButton()->click();
    EXPECT_EQ(picker->txtForeColor[2]->text(), QStringLiteral("6"));
    EXPECT_EQ(picker->txtForeColorHex->text(), QStringLiteral("FF0006"));
    EXPECT_EQ(swatchColor(picker->picForeColor), QColor(255, 0, 6));
    // An arrow click moves the focus to its box and selects the new text, so the next key typed
    // replaces it.
    EXPECT_TRUE(picker->txtForeColor[2]->hasFocus());
    EXPECT_EQ(picker->txtForeColor[2]->selectedText(), QStringLiteral("6"));
}

TEST_F(ColorPickerTest, ASliderShiftsItsSidesComponentsFromWhereTheyWereWhenFocused)
{
    // The slider's offset from 256 is added to the components taken when it got the focus, then
    // held to 0 to 255. 356 adds 100 to 200,100,0, giving 255,200,100, and 56 adds -200, giving
    // all 0.
    setComponents(picker->txtBackColor, {"200", "100", "0"});
    picker->SliderBackColor->setFocus();
    picker->SliderBackColor->setValue(356);
    EXPECT_EQ(components(picker->txtBackColor), QStringList({"255", "200", "100"}));
    EXPECT_EQ(picker->txtBackColorHex->text(), QStringLiteral("FFC864"));
    picker->SliderBackColor->setValue(56);
    EXPECT_EQ(components(picker->txtBackColor), QStringList({"0", "0", "0"}));
    EXPECT_EQ(swatchColor(picker->picBackColor), QColor(0, 0, 0));

    // Leaving puts the slider back in the middle; coming back counts from the components then.
    picker->txtTest->setFocus();
    // A fresh focus takes the components anew, so 266 adds 10 to 10,20,30, and the foreground side
    // is left untouched.
    EXPECT_EQ(picker->SliderBackColor->value(), 256);
    setComponents(picker->txtBackColor, {"10", "20", "30"});
    picker->SliderBackColor->setFocus();
    picker->SliderBackColor->setValue(266);
    EXPECT_EQ(components(picker->txtBackColor), QStringList({"20", "30", "40"}));
    EXPECT_EQ(components(picker->txtForeColor), QStringList({"255", "255", "255"}));
}

TEST_F(ColorPickerTest, ThePaletteSetsTheSideOrChangesNothingWhenCancelled)
{
    // The script cancels the first colour dialog and answers the second with 1,2,3, recording the
    // value each was preset to.
    DialogScript script;
    script.cancel().color(QColor(1, 2, 3));
    // A click on the palette label opens the colour dialog, and a cancel leaves the side's code
    // and components as they were.
    QTest::mouseClick(picker->lblBackColorPalette, Qt::LeftButton);
    EXPECT_EQ(picker->txtBackColorHex->text(), QStringLiteral("808080"));
    EXPECT_EQ(components(picker->txtBackColor), QStringList({"128", "128", "128"}));

    QTest::mouseClick(picker->picForeColor, Qt::LeftButton); // a click on the swatch opens it too
    EXPECT_EQ(components(picker->txtForeColor), QStringList({"1", "2", "3"}));
    EXPECT_EQ(picker->txtForeColorHex->text(), QStringLiteral("010203"));
    EXPECT_EQ(swatchColor(picker->picForeColor), QColor(1, 2, 3));
    ASSERT_EQ(script.asked().size(), 2);
    EXPECT_EQ(script.asked()[0].value, QStringLiteral("#808080")); // preset to the side's colour
    EXPECT_EQ(script.asked()[1].value, QStringLiteral("#ffffff"));
}

// Thirty M's fill the sample so a foreground colour would show if drawn. Setting the boxes alone
// does not repaint it; the colour appears only after a component box loses the focus.
TEST_F(ColorPickerTest, TheSampleKeepsItsTextUntilAColourChanges)
{
    picker->txtTest->setText(QString(30, u'M'));
    setComponents(picker->txtForeColor, {"0", "0", "255"});
    EXPECT_FALSE(sampleShows(picker->picSample, QColor(0, 0, 255)));
    picker->txtForeColor[2]->setFocus();
    picker->txtTest->setFocus();
    EXPECT_TRUE(sampleShows(picker->picSample, QColor(0, 0, 255)));
}
