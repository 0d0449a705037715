#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class qdCampaignMsg;
class QProgressBar;
class QPushButton;
class idgen;
namespace db {
class Connection;
}

// "Send Mail": sends every message of one queue file through one SMTP
// account (the sending itself is QueueSender's), showing the address being
// sent to, the progress and the elapsed time, and ends with a summary box.
// It is modeless; the event loop runs between messages at short intervals
// and during every slow SMTP wait, so Abort (or closing the window) is seen
// between messages and stops the run after a confirmation. Only one send runs at a time in the
// program. The window deletes itself when its run ends.
class frmSendMail : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString HelpCode READ HelpCode CONSTANT)

public:
    explicit frmSendMail(QWidget *parent = nullptr);

    QString HelpCode() const { return QStringLiteral("frmsnedmail"); }
    void setSaveHistory(qint16 value) { m_saveHistory = value; }
    void setMailAccountRecID(const QString &recID) { m_mailAccountRecID = recID; }
    void setMessageQueueFileName(const QString &path) { m_messageQueueFileName = path; }
    void setConnection(const std::shared_ptr<db::Connection> &connection) { m_connection = connection; }
    void setIDGenerator(const std::shared_ptr<idgen> &generator) { m_idGenerator = generator; }
    // Runs the whole send; when it returns the window has closed itself.
    void SendQueue();

    QLabel *Image1 = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *lblElapsed = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *CommandCancel = nullptr;

public slots:
    // Escape during a run asks to abort, like the Abort button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    static constexpr int PaintIntervalMs = 150;
    static constexpr int EventIntervalMs = 20;

    void run();
    void showProgress(const qdCampaignMsg &line, qint32 counter, qint32 total, const QString &elapsed);
    void finish();

    std::shared_ptr<db::Connection> m_connection;
    std::shared_ptr<idgen> m_idGenerator;
    QString m_messageQueueFileName;
    QString m_mailAccountRecID;
    qint16 m_saveHistory = 0;
    bool m_abort = false;
    bool m_running = false;
};
