#include "hbQDSupport/engine/QueueSender.h"

#include "common/core/AppPaths.h"
#include "common/core/HbqdError.h"
#include "hbQDSupport/engine/CampaignTypeCodes.h"
#include "hbQDSupport/engine/MailAccounts.h"
#include "hbQDSupport/engine/qdMessage.h"
#include "hbQDSupport/mail/dvoESMTP.h"
#include "hbQDSupport/records/GeneralUtilities.h"
#include "hbQDSupport/records/qdclients.h"
#include "hbQDSupport/records/qdsentitems.h"
#include "hbQDSupport/records/qdsmtpaccounts.h"

#include <QDate>
#include <QScopeGuard>

QueueSender::QueueSender() = default;
QueueSender::~QueueSender() = default;

QString QueueSender::defaultFailureListFileName()
{
    return AppPaths::dataFolder() + QStringLiteral("/~sendfailures.txt");
}

QueueSender::OpenResult QueueSender::open()
{
    m_files = MessageFiles(); // files changed since an earlier run are read again anyway
    m_succeeded = m_failed = m_lastFailureCode = 0;
    m_recordFailed = false;
    m_recordFailure.clear();
    m_lastFailureReason.clear();
    m_failedAddresses.clear();
    m_failureListError.clear();
    m_failureList.close();
    m_failureList.setFileName(FailureListFileName.trimmed().isEmpty() ? defaultFailureListFileName()
                                                                       : FailureListFileName);
    // A list left by an earlier run would be taken for this one's.
    QFile::remove(m_failureList.fileName());
    // An account that is gone would give the client no server at all: the
    // run is refused before the first message instead of failing each one.
    if (!MailAccounts::exists(Connection, MailAccountRecID))
        return OpenResult::UnknownAccount;
    m_account = std::make_shared<qdsmtpaccounts>();
    m_account->setConnection(Connection);
    m_account->RecID = MailAccountRecID;
    m_account->LoadData();

    m_client = std::make_shared<dvoESMTP>();
    MailAccounts::setUpClient(*m_client, *m_account);
    m_accountSettings = m_client->messageSettings();

    m_queue.setMessageQueueFileName(MessageQueueFileName);
    m_total = m_queue.Count();
    if (!m_queue.OpenQueueRead())
        return OpenResult::QueueUnopenable;
    MessageQueueFileName = m_queue.MessageQueueFileName();
    return OpenResult::Opened;
}

std::optional<qdCampaignMsg> QueueSender::readNext()
{
    return m_queue.ReadMessage();
}

qint32 QueueSender::send(const qdCampaignMsg &line)
{
    qint32 result = -1;
    QString reason;
    try {
        result = sendMessage(line, reason);
    } catch (const HbqdError &error) {
        // A message that cannot be built (an attachment gone, a header
        // value out of range) fails alone; the run goes on.
        result = error.number() != 0 ? error.number() : -1;
        reason = error.message();
    }
    // The sent item was recorded as soon as the server accepted the message (sendMessage).
    if (result == 0)
        ++m_succeeded;
    else
        recordFailure(line, result, reason);
    return result;
}

void QueueSender::recordFailure(const qdCampaignMsg &line, qint32 code, const QString &reason)
{
    ++m_failed;
    m_lastFailureCode = code;
    m_lastFailureReason = reason;
    if (m_failedAddresses.size() < MaxFailedAddressesKept)
        m_failedAddresses << line.Email;
    if (!m_failureListError.isEmpty())
        return;
    if (!m_failureList.isOpen()) {
        // The list names contacts' addresses: private to its owner, as the queue is.
        if (!m_failureList.open(QIODevice::WriteOnly | QIODevice::Truncate, QFile::ReadOwner | QFile::WriteOwner)) {
            m_failureListError = m_failureList.errorString();
            return;
        }
        m_failureList.write("Address\tError\tReason\n");
    }
    // One line per failure: tabs and line breaks in the texts would shift its columns.
    const auto field = [](QString text) { return text.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' '); };
    QString text = field(line.Email) + u'\t' + QString::number(code) + u'\t' + field(reason);
    if (!RedirectRecipient.trimmed().isEmpty())
        text += QStringLiteral(" (sent to the test address ") + field(RedirectRecipient.trimmed()) + u')';
    const QByteArray bytes = text.toUtf8() + '\n';
    if (m_failureList.write(bytes) != bytes.size() || !m_failureList.flush())
        m_failureListError = m_failureList.errorString();
}

qint32 QueueSender::sendMessage(const qdCampaignMsg &line, QString &reason)
{
    auto contact = std::make_shared<qdclients>();
    contact->setConnection(Connection);
    if (!line.Account.trimmed().isEmpty()) {
        contact->Account = line.Account;
        contact->LoadData();
    }

    qdMessage message;
    message.Files = &m_files;
    message.Connection = Connection;
    // Every message of the run goes out through the run's account.
    message.OverrideSendingAccount = false;
    message.Client = contact;
    // A message file's own sender, time-outs or headers never reach the next message.
    m_client->setMessageSettings(m_accountSettings);
    message.esmtp = m_client;
    message.setMessageFileName(line.MessageFileName);
    if (message.Error()) {
        reason = message.ErrorMessage();
        return HbqdError::FileNotFound; // nothing is sent for a file that cannot be read
    }
    message.setMailAccount(m_account);
    message.Recipient = RedirectRecipient.trimmed().isEmpty() ? line.Email : RedirectRecipient;
    // The message has one recipient: the handler runs once, exactly when the
    // send succeeds, and the row is committed while the server ends the session.
    m_client->setAcceptedHandler([this, &line] { m_recordFailed = !recordSent(line); });
    const auto handlerGone = qScopeGuard([this] { m_client->setAcceptedHandler({}); });
    const qint32 result = message.Send();
    if (result != 0)
        reason = m_client->FailureReason();
    return result;
}

bool QueueSender::recordSent(const qdCampaignMsg &line)
{
    if (SaveHistory != 1)
        return true;
    const double type = GeneralUtilities::leadingNumber(line.CampaignType);
    if (type != CampaignTypeCodes::SequentialOffset && type != CampaignTypeCodes::Incremental)
        return true;
    qdsentitems sent;
    sent.setConnection(Connection);
    sent.IDGenerator = IDGenerator;
    sent.CampaignItemRecID = line.CampaignItemRecID;
    sent.CampaignRecID = line.CampaignRecID;
    sent.Account = line.Account;
    sent.HistoryRecID = line.HistoryRecID;
    sent.SentDate = QDateTime(QDate::currentDate(), QTime(0, 0));
    // The save waits out another program's lock as long as the connection
    // does; what fails after that is reported, never passed over.
    if (sent.SaveData())
        return true;
    m_recordFailure = sent.ErrorReason.isEmpty() ? sent.ErrorMessage : sent.ErrorReason;
    return false;
}

void QueueSender::close()
{
    m_failureList.close();
    try {
        m_queue.CloseQueue();
    } catch (const HbqdError &) {
        // Only a queue open for writing can fail to close; this one only reads.
    }
}
