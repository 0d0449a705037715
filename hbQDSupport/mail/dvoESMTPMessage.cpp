// The message text a session sends after DATA, the attachment parts and the
// messages built without sending.
#include "hbQDSupport/mail/dvoESMTP.h"

#include "hbQDSupport/mail/MailErrors.h"
#include "hbQDSupport/mail/MailSettings.h"
#include "hbQDSupport/mail/MimeText.h"
#include "hbQDSupport/records/hbMD5.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

using MimeText::isBlank;

namespace {

const QLatin1String CrLf("\r\n");
// Every message text ends with this CRLF, dot, CRLF sequence, which ends the SMTP DATA phase.
const QLatin1String EndOfData("\r\n.\r\n");

// The default is written into the property itself, so later builds and callers see the value that
// was used.
QString defaulted(QString &property, const char *value)
{
    if (isBlank(property))
        property = QLatin1String(value);
    return property;
}

// A whole "Name: value" line with its value made safe for the header.
QString customHeaderLine(const QString &line)
{
    const qsizetype colon = line.indexOf(u':');
    // A line that is pure ASCII or has no colon passes unchanged. Otherwise the spaces after the
    // colon are kept and only the rest is encoded: "X-Note:  Grüße" becomes "X-Note:  " followed
    // by headerValue("Grüße").
    if (MimeText::isAscii(line) || colon < 0)
        return line;
    qsizetype valueStart = colon + 1;
    while (valueStart < line.size() && line.at(valueStart) == u' ')
        ++valueStart;
    return line.left(valueStart) + MimeText::headerValue(line.mid(valueStart));
}

} // namespace

QString dvoESMTP::RawMessage(int n) const
{
    // QList::value returns an empty QString for an index out of range, so RawMessage(0) or a
    // number past the count gives empty text instead of throwing as Attachment does.
    return m_rawMessages.value(n - 1);
}

std::shared_ptr<dvoESMTPAttachment> dvoESMTP::Attachment(int n) const
{
    if (n < 1 || n > m_attachments.size())
        throw HbqdError(HbqdError::SubscriptOutOfRange, QStringLiteral("Subscript out of range: attachment %1").arg(n));
    return m_attachments.at(n - 1);
}

void dvoESMTP::AddAttachment(const QString &sFileName, const QString &sContentType, const QString &sContentTypeName)
{
    auto part = std::make_shared<dvoESMTPAttachment>();
    part->FileName = sFileName;
    part->ContentType = sContentType;
    part->ContentTypeName = sContentTypeName;
    // appendPart may replace this new part with a cached one built for the same fields.
    appendPart(std::move(part));
}

void dvoESMTP::AddAttachmentAsInline(const QString &sFileName, const QString &sContentID, const QString &sContentType,
                                     const QString &sContentTypeName)
{
    auto part = std::make_shared<dvoESMTPAttachment>();
    part->FileName = sFileName;
    part->ContentType = sContentType;
    part->ContentTypeName = sContentTypeName;
    part->ContentDisposition = dvoESMTPAttachment::DISPOSITION_TYPE_INLINE();
    part->ContentID = sContentID;
    appendPart(std::move(part));
}

void dvoESMTP::appendPart(std::shared_ptr<dvoESMTPAttachment> part)
{
    // A client that serves a whole queue is handed the same files for every
    // recipient: a file unchanged since it was encoded is not read again.
    const QString key = part->FileName + u'\n' + part->ContentType + u'\n' + part->ContentTypeName + u'\n'
                        + part->ContentDisposition + u'\n' + part->ContentID;
    const QFileInfo file(part->FileName);
    const qint64 limit = MailSettings::attachmentLimitBytes();
    const auto cached = m_partCache.constFind(key);
    // A cached part is reused only when the key matches, the path is still a regular file with the
    // size and modification time it had when encoded, and the file still fits the message's
    // remaining budget; otherwise it is encoded again, and createWithin raises the size error.
    if (cached != m_partCache.cend() && file.isFile() && file.size() == cached->part->fileBytes()
        && file.lastModified() == cached->modified && m_attachedBytes + file.size() <= limit) {
        part = cached->part;
    } else {
        // The time is taken before createWithin reads the file, so a file changed during the read
        // shows a newer time on the next add and is encoded again.
        const QDateTime modified = file.lastModified();
        part->createWithin(limit, m_attachedBytes);
        // insert replaces any older entry under the same key; lastUse is set on the next line.
        m_partCache.insert(key, CachedPart{part, modified, 0});
    }
    // The ever-rising m_partUses counter orders the entries by how recently each was added to a
    // message.
    m_partCache[key].lastUse = ++m_partUses;
    // A reused part is charged to the message total too, so the limit covers the whole message
    // either way.
    m_attachedBytes += part->fileBytes();
    m_attachments.append(std::move(part));
    // Trimming comes after the append, so the part just added counts as held and cannot be
    // evicted.
    trimPartCache(limit);
}

