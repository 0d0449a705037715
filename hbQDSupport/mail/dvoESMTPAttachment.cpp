/*
 * Turns one file into a finished MIME part, kept as text in Attachment. createWithin first refuses
 * header values that hold line breaks, then reads the file within the byte budget that is left. It
 * fills blank ContentType, ContentTypeName and ContentDisposition with defaults, writes the header
 * lines and appends the file as Base64 lines. The content type comes from a fixed extension table,
 * and only for an unknown extension from the file's bytes. m_fileBytes keeps the size that was
 * read, so a message can add up its attached total.
 */
#include "hbQDSupport/mail/dvoESMTPAttachment.h"

#include "hbQDSupport/core/RegularFile.h"
#include "hbQDSupport/core/Settings.h"
#include "hbQDSupport/mail/MailErrors.h"
#include "hbQDSupport/mail/MailSettings.h"
#include "hbQDSupport/mail/MimeText.h"

#include <QHash>
#include <QMimeDatabase>

void dvoESMTPAttachment::setInlineFileName(const QString &pathCommaContentId)
{
    // The text is split at every comma and only the first two pieces are used, so "a,b.png,id"
    // sets FileName "a" and ContentID "b.png".
    const QStringList pieces = pathCommaContentId.split(u',');
    FileName = pieces.at(0);
    ContentDisposition = DISPOSITION_TYPE_INLINE();
    if (pieces.size() < 2)
        throw HbqdError(HbqdError::SubscriptOutOfRange,
                        QStringLiteral("Subscript out of range: an inline file needs a comma and a content ID"));
    ContentID = pieces.at(1);
}

QString dvoESMTPAttachment::GetFileExtension(const QString &s)
{
    const qsizetype dot = s.lastIndexOf(u'.');
    // "photo.tar.gz" gives "gz"; "README" has no dot and comes back whole.
    return dot < 0 ? s : s.mid(dot + 1);
}

QString dvoESMTPAttachment::GetFileNamePart(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // Only '/' is searched for: "a/b.txt" gives "b.txt", while "/b.txt" (slash at index 0) and
    // "b.txt" (no slash) both give an empty name.
    return slash >= 1 ? path.mid(slash + 1) : QString();
}

QString dvoESMTPAttachment::GetContentType(const QString &sExt)
{
    static const QHash<QString, QString> types = {
        {"zip", "application/zip"},   {"pdf", "application/x-pdf"}, {"au", "audio/basic"},
        {"snd", "audio/basic"},       {"aif", "audio/x-aiff"},      {"wav", "audio/x-wav"},
        {"gif", "image/gif"},         {"jpg", "image/jpeg"},        {"jpeg", "image/jpeg"},
        {"jpe", "image/jpeg"},        {"png", "image/png"},         {"bmp", "image/bmp"},
        {"tif", "image/tiff"},        {"tiff", "image/tiff"},       {"webp", "image/webp"},
        {"svg", "image/svg+xml"},     {"ico", "image/vnd.microsoft.icon"},
        {"htm", "text/html"},         {"html", "text/html"},
        {"txt", "text/plain"},        {"c", "text/plain"},          {"cpp", "text/plain"},
        {"h", "text/plain"},          {"mpeg", "video/mpeg"},       {"mpg", "video/mpeg"},
        {"mpe", "video/mpeg"},        {"qt", "video/quicktime"},    {"mov", "video/quicktime"},
        {"wmv", "video/x-ms-wmv"},
    };
    // The key is lower-cased, so "JPG" finds image/jpeg; an unknown or empty extension gets the
    // octet-stream fallback, which contentTypeOf reads as the signal to look at the bytes.
    return types.value(sExt.toLower(), QStringLiteral("application/octet-stream"));
}

bool dvoESMTPAttachment::isInline() const
{
    return ContentDisposition.compare(DISPOSITION_TYPE_INLINE(), Qt::CaseInsensitive) == 0;
}

QString dvoESMTPAttachment::contentTypeOf(const QString &fileName, const QByteArray &bytes)
{
    const QString byExtension = GetContentType(GetFileExtension(fileName));
    if (byExtension != u"application/octet-stream")
        return byExtension;
    // A picture whose name does not say what it is still shows as one.
    const QString byContent = QMimeDatabase().mimeTypeForData(bytes).name();
    // The type Qt's MIME database reads from the bytes is kept only when it is an image type; any
    // other result, such as text/plain, falls back to application/octet-stream.
    return byContent.startsWith(QLatin1String("image/")) ? byContent : byExtension;
}

