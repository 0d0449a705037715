#include "app/sending/SendSummary.h"

namespace SendSummary {

QString elapsedText(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

namespace {

// The sentences after the head: the failed messages and the unread lines.
QString failureSentences(qint32 failed, qint32 lastFailureCode, qint32 skippedLines)
{
    QString summary;
    if (failed > 0)
        summary += QStringLiteral("  ") + QString::number(failed)
                   + (failed == 1 ? QStringLiteral(" Message Could Not Be Sent")
                                  : QStringLiteral(" Messages Could Not Be Sent"))
                   + QStringLiteral(" (Last Error ") + QString::number(lastFailureCode) + QStringLiteral(").");
    if (skippedLines > 0)
        summary += QStringLiteral("  ") + QString::number(skippedLines)
                   + (skippedLines == 1 ? QStringLiteral(" Queue Line Could Not Be Read.")
                                        : QStringLiteral(" Queue Lines Could Not Be Read."));
    return summary;
}

} // namespace

QString text(bool aborted, qint32 handled, qint32 failed, qint32 lastFailureCode, const QString &elapsed,
             qint32 skippedLines)
{
    const QString sent = QString::number(handled - failed);
    const QString head = aborted ? QStringLiteral("Process Aborted By User.  ") + sent
                                       + QStringLiteral(" Messages Sent.  Elapsed Time: ") + elapsed
                                 : QStringLiteral("Send Process Complete.  ") + sent
                                       + QStringLiteral(" Messages Sent. Elapsed Time: ") + elapsed;
    return head + failureSentences(failed, lastFailureCode, skippedLines);
}

QString notRecordedText(qint32 handled, qint32 failed, qint32 lastFailureCode, const QString &elapsed,
                        qint32 skippedLines, const QString &reason)
{
    return QStringLiteral("Send Process Stopped.  ") + QString::number(handled - failed)
        + QStringLiteral(" Messages Sent. Elapsed Time: ") + elapsed
        + failureSentences(failed, lastFailureCode, skippedLines)
        + QStringLiteral("  1 Message Was Accepted By The Server But Could Not Be Recorded As Sent (") + reason
        + QStringLiteral(").  No Further Messages Were Sent.");
}

} // namespace SendSummary