void dvoESMTP::trimPartCache(qint64 limit)
{
    // Parts no message holds are kept up to twice the message limit in file
    // bytes; the ones used longest ago go first.
    const auto unheld = [this](const CachedPart &entry) { return !m_attachments.contains(entry.part); };
    for (;;) {
        qint64 kept = 0;
        auto oldest = m_partCache.end();
        for (auto it = m_partCache.begin(); it != m_partCache.end(); ++it) {
            if (!unheld(*it))
                continue;
            kept += it->part->fileBytes();
            if (oldest == m_partCache.end() || it->lastUse < oldest->lastUse)
                oldest = it;
        }
        // With a limit of 10 MB and unheld parts of 8, 7 and 6 MB (21 MB in all, over 20), the
        // oldest is erased and the loop counts again; held parts are never counted or erased.
        if (kept <= 2 * limit || oldest == m_partCache.end())
            return;
        m_partCache.erase(oldest);
    }
}

void dvoESMTP::ClearAttachments()
{
    // The part cache is left alone, so the next message can reuse these encodings.
    m_attachments.clear();
    m_attachedBytes = 0;
}

void dvoESMTP::ClearRawMessages()
{
    m_rawMessages.clear();
}

void dvoESMTP::CreateRawMessages()
{
    // One text per recipient is appended after any texts already there; nothing is cleared first.
    const qsizetype count = m_recipientList.size();
    for (qsizetype i = 0; i < count; ++i) {
        // BuildMessage overwrites m_messageText on each pass, so the current text is appended
        // before the next recipient's is built.
        BuildMessage(m_recipientList.at(i));
        m_rawMessages.append(m_messageText);
    }
}

void dvoESMTP::WriteRawMessageFile(int nIDX)
{
    if (nIDX < 1 || nIDX > m_recipientList.size())
        throw HbqdError(HbqdError::SubscriptOutOfRange, QStringLiteral("Subscript out of range: recipient %1").arg(nIDX));
    // nIDX counts from 1; the file receives the UTF-8 text, including the closing "\r\n.\r\n".
    BuildMessage(m_recipientList.at(nIDX - 1));
    const QByteArray bytes = m_messageText.toUtf8();
    QFile file(OutputFileName);
    // A failed open, a short write and a failed flush all throw the same error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw HbqdError(HbqdError::PathFileAccess, QStringLiteral("Cannot write the file %1").arg(OutputFileName));
}

void dvoESMTP::BuildMessage(const QString &recipient)
{
    // Every value checked here is checked before m_messageText is cleared, so a line break throws
    // while the previous message text is still intact.
    MailErrors::refuseLineBreaks({&recipient, &Sender, &SenderFriendly, &MsgSubject, &MsgReplyTo, &MsgMimeVersion,
                                  &MsgContentType, &MsgContentEncoding, &Importance, &Sensitivity,
                                  &DispositionNotificationTo, &XMailer, &XMimeOLE, &Boundary});
    for (const QString &line : m_customHeaderList)
        MailErrors::refuseLineBreaks({&line});
    m_messageText.clear(); // the previous recipient's text goes before this one is made
    if (m_attachments.isEmpty())
        BuildPlainMessage(recipient);
    else
        BuildMimeMessage(recipient);
}

void dvoESMTP::BuildPlainMessage(const QString &recipient)
{
    // bodyForm writes its defaults into MsgContentType and MsgContentEncoding before the headers
    // are assembled.
    const BodyForm body = bodyForm();
    // Appended in place: the body is copied into the message once.
    QString text = leadingHeaders(recipient);
    const QString information = informationHeaders();
    const QString custom = customHeaderLines();
    text.reserve(text.size() + information.size() + custom.size() + body.contentType.size()
                 + body.transferEncoding.size() + body.text.size() + 64);
    // The Content-Transfer-Encoding line gets no CRLF of its own because the information and
    // custom lines each begin with one; the two CRLFs at the end close the last header and make
    // the empty line before the body.
    text += CrLf;
    text += QLatin1String("Content-type: ");
    text += body.contentType;
    text += CrLf;
    text += QLatin1String("Content-Transfer-Encoding: ");
    text += body.transferEncoding;
    text += information;
    text += custom;
    text += CrLf;
    text += CrLf;
    text += body.text;
    text += EndOfData;
    m_messageText = std::move(text);
}

