#include "hbQDSupport/engine/qdMessage.h"

#include "common/core/AnsiText.h"
#include "common/core/HbqdError.h"
#include "common/core/RegularFile.h"
#include "hbQDSupport/mail/MailSettings.h"
#include "hbQDSupport/mail/dvoESMTPAttachment.h"
#include "hbQDSupport/engine/qdMergeFields.h"
#include "hbQDSupport/records/qdclients.h"

#include <QDateTime>

namespace {

const QString HeaderStart = QStringLiteral("[HEADER]");
const QString HeaderEnd = QStringLiteral("[/HEADER]");

} // namespace

std::shared_ptr<qdMessageParm> qdMessage::item(const ParmList &list, qint32 n)
{
    if (n < 1 || n > list.size())
        throw HbqdError(HbqdError::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return list[n - 1];
}

std::shared_ptr<qdMessageParm> qdMessage::Attachment(qint32 n) const { return item(m_attachments, n); }
std::shared_ptr<qdMessageParm> qdMessage::InlineAttachment(qint32 n) const { return item(m_inlineAttachments, n); }
std::shared_ptr<qdMessageParm> qdMessage::ReplacementVariable(qint32 n) const { return item(m_replacementVariables, n); }
std::shared_ptr<qdMessageParm> qdMessage::MessageParameter(qint32 n) const { return item(m_messageParameters, n); }

void qdMessage::setMessage(const QString &text)
{
    m_message = text;
    m_unreadableFile = false;
    ClearCollections();
    SplitHeaderAndBody();
    ParseHeader();
}

void qdMessage::setMessageFileName(const QString &path)
{
    m_error = false;
    m_messageFileName = path;
    ClearCollections();
    if (!LoadMessageFile()) {
        // The previous message's texts stay readable; only the entries go.
        m_error = true;
        m_unreadableFile = true;
        return;
    }
    m_unreadableFile = false;
    SplitHeaderAndBody();
    ParseHeader();
    const QString extension = dvoESMTPAttachment::GetFileExtension(path).toUpper();
    ContentType = (extension == u"HTML" || extension == u"HTM") ? QStringLiteral("text/html")
                                                                : QStringLiteral("text/plain");
}

bool qdMessage::LoadMessageFile()
{
    QByteArray bytes;
    const qint64 limit = MailSettings::messageFileLimitBytes();
    switch (RegularFile::read(m_messageFileName, limit, bytes)) {
    case RegularFile::Outcome::Read:
        m_message = AnsiText::decodeExternal(bytes);
        m_errorMessage.clear();
        return true;
    case RegularFile::Outcome::TooLarge:
        m_errorMessage = QStringLiteral("Message file too large: %1 (the limit is %2 MB, setting \"%3\")")
                             .arg(m_messageFileName)
                             .arg(limit / (1024 * 1024))
                             .arg(MailSettings::MessageFileLimitName);
        return false;
    case RegularFile::Outcome::NotReadable:
        break;
    }
    m_errorMessage = QStringLiteral("File not found: %1").arg(m_messageFileName);
    return false;
}

void qdMessage::ClearCollections()
{
    m_attachments.clear();
    m_inlineAttachments.clear();
    m_replacementVariables.clear();
    m_messageParameters.clear();
}

void qdMessage::SplitHeaderAndBody()
{
    const qsizetype end = m_message.indexOf(HeaderEnd, 0, Qt::CaseInsensitive);
    if (end < 0) {
        MessageHeader.clear();
        MessageBody = m_message;
        return;
    }
    QString header = m_message.left(end);
    const qsizetype start = header.indexOf(HeaderStart, 0, Qt::CaseInsensitive);
    if (start >= 0)
        header.remove(0, start + HeaderStart.size());
    MessageHeader = header + QStringLiteral("\r\n");

    // The rest of the "[/HEADER]" line goes with it. A line ends at its line
    // feed, so a file written with LF alone reads like one with CR LF.
    QString body = m_message.mid(end + HeaderEnd.size());
    const qsizetype lineEnd = body.indexOf(u'\n');
    if (lineEnd >= 0)
        body.remove(0, lineEnd + 1);
    MessageBody = body;
}

void qdMessage::ParseHeader()
{
    if (qdMessageParm::trimBlanks(MessageHeader).isEmpty())
        return;
    // Lines end with CR LF or LF alone; a CR alone belongs to the line.
    const QStringList lines = MessageHeader.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const std::shared_ptr<qdMessageParm> parm = ParseHeaderLine(line);
        if (!parm)
            continue;
        if (parm->Name.compare(u"Replace", Qt::CaseInsensitive) == 0)
            m_replacementVariables.append(parm);
        else if (parm->Name.compare(u"Attach", Qt::CaseInsensitive) == 0)
            m_attachments.append(parm);
        else if (parm->Name.compare(u"Inline", Qt::CaseInsensitive) == 0)
            m_inlineAttachments.append(parm);
        else
            m_messageParameters.append(parm);
    }
}

std::shared_ptr<qdMessageParm> qdMessage::ParseHeaderLine(const QString &line)
{
    auto parm = std::make_shared<qdMessageParm>();
    if (!qdMessageParm::splitLine(line, parm->Name, parm->Value))
        return nullptr;
    return parm;
}

const qdclients &qdMessage::contact()
{
    if (!Client)
        Client = std::make_shared<qdclients>();
    return *Client;
}

QString qdMessage::ReplaceMergeFields(const QString &text)
{
    QStringList names;
    names.reserve(m_replacementVariables.size());
    for (const auto &field : std::as_const(m_replacementVariables))
        names << field->Value;
    return qdMergeFields::merge(text, names, contact(), QDateTime::currentDateTime());
}

QString qdMessage::GetReplacedMessageBody()
{
    return m_replacementVariables.isEmpty() ? MessageBody : ReplaceMergeFields(MessageBody);
}
