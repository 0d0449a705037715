#pragma once

#include "hbQDSupport/engine/MessageFiles.h"
#include "hbQDSupport/engine/qdCampaignMsg.h"
#include "hbQDSupport/engine/qdmsgqueue.h"
#include "hbQDSupport/mail/dvoESMTP.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace db {
class Connection;
}
class idgen;
class qdsmtpaccounts;

// Sends the messages of one queue file through one SMTP account. For each
// queue line it loads the contact, lets a qdMessage read the message file,
// merge the contact's fields and send the result through one dvoESMTP client
// kept for the whole queue, and, when the run asks for history, records the
// message as sent to that contact. A message file is read and parsed once
// for the run while it stays unchanged (MessageFiles); the contact and the
// sent item go through statements prepared once. The caller drives the loop one line at a
// time (readNext, then send), so a window can show progress, let the event
// loop run and stop between messages.
//
// A sent item is written only for a message the server accepted, and
// committed at once, while the server ends the session; a line
// whose message file cannot be read sends nothing and counts as failed.
// When the sent item of an accepted message cannot be written, the run must
// stop (RecordFailed): the next run would send that message again, and so
// would every later message of this run be sent without a record.
//
// Every message starts from the account's values on the client: whatever
// one message file set (sender, friendly name, time-outs, headers, another
// account) is put back before the next message.
class QueueSender
{
public:
    enum class OpenResult {
        Opened,
        QueueUnopenable, // the queue file is missing or cannot be read
        UnknownAccount,  // no account has MailAccountRecID
    };

    QueueSender();
    ~QueueSender();
    QueueSender(const QueueSender &) = delete;
    QueueSender &operator=(const QueueSender &) = delete;

    std::shared_ptr<db::Connection> Connection;
    std::shared_ptr<idgen> IDGenerator;
    QString MessageQueueFileName; // blank: the queue's default file
    QString MailAccountRecID;
    qint16 SaveHistory = 0; // 1: sent items for campaign types 1 and 2
    // When not blank, every message goes to this address instead of the
    // queue line's; the sent items still name the line's contact.
    QString RedirectRecipient;
    // Every failed line is written to this file as it fails, one line each:
    // the address, the error code and the reason, tab-separated, under a
    // heading line. open() deletes the previous run's list. Blank: the
    // default file in the data folder.
    QString FailureListFileName;

    // Loads the account, sets up the client and opens the queue for reading.
    OpenResult open();
    // The number of lines the queue held when it was opened.
    qint32 Total() const { return m_total; }
    // The next queue line; nothing at the end of the queue.
    std::optional<qdCampaignMsg> readNext();
    // Sends one line's message. 0 when the server accepted it, otherwise the
    // failure's code: the client's last reply code (or one of its own), 53
    // for a message file that cannot be read, -1 when the message could not
    // be prepared.
    qint32 send(const qdCampaignMsg &line);
    // Closes the queue file; the file stays on disk.
    void close();

    // True once an accepted message's sent item could not be written; the
    // caller sends nothing more. RecordFailure is the database's reason.
    bool RecordFailed() const { return m_recordFailed; }
    QString RecordFailure() const { return m_recordFailure; }

    qint32 Succeeded() const { return m_succeeded; }
    qint32 Failed() const { return m_failed; }
    // Queue lines that could not be read as a message and were passed over.
    qint32 SkippedLines() const { return m_queue.SkippedLines(); }
    // The code of the most recent failure; 0 while none failed.
    qint32 LastFailureCode() const { return m_lastFailureCode; }
    // Why the most recent failure failed, in words; empty while none failed.
    QString LastFailureReason() const { return m_lastFailureReason; }
    // The queue addresses of the first failures, in order (at most MaxFailedAddressesKept).
    QStringList FailedAddresses() const { return m_failedAddresses; }
    static constexpr qsizetype MaxFailedAddressesKept = 20;
    // The file every failure was written to; empty while none failed.
    QString FailureList() const { return m_failed > 0 ? m_failureList.fileName() : QString(); }
    // Why the failure list could not be written; empty when it could.
    QString FailureListError() const { return m_failureListError; }
    // "~sendfailures.txt" in the data folder.
    static QString defaultFailureListFileName();
    // The client every message goes through (made by open).
    std::shared_ptr<dvoESMTP> client() const { return m_client; }

private:
    qint32 sendMessage(const qdCampaignMsg &line, QString &reason);
    // False (with the reason kept) when the row could not be written.
    bool recordSent(const qdCampaignMsg &line);
    void recordFailure(const qdCampaignMsg &line, qint32 code, const QString &reason);

    qdmsgqueue m_queue;
    MessageFiles m_files;
    std::shared_ptr<qdsmtpaccounts> m_account;
    std::shared_ptr<dvoESMTP> m_client;
    dvoESMTP::MessageSettings m_accountSettings; // what every message starts from
    qint32 m_total = 0;
    qint32 m_succeeded = 0;
    qint32 m_failed = 0;
    qint32 m_lastFailureCode = 0;
    QString m_lastFailureReason;
    QStringList m_failedAddresses;
    QFile m_failureList;
    QString m_failureListError;
    bool m_recordFailed = false;
    QString m_recordFailure;
};
