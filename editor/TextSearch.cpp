#include "editor/TextSearch.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <optional>

namespace TextSearch {

qint64 find(QPlainTextEdit *box, const QString &text, qint64 start, int options)
{
    QTextDocument *document = box->document();
    if (text.isEmpty() || start < 0 || start > document->characterCount() - 1)
        return -1;
    QTextDocument::FindFlags flags;
    if (options & WholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (options & MatchCase)
        flags |= QTextDocument::FindCaseSensitively;
    const QTextCursor found = document->find(text, int(start), flags);
    if (found.isNull())
        return -1;
    if (!(options & NoHighlight))
        box->setTextCursor(found);
    return found.selectionStart();
}

namespace {

// The characters a document turns into a line break when they are put in.
bool breaksLine(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case QChar::ParagraphSeparator:
    case 0xfdd0: // beginning of a frame
    case 0xfdd1: // end of a frame
        return true;
    default:
        return false;
    }
}

// One change of a Replace All: the text between two positions of the
// document as it was, and what takes its place.
struct Change {
    qint64 from;
    qint64 to;
    QString text;
};

} // namespace

qint64 replaceAll(QPlainTextEdit *box, const QString &text, const QString &replacement, int options)
{
    if (text.isEmpty())
        return 0;
    const Qt::CaseSensitivity sensitivity = (options & MatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool wholeWord = options & WholeWord;
    // A search that goes on right after a replacement sees the replacement's
    // last character before it, or a line's start when the replacement ends
    // in a line break; an empty replacement leaves what stood before it.
    std::optional<QChar> afterReplacement;
    if (!replacement.isEmpty() && !breaksLine(replacement.back()))
        afterReplacement = replacement.back();

    // The caret and the selection's other end: each replacement moves them
    // as it would alone, so no change spans one of them. A replacement that
    // takes one in moves it to its end, where the next occurrence may take
    // it on.
    const QTextCursor caret = box->textCursor();
    qint64 marks[] = {caret.anchor(), caret.position()};
    const auto marked = [&marks](qint64 from, qint64 to) {
        return std::any_of(std::begin(marks), std::end(marks), [=](qint64 m) { return from <= m && m <= to; });
    };

    // Occurrences close together in a line become one change, so a line of
    // thousands costs one edit of the document, not thousands.
    QTextDocument *document = box->document();
    QList<Change> changes;
    qint64 count = 0;
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        const QString original = block.text();
        QString line = original;
        line.replace(QChar::Nbsp, u' '); // as the document's own find reads a line
        const qsizetype size = line.size();
        const qint64 lineStart = block.position();
        qsizetype open = -1; // the change this line's next occurrence may join
        qsizetype previousStart = 0;
        qsizetype replacedTo = 0;             // the line stands as it was from here on
        std::optional<QChar> beforeUnchanged; // what stands before replacedTo now; nothing at a line's start
        for (qsizetype offset = 0; offset <= size;) {
            const qsizetype at = line.indexOf(text, offset, sensitivity);
            if (at < 0)
                break;
            const qsizetype end = at + text.size();
            const std::optional<QChar> before =
                at > replacedTo ? std::optional<QChar>(line.at(at - 1)) : beforeUnchanged;
            if (wholeWord
                && ((before && before->isLetterOrNumber()) || (end != size && line.at(end).isLetterOrNumber()))) {
                offset = end + 1;
                continue;
            }
            ++count;
            // Put in at once, a CR ending one replacement and the LF starting
            // the next would make one line break, not two.
            const bool pairsBreaks = at == replacedTo && replacement.startsWith(u'\n') && replacement.endsWith(u'\r');
            if (open >= 0 && !pairsBreaks && !marked(lineStart + previousStart, lineStart + end)) {
                Change &change = changes[open];
                change.text += QStringView(original).sliced(replacedTo, at - replacedTo);
                change.text += replacement;
                change.to = lineStart + end;
            } else {
                open = changes.size();
                changes.append({lineStart + at, lineStart + end, replacement});
            }
            for (qint64 &m : marks)
                if (lineStart + at <= m && m <= lineStart + end)
                    m = lineStart + end;
            beforeUnchanged = replacement.isEmpty() ? before : afterReplacement;
            previousStart = at;
            replacedTo = end;
            offset = end;
        }
    }
    if (changes.isEmpty())
        return 0;

    QTextCursor edit(document);
    edit.beginEditBlock();
    qint64 shift = 0; // how far the text after the last change has moved
    for (const Change &change : std::as_const(changes)) {
        edit.setPosition(int(change.from + shift));
        edit.setPosition(int(change.to + shift), QTextCursor::KeepAnchor);
        edit.insertText(change.text);
        shift = edit.position() - change.to;
    }
    edit.endEditBlock();
    return count;
}

namespace {

// The lines a block shows: one when it is not laid out (no wrapping yet).
int shownLines(const QTextBlock &block)
{
    const QTextLayout *layout = block.layout();
    return layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
}

} // namespace

qint64 lineStart(QPlainTextEdit *box, qint64 index)
{
    if (index == -1) {
        const QTextCursor caret = box->textCursor();
        const QTextBlock block = caret.block();
        const QTextLayout *layout = block.layout();
        if (!layout || layout->lineCount() == 0)
            return block.position();
        const QTextLine line = layout->lineForTextPosition(caret.position() - block.position());
        return block.position() + (line.isValid() ? line.textStart() : 0);
    }
    if (index < 0)
        return -1;
    for (QTextBlock block = box->document()->firstBlock(); block.isValid(); block = block.next()) {
        const int lines = shownLines(block);
        if (index < lines) {
            const QTextLayout *layout = block.layout();
            const int offset = layout && layout->lineCount() > 0 ? layout->lineAt(int(index)).textStart() : 0;
            return block.position() + offset;
        }
        index -= lines;
    }
    return -1;
}

} // namespace TextSearch
