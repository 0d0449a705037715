#pragma once

#include <QString>
#include <QStringView>
#include <functional>

class QPlainTextEdit;

// The text a box holds, exactly as the user typed it or the file gave it:
// lines end with '\n', and nothing else is changed. QPlainTextEdit's own
// toPlainText() turns every no-break space into a blank, so whatever is
// saved or sent from a box takes its text from here.
QString exactText(const QPlainTextEdit *box);

// The same text handed out in pieces of some thousand characters, in order,
// so that writing a text of megabytes to a file never copies it whole.
void exactTextPieces(const QPlainTextEdit *box, const std::function<void(QStringView)> &take);
