#pragma once

#include <QString>
#include <QStringList>

// The texts the send window shows at the end of a run.
namespace SendSummary {

// "hh:mm:ss"; past 24 hours the hours count on ("26:03:09").
QString elapsedText(qint64 seconds);

// What a run did, as the closing summary tells it.
struct Outcome
{
    bool aborted = false;
    qint32 handled = 0;      // queue lines handled, sent or not
    qint32 failed = 0;
    qint32 lastFailureCode = 0;
    QString lastFailureReason; // in words; may be empty
    qint32 skippedLines = 0;   // queue lines that could not be read
    QStringList failedAddresses; // the first failed addresses, in order
    QString failureList;         // the file that lists every failure; empty when none was written
    QString failureListError;    // why that file could not be written
    // The server accepted a message whose sent item could not be written:
    // the run stopped there. The database's reason.
    bool notRecorded = false;
    QString notRecordedReason;
};

// The most failed addresses the summary names itself.
inline constexpr qsizetype AddressesShown = 5;

// The closing summary. With no failure it is the program's usual text;
// otherwise the count is of the messages the server accepted, a sentence
// says how many could not be sent with the last failure's code and reason,
// names the first failed addresses and the file that lists them all. Queue
// lines that could not be read are counted in a sentence of their own. A run
// stopped on a message that could not be recorded says so in its head and,
// last, names that message's reason.
QString text(const Outcome &outcome, const QString &elapsed);

} // namespace SendSummary
