#include "hbQDSupport/mail/dvoESMTPAttachment.h"

#include "common/core/RegularFile.h"
#include "common/core/Settings.h"
#include "hbQDSupport/mail/MailErrors.h"
#include "hbQDSupport/mail/MailSettings.h"
#include "hbQDSupport/mail/MimeText.h"

#include <QHash>

void dvoESMTPAttachment::setInlineFileName(const QString &pathCommaContentId)
{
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
    return dot < 0 ? s : s.mid(dot + 1);
}

QString dvoESMTPAttachment::GetFileNamePart(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash >= 1 ? path.mid(slash + 1) : QString();
}

QString dvoESMTPAttachment::GetContentType(const QString &sExt)
{
    static const QHash<QString, QString> types = {
        {"zip", "application/zip"},   {"pdf", "application/x-pdf"}, {"au", "audio/basic"},
        {"snd", "audio/basic"},       {"aif", "audio/x-aiff"},      {"wav", "audio/x-wav"},
        {"gif", "image/gif"},         {"jpg", "image/jpeg"},        {"jpeg", "image/jpeg"},
        {"jpe", "image/jpe"},         {"htm", "text/html"},         {"html", "text/html"},
        {"txt", "text/plain"},        {"c", "text/plain"},          {"cpp", "text/plain"},
        {"h", "text/plain"},          {"mpeg", "video/mpeg"},       {"mpg", "video/mpeg"},
        {"mpe", "video/mpeg"},        {"qt", "video/quicktime"},    {"mov", "video/quicktime"},
        {"wmv", "video/x-ms-wmv"},
    };
    return types.value(sExt.toLower(), QStringLiteral("application/octet-stream"));
}

void dvoESMTPAttachment::CreateAttachment()
{
    MailErrors::refuseLineBreaks({&ContentType, &ContentTypeName, &ContentID, &ContentDescription, &ContentDisposition});
    QByteArray bytes;
    const qint64 limit = MailSettings::attachmentLimitBytes();
    switch (RegularFile::read(FileName, limit, bytes)) {
    case RegularFile::Outcome::Read:
        break;
    case RegularFile::Outcome::TooLarge:
        throw HbqdError(HbqdError::Overflow, QStringLiteral("File too large to attach: %1 (the limit is %2 MB, setting \"%3\")")
                                                 .arg(FileName)
                                                 .arg(limit / (1024 * 1024))
                                                 .arg(Settings::AttachmentSizeLimitMB.name()));
    case RegularFile::Outcome::NotReadable:
        throw HbqdError(HbqdError::FileNotFound, QStringLiteral("File not found: %1").arg(FileName));
    }
    const QString lines = MimeText::base64Lines(bytes);

    if (MimeText::isBlank(ContentType))
        ContentType = GetContentType(GetFileExtension(FileName));
    QString part = QLatin1String("Content-Type: ") + ContentType + QLatin1String(";\r\n");
    if (MimeText::isBlank(ContentTypeName))
        ContentTypeName = GetFileNamePart(FileName);
    part += QLatin1String("     ") + MimeText::parameter(QStringLiteral("name"), ContentTypeName) + QLatin1String("\r\n");
    if (!MimeText::isBlank(ContentID))
        part += QLatin1String("Content-ID: ") + ContentID + QLatin1String("\r\n");
    if (!MimeText::isBlank(ContentDescription))
        part += QLatin1String("Content-Description: ") + MimeText::headerValue(ContentDescription) + QLatin1String("\r\n");
    part += QLatin1String("Content-Transfer-Encoding: base64\r\n");
    if (MimeText::isBlank(ContentDisposition))
        ContentDisposition = DISPOSITION_TYPE_ATTACHMENT();
    part += QLatin1String("Content-Disposition: ") + ContentDisposition + QLatin1String(";\r\n");
    if (ContentDisposition.compare(DISPOSITION_TYPE_ATTACHMENT(), Qt::CaseInsensitive) == 0)
        part += QLatin1String("     ") + MimeText::parameter(QStringLiteral("filename"), ContentTypeName) + QLatin1String("\r\n");
    part += QLatin1String("\r\n") + lines;
    Attachment = part;
}
