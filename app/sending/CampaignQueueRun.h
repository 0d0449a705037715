#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {
class Connection;
}
class idgen;

// Processing one or several campaigns into the one default queue file: a new
// queue, one processor run per campaign in the order given (each records its
// run row), the queue closed. A failure inside a run closes the queue and
// removes every run row this processing made, so nothing is handed on to be
// sent with half a queue. A cancelled preview removes the run rows the same
// way; the queue file itself stays until the next queue replaces it.
class CampaignQueueRun : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        Done,
        QueueUnopenable, // nothing was processed
        Failed,          // see errorText(); no run row is left
    };

    std::shared_ptr<db::Connection> Connection;
    std::shared_ptr<idgen> IDGenerator;
    QDateTime RunDate;

    // beforeCampaign(i) runs before the i-th campaign (from 0).
    Outcome run(const QStringList &campaignKeys, const std::function<void(int)> &beforeCampaign = {});
    // The resolved path of the queue written.
    QString MessageQueueFileName() const { return m_queueFileName; }
    // The run rows made, in the order made.
    const QStringList &HistoryRecIDs() const { return m_historyRecIDs; }
    QString errorText() const { return m_errorText; }
    // Deletes the run rows this processing made, in one transaction.
    void removeRuns();

signals:
    // The running processor's progress: the member's address, its number and the number of members.
    void StatusChange(const QString &Message, qint32 cnt, qint32 total);

private:
    QString m_queueFileName;
    QStringList m_historyRecIDs;
    QString m_errorText;
};
