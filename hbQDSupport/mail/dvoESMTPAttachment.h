#pragma once

#include <QString>

// One file turned into a Base64 MIME part, made once when the part is added to
// a message and reused by every recipient's copy of that message.
class dvoESMTPAttachment
{
public:
    // The finished part: header lines, an empty line, the Base64 lines.
    QString Attachment;

    static QString DISPOSITION_TYPE_ATTACHMENT() { return QStringLiteral("attachment"); }
    static QString DISPOSITION_TYPE_INLINE() { return QStringLiteral("inline"); }

    QString ContentID;          // written as Content-ID in angle brackets when not blank
    QString ContentDisposition; // "attachment" (when blank) or "inline"
    QString ContentType;        // when blank, the file's extension decides
    QString ContentTransferEncoding; // kept only: the part is always Base64
    QString ContentDescription; // written as Content-Description when not blank
    QString FileName;           // path of the file
    QString ContentTypeName;    // name= / filename=; when blank, the file's name without its folder

    // "path,content-id": sets FileName, the inline disposition and ContentID.
    // Throws HbqdError when the text holds no comma (FileName and the
    // disposition are set by then).
    void setInlineFileName(const QString &pathCommaContentId);

    // The text after the last "." of s; s itself when it holds none.
    static QString GetFileExtension(const QString &s);

    // Reads FileName and builds Attachment. Throws HbqdError when the file
    // cannot be read, is larger than the "AttachmentSizeLimitMB" setting, or
    // when a value that goes into the part's header holds a CR or LF.
    void CreateAttachment();
    // As CreateAttachment, within what is left of a message's limit when
    // files of attachedBytes are attached to it already.
    void createWithin(qint64 limitBytes, qint64 attachedBytes);
    // The size of the file the part was made of.
    qint64 fileBytes() const { return m_fileBytes; }

    // The content type of an extension, compared without regard to case;
    // "application/octet-stream" for any extension the table does not know.
    static QString GetContentType(const QString &sExt);

    // The part is shown in the body (disposition "inline", any letter case).
    bool isInline() const;

private:
    static QString GetFileNamePart(const QString &path);
    // The table's type for the extension; for an extension it does not know,
    // a picture type the bytes show, else "application/octet-stream".
    static QString contentTypeOf(const QString &fileName, const QByteArray &bytes);

    qint64 m_fileBytes = 0;
};
