#include "editor/TextSearch.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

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
