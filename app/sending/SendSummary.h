#pragma once

#include <QString>

// The texts the send window shows at the end of a run.
namespace SendSummary {

// "hh:mm:ss"; past 24 hours the hours count on ("26:03:09").
QString elapsedText(qint64 seconds);

// The closing summary. With no failure it is the program's usual text;
// otherwise the count is of the messages the server accepted, and a sentence
// says how many could not be sent and the code of the last failure. Queue
// lines that could not be read are counted in a sentence of their own.
QString text(bool aborted, qint32 handled, qint32 failed, qint32 lastFailureCode, const QString &elapsed,
             qint32 skippedLines = 0);

// The summary of a run stopped because the server accepted a message whose
// sent item could not be written: the count, the failures as above, then
// that message and the database's reason. Nothing was sent after it.
QString notRecordedText(qint32 handled, qint32 failed, qint32 lastFailureCode, const QString &elapsed,
                        qint32 skippedLines, const QString &reason);

} // namespace SendSummary
