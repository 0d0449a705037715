#pragma once

#include <QObject>

class QPlainTextEdit;

// The lines of a document body as the box shows them: a line wrapped at the
// window's edge counts as several. The counts come from the document's own
// line bookkeeping, which adds up the blocks' line counts in a tree, so
// reading them costs nothing per key press; what this class adds is that
// every block the box shows wrapped has really been laid out (the box lays
// out only what it paints), redone only for the blocks an edit touches and,
// after a change of width or of the wrap mode, once for the whole text.
class TextLines : public QObject
{
    Q_OBJECT

public:
    explicit TextLines(QPlainTextEdit *box);

    // The number of lines, at least 1.
    int lineCount() const;
    // The line that holds the caret (the start of the selection), from 1.
    int caretLine() const;
    // Lays out every block.
    void layOutAll();

signals:
    // The counts may have changed.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOutRange(int from, int to);
    bool wraps() const;

    QPlainTextEdit *m_box;
    bool m_relayoutPending = false;
    bool m_wrapped = false;
};