void dvoESMTP::BuildMimeMessage(const QString &recipient)
{
    // A boundary is generated only when Boundary is blank and is then stored, so later builds
    // reuse it. It is "---" followed by the MD5 output, twice, of the local date and time text.
    if (isBlank(Boundary)) {
        const QLocale locale = QLocale::system();
        const QDateTime now = QDateTime::currentDateTime();
        hbMD5 digest;
        digest.InputValue = locale.toString(now.date(), QLocale::ShortFormat) + u' '
                            + locale.toString(now.time(), QLocale::LongFormat);
        digest.Hash();
        Boundary = QLatin1String("---") + digest.OutputValue() + digest.OutputValue();
    }
    QList<const dvoESMTPAttachment *> inlined, attached;
    qsizetype partCharacters = 0;
    for (const auto &part : m_attachments) {
        (part->isInline() ? inlined : attached).append(part.get());
        // This is only a size estimate for reserve: each part's text plus room for two boundary
        // lines.
        partCharacters += part->Attachment.size() + 2 * MaxBoundaryLength;
    }

    const BodyForm body = bodyForm();
    // The preamble sits between the multipart header and the first delimiter, where MIME readers
    // skip it.
    const QString preamble = CrLf + QLatin1String("Content-Transfer-Encoding: 7bit") + CrLf + CrLf
                             + QLatin1String("This is a MIME Encoded Message") + CrLf + CrLf;
    // The parts are appended in place: the text of large files is copied
    // into the message once.
    QString text = leadingHeaders(recipient) + informationHeaders() + CrLf;
    text.reserve(text.size() + body.text.size() + partCharacters + 2048);
    const auto appendBodyPart = [&] {
        text += QLatin1String("Content-type: ") + body.contentType + CrLf + QLatin1String("Content-Transfer-Encoding: ")
                + body.transferEncoding + customHeaderLines() + CrLf + CrLf;
        text += body.text;
        text += CrLf;
    };
    // There are three layouts: with no inline parts, mixed holds the body and the files; with only
    // inline parts, related holds the body and the pictures; with both, mixed holds a nested
    // related (body and pictures) followed by the files.
    if (inlined.isEmpty()) {
        text += multipartType(QStringLiteral("mixed"), Boundary) + preamble + QLatin1String("--") + Boundary + CrLf;
        appendBodyPart();
        appendParts(text, attached, Boundary);
    } else {
        // The pictures the body shows travel with it in multipart/related
        // (RFC 2387), so mail programs display them in place; files attached
        // as such follow it in multipart/mixed.
        const QString rootType = body.contentType.section(u';', 0, 0).trimmed();
        if (attached.isEmpty()) {
            text += multipartType(QStringLiteral("related"), Boundary, rootType) + preamble + QLatin1String("--")
                    + Boundary + CrLf;
            appendBodyPart();
            appendParts(text, inlined, Boundary);
        } else {
            const QString related = relatedBoundary();
            text += multipartType(QStringLiteral("mixed"), Boundary) + preamble + QLatin1String("--") + Boundary + CrLf
                    + multipartType(QStringLiteral("related"), related, rootType) + CrLf + CrLf + QLatin1String("--")
                    + related + CrLf;
            appendBodyPart();
            appendParts(text, inlined, related);
            // The related section is closed with its own "--related--" line before the files
            // follow under the outer boundary.
            appendParts(text, attached, Boundary);
        }
    }
    text += EndOfData;
    m_messageText = std::move(text);
}

QString dvoESMTP::relatedBoundary() const
{
    // Neither delimiter line begins with the other.
    return (QLatin1String("rel") + Boundary).left(MaxBoundaryLength);
}

QString dvoESMTP::multipartType(const QString &subtype, const QString &boundary, const QString &rootType)
{
    QString text = QLatin1String("Content-Type: multipart/") + subtype + u';' + CrLf
                   + QLatin1String("        boundary=\"") + boundary + u'"';
    // Calls with two arguments, as for mixed, leave rootType empty and write no type= parameter.
    if (!rootType.isEmpty())
        text += u';' + CrLf + QLatin1String("        type=\"") + rootType + u'"';
    return text;
}

