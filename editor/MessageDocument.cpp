#include "editor/MessageDocument.h"

#include "common/core/HbqdError.h"
#include "editor/TextFileWriter.h"
#include "hbQDSupport/engine/MessageFileFormat.h"
#include "hbQDSupport/engine/qdMessage.h"

#include <algorithm>

namespace {

namespace Format = MessageFileFormat;

// The names the document writes from its own fields ("From" and "To" are
// the mail's own and may not be written by hand either).
const QStringList &reservedNames()
{
    static const QStringList names = {QStringLiteral("From"), QStringLiteral("To"), Format::Friendly,
                                      Format::Subject,        Format::MailAccount,  Format::ContentType,
                                      Format::Priority,       Format::ReplyTo,      Format::Sensitivity,
                                      Format::ReadReceiptTo};
    return names;
}

bool named(const MessageDocument::Parm &p, const QString &name)
{
    return p->Name.compare(name, Qt::CaseInsensitive) == 0;
}

QStringList values(const MessageDocument::ParmList &list)
{
    QStringList out;
    for (const auto &p : list)
        out << p->Value;
    return out;
}

} // namespace

MessageDocument::Parm MessageDocument::item(const ParmList &list, qint32 n)
{
    if (n < 1 || n > list.size())
        throw HbqdError(HbqdError::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return list[n - 1];
}

MessageDocument::Parm MessageDocument::parm(const QString &name, const QString &value)
{
    auto p = std::make_shared<qdMessageParm>();
    p->Name = name;
    p->Value = value;
    return p;
}

void MessageDocument::AddAttachment(const QString &path)
{
    m_attachments.append(parm(QStringLiteral("ATTACH"), path));
}

void MessageDocument::AddInlineAttachment(const QString &value)
{
    m_inlineAttachments.append(parm(QStringLiteral("INLINE"), value));
}

void MessageDocument::AddMergeField(const QString &fieldName)
{
    m_replacementFields.append(parm(QStringLiteral("REPLACE"), fieldName));
}

void MessageDocument::AddUserDefinedHeader(const QString &name, const QString &value)
{
    const qsizetype colon = name.indexOf(u':');
    m_userDefinedHeaders.append(parm(colon >= 0 ? name.left(colon) : name, value));
}

bool MessageDocument::IsMessageParameterReserved(const QString &name)
{
    return reservedNames().contains(name, Qt::CaseInsensitive);
}

MessageFileFormat::Header MessageDocument::header(const MessageTexts &texts) const
{
    Format::Header h;
    h.mailAccount = MailAccount;
    h.contentType = ContentType;
    h.subject = texts.Subject;
    h.friendly = texts.Friendly;
    h.replyTo = texts.ReplyTo;
    h.contentSensitivity = ContentSensitivity;
    h.contentPriority = ContentPriority;
    h.contentReadReceipt = ContentReadReceipt;
    h.readReceiptTo = ReadReceiptTo;
    for (const Parm &p : m_userDefinedHeaders)
        h.userDefinedHeaders.append({p->Name, p->Value});
    h.attachments = values(m_attachments);
    h.inlineAttachments = values(m_inlineAttachments);
    h.replacementFields = values(m_replacementFields);
    return h;
}

void MessageDocument::GetCurrentReservedHeaders(const MessageTexts &texts)
{
    // The lines the file gets from the fields, listed in the properties' order.
    Format::Header fields = header(texts);
    fields.userDefinedHeaders.clear();
    fields.attachments.clear();
    fields.inlineAttachments.clear();
    fields.replacementFields.clear();
    const QList<Format::HeaderLine> written = Format::lines(fields);
    m_currentReservedHeaders.clear();
    for (const QString &name : {Format::MailAccount, Format::Friendly, Format::Subject, Format::ReplyTo,
                                Format::ContentType, Format::Sensitivity, Format::Priority, Format::ReadReceiptTo})
        for (const Format::HeaderLine &line : written)
            if (line.name == name)
                m_currentReservedHeaders.append(parm(line.name, line.value));
}

QString MessageDocument::headText(const MessageTexts &texts) const
{
    return Format::compose(Format::lines(header(texts)), QString());
}

QString MessageDocument::CreateMessage(const MessageTexts &texts)
{
    // The body goes into the text once, its line breaks made CR LF on the way.
    m_message = headText(texts);
    const qsizetype start = m_message.size();
    const QString &body = texts.Body;
    m_message.resize(start + body.size() + body.count(u'\n'));
    QChar *out = m_message.data() + start;
    qsizetype from = 0;
    for (qsizetype lineEnd; (lineEnd = body.indexOf(u'\n', from)) >= 0; from = lineEnd + 1) {
        out = std::copy(body.constData() + from, body.constData() + lineEnd, out);
        *out++ = u'\r';
        *out++ = u'\n';
    }
    std::copy(body.constData() + from, body.constData() + body.size(), out);
    return m_message;
}

std::optional<QString> MessageDocument::writeMessageFile(const QString &path, const MessageTexts &texts,
                                                         const std::function<void(TextFileWriter &)> &writeBody) const
{
    TextFileWriter file(path);
    file.write(headText(texts));
    if (writeBody)
        writeBody(file);
    else
        file.writeWithCrLf(texts.Body);
    return file.commit();
}

MessageTexts MessageDocument::readMessage(qdMessage &message)
{
    m_attachments = message.Attachments();
    m_inlineAttachments = message.InlineAttachments();
    m_replacementFields = message.ReplacementVariables();
    m_messageParameters = message.MessageParameters();
    m_userDefinedHeaders.clear();
    m_headerParameters.clear();

    QList<Format::HeaderLine> lines;
    for (const Parm &p : m_messageParameters) {
        lines.append({p->Name, p->Value});
        if (named(p, Format::ContentType) || named(p, Format::Priority) || named(p, Format::Sensitivity)
            || named(p, Format::ReadReceiptTo))
            m_headerParameters.append(p);
        else if (!named(p, Format::MailAccount) && !named(p, Format::Subject) && !named(p, Format::Friendly)
                 && !named(p, Format::ReplyTo))
            m_userDefinedHeaders.append(p);
    }
    // Of a name given twice the later line sets the field; both are listed.
    const Format::Header read = Format::read(lines);
    MailAccount = read.mailAccount;
    ContentType = qint16(read.contentType);
    ContentPriority = qint16(read.contentPriority);
    ContentSensitivity = qint16(read.contentSensitivity);
    ContentReadReceipt = qint16(read.contentReadReceipt);
    ReadReceiptTo = read.readReceiptTo;

    QString body = std::move(message.MessageBody);
    toBoxText(body);
    return {read.subject, read.friendly, read.replyTo, body};
}

void MessageDocument::toBoxText(QString &fileBody)
{
    // Each CR that a LF follows goes; the text between moves down in blocks,
    // in place: a message body can be megabytes long.
    const qsizetype size = fileBody.size();
    qsizetype out = -1;
    qsizetype kept = 0; // where the text still to move starts
    QChar *text = nullptr;
    for (qsizetype at = fileBody.indexOf(u'\r'); at >= 0; at = fileBody.indexOf(u'\r', at + 1)) {
        if (at + 1 == size || fileBody.at(at + 1) != u'\n')
            continue;
        if (!text) {
            text = fileBody.data();
            out = at;
        } else {
            out = std::copy(text + kept, text + at, text + out) - text;
        }
        kept = at + 1;
    }
    if (!text)
        return;
    out = std::copy(text + kept, text + size, text + out) - text;
    fileBody.truncate(out);
}

qint64 MessageDocument::lineCount(QStringView text)
{
    qint64 lines = 1;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        switch (text[i].unicode()) {
        case u'\r':
            if (i + 1 < size && text[i + 1] == u'\n')
                ++i;
            ++lines;
            break;
        case u'\n':
        case QChar::ParagraphSeparator:
            ++lines;
            break;
        default:
            break;
        }
    }
    return lines;
}

bool MessageDocument::isInUse(bool blankBody) const
{
    return !blankBody || !m_attachments.isEmpty() || !m_inlineAttachments.isEmpty() || !m_messageParameters.isEmpty();
}
