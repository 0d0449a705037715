/*
 * Checks the URL encoder in two ways. hbURLEncode is used directly through helpers that make a
 * fresh encoder per call, so nothing carries between cases. The encode dialog is opened through
 * qdhtml, and its Insert button hands the output back as a selection with code 2. Encoding works
 * on the UTF-8 bytes of the text and escapes every byte but ASCII letters and digits as %XX in
 * upper-case hex.
 */
#include "hbqdHTMLSupport/frmHTMLEncode.h"
#include "hbqdHTMLSupport/hbURLEncode.h"
#include "tests/hbqdHTMLSupport/HtmlAidsFixture.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QString encoded(const QString &text)
{
    hbURLEncode encoder;
    encoder.InputValue = text;
    encoder.Encode();
    return encoder.OutputValue();
}

QString decoded(const QString &text)
{
    hbURLEncode encoder;
    encoder.InputValue = text;
    encoder.Decode();
    return encoder.OutputValue();
}

} // namespace

TEST(hbURLEncode, EncodesEveryByteButAsciiLettersAndDigits)
{
    struct Case {
        QString input;
        QString output;
    };
    // Even '-', '.', '_' and '~' are escaped. 'é' becomes its two UTF-8 bytes C3 A9 and '€' its
    // three E2 82 AC, and an empty input gives an empty output.
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("abc"), QStringLiteral("abc")},
        {QStringLiteral("AZaz09"), QStringLiteral("AZaz09")},
        {QStringLiteral("a b"), QStringLiteral("a%20b")},
        {QStringLiteral("a+b"), QStringLiteral("a%2Bb")},
        {QStringLiteral("100%"), QStringLiteral("100%25")},
        {QStringLiteral("a-b.c"), QStringLiteral("a%2Db%2Ec")},
        {QStringLiteral("_~/"), QStringLiteral("%5F%7E%2F")},
        {QStringLiteral("\r\n"), QStringLiteral("%0D%0A")},
        {QStringLiteral("\t"), QStringLiteral("%09")},
        {QString(QChar(0)), QStringLiteral("%00")},
        {QStringLiteral("é"), QStringLiteral("%C3%A9")},
        {QStringLiteral("€"), QStringLiteral("%E2%82%AC")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(encoded(c.input), c.output) << c.input.toStdString();

    // No length limit: a text far beyond 32,766 characters encodes whole.
    const QString longText = QString(40000, u'x') + u' ';
    // Forty thousand letters plus one blank show that nothing is cut: only the blank grows, to
    // %20.
    EXPECT_EQ(encoded(longText), QString(40000, u'x') + QStringLiteral("%20"));
}

TEST(hbURLEncode, DecodesPlusEscapesAndMalformedEscapesWithoutComplaint)
{
    struct Case {
        QString input;
        QString output;
    };
    // A plus is read as a blank. After %, the next two characters are consumed whatever they are,
    // and only the hex digits they begin with are read, 0 when there are none: "%G1" gives char 0,
    // "%7G" gives 7, "ab%4" gives 4, and a % at the end gives 0. Bytes that form UTF-8 decode as
    // UTF-8, and a lone E9 falls back to a single-byte reading, giving é.
    const Case cases[] = {
        {QStringLiteral("a+b%41"), QStringLiteral("a bA")},
        {QStringLiteral("%G1x"), QString(QChar(0)) + u'x'}, // G1 consumed, no digit read
        {QStringLiteral("%7Gx"), QString(QChar(7)) + u'x'}, // the digits it begins with
        {QStringLiteral("ab%"), QStringLiteral("ab") + QChar(0)},
        {QStringLiteral("ab%4"), QStringLiteral("ab") + QChar(4)},
        {QStringLiteral("%C3%A9t%C3%A9"), QStringLiteral("été")},
        {QStringLiteral("caf%E9"), QStringLiteral("café")}, // not UTF-8: read as the old single-byte page
        {QStringLiteral("é+ü"), QStringLiteral("é ü")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decoded(c.input), c.output) << c.input.toStdString();
}

TEST_F(HtmlAidsTest, EncoderShowsTheEncodingWhileTypingAndInsertHandsItBack)
{
    html.ShowURLEncode(0);
    frmHTMLEncode *dialog = html.frmEncode();
    activate(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Encode"));

    // Insert with nothing typed hands back the empty text.
    dialog->CommandSave->click();
    ASSERT_EQ(selections.size(), 1);
    EXPECT_EQ(selections[0], qMakePair(QString(), 2));

    dialog->txtInput->setFocus();
    QTest::keyClicks(dialog->txtInput, QStringLiteral("a b"));
    EXPECT_EQ(dialog->txtOutput->toPlainText(), QStringLiteral("a%20b"));
    // Return in the plain text box is encoded as CR LF (%0D%0A). Key_Eacute is sent with its text
    // so the box receives é.
    QTest::keyClick(dialog->txtInput, Qt::Key_Return);
    QTest::sendKeyEvent(QTest::Click, dialog->txtInput, Qt::Key_Eacute, QStringLiteral("é"), Qt::NoModifier);
    EXPECT_EQ(dialog->txtOutput->toPlainText(), QStringLiteral("a%20b%0D%0A%C3%A9"));

    dialog->CommandSave->click();
    ASSERT_EQ(selections.size(), 2);
    EXPECT_EQ(selections[1], qMakePair(QStringLiteral("a%20b%0D%0A%C3%A9"), 2));
    EXPECT_TRUE(dialog->isVisible());

    // A no-break space is not read as a blank; a pasted text is encoded whole.
    dialog->txtInput->setPlainText(QString(QChar(0xA0)) + QStringLiteral("1+1"));
    EXPECT_EQ(dialog->txtOutput->toPlainText(), QStringLiteral("%C2%A01%2B1"));
    dialog->CommandSave->click();
    EXPECT_EQ(selections.last(), qMakePair(QStringLiteral("%C2%A01%2B1"), 2));
}

TEST_F(HtmlAidsTest, TheOutputBoxTakesNoTypingButTabLeavesIt)
{
    html.ShowURLEncode(0);
    frmHTMLEncode *dialog = html.frmEncode();
    activate(dialog);
    dialog->txtInput->setPlainText(QStringLiteral("x y"));

    // Typing, Return, Delete and Backspace in the output box all leave it unchanged, while Tab
    // still moves the focus on.
    dialog->txtOutput->setFocus();
    QTest::keyClicks(dialog->txtOutput, QStringLiteral("zz"));
    QTest::keyClick(dialog->txtOutput, Qt::Key_Return);
    QTest::keyClick(dialog->txtOutput, Qt::Key_Delete);
    QTest::keyClick(dialog->txtOutput, Qt::Key_Backspace);
    EXPECT_EQ(dialog->txtOutput->toPlainText(), QStringLiteral("x%20y"));

    QTest::keyClick(dialog->txtOutput, Qt::Key_Tab);
    EXPECT_FALSE(dialog->txtOutput->hasFocus());
}