void dvoESMTP::appendParts(QString &text, const QList<const dvoESMTPAttachment *> &parts, const QString &boundary)
{
    for (const dvoESMTPAttachment *part : parts) {
        // Each delimiter begins with a CRLF, which MIME treats as part of the delimiter, so the
        // preceding part's text ends cleanly.
        text += CrLf + QLatin1String("--") + boundary + CrLf;
        text += part->Attachment;
    }
    // The closing delimiter adds "--" after the boundary, which ends this multipart section.
    text += CrLf + QLatin1String("--") + boundary + QLatin1String("--") + CrLf;
}

QString dvoESMTP::leadingHeaders(const QString &recipient)
{
    // Appended piece by piece into one text: a queue builds this for every message.
    QString text;
    text.reserve(256 + SenderFriendly.size() + Sender.size() + recipient.size() + MsgSubject.size() + MsgReplyTo.size());
    text += QLatin1String("From: ");
    // An ASCII display name is written in quotes; any other is encoded by headerValue and left
    // unquoted.
    if (!isBlank(SenderFriendly)) {
        if (MimeText::isAscii(SenderFriendly)) {
            text += u'"';
            text += SenderFriendly;
            text += QLatin1String("\" ");
        } else {
            text += MimeText::headerValue(SenderFriendly);
            text += u' ';
        }
    }
    text += u'<';
    text += Sender;
    text += u'>';
    text += CrLf;
    text += QLatin1String("To: ");
    // The recipient is written as given, with no encoding.
    text += recipient;
    text += CrLf;
    text += QLatin1String("Subject: ");
    text += MimeText::headerValue(MsgSubject);
    // RFC 5322 asks every message for both; filters score their absence as spam.
    text += CrLf;
    text += QLatin1String("Date: ");
    text += MimeText::dateValue(QDateTime::currentDateTime());
    text += CrLf;
    text += QLatin1String("Message-ID: ");
    // A new Message-ID is made on every build, so each recipient's message carries a different
    // one.
    text += MimeText::newMessageId(Sender, Domain);
    if (!isBlank(MsgReplyTo)) {
        text += CrLf;
        text += QLatin1String("Reply-To: ");
        text += MsgReplyTo;
    }
    text += CrLf;
    text += QLatin1String("MIME-Version: ");
    // The last header line ends without a CRLF; each caller appends what follows it.
    text += defaulted(MsgMimeVersion, "1.0");
    return text;
}

QString dvoESMTP::informationHeaders() const
{
    QString text;
    if (!isBlank(Importance))
        text += CrLf + QLatin1String("Importance: ") + MimeText::headerValue(Importance);
    // X-Priority is written only for positive values; zero or a negative value leaves it out.
    if (XPriority > 0)
        text += CrLf + QLatin1String("X-Priority: ") + QString::number(XPriority);
    if (!isBlank(Sensitivity))
        text += CrLf + QLatin1String("Sensitivity: ") + MimeText::headerValue(Sensitivity);
    if (!isBlank(DispositionNotificationTo))
        text += CrLf + QLatin1String("Disposition-Notification-To: ") + DispositionNotificationTo;
    // X-Mailer and X-MimeOLE are written every time, even when they are blank.
    text += CrLf + QLatin1String("X-Mailer: ") + MimeText::headerValue(XMailer);
    text += CrLf + QLatin1String("X-MimeOLE: ") + MimeText::headerValue(XMimeOLE);
    return text;
}

QString dvoESMTP::customHeaderLines() const
{
    QString text;
    for (const QString &line : m_customHeaderList)
        text += CrLf + customHeaderLine(line);
    return text;
}

dvoESMTP::BodyForm dvoESMTP::bodyForm()
{
    const QString type = defaulted(MsgContentType, "text/plain");
    const QString encoding = defaulted(MsgContentEncoding, "7bit");
    // An ASCII body keeps the caller's type and encoding and goes out unchanged.
    if (MimeText::isAscii(MsgBody))
        return {type, encoding, MsgBody};
    // Text beyond ASCII goes out as UTF-8 in a form that survives 7-bit transport.
    if (encoding.trimmed().compare(QLatin1String("base64"), Qt::CaseInsensitive) == 0)
        return {MimeText::withUtf8Charset(type), QStringLiteral("base64"), MimeText::base64Lines(MsgBody.toUtf8())};
    return {MimeText::withUtf8Charset(type), QStringLiteral("quoted-printable"), MimeText::quotedPrintable(MsgBody)};
}
