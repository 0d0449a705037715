#include "editor/MessagePreview.h"

#include "hbQDSupport/core/AnsiText.h"
#include "editor/EditorModule.h"
#include "editor/SampleContact.h"
#include "hbQDSupport/engine/qdMessage.h"

#include <QDir>
#include <QTemporaryFile>

namespace MessagePreview {

QString pageText(const QString &mergedBody, bool html)
{
    if (html)
        return mergedBody;
    QString body = mergedBody.toHtmlEscaped();
    body.replace(QLatin1String("\r\n"), QLatin1String("<BR>"));
    return QStringLiteral("<HTML><BODY><SPAN STYLE=\"font-family:courier new; font-size:10pt\">") + body
           + QStringLiteral("</SPAN></BODY></HTML>");
}

std::optional<QString> pageForFile(const QString &messageFile, bool html, QString *error)
{
    qdMessage message;
    message.Client = sampleContact();
    message.setMessageFileName(messageFile);
    if (message.Error()) {
        if (error)
            *error = message.ErrorMessage();
        return std::nullopt;
    }
    return pageText(message.GetReplacedMessageBody(), html);
}

std::optional<QString> writePage(const QString &page, QString *error)
{
    QTemporaryFile file(QDir(GetTempFolder()).filePath(QStringLiteral("msgXXXXXX.htm")));
    file.setAutoRemove(false);
    QByteArray bytes = AnsiText::encode(page);
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (!ascii)
        bytes.prepend("\xEF\xBB\xBF");
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        if (!file.fileName().isEmpty())
            file.remove();
        return std::nullopt;
    }
    return file.fileName();
}

} // namespace MessagePreview
