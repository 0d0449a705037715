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

    QString ContentID;          // written unchanged as Content-ID when not blank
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
    // cannot be read, or when a value that goes into the part's header holds
    // a CR or LF.
    void CreateAttachment();

    // The content type of an extension, compared without regard to case;
    // "application/octet-stream" for any extension the table does not know.
    static QString GetContentType(const QString &sExt);

private:
    static QString GetFileNamePart(const QString &path);
};
