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

QString failureSentences(const Outcome &o)
{
    QString text = QStringLiteral("  ") + QString::number(o.failed)
                   + (o.failed == 1 ? QStringLiteral(" Message Could Not Be Sent") : QStringLiteral(" Messages Could Not Be Sent"))
                   + QStringLiteral(" (Last Error ") + QString::number(o.lastFailureCode);
    if (!o.lastFailureReason.isEmpty())
        text += QStringLiteral(": ") + o.lastFailureReason;
    text += QStringLiteral(").");
    if (!o.failedAddresses.isEmpty()) {
        text += QStringLiteral("  Not Sent To: ") + o.failedAddresses.mid(0, AddressesShown).join(QStringLiteral(", "));
        const qint32 more = o.failed - qint32(qMin(o.failedAddresses.size(), AddressesShown));
        if (more > 0)
            text += QStringLiteral(" And ") + QString::number(more) + QStringLiteral(" More");
        text += u'.';
    }
    if (!o.failureListError.isEmpty())
        text += QStringLiteral("  The List Of Failed Addresses Could Not Be Written: ") + o.failureListError + u'.';
    else if (!o.failureList.isEmpty())
        text += QStringLiteral("  Every Failed Address And Its Reason Is Listed In \"") + o.failureList + QStringLiteral("\".");
    return text;
}

} // namespace

QString text(const Outcome &o, const QString &elapsed)
{
    const QString sent = QString::number(o.handled - o.failed);
    QString summary = o.aborted       ? QStringLiteral("Process Aborted By User.  ") + sent
                                            + QStringLiteral(" Messages Sent.  Elapsed Time: ") + elapsed
                      : o.notRecorded ? QStringLiteral("Send Process Stopped.  ") + sent
                                            + QStringLiteral(" Messages Sent. Elapsed Time: ") + elapsed
                                      : QStringLiteral("Send Process Complete.  ") + sent
                                            + QStringLiteral(" Messages Sent. Elapsed Time: ") + elapsed;
    if (o.failed > 0)
        summary += failureSentences(o);
    if (o.skippedLines > 0)
        summary += QStringLiteral("  ") + QString::number(o.skippedLines)
                   + (o.skippedLines == 1 ? QStringLiteral(" Queue Line Could Not Be Read.")
                                          : QStringLiteral(" Queue Lines Could Not Be Read."));
    if (o.notRecorded)
        summary += QStringLiteral("  1 Message Was Accepted By The Server But Could Not Be Recorded As Sent (")
                   + o.notRecordedReason + QStringLiteral(").  No Further Messages Were Sent.");
    return summary;
}

} // namespace SendSummary
