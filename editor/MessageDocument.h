#pragma once

#include "hbQDSupport/engine/MessageFileFormat.h"
#include "hbQDSupport/engine/qdMessageParm.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class TextFileWriter;
class qdMessage;

// The texts of a message that its window keeps in its boxes.
struct MessageTexts {
    QString Subject;
    QString Friendly;
    QString ReplyTo;
    // Line breaks as "\n"; the file holds CR LF.
    QString Body;
};

// Everything of one message document but the texts in its boxes: the
// sending account, the format, priority, sensitivity and read receipt, and
// the header lists; written as a message file's text and read from one.
// The document window adds its boxes (frmDocument).
class MessageDocument
{
public:
    using Parm = std::shared_ptr<qdMessageParm>;
    using ParmList = QList<Parm>;

    // Full path of the message file; empty for a document never saved.
    QString FileName;
    // The address of the account the message names in its "MailAccount"
    // line; empty for the default account.
    QString MailAccount;
    qint16 ContentType = 0;        // 0 plain text, 1 HTML
    qint16 ContentPriority = 0;    // 0 none, 1 high, 3 medium, 5 low
    qint16 ContentSensitivity = 0; // 0 none, 1 normal, 2 personal, 3 private, 4 confidential
    qint16 ContentReadReceipt = 0; // 1 when a read receipt is requested
    QString ReadReceiptTo;

    // The text the last CreateMessage built.
    const QString &Message() const { return m_message; }

    // The lists, in order; the item functions count from 1 and throw
    // HbqdError outside the list. An item is the list's own entry.
    const ParmList &Attachments() const { return m_attachments; }
    const ParmList &InlineAttachments() const { return m_inlineAttachments; }
    const ParmList &ReplacementFields() const { return m_replacementFields; }
    const ParmList &MessageParameters() const { return m_messageParameters; }
    const ParmList &HeaderParameters() const { return m_headerParameters; }
    const ParmList &UserDefinedHeaders() const { return m_userDefinedHeaders; }
    const ParmList &CurrentReservedHeaders() const { return m_currentReservedHeaders; }
    Parm Attachment(qint32 n) const { return item(m_attachments, n); }
    Parm InlineAttachment(qint32 n) const { return item(m_inlineAttachments, n); }
    Parm ReplacementField(qint32 n) const { return item(m_replacementFields, n); }
    Parm MessageParameter(qint32 n) const { return item(m_messageParameters, n); }
    Parm HeaderParameter(qint32 n) const { return item(m_headerParameters, n); }
    Parm UserDefinedHeader(qint32 n) const { return item(m_userDefinedHeaders, n); }

    void AddAttachment(const QString &path);
    // path, a comma and the content ID
    void AddInlineAttachment(const QString &value);
    void AddMergeField(const QString &fieldName);
    // The name is kept up to its first colon; the value as given.
    void AddUserDefinedHeader(const QString &name, const QString &value);
    void ClearAttachments() { m_attachments.clear(); }
    void ClearInlineAttachments() { m_inlineAttachments.clear(); }
    void ClearReplacementFields() { m_replacementFields.clear(); }
    void ClearMessageParameters() { m_messageParameters.clear(); }
    void ClearUserDefinedHeaders() { m_userDefinedHeaders.clear(); }

    // True for the header names the document writes from its own fields
    // ("From" and "To" too), in any case.
    static bool IsMessageParameterReserved(const QString &name);

    // Rebuilds CurrentReservedHeaders: the header lines the document writes
    // from its fields, as the properties list shows them.
    void GetCurrentReservedHeaders(const MessageTexts &texts);

    // The message file's text for these texts; kept in Message.
    QString CreateMessage(const MessageTexts &texts);
    // Writes the text CreateMessage would build to `path` (TextFileWriter)
    // without building it: the body goes from its text to the file, or is
    // handed to the file by `writeBody` (its line breaks "\n", written as
    // CR LF by writeWithCrLf). Nothing on success; otherwise why the file
    // could not be written.
    std::optional<QString> writeMessageFile(const QString &path, const MessageTexts &texts,
                                            const std::function<void(TextFileWriter &)> &writeBody = {}) const;
    // A file's body made as the box holds it: each CR LF pair one "\n".
    static void toBoxText(QString &fileBody);
    // The lines a text makes in the body box: one more than its line
    // breaks, a CR LF pair counting once.
    static qint64 lineCount(QStringView text);

    // Loads a read message file into the fields and lists and gives its
    // texts, taking the body out of the message. The editor reads with
    // qdMessage::WholeText::NotKept, so the body is never copied. The fields are what the
    // file says: a line it lacks leaves its field empty, whatever the
    // document held before.
    MessageTexts readMessage(qdMessage &message);

    // Whether the document holds anything a new file must not replace: a
    // body that is not blank, an attachment, an inline item or a header line.
    bool isInUse(bool blankBody) const;

private:
    // The file's text up to the body.
    QString headText(const MessageTexts &texts) const;
    // What the file's header says, as the message file's format takes it.
    MessageFileFormat::Header header(const MessageTexts &texts) const;
    static Parm item(const ParmList &list, qint32 n);
    static Parm parm(const QString &name, const QString &value);

    QString m_message;
    ParmList m_attachments;
    ParmList m_inlineAttachments;
    ParmList m_replacementFields;
    ParmList m_messageParameters;
    ParmList m_headerParameters;
    ParmList m_userDefinedHeaders;
    ParmList m_currentReservedHeaders;
};
