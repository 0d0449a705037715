#include "editor/TextSearch.h"

#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Replace All as one find after another: each occurrence found from where
// the last replacement ended, replaced where it was found. The fast
// Replace All must give exactly what this gives.
qint64 replaceOneByOne(QPlainTextEdit *box, const QString &sought, const QString &replacement, int options)
{
    QTextCursor edit(box->document());
    edit.beginEditBlock();
    qint64 count = 0;
    qint64 position = 0;
    while ((position = TextSearch::find(box, sought, position, options | TextSearch::NoHighlight)) >= 0) {
        edit.setPosition(int(position));
        edit.setPosition(int(position + sought.size()), QTextCursor::KeepAnchor);
        edit.insertText(replacement);
        ++count;
        position = edit.position();
    }
    edit.endEditBlock();
    return count;
}

struct Outcome {
    QString text;
    qint64 count;
    int anchor;
    int position;
    bool operator==(const Outcome &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Outcome &o)
{
    return out << '"' << o.text.toStdString() << "\" count " << o.count << " selection " << o.anchor << '-'
               << o.position;
}

class ReplaceAllTest : public ::testing::Test
{
protected:
    struct Case {
        QString text;
        QString sought;
        QString replacement;
        int options;
        int anchor = 0;
        int position = 0;
    };

    Outcome run(const Case &c, bool fast)
    {
        QPlainTextEdit &box = fast ? fastBox : referenceBox;
        box.setPlainText(c.text);
        original = box.document()->toRawText();
        QTextCursor selection(box.document());
        selection.setPosition(c.anchor);
        selection.setPosition(c.position, QTextCursor::KeepAnchor);
        box.setTextCursor(selection);
        const qint64 count = fast ? TextSearch::replaceAll(&box, c.sought, c.replacement, c.options)
                                  : replaceOneByOne(&box, c.sought, c.replacement, c.options);
        return {box.document()->toRawText(), count, box.textCursor().anchor(), box.textCursor().position()};
    }

    void expectSameAsOneByOne(const Case &c)
    {
        const Outcome expected = run(c, false);
        EXPECT_EQ(run(c, true), expected)
            << "text \"" << c.text.toStdString() << "\" sought \"" << c.sought.toStdString() << "\" by \""
            << c.replacement.toStdString() << "\" options " << c.options;
        // One undo gives the text back.
        if (expected.count > 0) {
            fastBox.document()->undo();
            EXPECT_EQ(fastBox.document()->toRawText(), original);
        }
    }

    QPlainTextEdit referenceBox;
    QPlainTextEdit fastBox;
    QString original; // the last box's text before its Replace All
};

TEST_F(ReplaceAllTest, GivesWhatReplacingEachFindGives)
{
    using namespace TextSearch;
    const QString nbsp(QChar::Nbsp);
    const Case cases[] = {
        {"cat cat", "cat", "cats", 0},    // the replacement holds the text
        {"Cat cAT dog", "cat", "dog", 0}, // case ignored
        {"Cat cAT cat", "cat", "dog", MatchCase},
        {"cat concatenate cat. cat", "cat", "x", WholeWord},
        {"..", ".", "x", WholeWord},                   // the first replacement's letter stands before the second
        {"a..b", ".", "", WholeWord},                  // an empty replacement leaves what stood before
        {"a" + nbsp + "b c", " ", "_", 0},             // a no-break space is found as a blank
        {"a-b-c\nd-e", "-", "\n", WholeWord},          // a line break in the replacement starts a line
        {"a  b", " ", "\n-\r", 0},                     // two replacements side by side: two line breaks each
        {"one two one\ntwo one", "one", "1", 0, 5, 9}, // a selection between occurrences keeps its place
        {"aaaa", "a", "bb", 0, 2, 2},                  // a caret inside the changes
        {"aaaa", "aa", "b", 0, 1, 3},
        {"no match here", "xyz", "q", 0, 3, 5},
    };
    for (const Case &c : cases)
        expectSameAsOneByOne(c);
}

TEST_F(ReplaceAllTest, GivesWhatReplacingEachFindGivesForAnyShortText)
{
    QRandomGenerator random(52);
    const auto pick = [&random](const QString &letters, int from, int to) {
        QString out;
        for (int n = random.bounded(from, to + 1); n > 0; --n)
            out += letters.at(random.bounded(int(letters.size())));
        return out;
    };
    const QString textLetters = QStringLiteral("aAb .-\n\r") + QChar(QChar::Nbsp) + QChar(0x00e9) + QChar(0x2028);
    const QString replacementLetters = QStringLiteral("aAb .\n\r") + QChar(QChar::Nbsp) + QChar(0x00e9) + QChar(0x2029);
    const int optionSets[] = {0, TextSearch::WholeWord, TextSearch::MatchCase,
                              TextSearch::WholeWord | TextSearch::MatchCase};
    for (int i = 0; i < 3000 && !HasFailure(); ++i) {
        Case c{pick(textLetters, 0, 40), pick(QStringLiteral("aAb .-"), 1, 3), pick(replacementLetters, 0, 4),
               optionSets[random.bounded(4)]};
        c.anchor = random.bounded(int(c.text.size()) + 1);
        c.position = random.bounded(int(c.text.size()) + 1);
        expectSameAsOneByOne(c);
    }
}

} // namespace
