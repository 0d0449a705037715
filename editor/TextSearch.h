#pragma once

#include <QString>

class QPlainTextEdit;

// The body box's find and line operations, as the find and go-to windows
// and the frame's Find Next use them.
namespace TextSearch {

// The find options, summed.
enum Option { WholeWord = 2, MatchCase = 4, NoHighlight = 8 };

// The first occurrence of text at or after start, up to the end of the
// box's text; -1 when there is none (an empty text is never found). The
// occurrence is selected unless NoHighlight is among the options.
qint64 find(QPlainTextEdit *box, const QString &text, qint64 start, int options);

// Replaces every occurrence of text by replacement, in one step the user
// can undo, exactly as finding from the start and replacing each find, the
// next search going on after the text just put in, would; gives the count.
// The text is read once, so a line of many occurrences costs no more than
// the same text in many lines. The box's caret and selection move as each
// replacement would move them.
qint64 replaceAll(QPlainTextEdit *box, const QString &text, const QString &replacement, int options);

// Where the line of that index (from 0) starts, counting lines as the box
// shows them (a wrapped line counts as several); index -1 is the caret's
// line. -1 when the box has no such line.
qint64 lineStart(QPlainTextEdit *box, qint64 index);

} // namespace TextSearch
