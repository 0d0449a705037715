#include "editor/TextLines.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

QPlainTextDocumentLayout *layoutOf(const QPlainTextEdit *box)
{
    return qobject_cast<QPlainTextDocumentLayout *>(box->document()->documentLayout());
}

} // namespace

TextLines::TextLines(QPlainTextEdit *box) : QObject(box), m_box(box)
{
    QTextDocument *document = box->document();
    // The document announces the range of an edit before its layout hears
    // of it, and the layout clears the blocks of a multi-block edit; the
    // range is laid out again once the edit is complete.
    auto range = std::make_shared<std::pair<int, int>>(-1, -1);
    connect(document, &QTextDocument::contentsChange, this, [range](int from, int, int added) {
        *range = {from, from + added};
    });
    connect(document, &QTextDocument::contentsChanged, this, [this, range] {
        if (range->first >= 0 && wraps())
            layOutRange(range->first, range->second);
        *range = {-1, -1};
        emit changed();
    });
    // A new width or font, or wrapping switched on or off, makes the box
    // lay its text out anew, which resets every block to one line; the
    // layout says so by an update, and then every block is laid out again.
    box->viewport()->installEventFilter(this);
    box->installEventFilter(this);
    connect(layoutOf(box), &QAbstractTextDocumentLayout::update, this, [this] {
        if (!m_relayoutPending && wraps() == m_wrapped)
            return;
        m_relayoutPending = false;
        m_wrapped = wraps();
        if (m_wrapped)
            layOutAll();
        emit changed();
    });
}

bool TextLines::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box->viewport() && event->type() == QEvent::Resize) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        if (resize->oldSize().width() != resize->size().width())
            m_relayoutPending = true;
    } else if (watched == m_box && event->type() == QEvent::FontChange) {
        m_relayoutPending = true;
    }
    return QObject::eventFilter(watched, event);
}

bool TextLines::wraps() const
{
    return m_box->lineWrapMode() != QPlainTextEdit::NoWrap;
}

void TextLines::layOutRange(int from, int to)
{
    QPlainTextDocumentLayout *layout = layoutOf(m_box);
    const QTextDocument *document = m_box->document();
    const QTextBlock last = document->findBlock(to);
    for (QTextBlock block = document->findBlock(from); block.isValid(); block = block.next()) {
        layout->ensureBlockLayout(block);
        if (block == last)
            break;
    }
}

void TextLines::layOutAll()
{
    const QTextDocument *document = m_box->document();
    layOutRange(0, document->characterCount());
}

int TextLines::lineCount() const
{
    return std::max(1, m_box->document()->lineCount());
}

int TextLines::caretLine() const
{
    const int position = m_box->textCursor().selectionStart();
    const QTextBlock block = m_box->document()->findBlock(position);
    if (!block.isValid())
        return 1;
    // Unwrapped, a line ends only at a line separator: a line of thousands
    // of characters need not be laid out (shaped, measured) to say that
    // the caret is on it.
    if (!wraps() && block.layout()->lineCount() == 0 && !block.text().contains(QChar::LineSeparator))
        return block.firstLineNumber() + 1;
    layoutOf(m_box)->ensureBlockLayout(block);
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    return block.firstLineNumber() + (line.isValid() ? line.lineNumber() : 0) + 1;
}
