#pragma once

#include "hbQDSupport/engine/qdMessageParm.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

namespace db {
class Connection;
}
class dvoESMTP;
class qdclients;
class qdsmtpaccounts;
class MessageFiles;
struct MessageFileForm;

// A message as the system keeps it in a message file: a "[HEADER]" block of
// "Name: value" lines, then the body (MessageFileFormat). The object reads
// such a file (or text), sorts its header lines, fills the merge fields from
// a contact and hands the result to the mail client.
class qdMessage
{
public:
    using ParmList = QList<std::shared_ptr<qdMessageParm>>;

    std::shared_ptr<db::Connection> Connection;
    bool OverrideSendingAccount = true;
    QString ContentType = QStringLiteral("text/plain");
    QString Subject;
    QString Recipient;
    // True when the last file assigned to MessageFileName failed to load:
    // missing, unreadable, not a regular file (a device, a FIFO, a folder),
    // or larger than the "MessageFileSizeLimitMB" setting (default 10 MB).
    // ErrorMessage says which.
    bool Error() const { return m_error; }
    QString ErrorMessage() const { return m_errorMessage; }
    // The client that sends, lent by the caller (often to many messages).
    std::shared_ptr<dvoESMTP> esmtp;
    // The contact whose data fills the merge fields; an empty one when none is set.
    std::shared_ptr<qdclients> Client;
    // Lent by a caller that sends many messages: message files are then
    // read and parsed once for all of them (MessageFiles). Null: every
    // MessageFileName read reads the file.
    MessageFiles *Files = nullptr;

    // The four collections, in file order, duplicates kept. The indexed
    // accessors count from 1 and throw HbqdError outside the collection.
    const ParmList &Attachments() const { return m_attachments; }
    std::shared_ptr<qdMessageParm> Attachment(qint32 n) const;
    const ParmList &InlineAttachments() const { return m_inlineAttachments; }
    std::shared_ptr<qdMessageParm> InlineAttachment(qint32 n) const;
    const ParmList &ReplacementVariables() const { return m_replacementVariables; }
    std::shared_ptr<qdMessageParm> ReplacementVariable(qint32 n) const;
    const ParmList &MessageParameters() const { return m_messageParameters; }
    std::shared_ptr<qdMessageParm> MessageParameter(qint32 n) const;

    // Accepted for the callers' sake; the message keeps nothing of it.
    void setMailAccount(const std::shared_ptr<qdsmtpaccounts> &) {}

    QString MessageBody;
    QString MessageHeader;
    // Writing loads a whole message from text; ContentType and Error stay.
    QString Message() const { return m_message; }
    void setMessage(const QString &text);
    // Writing loads the file and sets ContentType from its extension.
    // A reader that needs only the header and the body (the editor, which
    // may open megabytes) asks for the whole text not to be kept: the body
    // is then taken out of it, not copied, and Message() stays empty.
    enum class WholeText { Kept, NotKept };
    QString MessageFileName() const { return m_messageFileName; }
    void setMessageFileName(const QString &path, WholeText wholeText = WholeText::Kept);
    bool LoadMessageFile();
    // Adds the lines of MessageHeader to the collections.
    void ParseHeader();
    // MessageBody with the fields named by "Replace" lines filled.
    QString GetReplacedMessageBody();

    // Hands the message to esmtp for the one recipient (Recipient, or the
    // contact's Email when blank) and sends it. Subject, a "Subject" line and
    // the body are merged alike, at one moment: a subject's markers are
    // filled as the body's, and a subject without markers goes as written. Returns 0 when the server
    // accepted the message, else the client's last reply code (or -1 when no
    // session ran). A message whose file could not be read is not sent: the
    // result is 53 (file not found) and the client is not touched. Throws
    // HbqdError when esmtp is not set, the account lookup fails, an attached
    // file cannot be read (or is not a regular file, or is too large) or a
    // number header is out of range.
    qint32 Send();

private:
    void ClearCollections();
    void SplitHeaderAndBody(WholeText wholeText = WholeText::Kept);
    static std::shared_ptr<qdMessageParm> item(const ParmList &list, qint32 n);
    QString ReplaceMergeFields(const QString &text, const QDateTime &now);
    // True while the Replace lines are the kept file's own, so its prepared
    // markers hold for this message.
    bool keptReplaceLines() const;
    // The body merged for the contact; through the kept file's prepared
    // markers while the body and the Replace lines are the file's own.
    QString mergedBody(const QDateTime &now);
    // A "Subject" line's value merged for the contact, likewise.
    QString mergedSubjectLine(const QString &value, const QDateTime &now);
    bool LoadMailAccountByEmail(const QString &email);
    const qdclients &contact();

    QString m_message;
    QString m_messageFileName;
    bool m_error = false;
    QString m_errorMessage;
    bool m_unreadableFile = false; // the last file assigned failed and no text was assigned since
    std::shared_ptr<const MessageFileForm> m_form; // the kept file the texts came from
    ParmList m_attachments;
    ParmList m_inlineAttachments;
    ParmList m_replacementVariables;
    ParmList m_messageParameters;
};