void dvoESMTPAttachment::CreateAttachment()
{
    // The whole limit is free because nothing counts as attached yet.
    createWithin(MailSettings::attachmentLimitBytes(), 0);
}

void dvoESMTPAttachment::createWithin(qint64 limitBytes, qint64 attachedBytes)
{
    // The header values are checked before the file is read, so a line break fails without any
    // file access.
    MailErrors::refuseLineBreaks({&ContentType, &ContentTypeName, &ContentID, &ContentDescription, &ContentDisposition});
    QByteArray bytes;
    // Integer division is used only for the error text: 10485760 bytes shows as 10, and a limit
    // under 1 MB shows as 0.
    const qint64 limitMB = limitBytes / (1024 * 1024);
    // The budget left is clamped at zero, so the size passed is never negative even when
    // attachedBytes already exceeds the limit.
    switch (RegularFile::read(FileName, qMax<qint64>(0, limitBytes - attachedBytes), bytes)) {
    case RegularFile::Outcome::Read:
        break;
    case RegularFile::Outcome::TooLarge:
        // A nonzero attachedBytes means the message's total, not this file alone, went over the
        // limit, so the error names the total.
        if (attachedBytes > 0)
            throw HbqdError(HbqdError::Overflow,
                            QStringLiteral("Attachments too large: with %1 the files of this message hold more than %2 MB "
                                           "together (the limit for all of them, setting \"%3\")")
                                .arg(FileName)
                                .arg(limitMB)
                                .arg(Settings::AttachmentSizeLimitMB.name()));
        throw HbqdError(HbqdError::Overflow, QStringLiteral("File too large to attach: %1 (the limit is %2 MB, setting \"%3\")")
                                                 .arg(FileName)
                                                 .arg(limitMB)
                                                 .arg(Settings::AttachmentSizeLimitMB.name()));
    case RegularFile::Outcome::NotReadable:
        throw HbqdError(HbqdError::FileNotFound, QStringLiteral("File not found: %1").arg(FileName));
    }
    // Set only after a successful read; appendPart compares it with the file's current size and
    // adds it to the message total.
    m_fileBytes = bytes.size();
    // A type the caller gave is kept; the derived default is written back into the field, so it
    // stays visible after the part is built.
    if (MimeText::isBlank(ContentType))
        ContentType = contentTypeOf(FileName, bytes);
    QString part = QLatin1String("Content-Type: ") + ContentType + QLatin1String(";\r\n");
    if (MimeText::isBlank(ContentTypeName))
        ContentTypeName = GetFileNamePart(FileName);
    // The five-space indent folds the name parameter onto a continuation line of the Content-Type
    // header.
    part += QLatin1String("     ") + MimeText::parameter(QStringLiteral("name"), ContentTypeName) + QLatin1String("\r\n");
    if (!MimeText::isBlank(ContentID))
        part += QLatin1String("Content-ID: ") + MimeText::bracketedContentId(ContentID) + QLatin1String("\r\n");
    if (!MimeText::isBlank(ContentDescription))
        part += QLatin1String("Content-Description: ") + MimeText::headerValue(ContentDescription) + QLatin1String("\r\n");
    part += QLatin1String("Content-Transfer-Encoding: base64\r\n");
    if (MimeText::isBlank(ContentDisposition))
        ContentDisposition = DISPOSITION_TYPE_ATTACHMENT();
    part += QLatin1String("Content-Disposition: ") + ContentDisposition + QLatin1String(";\r\n");
    // Only the attachment disposition gets a filename parameter; an inline part carries name= and
    // its Content-ID instead.
    if (ContentDisposition.compare(DISPOSITION_TYPE_ATTACHMENT(), Qt::CaseInsensitive) == 0)
        part += QLatin1String("     ") + MimeText::parameter(QStringLiteral("filename"), ContentTypeName) + QLatin1String("\r\n");
    // The empty line ends the header block before the Base64 body.
    part += QLatin1String("\r\n");
    MimeText::appendBase64Lines(part, bytes);
    // Attachment is assigned last, so an exception thrown above leaves its earlier value in place.
    Attachment = std::move(part);
}
